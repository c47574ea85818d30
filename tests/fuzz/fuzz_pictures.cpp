// The picture readers: the first byte chooses the reader and the kept size
// asked of a PNG; the rest is the file. A JPEG header that is accepted
// describes a picture a DCT filter can draw: a size within the limits, 1, 3
// or 4 components, an orientation 1 to 8, a positive resolution or none. A
// PNG that is accepted gives as many rows of pixels as its kept size, each
// component a byte, within the size asked and the picture's own, and a mask
// of one bit a pixel or none; a refused one gives nothing and a reason.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <zlib.h>

#include "fuzz_support.hpp"
#include "ps/jpeg_header.hpp"
#include "ps/png_picture.hpp"
#include "ps/pictures.hpp"

using namespace morvak;

namespace {

// The inflated bytes of a zlib stream, at most `limit`; false when it is
// no complete stream or holds more.
bool inflateAll(const std::string& z, std::size_t limit, std::string& out) {
  out.assign(limit + 1, '\0');
  uLongf n = out.size();
  const int r = uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                           reinterpret_cast<const Bytef*>(z.data()), z.size());
  out.resize(n);
  return r == Z_OK && n <= limit;
}

void checkJpeg(std::string_view file) {
  JpegInfo info;
  const std::string why = readJpegHeader(file, info);
  if (!why.empty()) return;
  fuzz::check(info.width > 0 && info.height > 0 && info.width <= pictureSideMax &&
                  info.height <= pictureSideMax &&
                  static_cast<long>(info.width) * info.height <= pictureAreaMax,
              "an accepted JPEG of a size beyond the limits");
  fuzz::check(info.components == 1 || info.components == 3 || info.components == 4,
              "an accepted JPEG of another number of components");
  fuzz::check(info.orientation >= 1 && info.orientation <= 8, "an orientation out of 1 to 8");
  fuzz::check(info.xDpi >= 0.0 && info.yDpi >= 0.0 && (info.xDpi > 0.0) == (info.yDpi > 0.0),
              "a resolution given for one side only, or below 0");
  std::string kindWhy;
  fuzz::check(pictureKind(file, "x", kindWhy) == PictureKind::jpeg && kindWhy.empty(),
              "an accepted JPEG not known as one by its start");
}

void checkPng(std::string_view file, uint8_t fit) {
  std::FILE* f = fmemopen(const_cast<char*>(file.data()), file.size(), "rb");
  if (f == nullptr) return;  // fmemopen refuses an empty buffer
  // A kept size from the first byte: the picture's own, or smaller.
  const long askW = 1 + (fit & 0x0F) * 7;
  const long askH = 1 + (fit >> 4) * 5;
  PngHeader seen;
  PngPicture p;
  const std::string why = readPngPicture(
      f,
      [&](const PngHeader& h, long& w, long& hh) {
        seen = h;
        if ((fit & 0x11) != 0) {
          w = askW;
          hh = askH;
        }
      },
      p);
  std::fclose(f);
  if (!why.empty()) {
    fuzz::check(p.pixels.empty() && p.mask.empty() && p.width == 0,
                "a refused PNG leaves pixels behind");
    return;
  }
  fuzz::check(p.width >= 1 && p.height >= 1 && p.width <= seen.width && p.height <= seen.height,
              "a PNG kept larger than it is or at no size");
  fuzz::check(!seen.interlaced || p.width * p.height <= interlacedAreaMax,
              "an interlaced PNG kept beyond its limit");
  fuzz::check(p.components == 1 || p.components == 3, "a PNG of another number of components");
  const auto size = static_cast<std::size_t>(p.width * p.height * p.components);
  std::string rows;
  fuzz::check(inflateAll(p.pixels, size, rows) && rows.size() == size,
              "the pixels are not one byte a component for every kept pixel");
  if (!p.mask.empty()) {
    const auto maskSize = static_cast<std::size_t>((p.width + 7) / 8 * p.height);
    std::string mask;
    fuzz::check(inflateAll(p.mask, maskSize, mask) && mask.size() == maskSize,
                "the mask is not one bit a kept pixel");
    fuzz::check(mask.find_first_not_of('\0') != std::string::npos, "a mask that masks nothing");
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::silenceStdout();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t first = fuzz::takeFirstByte(input);
  // The signatures are put in front, so that the fuzzer need not find them.
  if ((first & 1) == 0) {
    std::string file = "\xFF\xD8";
    file += input;
    checkJpeg(file);
  } else {
    std::string file("\x89PNG\r\n\x1A\n", 8);
    file += input;
    checkPng(file, first >> 1);
  }
  return 0;
}
