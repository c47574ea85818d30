// A JPEG file is a row of markers (FF and a code), most of them followed by
// a segment whose first two bytes give its length; after a start-of-scan
// segment come the entropy-coded data, in which FF is always followed by 00
// (a stuffed byte) or a restart marker, up to the next marker. The file
// ends with the end-of-image marker FF D9.
#include "ps/jpeg_header.hpp"

#include <cstddef>
#include <cstdint>

namespace morvak {

namespace {

struct Bytes {
  std::string_view data;
  std::size_t size() const { return data.size(); }
  unsigned at(std::size_t k) const { return static_cast<unsigned char>(data[k]); }
  unsigned big16(std::size_t k) const { return at(k) << 8 | at(k + 1); }
};

// The TIFF structure inside an Exif segment, in either byte order.
struct Tiff {
  std::string_view data;
  bool little = false;
  bool has(std::size_t k, std::size_t n) const { return k <= data.size() && n <= data.size() - k; }
  uint32_t u16(std::size_t k) const {
    const auto a = static_cast<unsigned char>(data[k]);
    const auto b = static_cast<unsigned char>(data[k + 1]);
    return little ? (b << 8 | a) : (a << 8 | b);
  }
  uint32_t u32(std::size_t k) const {
    return little ? (u16(k + 2) << 16 | u16(k)) : (u16(k) << 16 | u16(k + 2));
  }
  // A RATIONAL value at the offset in an entry's value field; 0 when it
  // lies outside or divides by 0.
  double rational(std::size_t entry) const {
    const uint32_t at = u32(entry + 8);
    if (!has(at, 8)) return 0.0;
    const uint32_t den = u32(at + 4);
    return den == 0 ? 0.0 : static_cast<double>(u32(at)) / den;
  }
};

constexpr uint32_t tagOrientation = 0x0112;
constexpr uint32_t tagXResolution = 0x011A;
constexpr uint32_t tagYResolution = 0x011B;
constexpr uint32_t tagResolutionUnit = 0x0128;
constexpr uint32_t typeShort = 3;
constexpr uint32_t typeRational = 5;

// The orientation and resolution of the first image directory; anything
// that does not fit is passed over, as a picture without those tags.
struct Density {
  double x = 0.0;
  double y = 0.0;
};

void readExif(std::string_view segment, JpegInfo& info, Density& exif) {
  if (segment.substr(0, 6) != std::string_view("Exif\0\0", 6)) return;
  Tiff t{segment.substr(6)};
  if (!t.has(0, 8)) return;
  if (t.data.substr(0, 4) == std::string_view("II*\0", 4)) {
    t.little = true;
  } else if (t.data.substr(0, 4) != std::string_view("MM\0*", 4)) {
    return;
  }
  const uint32_t ifd = t.u32(4);
  if (!t.has(ifd, 2)) return;
  const uint32_t count = t.u16(ifd);
  double x = 0.0, y = 0.0;
  uint32_t unit = 2;
  for (uint32_t k = 0; k < count; ++k) {
    const std::size_t e = ifd + 2 + 12 * static_cast<std::size_t>(k);
    if (!t.has(e, 12)) break;
    const uint32_t tag = t.u16(e);
    const uint32_t type = t.u16(e + 2);
    if (tag == tagOrientation && type == typeShort) {
      const uint32_t v = t.u16(e + 8);
      if (v >= 1 && v <= 8) info.orientation = static_cast<int>(v);
    } else if (tag == tagXResolution && type == typeRational) {
      x = t.rational(e);
    } else if (tag == tagYResolution && type == typeRational) {
      y = t.rational(e);
    } else if (tag == tagResolutionUnit && type == typeShort) {
      unit = t.u16(e + 8);
    }
  }
  // A resolution in centimetres becomes one in inches.
  if (x <= 0.0 || y <= 0.0 || (unit != 2 && unit != 3)) return;
  const double perInch = unit == 3 ? 2.54 : 1.0;
  exif = {x * perInch, y * perInch};
}

// JFIF: "JFIF", 0, version (2 bytes), units (0: an aspect ratio only,
// 1: dots an inch, 2: dots a centimetre), x and y density.
void readJfif(std::string_view segment, Density& jfif) {
  if (segment.size() < 12 || segment.substr(0, 5) != std::string_view("JFIF\0", 5)) return;
  const Bytes b{segment};
  const unsigned units = b.at(7);
  const unsigned x = b.big16(8);
  const unsigned y = b.big16(10);
  if ((units != 1 && units != 2) || x == 0 || y == 0) return;
  const double perInch = units == 2 ? 2.54 : 1.0;
  jfif = {x * perInch, y * perInch};
}

bool isFrame(unsigned m) { return m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC; }

// Why a frame of this kind cannot be drawn; empty for the three kinds a
// DCT filter reads.
std::string_view frameRefusal(unsigned m) {
  if (m == 0xC0 || m == 0xC1 || m == 0xC2) return {};
  if (m == 0xC3 || m == 0xC7 || m == 0xCB || m == 0xCF) return "it is a lossless JPEG, which PostScript cannot draw";
  if (m >= 0xC9) return "it is an arithmetic-coded JPEG, which PostScript cannot draw";
  return "it is a hierarchical JPEG, which PostScript cannot draw";
}

std::string readFrame(const Bytes& b, std::size_t at, std::size_t length, unsigned m,
                      JpegInfo& info) {
  if (info.components != 0) return "it holds two frames";
  if (const std::string_view no = frameRefusal(m); !no.empty()) return std::string(no);
  if (length < 8) return "its frame header is damaged";
  const unsigned precision = b.at(at);
  info.height = static_cast<int>(b.big16(at + 1));
  info.width = static_cast<int>(b.big16(at + 3));
  info.components = static_cast<int>(b.at(at + 5));
  info.progressive = m == 0xC2;
  if (precision != 8) return "it is a " + std::to_string(precision) + "-bit JPEG, which PostScript cannot draw";
  if (info.width == 0 || info.height == 0) return "it has 0 pixels";
  if (info.components != 1 && info.components != 3 && info.components != 4)
    return "it has " + std::to_string(info.components) + " colour components";
  if (length < 6 + 3 * static_cast<std::size_t>(info.components)) return "its frame header is damaged";
  if (info.width > pictureSideMax || info.height > pictureSideMax ||
      static_cast<long>(info.width) * info.height > pictureAreaMax)
    return "it has " + std::to_string(info.width) + " x " + std::to_string(info.height) +
           " pixels, more than a card can take";
  return {};
}

// The place of the marker that ends the entropy-coded data from `at`: FF
// followed by neither 00 nor a restart code (fill bytes FF belong to the
// marker). The size of the file when there is none.
std::size_t endOfScan(const Bytes& b, std::size_t at) {
  for (; at + 1 < b.size(); ++at) {
    if (b.at(at) != 0xFF) continue;
    std::size_t k = at + 1;
    while (k < b.size() && b.at(k) == 0xFF) ++k;
    if (k == b.size()) return b.size();
    const unsigned m = b.at(k);
    if (m == 0x00 || (m >= 0xD0 && m <= 0xD7)) {
      at = k;
      continue;
    }
    return at;
  }
  return b.size();
}

}  // namespace

std::string readJpegHeader(std::string_view file, JpegInfo& info) {
  info = JpegInfo{};
  const Bytes b{file};
  if (b.size() < 3 || b.at(0) != 0xFF || b.at(1) != 0xD8 || b.at(2) != 0xFF) return "it is not a JPEG picture";
  Density jfif, exif;
  bool scanned = false;
  std::size_t at = 2;
  for (;;) {
    if (at >= b.size()) return "it is cut short";
    if (b.at(at) != 0xFF) return "its markers are damaged";
    while (at < b.size() && b.at(at) == 0xFF) ++at;
    if (at >= b.size()) return "it is cut short";
    const unsigned m = b.at(at++);
    if (m == 0xD9) {
      if (!scanned) return "it holds no picture data";
      // A JFIF density goes before an Exif resolution.
      const Density d = jfif.x > 0.0 ? jfif : exif;
      info.xDpi = d.x;
      info.yDpi = d.y;
      return {};
    }
    if (m == 0xD8 || m == 0x00) return "its markers are damaged";
    if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // markers without a segment
    if (at + 2 > b.size()) return "it is cut short";
    const std::size_t length = b.big16(at);
    if (length < 2) return "its markers are damaged";
    if (length > b.size() - at) return "it is cut short";
    const std::size_t body = at + 2;
    const std::string_view segment = file.substr(body, length - 2);
    at += length;
    if (isFrame(m) || m == 0xCC) {
      if (m == 0xCC) return std::string(frameRefusal(0xC9));  // arithmetic conditioning
      if (std::string why = readFrame(b, body, length - 2, m, info); !why.empty()) return why;
    } else if (m == 0xE0) {
      readJfif(segment, jfif);
    } else if (m == 0xE1) {
      readExif(segment, info, exif);
    } else if (m == 0xEE) {
      if (segment.substr(0, 5) == "Adobe") info.adobe = true;
    } else if (m == 0xDA) {
      if (info.components == 0) return "its picture data come before its frame";
      scanned = true;
      at = endOfScan(b, at);
    }
  }
}

}  // namespace morvak
