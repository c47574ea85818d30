// Pictures on the card. Each kept picture stands in the prolog as an array
// of strings, read from the document through an ASCII85 filter like the
// EPS copies, and a procedure that draws it into the unit square:
//   /pic_1_data <length> store_eps
//    <the bytes in ASCII85>~>
//   /pic_1 {/DeviceRGB setcolorspace <</ImageType 1 ... /DataSource
//     pic_1_data pic_source /DCTDecode filter>> image} def
// A JPEG keeps its own bytes for the DCT filter of Level 2; a PNG keeps its
// pixels, reduced to what the printed size needs, for the Flate filter of
// Level 3, with a 1-bit mask (an image of type 3) when some of them are
// fully transparent. On the card a picture is drawn by
//   {<x> <y> translate <width> <height> scale pic_1} run_pic
// which keeps the card as it was should the picture fail in the printer.
#include "ps/pictures.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cfg/config.hpp"
#include "ps/ascii85.hpp"
#include "ps/jpeg_header.hpp"
#include "ps/png_picture.hpp"
#include "ps/ps_file.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// The card in its own coordinates (x_ref, y_ref, w_bigbox, h_bigbox).
constexpr double cardLeft = 18.0;
constexpr double cardBottom = 18.0;
constexpr double cardWidth = 394.0;
constexpr double cardHeight = 252.0;

// Pixels an inch a picture is kept at, at most, for its printed size; and
// what a picture that states no resolution has.
constexpr double keptDpi = 300.0;
constexpr double plainDpi = 72.0;

// The largest picture file read: far more than a photo of the largest size
// taken needs.
constexpr long fileSizeMax = 64L << 20;

bool endsWithCaseBlind(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && sameLetters(s.substr(s.size() - tail.size()), tail);
}

// A number for the document: fixed point, at most three decimals, no
// trailing zeros.
std::string number(double v) {
  if (!std::isfinite(v)) return "0";
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, 3);
  if (r.ec != std::errc()) return "0";
  std::string s(buf, r.ptr);
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string copyName(std::size_t n) { return "pic_" + std::to_string(n); }

// The lines of the picture procedures, after store_eps of the EPS copies,
// which keeps the pictures' bytes too. pic_source makes of such an array a procedure that gives the strings one
// after the other and then an empty one, the data source of a filter; a
// fresh one for every card, since it counts its place. run_pic runs a
// drawing procedure in a saved state and takes away whatever a picture
// that failed left behind.
constexpr std::string_view pictureProcs[] = {
    "/pic_source {                       % strings: a procedure giving them in turn",
    "  [exch 0]",
    "  {null dup 1 get 1 index 0 get 2 copy length lt",
    "    {exch get exch dup 1 get 1 add 1 exch put}",
    "    {pop pop pop ()} ifelse}",
    "  dup length array copy cvx",
    "  dup 0 4 -1 roll put",
    "} bind def",
    "/run_pic {                          % proc: draws a picture, which may fail",
    "  /pic_ops count 2 sub def",
    "  /pic_dicts countdictstack def",
    "  /pic_state save def",
    "  stopped pop",
    "  count pic_ops sub {pop} repeat",
    "  countdictstack pic_dicts sub {end} repeat",
    "  pic_state restore",
    "} bind def",
};

const char* colourSpace(int components) {
  return components == 1 ? "/DeviceGray" : components == 3 ? "/DeviceRGB" : "/DeviceCMYK";
}

// The decode array: lightened by the shade, and for Adobe's CMYK the
// inverted values put right.
std::string decodeArray(const PictureCopy& c) {
  const std::string s = number(c.shade);
  const std::string ink = number(1.0 - c.shade);
  std::string pair;
  if (c.components == 4) {
    pair = c.adobe ? ink + " 0" : "0 " + ink;
  } else {
    pair = s + " 1";
  }
  std::string out = "[";
  for (int k = 0; k < c.components; ++k) {
    if (k > 0) out += ' ';
    out += pair;
  }
  return out + "]";
}

