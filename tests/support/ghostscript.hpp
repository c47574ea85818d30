// Runs documents through Ghostscript, the reference PostScript interpreter.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvak::test {

struct GsResult {
  int status = -1;       // exit status of gs
  bool error = false;    // gs reported a PostScript error
  int pages = 0;         // pages the document printed
  int stack = -1;        // operands left on the stack after the document ran
  std::string output;    // everything gs wrote
};

GsResult runGhostscript(const std::string& psFile);

// Passes when the document runs without error, leaves the operand stack empty
// and prints exactly `pages` pages.
::testing::AssertionResult printsCleanly(const std::string& psFile, int pages);

// Renders page `page` (from 1) to a PNG file; true on success.
bool renderPage(const std::string& psFile, const std::string& png, int dpi, int page = 1);

// A rendered page as 8-bit gray pixels, row 0 at the top of the page.
struct Raster {
  int width = 0;
  int height = 0;
  std::string pixels;  // width * height bytes
  // Gray value at page point (x, y) in points from the lower left corner,
  // for a raster rendered at `dpi`.
  int at(double x, double y, int dpi) const;
};
// Renders page `page` as raw gray pixels (pgmraw); empty raster on failure.
Raster renderGray(const std::string& psFile, int dpi, int page = 1);

// A rendered page in colour, row 0 at the top of the page.
struct Rgb {
  int r = 0, g = 0, b = 0;
};
struct ColourRaster {
  int width = 0;
  int height = 0;
  std::string pixels;  // width * height * 3 bytes
  // The colour at page point (x, y), as Raster::at.
  Rgb at(double x, double y, int dpi) const;
};
// Renders page `page` as raw RGB pixels (ppmraw); empty raster on failure.
ColourRaster renderColour(const std::string& psFile, int dpi, int page = 1);

// A rectangle on the page, in points from the lower left corner.
struct Rect {
  double x0, x1, y0, y1;
};
// The frames of one sheet of a page rendered at `dpi`, edge by edge: dark
// on the frame line (within a point), white or off the page three points
// inside and outside of it. A horizontal edge where the page has no pixels
// is passed over, and so, when `sheetHeight` is given, is one on or beyond
// the border of the sheet. Failures name `what` and the card.
void expectFrames(const Raster& page, int dpi, const std::string& what,
                  const std::vector<Rect>& frames, double sheetHeight = 0);

}  // namespace morvak::test
