// The configuration file: any bytes as morvak.cfg, read after the defaults.
// What was read must obey every element's rule, and the configuration
// written back and read again into fresh defaults must be the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "util/line_reader.hpp"
#include "cfg/build_info.hpp"

using namespace morvak;

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::privateDir();
  fuzz::silenceStdout();
  fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const fuzz::InPrivateDir inside;  // where morvak.cfg is
  const std::string path = fuzz::inPrivateDir("morvak.cfg");
  fuzz::writeBytes(path, std::string_view(reinterpret_cast<const char*>(data), size));
  cfg_setDef();
  fileEnd = false;
  ConfigFileState cfgState;
  confFile(cfgState);
  fuzz::check(cfgState.file == nullptr, "the configuration file is still open after reading");
  fuzz::checkConfigRules();
  fuzz::checkRoundTrip(cfgState, path);
  fuzz::checkConfigRules();
  return 0;
}
