// Checks of a rendered page by its pixels: where dark pixels stand with
// respect to rectangles given in points.
#pragma once

#include <vector>

#include "support/ghostscript.hpp"

namespace morvak::test {

// A rectangle in points from the page's lower left corner.
struct PageBox {
  double x = 0, y = 0, w = 0, h = 0;
  PageBox shrunk(double by) const { return {x + by, y + by, w - 2 * by, h - 2 * by}; }
};

// A pixel darker than this is ink.
constexpr int inkBelow = 128;

// The dark pixels whose centres lie outside every box: their number and
// the place of the first one, in points.
struct DarkOutside {
  long count = 0;
  double x = 0, y = 0;
};
DarkOutside darkOutside(const Raster& r, const std::vector<PageBox>& boxes, int dpi);

// The number of dark pixels whose centres lie inside the box.
long darkInside(const Raster& r, const PageBox& box, int dpi);

}  // namespace morvak::test
