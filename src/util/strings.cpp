/*
 * Splits, tests and converts texts with plain byte loops that share no state and need no order of
 * calls.
 */
#include "util/strings.hpp"

#include <array>
#include <climits>

namespace morvak {

void hdtostr(std::string& out, std::string_view in, char c) {
  // Without c, find gives npos and the whole text becomes the head, while tailtostr leaves its
  // result empty.
  out.assign(in.substr(0, in.find(c)));
}

void tailtostr(std::string& out, std::string_view in, char c) {
  const auto at = in.find(c);
  if (at == std::string_view::npos)
    out.clear();
  else
    out.assign(in.substr(at + 1));
}


bool isint(std::string_view instr) {
  if (!instr.empty() && instr.front() == '-') instr.remove_prefix(1);
  for (char c : instr)
    if (!isdigitChar(c)) return false;
  // An empty text or a lone "-" also gets here, as no character fails.
  return true;
}

std::string& replus(std::string& s) {
  for (char& c : s)
    if (c == '_') c = ' ';
  return s;
}

bool is_0or1(std::string_view s) { return s.size() == 1 && (s[0] == '0' || s[0] == '1'); }

std::string& upperCase(std::string& s) {
  for (char& c : s) c = upperChar(c);
  return s;
}

std::string& lowerCase(std::string& s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

long decimalValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long value = 0;
  for (; i < text.size() && isdigitChar(text[i]); ++i) {
    // Tested before multiplying, as signed overflow is undefined; the 9 leaves room for the
    // largest digit.
    if (value > (LONG_MAX - 9) / 10) {
      value = LONG_MAX;
      break;
    }
    value = value * 10 + (text[i] - '0');
  }
  // Negation cannot overflow: the magnitude is at most LONG_MAX, so huge negatives give -LONG_MAX.
  return negative ? -value : value;
}

void trimTrailingBlanks(std::string& s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
}

std::string cutTo(std::string_view s, std::size_t n) { return std::string(s.substr(0, n)); }

}  // namespace morvak
