// The switches: the input split into words at blanks, NUL bytes and line
// ends, given to redefCfg one by one as the words of a command line. Words
// whose switch would wait for the user or start another program are left
// out. Afterwards every element obeys its rule, the cards per sheet are 1
// to 4, every position lies within the line, and the configuration survives
// being written and read back.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "main/switches.hpp"
#include "fuzz_support.hpp"
#include "util/line_reader.hpp"
#include "cfg/build_info.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

// The manual, the default dialogue, the icon editor, the blank cards, the
// position test and the configuration display: each of them waits for a
// key, runs an editor or writes a document.
constexpr std::string_view leftOut[] = {"-?",     "?",      "H",     "HELP",    "-H",
                                        "-HELP",  "MAN",    "-MAN",  "-SETDEF", "-ICONS",
                                        "-BLANKS", "-QPTEST", "-SHCFG"};

bool isLeftOut(std::string_view word) {
  std::string name;
  hdtostr(name, word, '=');
  upperCase(name);
  for (std::string_view n : leftOut)
    if (name == n) return true;
  return false;
}

bool isSeparator(char c) { return c == ' ' || c == '\0' || c == '\n' || c == '\r'; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::privateDir();
  fuzz::silenceStdout();
  fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InPrivateDir inside;  // where morvak.cfg is
  const std::string path = fuzz::inPrivateDir("morvak.cfg");
  unlink(path.c_str());
  cfg_setDef();
  fileEnd = false;
  RunState run;
  ConfigFileState& cfgState = run.file;
  confFile(cfgState);  // no file yet: the defaults stand, as on a first run

  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::size_t at = 0;
  while (at < input.size()) {
    while (at < input.size() && isSeparator(input[at])) ++at;
    std::size_t end = at;
    while (end < input.size() && !isSeparator(input[end])) ++end;
    const std::string_view word = input.substr(at, end - at);
    at = end;
    if (word.empty() || isLeftOut(word)) continue;
    redefCfg(run, word);
    fuzz::checkConfigRules();
  }
  fuzz::checkRoundTrip(cfgState, path);
  fuzz::checkConfigRules();
  return 0;
}
