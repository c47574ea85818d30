// Small routines on texts: splitting, cutting, character classes and number
// texts. Character classes never depend on the locale.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

// The longest text of a log, configuration or icon line (a 160-byte buffer
// with its terminator in the original layout).
constexpr std::size_t maxText = 159;

void hdtostr(std::string& out, std::string_view in, char c);
void tailtostr(std::string& out, std::string_view in, char c);
bool isint(std::string_view instr);
bool isletter(char in);
// '0' to '9'.
constexpr bool isdigitChar(char in) { return in >= '0' && in <= '9'; }
// The ASCII upper case of a character; every other byte stays.
constexpr char upperChar(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
// The same texts when ASCII letters are compared without regard to case.
constexpr bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (upperChar(a[k]) != upperChar(b[k])) return false;
  return true;
}
int16_t numIntStr(std::string_view instr);
int16_t numCharStr(std::string_view instr);
int16_t numDotStr(std::string_view instr);
int16_t numHashStr(std::string_view instr);
void cutCR(std::string& l);
void truncAtSpace(std::string& l);
void getCharStr(std::string& in, std::string& out);
void subStr(std::string_view in, std::string& out, int h, int t);
std::string& replus(std::string& s);
bool is_0or1(std::string_view s);

// ASCII upper case of a whole text, in place; bytes above 127 stay.
std::string& upperCase(std::string& s);
// The standard decimal conversion of a text to an integer: leading blanks
// and one sign allowed, stops at the first non-digit, 0 when there is no
// number. Saturates instead of overflowing.
long decimalValue(std::string_view text);
// Removes trailing blanks.
void trimTrailingBlanks(std::string& s);
// A text cut to at most n bytes.
std::string cutTo(std::string_view s, std::size_t n);

}  // namespace morvak
