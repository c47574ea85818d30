/*
 * Checks readJpegHeader against small JPEG byte strings built in memory. The builders nest: frame,
 * jfif and exif each fill a body and pass it through segment, and jpeg sets the result between the
 * start marker and a fixed scan with its end marker. One test runs a table of such files,
 * comparing the returned message first and the JpegInfo fields only for files expected to be
 * readable. The other takes a single accepted file and expects a refusal for each shorter prefix
 * of it.
 */
#include "ps/jpeg_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvak {
namespace {

// JPEG files put together marker by marker.
std::string be16(unsigned v) { return {static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; }

std::string segment(unsigned marker, const std::string& body) {
  std::string s(1, '\xFF');
  s += static_cast<char>(marker);
  // The length counts its own two bytes but not the marker: a three-component frame has a 15-byte
  // body, so 17 is written and the segment takes 19 bytes.
  s += be16(static_cast<unsigned>(body.size()) + 2);
  s += body;
  return s;
}

std::string frame(unsigned marker, unsigned precision, unsigned w, unsigned h, unsigned components) {
  std::string b(1, static_cast<char>(precision));
  // Height is stored before width, the reverse of the parameter order.
  b += be16(h);
  b += be16(w);
  b += static_cast<char>(components);
  // Three bytes a component: its number from 1, sampling factors 1 x 1, and quantisation table 0.
  for (unsigned c = 0; c < components; ++c) b += std::string{static_cast<char>(c + 1), '\x11', '\0'};
  return segment(marker, b);
}

std::string jfif(unsigned units, unsigned x, unsigned y) {
  // The explicit length 7 keeps the bytes after the embedded NUL, which would otherwise end the
  // string at "JFIF".
  return segment(0xE0, std::string("JFIF\0\x01\x02", 7) + static_cast<char>(units) + be16(x) +
                           be16(y) + std::string(2, '\0'));
}

// An Exif segment with an orientation and a resolution, in either byte order.
std::string exif(bool little, unsigned orientation, unsigned dpi, unsigned unit) {
  auto u16 = [&](unsigned v) {
    return little ? std::string{static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)} : be16(v);
  };
  // The halves swap as well as the bytes within them, so 8 becomes 08 00 00 00 in little-endian
  // order and 00 00 00 08 in big-endian.
  auto u32 = [&](unsigned v) { return little ? u16(v & 0xFFFF) + u16(v >> 16) : u16(v >> 16) + u16(v & 0xFFFF); };
  std::string t = little ? std::string("II*\0", 4) : std::string("MM\0*", 4);
  t += u32(8);
  t += u16(4);
  // Offsets count from the byte-order mark at the start of t, not from "Exif". Header 8, entry
  // count 2, four entries of 12 and the next-directory link 4 make 62, so the second rational
  // stands at 70. Adding an entry means changing both this sum and the count written above.
  const unsigned values = 8 + 2 + 4 * 12 + 4;  // where the rationals stand
  // A 16-bit value sits in the first half of the four-byte value field in both byte orders, hence
  // the zero padding after it.
  t += u16(0x0112) + u16(3) + u32(1) + u16(orientation) + u16(0);
  t += u16(0x011A) + u16(5) + u32(1) + u32(values);
  t += u16(0x011B) + u16(5) + u32(1) + u32(values + 8);
  t += u16(0x0128) + u16(3) + u32(1) + u16(unit) + u16(0);
  // A zero link ends the chain of directories.
  t += u32(0);
  t += u32(dpi) + u32(1) + u32(dpi) + u32(1);
  return segment(0xE1, std::string("Exif\0\0", 6) + t);
}

const std::string soi = "\xFF\xD8";
const std::string eoi = "\xFF\xD9";
// A scan header and coded data with a stuffed FF and a restart marker.
const std::string scan =
    segment(0xDA, std::string("\x01\x01\x00\x00\x3F\x00", 6)) + std::string("\x12\xFF\x00\x34\xFF\xD0\x56", 7);

std::string jpeg(const std::string& middle) { return soi + middle + scan + eoi; }

// Rows for refused files stop after the message, leaving the other fields at defaults that are not
// compared.
struct Case {
  const char* what;
  std::string file;
  const char* why;  // empty: readable
  int width = 0, height = 0, components = 0, orientation = 0;
  double dpi = 0;
  bool progressive = false, adobe = false;
};

TEST(JpegHeader, FramesResolutionsAndOrientations) {
  // Resolutions are expected in dots an inch: 100 a centimetre gives 100 x 2.54 = 254, and a bare
  // aspect ratio gives 0. With both segments present, the JFIF resolution wins even when Exif
  // comes first, while the orientation still comes from Exif.
  const Case cases[] = {
      {"baseline RGB", jpeg(frame(0xC0, 8, 640, 480, 3)), "", 640, 480, 3, 1, 0},
      {"extended sequential gray", jpeg(frame(0xC1, 8, 10, 20, 1)), "", 10, 20, 1, 1, 0},
      {"progressive", jpeg(frame(0xC2, 8, 64, 48, 3)), "", 64, 48, 3, 1, 0, true},
      {"CMYK with Adobe marker", jpeg(segment(0xEE, "Adobe\x00\x64\0\0\0\0\x02") + frame(0xC0, 8, 8, 8, 4)),
       "", 8, 8, 4, 1, 0, false, true},
      {"JFIF dots an inch", jpeg(jfif(1, 300, 300) + frame(0xC0, 8, 8, 8, 3)), "", 8, 8, 3, 1, 300},
      {"JFIF dots a centimetre", jpeg(jfif(2, 100, 100) + frame(0xC0, 8, 8, 8, 3)), "", 8, 8, 3, 1, 254},
      {"JFIF aspect only", jpeg(jfif(0, 1, 1) + frame(0xC0, 8, 8, 8, 3)), "", 8, 8, 3, 1, 0},
      {"Exif big-endian", jpeg(exif(false, 6, 240, 2) + frame(0xC0, 8, 8, 4, 3)), "", 8, 4, 3, 6, 240},
      {"Exif little-endian, centimetres", jpeg(exif(true, 8, 100, 3) + frame(0xC0, 8, 8, 4, 3)), "",
       8, 4, 3, 8, 254},
      {"JFIF goes before Exif", jpeg(exif(true, 3, 240, 2) + jfif(1, 96, 96) + frame(0xC0, 8, 8, 4, 3)),
       "", 8, 4, 3, 3, 96},
      {"data after the end", jpeg(frame(0xC0, 8, 8, 8, 3)) + "trailing", "", 8, 8, 3, 1, 0},
      {"lossless", jpeg(frame(0xC3, 8, 8, 8, 3)), "it is a lossless JPEG, which PostScript cannot draw"},
      {"arithmetic", jpeg(frame(0xC9, 8, 8, 8, 3)),
       "it is an arithmetic-coded JPEG, which PostScript cannot draw"},
      {"arithmetic conditioning", jpeg(segment(0xCC, "\x00\x11") + frame(0xC0, 8, 8, 8, 3)),
       "it is an arithmetic-coded JPEG, which PostScript cannot draw"},
      {"hierarchical", jpeg(frame(0xC5, 8, 8, 8, 3)), "it is a hierarchical JPEG, which PostScript cannot draw"},
      {"12 bits", jpeg(frame(0xC0, 12, 8, 8, 3)), "it is a 12-bit JPEG, which PostScript cannot draw"},
      {"0 pixels", jpeg(frame(0xC0, 8, 0, 8, 3)), "it has 0 pixels"},
      {"two components", jpeg(frame(0xC0, 8, 8, 8, 2)), "it has 2 colour components"},
      {"too many pixels", jpeg(frame(0xC0, 8, 20000, 20000, 3)),
       "it has 20000 x 20000 pixels, more than a card can take"},
      {"two frames", jpeg(frame(0xC0, 8, 8, 8, 3) + frame(0xC0, 8, 8, 8, 3)), "it holds two frames"},
      {"data before the frame", soi + scan + eoi, "its picture data come before its frame"},
      {"no picture data", soi + frame(0xC0, 8, 8, 8, 3) + eoi, "it holds no picture data"},
      {"no end", soi + frame(0xC0, 8, 8, 8, 3) + scan, "it is cut short"},
      {"a segment past the end", soi + frame(0xC0, 8, 8, 8, 3).substr(0, 9), "it is cut short"},
      {"a frame too short", jpeg(segment(0xC0, "\x08\x00")), "its frame header is damaged"},
      {"no marker", soi + frame(0xC0, 8, 8, 8, 3) + "\x12\x34", "its markers are damaged"},
      {"not a JPEG", "GIF89a", "it is not a JPEG picture"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each row, so that no value left by an earlier file can satisfy a check.
    JpegInfo info;
    EXPECT_EQ(readJpegHeader(c.file, info), c.why);
    if (*c.why != '\0') continue;
    EXPECT_EQ(info.width, c.width);
    EXPECT_EQ(info.height, c.height);
    EXPECT_EQ(info.components, c.components);
    EXPECT_EQ(info.orientation, c.orientation);
    // Both axes share one expected value because the builders write the same resolution for x and
    // y.
    EXPECT_NEAR(info.xDpi, c.dpi, 0.01);
    EXPECT_NEAR(info.yDpi, c.dpi, 0.01);
    EXPECT_EQ(info.progressive, c.progressive);
    EXPECT_EQ(info.adobe, c.adobe);
  }
}

// Every cut of a good file is refused, never read past its end.
TEST(JpegHeader, EveryCutIsRefused) {
  const std::string good = jpeg(exif(true, 6, 240, 2) + jfif(1, 72, 72) + frame(0xC2, 8, 8, 8, 3));
  JpegInfo info;
  // The whole file must be accepted first, or the refusals below would prove nothing about
  // cutting.
  ASSERT_EQ(readJpegHeader(good, info), "");
  // Runs from the empty string to the file lacking only its last byte, which leaves a lone FF of
  // the end marker. Any message counts as a refusal, since the reason depends on where the cut
  // falls.
  for (std::size_t n = 0; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    EXPECT_NE(readJpegHeader(good.substr(0, n), info), "");
  }
}

}  // namespace
}  // namespace morvak