// The image matrix that maps the unit square onto the picture's pixels,
// row 0 at the top, turned and mirrored as the Exif orientation asks.
std::string imageMatrix(long w, long h, int orientation) {
  const std::string W = std::to_string(w);
  const std::string H = std::to_string(h);
  switch (orientation) {
    case 2: return "[-" + W + " 0 0 -" + H + " " + W + " " + H + "]";
    case 3: return "[-" + W + " 0 0 " + H + " " + W + " 0]";
    case 4: return "[" + W + " 0 0 " + H + " 0 0]";
    case 5: return "[0 " + H + " -" + W + " 0 " + W + " 0]";
    case 6: return "[0 -" + H + " -" + W + " 0 " + W + " " + H + "]";
    case 7: return "[0 -" + H + " " + W + " 0 0 " + H + "]";
    case 8: return "[0 " + H + " " + W + " 0 0 0]";
    default: return "[" + W + " 0 0 -" + H + " 0 " + H + "]";
  }
}

void writeStored(Document& doc, const std::string& name, std::string_view bytes) {
  oPS(doc, "/" + name + " " + std::to_string(bytes.size()) + " store_eps");
  writeAscii85Lines(doc, bytes);
}

// The image dictionary of the pixels (or of the mask) of a kept picture.
std::string imageDict(const PictureCopy& c, std::size_t n, bool mask) {
  const std::string name = copyName(n);
  std::string d = "<</ImageType 1 /Width " + std::to_string(c.width) + " /Height " +
                  std::to_string(c.height);
  if (mask) {
    d += " /BitsPerComponent 1 /Decode [0 1]";
  } else {
    d += " /BitsPerComponent 8 /Decode " + decodeArray(c);
  }
  d += " /ImageMatrix " + imageMatrix(c.width, c.height, c.orientation);
  d += " /DataSource " + name + (mask ? "_mask" : "_data") + " pic_source";
  d += c.kind == PictureKind::jpeg ? " /DCTDecode filter>>" : " /FlateDecode filter>>";
  return d;
}

void writeCopy(Document& doc, const PictureCopy& c, std::size_t n) {
  const std::string name = copyName(n);
  writeStored(doc, name + "_data", c.data);
  if (!c.mask.empty()) writeStored(doc, name + "_mask", c.mask);
  oPS(doc, "/" + name + " {" + colourSpace(c.components) + " setcolorspace");
  if (c.mask.empty()) {
    oPS(doc, "  " + imageDict(c, n, false) + " image} def");
    return;
  }
  // The mask's 1 bits leave the card as it is below them.
  oPS(doc, "  <</ImageType 3 /InterleaveType 3");
  oPS(doc, "    /DataDict " + imageDict(c, n, false));
  oPS(doc, "    /MaskDict " + imageDict(c, n, true));
  oPS(doc, "  >> image} def");
}

// The first n bytes of a file, or all it has; the error when the read
// failed, 0 when it did not.
int readHead(std::FILE* f, std::size_t n, std::string& bytes) {
  bytes.assign(n, '\0');
  errno = 0;
  const std::size_t got = std::fread(bytes.data(), 1, n, f);
  bytes.resize(got);
  if (std::ferror(f) != 0) return errno != 0 ? errno : EIO;
  return 0;
}

// The natural size of a picture in points, as shown (turned by its
// orientation).
struct Shape {
  double width = 0.0;
  double height = 0.0;
};

Shape naturalShape(long w, long h, double xDpi, double yDpi, int orientation) {
  if (xDpi <= 0.0 || yDpi <= 0.0) xDpi = yDpi = plainDpi;
  Shape s{static_cast<double>(w) * 72.0 / xDpi, static_cast<double>(h) * 72.0 / yDpi};
  if (orientation >= 5) std::swap(s.width, s.height);
  return s;
}

// What the picture is to cover: for an entry its scale or printed width;
// behind the card the whole card, its shape kept.
struct Sizing {
  bool fillCard = false;
  float scale = 0.0f;
  float width = 0.0f;  // points; 0: the scale
};

Shape printedShape(const Shape& natural, const Sizing& z) {
  if (natural.width <= 0.0 || natural.height <= 0.0) return {};
  if (z.fillCard) {
    const double s = std::max(cardWidth / natural.width, cardHeight / natural.height);
    return {natural.width * s, natural.height * s};
  }
  if (z.width > 0.0f) return {z.width, z.width * natural.height / natural.width};
  return {natural.width * z.scale, natural.height * z.scale};
}

