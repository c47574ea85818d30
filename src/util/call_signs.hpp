// Call signs in free text: the manager's call of a QSL_VIA value, and the
// letter-case-free form in which own calls are compared and counted.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

// The longest call sign taken out of a text; a longer word is no call.
constexpr std::size_t maxCallSign = 20;

// True when the word reads as a call sign: letters and digits in parts
// joined by strokes, one part a prefix of one to three characters (a letter
// among them), a run of one to three digits and a suffix of one to four
// letters (EA5XX, 3DA0XY, GB100RSGB, VP2E/K1ABC, EA5XX/P). Any letter case.
bool isCallSign(std::string_view word);
// The one call sign of a QSL_VIA value, in upper case: the value is split
// into words at blanks, commas and semicolons, each word without the
// punctuation around it ("(EA5XX)" reads EA5XX); empty when the value holds
// no call sign or more than one ("via EA5XX" and "EA5XX, PO Box 1, Valencia"
// give EA5XX; "bureau", "LoTW" and "EA5XX or EA5YY" give nothing).
std::string managerCall(std::string_view via);
// An own call as it is compared and counted: without the blanks around it,
// in upper case, cut to maxCallSign bytes.
std::string ownCallKey(std::string_view call);

}  // namespace morvak
