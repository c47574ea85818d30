// Placeholder until this module is written.
#include "cfg/switches.hpp"

namespace morvak {
bool getCfg(int argc, char**) { return argc == 1; }
bool redefCfg(std::string_view) { return true; }
bool chk_x_offset(cfgElType&, std::string&) { return false; }
bool chk_logProg(cfgElType&, std::string&) { return false; }
bool chk_blanks(std::string_view) { return false; }
}  // namespace morvak