long keptPixels(double points, long have) {
  const double need = std::ceil(std::fabs(points) * keptDpi / 72.0);
  if (!(need < static_cast<double>(have))) return have;
  return std::max(1L, static_cast<long>(need));
}

// The PostScript section of an EPS file: after a DOS binary header, at the
// offset it gives.
long epsOffset(std::string_view head) {
  if (head.size() < 12 || head.substr(0, 4) != "\xC5\xD0\xD3\xC6") return 0;
  const auto* p = reinterpret_cast<const unsigned char*>(head.data());
  return static_cast<long>(p[4] | p[5] << 8 | p[6] << 16 | static_cast<unsigned long>(p[7]) << 24);
}

// The bounding box of an EPS file from its header comments.
bool boundingBox(std::string_view text, double box[4]) {
  std::size_t at = 0;
  for (;;) {
    at = text.find("%%BoundingBox:", at);
    if (at == std::string_view::npos) return false;
    at += 14;
    std::string_view rest = text.substr(at, text.find('\n', at) - at);
    bool ok = true;
    for (int k = 0; k < 4 && ok; ++k) {
      while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      const auto r = std::from_chars(rest.data(), rest.data() + rest.size(), box[k]);
      ok = r.ec == std::errc();
      rest.remove_prefix(static_cast<std::size_t>(r.ptr - rest.data()));
    }
    if (ok && box[2] > box[0] && box[3] > box[1]) return true;  // "(atend)" reads on
  }
}

void reportLeftOut(const std::string& name, std::string_view why) {
  std::printf("Picture %s left out: %.*s\n", name.c_str(), static_cast<int>(why.size()),
              why.data());
}

// Reads one picture (or an EPS file's bounding box) and decides how it is
// drawn. A kept picture is added to the copies, or found among them.
PicturePlace readPlace(DocumentPictures& pics, const std::string& name, const Sizing& z,
                       float shade) {
  PicturePlace place;
  std::string why;
  struct stat st {};
  std::FILE* f = nullptr;
  if (isOwnFile(name)) {
    reportLeftOut(name, "it is the output file or the log");
    return place;
  }
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) f = std::fopen(name.c_str(), "rb");
  if (f == nullptr) {
    // As an EPS file, whose reader says it is not there.
    place.kind = PlaceKind::eps;
    place.scale = z.scale;
    if (z.fillCard || z.width > 0.0f) {
      place.kind = PlaceKind::none;
      reportLeftOut(name, "it is not there or cannot be read");
    }
    return place;
  }
  std::string head;
  if (const int error = readHead(f, std::size_t{64} * 1024, head); error != 0) {
    std::fclose(f);
    // The EPS reader reports an entry's file.
    place.kind = PlaceKind::eps;
    place.scale = z.scale;
    if (z.fillCard || z.width > 0.0f) {
      place.kind = PlaceKind::none;
      reportUnreadable(name, error);
      pics.unreadable = true;
    }
    return place;
  }
  const PictureKind kind = pictureKind(head, name, why);
  if (!why.empty()) {
    std::fclose(f);
    reportLeftOut(name, why);
    return place;
  }
  if (kind == PictureKind::eps) {
    std::fclose(f);
    place.kind = PlaceKind::eps;
    place.scale = z.scale;
    if (!z.fillCard && z.width <= 0.0f) return place;
    const long offset = epsOffset(head);
    double box[4] = {0, 0, 0, 0};
    if (offset < 0 || static_cast<std::size_t>(offset) > head.size() ||
        !boundingBox(std::string_view(head).substr(static_cast<std::size_t>(offset)), box)) {
      place.kind = PlaceKind::none;
      reportLeftOut(name, "an EPS file without a bounding box cannot be given a printed size");
      return place;
    }
    const Shape shown = printedShape({box[2] - box[0], box[3] - box[1]}, z);
    place.scale = static_cast<float>(shown.width / (box[2] - box[0]));
    place.width = shown.width;
    place.height = shown.height;
    place.left = box[0];
    place.bottom = box[1];
    return place;
  }

  PictureCopy copy;
  copy.file = name;
  copy.kind = kind;
  copy.shade = shade;
  Shape shown;
  if (kind == PictureKind::jpeg) {
    if (st.st_size > fileSizeMax) {
      why = "it is larger than " + std::to_string(fileSizeMax >> 20) + " MB";
    } else {
      std::rewind(f);
      if (const int error = readHead(f, static_cast<std::size_t>(st.st_size) + 1, copy.data)) {
        std::fclose(f);
        reportUnreadable(name, error);
        pics.unreadable = true;
        return place;
      }
    }
    JpegInfo info;
    if (why.empty()) why = readJpegHeader(copy.data, info);
    if (why.empty()) {
      copy.width = info.width;
      copy.height = info.height;
      copy.components = info.components;
      copy.adobe = info.adobe && info.components == 4;
      copy.orientation = info.orientation;
      shown = printedShape(naturalShape(info.width, info.height, info.xDpi, info.yDpi,
                                        info.orientation), z);
    }
  } else {
    std::rewind(f);
    PngPicture png;
    const auto fit = [&](const PngHeader& h, long& w, long& hh) {
      shown = printedShape(naturalShape(h.width, h.height, h.xDpi, h.yDpi, 1), z);
      w = keptPixels(shown.width, h.width);
      hh = keptPixels(shown.height, h.height);
    };
    errno = 0;
    why = readPngPicture(f, fit, png);
    if (!why.empty() && std::ferror(f) != 0) {
      const int error = errno != 0 ? errno : EIO;
      std::fclose(f);
      reportUnreadable(name, error);
      pics.unreadable = true;
      return place;
    }
    if (why.empty()) {
      copy.width = png.width;
      copy.height = png.height;
      copy.components = png.components;
      copy.data = std::move(png.pixels);
      copy.mask = std::move(png.mask);
    }
  }
  std::fclose(f);
  if (!why.empty()) {
    reportLeftOut(name, why);
    return place;
  }
  place.width = shown.width;
  place.height = shown.height;
  if (shown.width == 0.0 || shown.height == 0.0) return place;  // a scale of 0 draws nothing
  // One copy of each picture kept the same way.
  for (std::size_t k = 0; k < pics.copies.size(); ++k) {
    const PictureCopy& c = pics.copies[k];
    if (c.file == copy.file && c.shade == copy.shade && c.width == copy.width &&
        c.height == copy.height && c.data == copy.data && c.mask == copy.mask) {
      place.kind = PlaceKind::picture;
      place.copy = k + 1;
      return place;
    }
  }
  pics.copies.push_back(std::move(copy));
  place.kind = PlaceKind::picture;
  place.copy = pics.copies.size();
  return place;
}

}  // namespace

