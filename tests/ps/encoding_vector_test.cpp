/*
 * Checks the font encoding used for PostScript text: isoVec, which pairs byte codes with glyph
 * names, the glyphChars table, which gives characters their codes, and utf8ToVector, which turns
 * UTF-8 text into those codes. The first tests compare the tables with fixed values and with each
 * other. The last one writes a page with every mapped character, runs it through Ghostscript and
 * looks for ink where each glyph should be. The page writer and that test compute positions from
 * the same constants, so a change to the layout must be made in both.
 */
#include "ps/encoding_vector.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// Encodes one character as UTF-8, with the top bits in the lead byte and six bits in each byte
// after it. U+00F8 gives C3 B8: F8 >> 6 is 3, and its low six bits are 38. Surrogates and values
// beyond U+10FFFF are not rejected.
std::string utf8(char32_t c) {
  std::string s;
  if (c < 0x80) {
    s += static_cast<char>(c);
  } else if (c < 0x800) {
    s += static_cast<char>(0xC0 | (c >> 6));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    s += static_cast<char>(0xE0 | (c >> 12));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (c >> 18));
    s += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (c & 0x3F));
  }
  return s;
}

// Makes a mismatch readable as bytes. The loop variable is unsigned so that a byte such as C3
// prints as two digits and is not sign-extended, which would overrun the three characters b has
// room for.
std::string hex(const std::string& s) {
  std::string out;
  char b[4];
  for (unsigned char c : s) {
    std::snprintf(b, sizeof b, "%02X ", c);
    out += b;
  }
  return out;
}

// Returns null for a code the vector does not redefine; such a code keeps the glyph of the base
// font.
const char* glyphAt(unsigned char code) {
  for (const VectorEntry& e : isoVec)
    if (e.code == code) return e.glyph;
  return nullptr;
}

TEST(EncodingVector, ThePairsOfTheVector) {
  ASSERT_EQ(isoVec.size(), 131u);
  // Strictly ascending, so no code occurs twice. A glyph name may: grave stands at both 00 and 60.
  for (std::size_t k = 1; k < isoVec.size(); ++k) EXPECT_LT(isoVec[k - 1].code, isoVec[k].code);
  EXPECT_STREQ(glyphAt(0x00), "grave");
  EXPECT_STREQ(glyphAt(0x0D), "dotlessi");
  EXPECT_STREQ(glyphAt(0x27), "quotesingle");
  EXPECT_STREQ(glyphAt(0x60), "grave");
  EXPECT_STREQ(glyphAt(0x7C), "bar");
  EXPECT_STREQ(glyphAt(0xA9), "Eth");
  EXPECT_STREQ(glyphAt(0xAB), "T");
  EXPECT_STREQ(glyphAt(0xBF), "nj");
  EXPECT_STREQ(glyphAt(0xC8), "Ccaron");
  EXPECT_STREQ(glyphAt(0xE8), "ccaron");
  EXPECT_STREQ(glyphAt(0xFF), "ydieresis");
  EXPECT_EQ(glyphAt(0x41), nullptr);  // ASCII letters keep the base font's encoding
  EXPECT_EQ(glyphAt(0x80), nullptr);

  // The pairs are PostScript source: 16# starts a hexadecimal number, written without leading
  // zeros, and the slash makes the glyph a literal name.
  EXPECT_EQ(vectorPair(isoVec.front()), "16#0/grave");
  EXPECT_EQ(vectorPair({0x0D, "dotlessi"}), "16#D/dotlessi");
  EXPECT_EQ(vectorPair({0xE5, "aring"}), "16#E5/aring");
  EXPECT_EQ(vectorPair(isoVec.back()), "16#FF/ydieresis");
}

