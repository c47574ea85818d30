// PostScript strings: a text escaped as it stands between the parentheses
// of a string literal, and the literal itself.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

// A text as it stands between the parentheses of a PostScript string: every
// "\", "(" and ")" preceded by a backslash, and control bytes (below 32, and
// 127) as octal escapes, which give the same string but never reach a
// printer's channel raw (a Ctrl-D would end the job, a raw CR reads as a LF).
std::string psEscape(std::string_view text);
// psEscape of the text appended to out.
void appendPsEscaped(std::string& out, std::string_view text);
// psEscape of the text written at out, which has room for 4 bytes for each
// byte of the text; gives the end of what was written.
char* putPsEscaped(char* out, std::string_view text);
// A text as a PostScript string literal: "(", psEscape of the text, ")".
std::string psString(std::string_view text);

}  // namespace morvak