PictureKind pictureKind(std::string_view head, const std::string& name, std::string& why) {
  why.clear();
  if (head.substr(0, 3) == "\xFF\xD8\xFF") return PictureKind::jpeg;
  if (head.substr(0, 8) == "\x89PNG\r\n\x1A\n") return PictureKind::png;
  if (head.substr(0, 4) == "GIF8") {
    why = "it is a GIF picture, which PostScript cannot draw";
  } else if (head.size() >= 12 && head.substr(0, 4) == "RIFF" && head.substr(8, 4) == "WEBP") {
    why = "it is a WebP picture, which PostScript cannot draw";
  } else if (head.substr(0, 4) == std::string_view("II*\0", 4) ||
             head.substr(0, 4) == std::string_view("MM\0*", 4)) {
    why = "it is a TIFF picture, which PostScript cannot draw";
  } else {
    for (std::string_view ext : {".jpg", ".jpeg", ".jpe", ".png", ".gif", ".webp", ".bmp",
                                 ".tif", ".tiff", ".heic"}) {
      if (endsWithCaseBlind(name, ext)) {
        why = head.substr(0, 2) == "BM" ? "it is a BMP picture, which PostScript cannot draw"
                                        : "it is not a JPEG or PNG picture";
        break;
      }
    }
  }
  return PictureKind::eps;
}

bool printedWidth(std::string_view column, float& points) {
  struct Unit {
    std::string_view name;
    double points;
  };
  static constexpr Unit units[] = {{"mm", 72.0 / 25.4}, {"cm", 72.0 / 2.54}, {"in", 72.0}, {"pt", 1.0}};
  for (const Unit& u : units) {
    if (!endsWithCaseBlind(column, u.name)) continue;
    const std::string_view value = column.substr(0, column.size() - u.name.size());
    double v = 0.0;
    const auto r = std::from_chars(value.data(), value.data() + value.size(), v,
                                   std::chars_format::fixed);
    if (value.empty() || r.ec != std::errc() || r.ptr != value.data() + value.size() ||
        !std::isfinite(v) || v < 0.0 || v * u.points > 1e5)
      return false;
    points = static_cast<float>(v * u.points);
    return true;
  }
  return false;
}

