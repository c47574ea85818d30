/*
 * Relates pixels to rectangles in points by the centre of each pixel. Both counts convert column
 * and row to points, ask inBox, and compare the gray value with inkBelow.
 */
#include "support/page_pixels.hpp"

#include <algorithm>

namespace morvak::test {

namespace {

// The centre of pixel (col, row) in points.
double centreX(int col, int dpi) { return (col + 0.5) * 72.0 / dpi; }
// Row 0 is the top: at 72 dpi and height 842, row 841 has its centre 0.5 points above the lower
// edge.
double centreY(const Raster& r, int row, int dpi) { return (r.height - row - 0.5) * 72.0 / dpi; }

bool inBox(const PageBox& b, double x, double y) {
  return x >= b.x && x <= b.x + b.w && y >= b.y && y <= b.y + b.h;
}

// Where char is signed, white (255) would read as -1 without the cast and pass for ink.
unsigned char pixel(const Raster& r, int col, int row) {
  return static_cast<unsigned char>(r.pixels[static_cast<std::size_t>(row) * r.width + col]);
}

}  // namespace

DarkOutside darkOutside(const Raster& r, const std::vector<PageBox>& boxes, int dpi) {
  DarkOutside out;
  for (int row = 0; row < r.height; ++row) {
    for (int col = 0; col < r.width; ++col) {
      if (pixel(r, col, row) >= inkBelow) continue;
      const double x = centreX(col, dpi);
      const double y = centreY(r, row, dpi);
      bool inside = false;
      for (const PageBox& b : boxes) inside = inside || inBox(b, x, y);
      if (inside) continue;
      if (out.count++ == 0) {
        out.x = x;
        out.y = y;
      }
    }
  }
  return out;
}

long darkInside(const Raster& r, const PageBox& box, int dpi) {
  long n = 0;
  const double step = 72.0 / dpi;
  const int col0 = static_cast<int>(box.x / step);
  // The extra column allows for rounding, and inBox still decides. At 144 dpi, x = 10 and w = 5
  // give columns 20 to 31, of which 20 to 29 count.
  const int col1 = static_cast<int>((box.x + box.w) / step) + 1;
  for (int col = std::max(col0, 0); col <= col1 && col < r.width; ++col) {
    for (int row = 0; row < r.height; ++row) {
      const double x = centreX(col, dpi);
      const double y = centreY(r, row, dpi);
      if (inBox(box, x, y) && pixel(r, col, row) < inkBelow) ++n;
    }
  }
  return n;
}

}  // namespace morvak::test
