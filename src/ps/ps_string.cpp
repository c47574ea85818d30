/*
 * Turns text into the body of a PostScript string literal. Both string builders end in
 * putPsEscaped, which looks up each byte in a table built at compile time.
 */
#include "ps/ps_string.hpp"

#include <array>
#include <cstddef>

namespace morvak {

// The bytes that a PostScript string literal takes with a backslash: the
// backslash and the parentheses, and the control bytes as octal escapes.
static constexpr auto escapeTable = [] {
  std::array<bool, 256> t{};
  for (int u = 0; u < 32; ++u) t[static_cast<std::size_t>(u)] = true;
  t[127] = true;
  t['\\'] = t['('] = t[')'] = true;
  return t;
}();

char* putPsEscaped(char* out, std::string_view text) {
  // An octal escape has three digits even for small values, so byte 10 followed by "7" gives
  // \0127, which still reads as byte 10 and then "7".
  for (const char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (!escapeTable[u]) {
      *out++ = c;
    } else if (c == '\\' || c == '(' || c == ')') {
      *out++ = '\\';
      *out++ = c;
    } else {
      *out++ = '\\';
      *out++ = static_cast<char>('0' + (u >> 6));
      *out++ = static_cast<char>('0' + ((u >> 3) & 7));
      *out++ = static_cast<char>('0' + (u & 7));
    }
  }
  return out;
}

void appendPsEscaped(std::string& out, std::string_view text) {
  const std::size_t at = out.size();
  // Four bytes for each byte is the worst case, an octal escape; the last resize cuts off what was
  // not used.
  out.resize(at + 4 * text.size());
  char* const end = putPsEscaped(out.data() + at, text);
  out.resize(static_cast<std::size_t>(end - out.data()));
}

std::string psEscape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  appendPsEscaped(out, text);
  return out;
}

std::string psString(std::string_view text) {
  std::string out(1, '(');
  out += psEscape(text);
  out += ')';
  return out;
}

}  // namespace morvak