DocumentPictures readPictures(const std::vector<IconEntry>& entries, bool icons,
                              const std::string& photo, float shade) {
  DocumentPictures pics;
  if (icons) {
    pics.entries.reserve(entries.size());
    for (const IconEntry& e : entries) {
      Sizing z;
      z.scale = e.scale;
      z.width = e.width;
      if (e.scale == 0.0f && e.width == 0.0f) {
        // A scale of 0 draws nothing; the EPS bracket stays empty as ever.
        PicturePlace none;
        none.kind = PlaceKind::eps;
        pics.entries.push_back(none);
        continue;
      }
      pics.entries.push_back(readPlace(pics, e.name, z, 0.0f));
    }
  }
  if (photo != "0" && !photo.empty()) {
    pics.photoFile = photo;
    Sizing z;
    z.fillCard = true;
    pics.photo = readPlace(pics, photo, z, std::clamp(shade, 0.0f, 1.0f));
    pics.photo.shade = std::clamp(shade, 0.0f, 1.0f);
  }
  return pics;
}

bool needsLevel3(const DocumentPictures& pictures) {
  return std::any_of(pictures.copies.begin(), pictures.copies.end(),
                     [](const PictureCopy& c) { return c.kind == PictureKind::png; });
}

bool photoIsEps(const DocumentPictures& pictures) {
  return pictures.photo.kind == PlaceKind::eps;
}

void PS_picture_data(Document& doc, DocumentPictures& pictures, bool epsProcs) {
  if (pictures.copies.empty() && !photoIsEps(pictures)) return;
  if (!pictures.copies.empty()) {
    if (!epsProcs) PS_eps_data_procs(doc);
    for (std::string_view line : pictureProcs) oPS(doc, line);
    for (std::size_t k = 0; k < pictures.copies.size(); ++k) writeCopy(doc, pictures.copies[k], k + 1);
  }
  if (photoIsEps(pictures) && !readEps(doc, pictures.photoFile, "photo_eps")) {
    pictures.photo.kind = PlaceKind::none;
    std::printf("\n");
  }
}

std::string pictureCall(const DocumentPictures& pictures, std::size_t entry, int16_t x,
                        int16_t y) {
  if (entry >= pictures.entries.size()) return {};
  const PicturePlace& p = pictures.entries[entry];
  if (p.kind != PlaceKind::picture) return {};
  return "{" + std::to_string(x) + " " + std::to_string(y) + " translate " + number(p.width) +
         " " + number(p.height) + " scale " + copyName(p.copy) + "} run_pic";
}

void printPhoto(Document& doc, const DocumentPictures& pictures) {
  const PicturePlace& p = pictures.photo;
  if (p.kind == PlaceKind::none) return;
  // Centred on the card, the parts beyond its edges cut off.
  const std::string left = number(cardLeft + (cardWidth - p.width) / 2);
  const std::string bottom = number(cardBottom + (cardHeight - p.height) / 2);
  std::string line = p.kind == PlaceKind::picture ? "{" : "BeginEPSF ";
  line += "x_ref y_ref w_bigbox h_bigbox rectclip ";
  line += left;
  line += ' ';
  line += bottom;
  line += " translate ";
  if (p.kind == PlaceKind::picture) {
    line += number(p.width);
    line += ' ';
    line += number(p.height);
    line += " scale ";
    line += copyName(p.copy);
    line += "} run_pic";
    oPS(doc, line);
    return;
  }
  // An EPS file, lightened through the transfer function.
  line += number(p.scale);
  line += " dup scale ";
  line += number(-p.left);
  line += ' ';
  line += number(-p.bottom);
  line += " translate";
  oPS(doc, line);
  std::string transfer = "{";
  transfer += number(1.0 - p.shade);
  transfer += " mul ";
  transfer += number(p.shade);
  transfer += " add} settransfer";
  oPS(doc, transfer);
  oPS(doc, "photo_eps run_eps");
  oPS(doc, "EndEPSF");
}

}  // namespace morvak
