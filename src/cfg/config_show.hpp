// The -shcfg listing of the configuration.
#pragma once

#include <string>
#include <string_view>

#include "cfg/config.hpp"
#include "cfg/positions.hpp"

namespace morvak {

void cfg_show();
void cfg_present(std::string_view in, const cfgElType& c, std::string& out);
void shQPos(std::string& s, int n);
void shQPosElement(std::string& s, const tlpos& l);

}  // namespace morvak
