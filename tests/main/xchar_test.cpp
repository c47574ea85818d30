// The extended alphabet end to end: UTF-8 texts of the configuration and of
// the log are written as the codes of the encoding vector.
#include <gtest/gtest.h>

#include "ps/encoding_vector.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

bool holds(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// A LOG-EQF line whose mode field holds a UTF-8 letter (columns 33 to 37).
const char* kLog = "01Jan 98 12:34 LA9XYZ     14.025 \xC3\x98SK  599\n";

TEST(ExtendedAlphabet, Utf8TextsBecomeVectorCodes) {
  TempDir dir;
  writeFile(dir.file("K1EA.LOG"), kLog);
  ASSERT_EQ(runMorvak(dir.path, {"-xchar=1", "-myname=Bj\xC3\xB8rn_\xC3\x85s",
                                 "-greeting=Tnx_\xE2\x80\x93_73", "-banner=\xC5\xA0koda"})
                .status,
            0);
  // The configuration keeps the texts as given.
  const auto cfgLines = splitLines(readFile(dir.file("morvak.cfg")));
  ASSERT_EQ(cfgLines.size(), 48u);
  EXPECT_EQ(cfgLines[2], "Bj\xC3\xB8rn \xC3\x85s");
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  const std::string ps = readFile(dir.file("LOG.PS"));
  EXPECT_TRUE(holds(ps, "\n(Bj\xF8rn \xC5s)\n"));       // oslash F8, Aring C5
  EXPECT_TRUE(holds(ps, "\n(Tnx \x96 73)\n"));          // endash 96
  EXPECT_TRUE(holds(ps, "\n(\x8Akoda)"));                // Scaron 8A
  EXPECT_TRUE(holds(ps, "(\xD8SK)"));                    // Oslash D8 on the card
  EXPECT_FALSE(holds(ps, "\xC3\xB8"));
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1));
}

TEST(ExtendedAlphabet, OffOrInvalidLeavesTheBytesAsTheyAre) {
  TempDir dir;
  writeFile(dir.file("K1EA.LOG"), kLog);
  // A code page 865 text (0x9B is ø there), a lone continuation byte, a cut sequence.
  ASSERT_EQ(runMorvak(dir.path, {"-xchar=1", "-myname=Bj\x9Brn_\x80_\xC3"}).status, 0);
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  EXPECT_TRUE(holds(readFile(dir.file("LOG.PS")), "\n(Bj\x9Brn \x80 \xC3)\n"));

  ASSERT_EQ(runMorvak(dir.path, {"-xchar=0", "-myname=Bj\xC3\xB8rn"}).status, 0);
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  const std::string ps = readFile(dir.file("LOG.PS"));
  EXPECT_TRUE(holds(ps, "\n(Bj\xC3\xB8rn)\n"));
  EXPECT_TRUE(holds(ps, "(\xC3\x98SK)"));
}

// Every character of the table, given in UTF-8, is written as its code.
TEST(ExtendedAlphabet, EveryMappedCharacterIsWrittenAsItsCode) {
  struct Piece {
    std::string utf8;
    std::string written;
  };
  std::vector<Piece> pieces(1);
  for (std::size_t k = 0; k < glyphCharCount(); ++k) {
    const GlyphChar& g = glyphChars()[k];
    if (g.ch < 0x80) continue;  // ASCII is its own code
    // The title holds at most 60 bytes: 20 characters of up to three bytes.
    if (pieces.back().utf8.size() >= 57) pieces.emplace_back();
    const char32_t c = g.ch;
    std::string& u = pieces.back().utf8;
    if (c < 0x800) {
      u += static_cast<char>(0xC0 | (c >> 6));
    } else {
      u += static_cast<char>(0xE0 | (c >> 12));
      u += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    }
    u += static_cast<char>(0x80 | (c & 0x3F));
    char oct[5];
    std::snprintf(oct, sizeof oct, "\\%03o", g.code);
    pieces.back().written += g.code < 32 ? std::string(oct) : std::string(1, static_cast<char>(g.code));
  }
  TempDir dir;
  for (const Piece& p : pieces) {
    ASSERT_EQ(runMorvak(dir.path, {"-xchar=1", "-title=" + p.utf8}).status, 0) << p.utf8;
    ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
    EXPECT_TRUE(holds(readFile(dir.file("LOG.PS")), "\n(" + p.written + ")\n")) << p.utf8;
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1)) << p.utf8;
  }
}

}  // namespace
}  // namespace morvak::test
