// The reference table of all switches.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace morvak {

// One row of the reference: the switch, its parameter code and what it does.
struct switchRow {
  std::string_view sw;
  std::string_view par;
  std::string_view action;
};

// The 71 rows in the order they are printed.
std::span<const switchRow> switchReference();
// The text of the parameter column for a parameter code.
std::string parameterText(std::string_view code);

void wh(std::string_view sw, std::string_view par, std::string_view action);
void man_display();

}  // namespace morvak
