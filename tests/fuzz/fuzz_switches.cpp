// The switches: the input split into words at blanks, NUL bytes and line
// ends, given to redefCfg one by one as the words of a command line. Words
// whose switch would wait for the user or start another program are left
// out. Afterwards every element obeys its rule, the cards per sheet are 1
// to 4, every position lies within the line, and the configuration survives
// being written and read back.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "main/switches.hpp"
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

void checkInput(std::string_view input) {
  // No file yet: the defaults stand, as on a first run.
  RunState run;
  const fuzz::ConfigRun config(run.file, std::nullopt);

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
  fuzz::checkRoundTripAndRules(config);
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
