// A PNG picture decoded with libpng, reduced to the pixels its printed size
// needs and compressed again for the Flate filter of PostScript.
#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace morvak {

// What the file says before its pixels.
struct PngHeader {
  long width = 0;
  long height = 0;
  bool interlaced = false;
  double xDpi = 0.0;  // from pHYs; 0: none stated
  double yDpi = 0.0;
};

// The pixels as the document keeps them: rows from the top, 8 bits a
// component, blended with white where they were partly transparent.
struct PngPicture {
  long width = 0;
  long height = 0;
  int components = 0;  // 1 gray, 3 RGB
  std::string pixels;  // zlib stream of the rows
  std::string mask;    // zlib stream of 1-bit rows, 1 where the picture is fully
                       // transparent; empty when no pixel is
};

// The size in pixels the picture is to be kept at, at most its own, given
// its header.
using PngFit = std::function<void(const PngHeader& header, long& width, long& height)>;

// The largest picture an interlaced PNG is reduced to: its pixels come in
// seven passes over the whole picture, so the sums of every kept pixel are
// held until the last pass.
constexpr long interlacedAreaMax = 500000;

// Decodes the PNG file that `f` reads from its start, row by row: every
// colour type, bit depths 1 to 16, palettes and their transparency,
// interlacing; gamma is left as stored. Each kept pixel is the average of
// the pixels whose centres fall in it. Empty when it worked; otherwise why
// not, as a clause for a message ("it is cut short").
std::string readPngPicture(std::FILE* f, const PngFit& fit, PngPicture& picture);

}  // namespace morvak
