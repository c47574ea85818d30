// The prolog: card geometry, fonts and the card-drawing procedures.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

void PS_header();
void prt_my(std::string_view text);
void prt_ISOvec();
void prt_fonts();

// The numbers written into the prolog for the left margin and the logo
// shade: the configured text when it is a PostScript number, otherwise the
// value the configuration derived from it (an empty margin text is 0, a
// shade of "." is 0).
std::string marginText();
std::string shadeText();

}  // namespace morvak
