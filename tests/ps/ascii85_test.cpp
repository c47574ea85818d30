#include "ps/ascii85.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ps/ps_file.hpp"
#include "support/ascii85_decode.hpp"

namespace morvak {
namespace {

using test::decodeAscii85;

// What writeAscii85Lines writes for the bytes, through a document in memory.
std::string written(const std::string& bytes) {
  char* data = nullptr;
  std::size_t size = 0;
  Document doc;
  doc.file = open_memstream(&data, &size);
  writeAscii85Lines(doc, bytes);
  PS_close(doc);
  std::string out(data, size);
  std::free(data);
  return out;
}

// Every length around the line's 75 characters and the blocks of 64 KiB:
// the bytes come back, each line begins with a blank and holds at most 75
// characters after it, and "~>" ends the last one.
TEST(Ascii85, LinesAndBytes) {
  for (const std::size_t n : {0u, 1u, 3u, 4u, 59u, 60u, 61u, 120u, 52429u, 70000u}) {
    SCOPED_TRACE(n);
    std::string bytes;
    for (std::size_t k = 0; k < n; ++k) bytes += static_cast<char>((k * 37 + k / 7) & 0xFF);
    if (n >= 8) bytes.replace(4, 4, std::string(4, '\0'));  // a "z"
    const std::string text = written(bytes);
    ASSERT_GE(text.size(), 4u);
    EXPECT_EQ(text.substr(text.size() - 3), "~>\n");
    EXPECT_EQ(decodeAscii85(text), bytes);
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      const std::string line = text.substr(start, end - start);
      EXPECT_EQ(line[0], ' ');
      const bool last = end + 1 == text.size();
      EXPECT_LE(line.size(), last ? 78u : 76u);
      if (!last) {
        EXPECT_EQ(line.size(), 76u);
      }
      start = end + 1;
    }
  }
  EXPECT_EQ(written(""), " ~>\n");
  EXPECT_EQ(written(std::string(4, '\0')), " z~>\n");
}

}  // namespace
}  // namespace morvak
