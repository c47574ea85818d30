// The prolog: card geometry, fonts and the card-drawing procedures.
#pragma once

#include <string_view>

namespace morvak {

void PS_header();
void prt_my(std::string_view text);
void prt_ISOvec();
void prt_fonts();

}  // namespace morvak