// A character with a code becomes that single byte, and the digraphs become two plain letters.
// Anything else, malformed sequences included, keeps its bytes, so no input is lost. E grave must
// not shrink to its Latin-1 byte C8, since that code prints Ccaron.
TEST(EncodingVector, Utf8TextsBecomeVectorCodes) {
  struct Case {
    const char* what;
    std::string in, out;
  };
  // Some literals are split, as in "\xB6" "fn", because a hex escape would otherwise take the f
  // that follows as another digit.
  const Case cases[] = {
      {"o slash", "\xC3\xB8", "\xF8"},
      {"A ring", "\xC3\x85", "\xC5"},
      {"S caron", "\xC5\xA0", "\x8A"},
      {"s caron", "\xC5\xA1", "\x9A"},
      {"en dash", "\xE2\x80\x93", "\x96"},
      {"C caron", "\xC4\x8C", "\xC8"},
      {"Eth", "\xC3\x90", "\xD0"},
      {"dotless i", "\xC4\xB1", "\x0D"},
      {"no-break space", "\xC2\xA0", "\xA0"},
      {"euro sign: no glyph", "\xE2\x82\xAC", "\xE2\x82\xAC"},
      {"copyright: A9 is Eth", "\xC2\xA9", "\xC2\xA9"},
      {"E grave: C8 is Ccaron", "\xC3\x88", "\xC3\x88"},
      {"T caron: AB is the plain T", "\xC5\xA4", "\xC5\xA4"},
      {"digraphs in letters", "\xC7\x8A \xC7\x8B \xC7\x8C", "NJ Nj nj"},
      {"four-byte character without glyph", "\xF0\x9F\x93\xBB", "\xF0\x9F\x93\xBB"},
      {"ASCII", "N0CALL 599 'x' `y` |z| ~^", "N0CALL 599 'x' `y` |z| ~^"},
      {"a whole text", "Bj\xC3\xB8rn \xE2\x80\x93 \xC3\x9E\xC3\xB3rsh\xC3\xB6" "fn",
       "Bj\xF8rn \x96 \xDE\xF3rsh\xF6" "fn"},
      {"invalid bytes", "\xFF\xFE", "\xFF\xFE"},
      {"a lone continuation byte", "a\xBF" "b", "a\xBF" "b"},
      {"a sequence cut short at the end", "ab\xC3", "ab\xC3"},
      {"three bytes cut short", "\xE2\x80", "\xE2\x80"},
      {"a sequence broken by ASCII", "\xC3" "A\xC3\xB8", "\xC3" "A\xF8"},
      {"overlong slash C0 AF", "\xC0\xAF", "\xC0\xAF"},
      {"overlong three-byte form", "\xE0\x80\xAF", "\xE0\x80\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\xF4\x90\x80\x80"},
      {"code page 865 o slash", "Bj\x9Brn", "Bj\x9Brn"},
      {"Latin-1 text", "\xE9t\xE9 \xF8", "\xE9t\xE9 \xF8"},
      {"NUL stays", std::string("a\0b", 3), std::string("a\0b", 3)},
      {"empty", "", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(hex(utf8ToVector(c.in)), hex(c.out)) << c.what;
}

TEST(EncodingVector, EveryGlyphHasItsCharacter) {
  // The characters, in ascending order, each written as a code that carries
  // its glyph.
  std::set<std::string> mapped;
  for (std::size_t k = 0; k < glyphCharCount(); ++k) {
    const GlyphChar& g = glyphChars()[k];
    SCOPED_TRACE(g.glyph);
    // Strict order also rules out a character listed twice.
    if (k > 0) {
      EXPECT_LT(glyphChars()[k - 1].ch, g.ch);
    }
    ASSERT_NE(glyphAt(g.code), nullptr);
    EXPECT_STREQ(glyphAt(g.code), g.glyph);
    EXPECT_EQ(vectorCode(g.ch), g.code);
    EXPECT_EQ(hex(utf8ToVector(utf8(g.ch))), hex(std::string(1, static_cast<char>(g.code))));
    mapped.insert(g.glyph);
  }
  // Every glyph of the vector is reached, but for the plain letters T and t
  // and the digraphs that the printer fonts lack.
  for (const VectorEntry& e : isoVec) {
    const std::string name = e.glyph;
    const bool unused = name == "T" || name == "t" || name == "Nj" || name == "nj";
    // Comparing the two truth values checks both directions: a glyph in use must have been
    // reached, and one of the four exceptions must not.
    EXPECT_EQ(mapped.count(name) == 1, !unused) << name;
  }
  // Glyphs at two codes: the character's own Latin-1 place, else the lower code.
  const std::pair<char32_t, int> twice[] = {
      {0x0060, 0x60}, {0x00B4, 0xB4}, {0x00A8, 0xA8}, {0x00B8, 0xB8},
      {0x00D0, 0xD0}, {0x00F0, 0xF0}, {0x0160, 0x8A}, {0x0161, 0x9A},
  };
  // Eth, for example, stands at A9 and D0 and takes D0, its Latin-1 place; S caron has no such
  // place and takes 8A.
  for (const auto& [ch, code] : twice) EXPECT_EQ(vectorCode(ch), code) << std::hex << static_cast<unsigned>(ch);
  // ASCII is never moved; characters without a glyph have no code.
  for (char32_t c = 0; c < 0x80; ++c) {
    // This holds for 00 and 0D as well, although the vector puts grave and dotlessi there. Code 0
    // is thus a real result, and only -1 means that there is none.
    EXPECT_EQ(vectorCode(c), static_cast<int>(c)) << static_cast<unsigned>(c);
    EXPECT_EQ(utf8ToVector(utf8(c)), utf8(c)) << static_cast<unsigned>(c);
  }
  for (char32_t c : {U'\u00A9', U'\u00C8', U'\u00E8', U'\u00A3', U'\u20AC', U'\u0164', U'\u00BC'})
    EXPECT_EQ(vectorCode(c), -1) << static_cast<unsigned>(c);
}

// A PostScript string literal of any bytes: printable ASCII as it stands,
// everything else as an octal escape.
std::string literal(const std::string& s) {
  std::string out = "(";
  char b[8];
  for (unsigned char c : s) {
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
    } else {
      // Always three octal digits, so that a digit following in the text is not read as part of
      // the escape: F8 becomes \370.
      std::snprintf(b, sizeof b, "\\%03o", c);
      out += b;
    }
  }
  return out + ")";
}

constexpr int columns = 4;
// Positions are in points from the lower left corner. The 38th row stands at 48.5 and a 39th would
// come to 29, on top of the sample line at 30, so the grid has room for 152 characters.
constexpr double cellWidth = 150, cellHeight = 19.5, top = 770, left = 20, glyphX = 110;

// A page with every mapped character: its code and glyph name in Courier, then
// the character, taken through utf8ToVector, in Helvetica re-encoded with the
// vector; a line of text at the bottom. Every glyph name of the vector that
// the font lacks is printed as "missing /name".
std::string glyphDocument() {
  // ReEnc copies the base font's dictionary without FID, which definefont has to set itself. The
  // Encoding array is copied separately, so that the new codes do not change Helvetica itself.
  // aload then lays all pairs on the stack, and each turn of the repeat stores one of them.
  std::string ps =
      "%!PS-Adobe-3.0\n"
      "/reencsmalldict 12 dict def\n"
      "/ReEnc {\n"
      "  reencsmalldict begin\n"
      "  /newcodesandnames exch def\n"
      "  /newfontname exch def\n"
      "  /basefontname exch def\n"
      "  /basefontdict basefontname findfont def\n"
      "  /newfont basefontdict maxlength dict def\n"
      "  basefontdict {\n"
      "    exch dup /FID ne {\n"
      "      dup /Encoding eq\n"
      "      { exch dup length array copy newfont 3 1 roll put }\n"
      "      { exch newfont 3 1 roll put } ifelse\n"
      "    } { pop pop } ifelse\n"
      "  } forall\n"
      "  newfont /FontName newfontname put\n"
      "  newcodesandnames aload pop\n"
      "  newcodesandnames length 2 idiv\n"
      "  { newfont /Encoding get 3 1 roll put } repeat\n"
      "  newfontname newfont definefont pop\n"
      "  end\n"
      "} def\n"
      "/ISOvec [\n";
  for (std::size_t k = 0; k < isoVec.size(); ++k)
    ps += vectorPair(isoVec[k]) + (k % 8 == 7 || k + 1 == isoVec.size() ? "\n" : " ");
  // label and glyph expect a string, x and y on the stack: moveto takes the position and show the
  // string left below it. missing prints a name, slash included, only if the font's CharStrings
  // lack it; the test reads those lines from Ghostscript's output.
  ps += " ] def\n"
        "/Helvetica /Helvetica-ISO ISOvec ReEnc\n"
        "/label { /Courier findfont 7 scalefont setfont moveto show } def\n"
        "/glyph { /Helvetica-ISO findfont 14 scalefont setfont moveto show } def\n"
        "/missing { dup /Helvetica-ISO findfont /CharStrings get exch known\n"
        "  { pop } { (missing ) print == } ifelse } def\n";
  char b[160];
  for (std::size_t k = 0; k < glyphCharCount(); ++k) {
    const GlyphChar& g = glyphChars()[k];
    // For k = 5 the remainder gives column 1 and the whole division row 1: x = 170 and y = 750.5,
    // with the glyph at x = 280.
    const double x = left + static_cast<double>(k % columns) * cellWidth;
    const double y = top - static_cast<double>(k / columns) * cellHeight;
    std::snprintf(b, sizeof b, "U+%04X %02X %s", static_cast<unsigned>(g.ch), g.code, g.glyph);
    ps += literal(b) + " " + std::to_string(x) + " " + std::to_string(y) + " label\n";
    ps += literal(utf8ToVector(utf8(g.ch))) + " " + std::to_string(x + glyphX) + " " +
          std::to_string(y) + " glyph\n";
  }
  for (const VectorEntry& e : isoVec) ps += std::string("/") + e.glyph + " missing\n";
  ps += literal(utf8ToVector("Bj\xC3\xB8rn \xE2\x80\x93 \xC5\xA0koda \xC4\x8C" "a\xC4\x8D" "ak "
                             "\xE2\x80\x9EGr\xC3\xBC\xC3\x9F" "e\xE2\x80\x9C 73 \xE2\x80\xA6 \xC7\x8B" "ego\xC5\xA1")) +
        " 20 30 glyph\n";
  ps += "showpage\n";
  return ps;
}

TEST(EncodingVector, EveryMappedGlyphPrints) {
  test::TempDir dir;
  const std::string ps = dir.file("glyphs.ps");
  test::writeFile(ps, glyphDocument());
  ASSERT_TRUE(test::printsCleanly(ps, 1));
  const test::GsResult run = test::runGhostscript(ps);
  // The printer fonts have every glyph of the vector but the digraphs, which
  // is why their characters are spelled out.
  std::set<std::string> missing;
  // The prefix is 8 characters long, so the name keeps its slash. The set absorbs a name reported
  // twice because it stands at two codes.
  for (const std::string& line : test::splitLines(run.output))
    if (line.rfind("missing ", 0) == 0) missing.insert(line.substr(8));
  EXPECT_EQ(missing, (std::set<std::string>{"/Nj", "/nj"})) << run.output;

  // Every character but the space puts ink into its cell.
  constexpr int dpi = 144;
  // At 144 dpi a point is two pixels, so the quarter-point steps below are half a pixel and skip
  // none.
  const test::Raster r = test::renderGray(ps, dpi);
  ASSERT_GT(r.width, 0);
  for (std::size_t k = 0; k < glyphCharCount(); ++k) {
    const GlyphChar& g = glyphChars()[k];
    const double x = left + static_cast<double>(k % columns) * cellWidth + glyphX;
    const double y = top - static_cast<double>(k / columns) * cellHeight;
    int darkest = 255;
    // The window reaches 4 points below the baseline for descenders and cedillas. Rows are 19.5
    // apart and the next label starts 40 points to the right, so the windows of neighbouring cells
    // do not overlap.
    for (double dx = -1; dx <= 14; dx += 0.25)
      for (double dy = -4; dy <= 14; dy += 0.25) darkest = std::min(darkest, r.at(x + dx, y + dy, dpi));
    // A space must leave its window fully white, which also shows that no label reaches into it.
    if (std::strcmp(g.glyph, "space") == 0)
      EXPECT_EQ(darkest, 255);
    else
      EXPECT_LT(darkest, 128) << g.glyph << " left its cell blank";
  }
}

}  // namespace
}  // namespace morvak
