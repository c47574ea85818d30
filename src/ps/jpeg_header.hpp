// The header of a JPEG picture: what a PostScript DCT filter needs to know
// before it draws the picture unchanged, and what the card needs to know
// to give it its size and turn.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

struct JpegInfo {
  int width = 0;           // pixels as stored, before the orientation is applied
  int height = 0;
  int components = 0;      // 1 gray, 3 RGB (YCbCr), 4 CMYK (or YCCK)
  bool progressive = false;
  bool adobe = false;      // an Adobe marker: CMYK values are stored inverted
  double xDpi = 0.0;       // resolution the file states; 0: none
  double yDpi = 0.0;
  int orientation = 1;     // the Exif orientation, 1 to 8 (1: as stored)
};

// The longest side and the most pixels a picture may have: a printer draws
// a JPEG at its full size on every card, and a PNG is read at its full size.
constexpr long pictureSideMax = 30000;
constexpr long pictureAreaMax = 120000000;

// Reads the markers of a whole JPEG file: its frame (baseline, extended
// sequential or progressive, 8 bits, 1, 3 or 4 components), the JFIF and
// Exif resolution, the Exif orientation and the Adobe marker, and follows
// the entropy-coded data to the end-of-image marker. Empty when the picture
// can be drawn; otherwise why not, as a clause for a message ("it is cut
// short").
std::string readJpegHeader(std::string_view file, JpegInfo& info);

}  // namespace morvak
