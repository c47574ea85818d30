// Where the cards stand on the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

// The sheet is US Letter (612 x 792 points) rather than A4: the layouts
// centre their cards on it and the document asks for that page size.
extern bool letterPaper;

void card_pos(int16_t n);
void PS_sum_out(std::string_view a, std::string_view b);

// One line that says how far the cards of the configured layout reach
// towards, or past, the top and bottom edges of a Letter sheet when they
// leave less than a printer's usual margin there; empty when they leave
// enough, and always with A4.
std::string letterMarginNote();

}  // namespace morvak
