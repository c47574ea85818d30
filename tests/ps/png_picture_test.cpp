#include "ps/png_picture.hpp"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// A PNG file written by libpng's own writer into a temporary file, read
// from its start.
struct PngFile {
  std::FILE* f = std::tmpfile();
  ~PngFile() {
    if (f != nullptr) std::fclose(f);
  }
};

void writePng(PngFile& file, int width, int height, png_uint_32 format,
              const std::vector<unsigned char>& pixels) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = format;
  ASSERT_NE(png_image_write_to_stdio(&image, file.f, 0, pixels.data(), 0, nullptr), 0)
      << image.message;
  std::rewind(file.f);
}

std::string inflated(const std::string& z) {
  std::string out(1 << 22, '\0');
  uLongf n = out.size();
  EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                       reinterpret_cast<const Bytef*>(z.data()), z.size()),
            Z_OK);
  out.resize(n);
  return out;
}

PngFit keepAt(long width, long height) {
  return [=](const PngHeader&, long& w, long& h) {
    w = width;
    h = height;
  };
}

// A fine checker of black and white pixels averages to gray; the kept size
// follows the fit, never above the picture's own.
TEST(PngPicture, AreaAverageOfAFineChecker) {
  const int w = 1000, h = 600;
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y) * w + x] = (x + y) % 2 == 0 ? 0 : 255;
  PngFile file;
  writePng(file, w, h, PNG_FORMAT_GRAY, px);
  PngPicture p;
  ASSERT_EQ(readPngPicture(file.f, keepAt(100, 60), p), "");
  EXPECT_EQ(p.width, 100);
  EXPECT_EQ(p.height, 60);
  EXPECT_EQ(p.components, 1);
  EXPECT_TRUE(p.mask.empty());
  const std::string rows = inflated(p.pixels);
  ASSERT_EQ(rows.size(), 100u * 60u);
  for (const char c : rows) ASSERT_NEAR(static_cast<unsigned char>(c), 128, 1);

  std::rewind(file.f);
  ASSERT_EQ(readPngPicture(file.f, keepAt(5000, 5000), p), "");
  EXPECT_EQ(p.width, w);
  EXPECT_EQ(p.height, h);
  EXPECT_EQ(inflated(p.pixels), std::string(px.begin(), px.end()));
}

// Uneven reduction: each kept pixel averages the pixels whose centres fall
// in it, so a left half of black stays a left half of black.
TEST(PngPicture, HalvesStayHalves) {
  const int w = 301, h = 7;
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 3, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 150; ++x)
      for (int c = 0; c < 3; ++c) px[(static_cast<std::size_t>(y) * w + x) * 3 + c] = 0;
  PngFile file;
  writePng(file, w, h, PNG_FORMAT_RGB, px);
  PngPicture p;
  ASSERT_EQ(readPngPicture(file.f, keepAt(10, 2), p), "");
  ASSERT_EQ(p.components, 3);
  const std::string rows = inflated(p.pixels);
  ASSERT_EQ(rows.size(), 10u * 2u * 3u);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 10; ++x)
      EXPECT_EQ(static_cast<unsigned char>(rows[(y * 10 + x) * 3]), x < 5 ? 0 : 255) << x;
}

// Fully transparent pixels become the mask; partly transparent ones are
// blended with white.
TEST(PngPicture, TransparencyAsMaskAndWhite) {
  const int w = 16, h = 2;
  std::vector<unsigned char> px(static_cast<std::size_t>(w) * h * 4, 0);
  for (int x = 0; x < w; ++x) {
    unsigned char* top = &px[static_cast<std::size_t>(x) * 4];
    unsigned char* bottom = &px[static_cast<std::size_t>(w + x) * 4];
    top[3] = x < 8 ? 0 : 255;  // clear, then opaque black
    bottom[0] = 255;
    bottom[3] = 128;  // red at half: pink
  }
  PngFile file;
  writePng(file, w, h, PNG_FORMAT_RGBA, px);
  PngPicture p;
  ASSERT_EQ(readPngPicture(file.f, keepAt(w, h), p), "");
  const std::string mask = inflated(p.mask);
  ASSERT_EQ(mask, std::string("\xFF\x00\x00\x00", 4));
  const std::string rows = inflated(p.pixels);
  EXPECT_EQ(static_cast<unsigned char>(rows[8 * 3]), 0);          // opaque black
  EXPECT_EQ(static_cast<unsigned char>(rows[(w + 3) * 3]), 255);  // red stays
  EXPECT_NEAR(static_cast<unsigned char>(rows[(w + 3) * 3 + 1]), 127, 1);  // white blended in

  // Without a fully transparent pixel there is no mask.
  for (int x = 0; x < 8; ++x) px[static_cast<std::size_t>(x) * 4 + 3] = 1;
  PngFile opaque;
  writePng(opaque, w, h, PNG_FORMAT_RGBA, px);
  ASSERT_EQ(readPngPicture(opaque.f, keepAt(w, h), p), "");
  EXPECT_TRUE(p.mask.empty());
}

// The header as the fit sees it: the size, interlacing and pHYs.
TEST(PngPicture, HeaderOfAnInterlacedPictureWithResolution) {
  const test::TempDir d;
  if (!test::haveTool("convert"))
    GTEST_SKIP() << "ImageMagick's convert is not installed";
  ASSERT_EQ(test::runShell(d.path, "convert -size 900x300 xc:white -fill black -draw "
                                   "'rectangle 0,0 449,299' -density 150 -units PixelsPerInch "
                                   "-interlace PNG -define png:color-type=2 i.png")
                .status,
            0);
  std::FILE* f = std::fopen(d.file("i.png").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  PngHeader seen;
  PngPicture p;
  const std::string why = readPngPicture(
      f,
      [&](const PngHeader& h, long& w, long& hh) {
        seen = h;
        w = 90;
        hh = 30;
      },
      p);
  std::fclose(f);
  ASSERT_EQ(why, "");
  EXPECT_EQ(seen.width, 900);
  EXPECT_EQ(seen.height, 300);
  EXPECT_TRUE(seen.interlaced);
  EXPECT_NEAR(seen.xDpi, 150, 0.1);
  const std::string rows = inflated(p.pixels);
  ASSERT_EQ(rows.size(), 90u * 30u * 3u);
  EXPECT_EQ(static_cast<unsigned char>(rows[44 * 3]), 0);
  EXPECT_EQ(static_cast<unsigned char>(rows[45 * 3]), 255);
}

}  // namespace
}  // namespace morvak
