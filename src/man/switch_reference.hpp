// The reference table of all switches.
#pragma once

#include <string_view>

namespace morvak {

void wh(std::string_view sw, std::string_view par, std::string_view action);
void man_display();

}  // namespace morvak
