// Pictures on the card: JPEG and PNG files named in the icon definition
// file beside the EPS files, and the one picture behind the whole card
// (-photo). Each is read once before the document is written, kept once in
// the prolog, and drawn on every card from that copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ps/icons.hpp"

namespace morvak {

struct Document;

enum class PictureKind : uint8_t { eps, jpeg, png };

// The kind of a file by its first bytes (a JPEG begins with FF D8 FF, a PNG
// with its eight-byte signature), whatever its name; anything else is EPS.
// Empty `why` when it can be placed; otherwise why not: a GIF, WebP, TIFF
// or BMP picture, or a file named as a picture that holds none.
PictureKind pictureKind(std::string_view head, const std::string& name, std::string& why);

// A width with a unit ("60mm", "6cm", "2.5in", "170pt"), in points; false
// for a plain scale or anything else.
bool printedWidth(std::string_view column, float& points);

// One picture kept in the prolog as pic_<n>: the bytes of a JPEG as they
// are, or a PNG's pixels for the Flate filter, and the procedure that draws
// it into the unit square.
struct PictureCopy {
  std::string file;
  PictureKind kind = PictureKind::jpeg;
  std::string data;
  std::string mask;      // PNG: the 1-bit mask of its fully transparent pixels; empty: none
  long width = 0;        // pixels as kept
  long height = 0;
  int components = 0;
  bool adobe = false;    // JPEG: inverted CMYK values
  int orientation = 1;   // JPEG: Exif orientation
  float shade = 0.0f;    // 0: as it is, up to 1: white
};

// How one entry, or the picture behind the card, is drawn.
enum class PlaceKind : uint8_t {
  none,     // nothing: a scale of 0, or a picture that could not be read
  eps,      // an EPS file, placed as it always was
  picture,  // a kept picture
};

struct PicturePlace {
  PlaceKind kind = PlaceKind::none;
  std::size_t copy = 0;  // the kept picture, from 1
  float scale = 0.0f;    // EPS: the scale that gives the printed width
  double width = 0.0;    // the printed size in points
  double height = 0.0;
  double left = 0.0;     // EPS: the lower left corner of its bounding box
  double bottom = 0.0;
  float shade = 0.0f;    // the picture behind the card: how much it is lightened
};

// The pictures of the document being written.
struct DocumentPictures {
  std::vector<PictureCopy> copies;
  std::vector<PicturePlace> entries;  // one for each icon entry, in order
  PicturePlace photo;
  std::string photoFile;
  // A picture could not be read to its end (told when met): the document
  // that draws the others fails.
  bool unreadable = false;
};

// Reads every JPEG and PNG picture that the entries (with icons on) and
// the picture behind the card ("0": none) name; each that cannot be drawn
// is reported with its reason and left out. An EPS entry is left to the
// EPS reader, except that a printed width asks for its bounding box here.
DocumentPictures readPictures(const std::vector<IconEntry>& entries, bool icons,
                              const std::string& photo, float shade);
// True when a PNG picture is drawn: its mask and its Flate filter need
// PostScript Level 3.
bool needsLevel3(const DocumentPictures& pictures);
// True when the picture behind the card is an EPS file, whose copy needs
// the EPS procedures.
bool photoIsEps(const DocumentPictures& pictures);

// Written into the prolog: the picture procedures (with the procedures of
// the EPS copies, unless `epsProcs` says they are written) and the kept
// pictures, then the EPS copy of an EPS picture behind the card, which is
// not drawn when it cannot be made. Nothing without pictures.
void PS_picture_data(Document& doc, DocumentPictures& pictures, bool epsProcs);
// The line that draws entry n (from 0) of the icon definition file when it
// is a picture, at (x, y) of the card; empty for EPS entries and none.
std::string pictureCall(const DocumentPictures& pictures, std::size_t entry, int16_t x,
                        int16_t y);
// The picture behind the card, inside printcard before everything else.
void printPhoto(Document& doc, const DocumentPictures& pictures);

}  // namespace morvak
