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
// '0' to '9'.
constexpr bool isdigitChar(char in) { return in >= '0' && in <= '9'; }
// True when every byte is a digit '0' to '9'; so is the empty text.
constexpr bool allDigits(std::string_view s) {
  for (const char c : s)
    if (!isdigitChar(c)) return false;
  return true;
}
// 'A' to 'Z' and 'a' to 'z'.
constexpr bool isAsciiLetter(char in) {
  return static_cast<unsigned char>((static_cast<unsigned char>(in) | 0x20) - 'a') < 26;
}
// An ASCII letter or one of the national letters of code page 865:
// å Å æ Æ ø Ø.
constexpr bool isletter(char in) {
  if (isAsciiLetter(in)) return true;
  const auto u = static_cast<unsigned char>(in);
  return u == 0x86 || u == 0x8F || u == 0x91 || u == 0x92 || u == 0x9B || u == 0x9D;
}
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
// True when c is one of the bytes of `set`.
// A plain loop: the sets are a few bytes, and it runs for every byte that
// is trimmed or skipped, where a library search costs a call a byte.
constexpr bool isOneOf(char c, std::string_view set) {
  for (const char b : set)
    if (b == c) return true;
  return false;
}
// The blanks that trimmed takes off: the blank alone, all white space, or
// all white space but the line feed (which ends a line where lines count).
inline constexpr std::string_view blankOnly = " ";
inline constexpr std::string_view whiteSpace = " \t\r\n\f\v";
inline constexpr std::string_view lineSpace = " \t\r\f\v";
// The text without the bytes of `blanks` at either end.
constexpr std::string_view trimmed(std::string_view s, std::string_view blanks = blankOnly) {
  while (!s.empty() && isOneOf(s.front(), blanks)) s.remove_prefix(1);
  while (!s.empty() && isOneOf(s.back(), blanks)) s.remove_suffix(1);
  return s;
}
std::string& replus(std::string& s);
bool is_0or1(std::string_view s);

// ASCII upper case of a whole text, in place; bytes above 127 stay.
std::string& upperCase(std::string& s);
// ASCII lower case of a whole text, in place; bytes above 127 stay.
std::string& lowerCase(std::string& s);
// The standard decimal conversion of a text to an integer: leading blanks
// and one sign allowed, stops at the first non-digit, 0 when there is no
// number. Saturates instead of overflowing.
long decimalValue(std::string_view text);
// Removes trailing blanks.
void trimTrailingBlanks(std::string& s);
// A text cut to at most n bytes.
std::string cutTo(std::string_view s, std::size_t n);

}  // namespace morvak
