// Where the cards stand on the sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

struct Document;

// The posCard procedures of n cards on the document's sheet.
void card_pos(Document& doc, int16_t n);
void PS_sum_out(Document& doc, std::string_view a, std::string_view b);

// One line that says how far the cards of the configured layout reach
// towards, or past, the top and bottom edges of a Letter sheet when they
// leave less than a printer's usual margin there; empty when they leave
// enough, and always with A4.
std::string letterMarginNote(const Document& doc);

}  // namespace morvak
