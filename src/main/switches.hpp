// Command-line switches.
#pragma once

#include <string>
#include <string_view>

#include "cfg/config.hpp"

namespace morvak {

bool getCfg(int argc, char** argv);
bool redefCfg(std::string_view s);
bool chk_blanks(std::string_view p);

}  // namespace morvak
