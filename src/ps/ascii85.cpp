/*
 * Turns bytes into base-85 digits in a local buffer, which put wraps into lines and hands to sPS
 * in blocks, leaving the rest to oPS.
 */
#include "ps/ascii85.hpp"

#include <cstdint>
#include <string>

#include "ps/ps_file.hpp"

namespace morvak {

void writeAscii85Lines(Document& doc, std::string_view bytes) {
  constexpr std::size_t lineLength = 75;
  constexpr std::size_t block = std::size_t{1} << 16;
  std::string out;
  out.reserve(block + 2 * lineLength);
  std::size_t column = 0;
  const auto put = [&](const char* p, std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) {
      // Breaking only before a further character keeps the end mark on a full last line.
      if (column == lineLength) {
        out += '\n';
        column = 0;
      }
      if (column == 0) out += ' ';
      out += p[k];
      ++column;
    }
    if (out.size() >= block) {
      sPS(doc, out);
      out.clear();
    }
  };
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += 4) {
    const std::size_t n = bytes.size() - at < 4 ? bytes.size() - at : 4;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < 4; ++k) v = v << 8 | (k < n ? data[at + k] : 0u);
    // A short group of zeros stays in digits, as "z" would decode to four bytes.
    if (n == 4 && v == 0) {
      put("z", 1);
      continue;
    }
    char digits[5];
    for (int k = 4; k >= 0; --k) {
      digits[k] = static_cast<char>('!' + v % 85);
      v /= 85;
    }
    // A lone 0x41 is padded to 0x41000000 and gives "5l".
    put(digits, n + 1);
  }
  // Only empty input leaves column at 0 here.
  if (column == 0) out += ' ';
  out += "~>";
  oPS(doc, out);
}

}  // namespace morvak
