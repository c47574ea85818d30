// Where the cards stand on the sheet.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvak {

void card_pos(int16_t n);
void PS_sum_out(std::string_view a, std::string_view b);

}  // namespace morvak
