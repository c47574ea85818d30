/*
 * Turns ASCII85 text back into bytes in one pass, gathering five digits into a number and taking
 * four bytes from it, highest first.
 */
#include "support/ascii85_decode.hpp"

#include <cstdint>

namespace morvak::test {

std::string decodeAscii85(std::string_view text) {
  std::string out;
  uint64_t group = 0;
  int n = 0;
  for (std::size_t k = 0; k < text.size() && text.compare(k, 2, "~>") != 0; ++k) {
    const char c = text[k];
    if (c == ' ' || c == '\n') continue;
    if (c == 'z' && n == 0) {
      out.append(4, '\0');
      continue;
    }
    group = group * 85 + static_cast<uint64_t>(c - '!');
    if (++n == 5) {
      for (int b = 3; b >= 0; --b) out += static_cast<char>((group >> (8 * b)) & 0xFF);
      group = 0;
      n = 0;
    }
  }
  // A last group of n characters, padded with "u", gives n - 1 bytes.
  if (n > 0) {
    // With n = 2, three digits of 84 are added and the loop below takes one byte, b = 3.
    for (int pad = n; pad < 5; ++pad) group = group * 85 + 84;
    for (int b = 3; b > 3 - (n - 1); --b) out += static_cast<char>((group >> (8 * b)) & 0xFF);
  }
  return out;
}

}  // namespace morvak::test
