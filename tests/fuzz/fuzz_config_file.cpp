// The configuration file: any bytes as morvak.cfg, read after the defaults.
// What was read must obey every element's rule, and the configuration
// written back and read again into fresh defaults must be the same.
#include <string_view>

#include "fuzz_support.hpp"

using namespace morvak;

namespace {

void checkInput(std::string_view input) {
  ConfigFileState state;
  const fuzz::ConfigRun config(state, input);
  fuzz::check(state.file == nullptr, "the configuration file is still open after reading");
  fuzz::checkConfigRules();
  fuzz::checkRoundTripAndRules(config);
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
