// JPEG and PNG pictures end to end, made by the usual tools (ImageMagick's
// convert, cjpeg of libjpeg-turbo): every kind on two cards of one sheet in
// each layout, checked by pixels against the same sheet without pictures;
// the picture behind the card; and the pictures that cannot be drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "ps/pictures.hpp"
#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

constexpr Rgb red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255}, white{255, 255, 255},
    black{0, 0, 0};

// The two pictures everything is made from, 40 by 40 pixels in quarters:
// red, green / blue, white, and black, white / white, black.
const char* makeBases =
    "convert -size 40x40 xc:white -fill red -draw 'rectangle 0,0 19,19' -fill lime "
    "-draw 'rectangle 20,0 39,19' -fill blue -draw 'rectangle 0,20 19,39' colour.png && "
    "convert -size 40x40 xc:white -fill black -draw 'rectangle 0,0 19,19' "
    "-draw 'rectangle 20,20 39,39' -colorspace Gray -define png:bit-depth=8 gray.png && "
    // Transparent around a red square, and a black strip at half alpha.
    "convert -size 40x40 xc:none -fill red -draw 'rectangle 10,10 29,29' "
    "-fill 'rgba(0,0,0,0.5)' -draw 'rectangle 0,30 39,39' clear.png";

struct Kind {
  const char* what;
  const char* tool;
  const char* command;  // writes the picture named by `file`
  const char* file;
  Rgb quarters[4];      // top left, top right, bottom left, bottom right as shown
  int pngDepth = 0;     // PNG: the bit depth, colour type and interlacing the tool wrote
  int pngColour = -1;
  int pngInterlace = 0;
  int orientation = 0;  // JPEG: an Exif orientation added to the file
};

// The colour picture as cjpeg writes it; the Exif orientations are put into
// this file.
const char* const cjpegRgb = "convert colour.png ppm:- | cjpeg -quality 95 > k.jpg";

#define CONVERT_PNG(type, depth) \
  "convert colour.png -define png:color-type=" #type " -define png:bit-depth=" #depth

const Kind kinds[] = {
    {"JPEG RGB, cjpeg", "cjpeg", cjpegRgb, "k.jpg", {red, green, blue, white}},
    {"JPEG gray, cjpeg", "cjpeg", "convert gray.png pgm:- | cjpeg -grayscale -quality 95 > k.jpg",
     "k.jpg", {black, white, white, black}},
    {"JPEG progressive, cjpeg", "cjpeg",
     "convert colour.png ppm:- | cjpeg -progressive -quality 95 > k.jpg", "k.jpg",
     {red, green, blue, white}},
    // Ghostscript shows the inks of CMYK red, green and blue in these colours.
    {"JPEG CMYK (Adobe), convert", "convert", "convert colour.png -colorspace CMYK -quality 95 k.jpg",
     "k.jpg", {{237, 28, 36}, {0, 166, 80}, {46, 48, 146}, white}},
    {"JPEG, Exif orientation 2", "cjpeg", cjpegRgb, "k.jpg", {green, red, white, blue}, 0, -1, 0, 2},
    {"JPEG, Exif orientation 3", "cjpeg", cjpegRgb, "k.jpg", {white, blue, green, red}, 0, -1, 0, 3},
    {"JPEG, Exif orientation 4", "cjpeg", cjpegRgb, "k.jpg", {blue, white, red, green}, 0, -1, 0, 4},
    {"JPEG, Exif orientation 5", "cjpeg", cjpegRgb, "k.jpg", {red, blue, green, white}, 0, -1, 0, 5},
    {"JPEG, Exif orientation 6", "cjpeg", cjpegRgb, "k.jpg", {blue, red, white, green}, 0, -1, 0, 6},
    {"JPEG, Exif orientation 7", "cjpeg", cjpegRgb, "k.jpg", {white, green, blue, red}, 0, -1, 0, 7},
    {"JPEG, Exif orientation 8", "cjpeg", cjpegRgb, "k.jpg", {green, white, red, blue}, 0, -1, 0, 8},
    // netpbm's pnmtopng writes the smallest depth that holds every value:
    // one pixel of a gray between black and white asks for 2, 4 or 16 bits
    // (-force: and no palette).
    {"PNG gray 1 bit, pnmtopng", "pnmtopng", "convert gray.png pbm:- | pnmtopng > k.png", "k.png",
     {black, white, white, black}, 1, 0},
    {"PNG gray 2 bits, pnmtopng", "pnmtopng",
     "convert gray.png -fill 'rgb(85,85,85)' -draw 'point 39,0' pgm:- | pamdepth 3 | pnmtopng -force > k.png",
     "k.png", {black, white, white, black}, 2, 0},
    {"PNG gray 4 bits, pnmtopng", "pnmtopng",
     "convert gray.png -fill 'rgb(17,17,17)' -draw 'point 39,0' pgm:- | pamdepth 15 | pnmtopng -force > k.png",
     "k.png", {black, white, white, black}, 4, 0},
    {"PNG gray 8 bits", "convert", "convert gray.png -define png:color-type=0 -define png:bit-depth=8 k.png",
     "k.png", {black, white, white, black}, 8, 0},
    {"PNG gray 16 bits, pnmtopng", "pnmtopng",
     "convert gray.png -depth 16 -fill 'gray(1.5%)' -draw 'point 39,0' pgm:- | pnmtopng -force > k.png",
     "k.png", {black, white, white, black}, 16, 0},
    {"PNG gray and alpha 8 bits", "convert",
     "convert gray.png -define png:color-type=4 -define png:bit-depth=8 k.png", "k.png",
     {black, white, white, black}, 8, 4},
    {"PNG gray and alpha 16 bits", "convert",
     "convert gray.png -define png:color-type=4 -define png:bit-depth=16 k.png", "k.png",
     {black, white, white, black}, 16, 4},
    {"PNG RGB 8 bits", "convert", CONVERT_PNG(2, 8) " k.png", "k.png", {red, green, blue, white}, 8, 2},
    {"PNG RGB 16 bits", "convert", CONVERT_PNG(2, 16) " k.png", "k.png", {red, green, blue, white}, 16, 2},
    {"PNG RGBA 8 bits", "convert", CONVERT_PNG(6, 8) " k.png", "k.png", {red, green, blue, white}, 8, 6},
    {"PNG RGBA 16 bits", "convert", CONVERT_PNG(6, 16) " k.png", "k.png", {red, green, blue, white}, 16, 6},
    {"PNG palette 1 bit", "convert",
     "convert gray.png -define png:color-type=3 -define png:bit-depth=1 k.png", "k.png",
     {black, white, white, black}, 1, 3},
    {"PNG palette 2 bits", "convert", CONVERT_PNG(3, 2) " PNG8:k.png", "k.png", {red, green, blue, white}, 2, 3},
    {"PNG palette 4 bits", "convert", CONVERT_PNG(3, 4) " k.png", "k.png", {red, green, blue, white}, 4, 3},
    {"PNG palette 8 bits", "convert", CONVERT_PNG(3, 8) " k.png", "k.png", {red, green, blue, white}, 8, 3},
    {"PNG RGB interlaced", "convert", CONVERT_PNG(2, 8) " -interlace PNG k.png", "k.png",
     {red, green, blue, white}, 8, 2, 1},
    {"PNG palette interlaced", "convert", CONVERT_PNG(3, 8) " -interlace PNG k.png", "k.png",
     {red, green, blue, white}, 8, 3, 1},
};

// A transparent picture over a green square: the card (the square) shows
// where it is fully transparent, white is blended in where it is half.
struct ClearKind {
  const char* what;
  const char* command;  // writes c.png from clear.png
  int pngColour;
  Rgb middle;           // the red square as this kind keeps it
  Rgb strip;            // the strip of half black
};

const ClearKind clearKinds[] = {
    {"PNG RGBA, transparent background", "convert clear.png -define png:color-type=6 c.png", 6,
     red, {128, 128, 128}},
    {"PNG gray and alpha 16 bits, transparent background",
     "convert clear.png -colorspace Gray -define png:color-type=4 -define png:bit-depth=16 c.png", 4,
     {65, 65, 65}, {128, 128, 128}},
    // convert's palette keeps one transparent colour: the strip turns opaque.
    {"PNG palette with a transparent colour", "convert clear.png PNG8:c.png", 3, red, black},
};

// Where the pictures stand on the card: a grid of 40-point squares.
struct Slot {
  double x, y;
};
Slot slot(std::size_t n) {
  return {30.0 + 48.0 * static_cast<double>(n % 8), 30.0 + 48.0 * static_cast<double>(n / 8)};
}

// A point of card `card` (from 0 on its sheet) on the page, A4, as the
// layouts place them.
struct PagePoint {
  double x, y;
};
PagePoint onPage(int layout, bool edge, int card, double cx, double cy) {
  const double e = edge ? 18.0 : 0.0;
  switch (layout) {
    case 1:
    case 2:
      return {432.0 - cy, cx - (394.0 + e) * card + 421.0};
    case 3:
      return {cx + 43.0, cy + (252.0 + e) * card + 59.0};
    default: {
      const double dx[] = {0.0, 394.0 + e, 394.0 + e, 0.0};
      const double dy[] = {0.0, 0.0, -(252.0 + e), -(252.0 + e)};
      return {308.0 - (cy + dy[card]), cx + dx[card] + 27.0};
    }
  }
}

bool near(const Rgb& a, const Rgb& b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

std::string text(const Rgb& c) {
  std::string t = "(";
  t += std::to_string(c.r);
  t += ',';
  t += std::to_string(c.g);
  t += ',';
  t += std::to_string(c.b);
  t += ')';
  return t;
}

// A JPEG file with an Exif segment holding only the orientation, put right
// after its start.
std::string withOrientation(const std::string& jpeg, int orientation) {
  std::string out = jpeg.substr(0, 2);
  out.append("\xFF\xE1\x00\x22" "Exif\0\0" "MM\0*\0\0\0\x08" "\0\x01", 4 + 6 + 8 + 2);
  out.append("\x01\x12\0\x03\0\0\0\x01\0", 9);
  out += static_cast<char>(orientation);
  out.append("\0\0" "\0\0\0\0", 6);
  out.append(jpeg, 2);
  return out;
}

struct Made {
  std::string file;  // in the run's directory
  const Rgb* quarters;
  double x = 0, y = 0;
};

// Makes every kind of picture in `dir`, each under a name of its own, and
// the icon definition file that places them; the last entries put the
// transparent pictures over black squares.
struct ClearMade {
  Slot at;
  const ClearKind* kind;
};

std::vector<Made> makePictures(const TempDir& dir, std::string& ics, std::vector<ClearMade>& clear) {
  std::vector<Made> made;
  EXPECT_EQ(runShell(dir.path, makeBases).status, 0);
  const bool cjpeg = haveTool("cjpeg");
  const bool pnmtopng = haveTool("pnmtopng") && haveTool("pamdepth");
  for (const Kind& k : kinds) {
    if (std::string(k.tool) == "cjpeg" && !cjpeg) continue;
    if (std::string(k.tool) == "pnmtopng" && !pnmtopng) continue;
    SCOPED_TRACE(k.what);
    const RunResult r = runShell(dir.path, k.command);
    EXPECT_EQ(r.status, 0) << r.out;
    std::string bytes = readFile(dir.file(k.file));
    if (k.orientation != 0) bytes = withOrientation(bytes, k.orientation);
    if (k.pngColour >= 0) {
      // The tool wrote the kind asked for.
      EXPECT_EQ(static_cast<unsigned char>(bytes.at(24)), k.pngDepth);
      EXPECT_EQ(static_cast<unsigned char>(bytes.at(25)), k.pngColour);
      EXPECT_EQ(static_cast<unsigned char>(bytes.at(28)), k.pngInterlace);
    }
    std::string name = "p";
    name += std::to_string(made.size());
    name += std::string_view(k.file).substr(1);
    writeFile(dir.file(name), bytes);
    const Slot s = slot(made.size());
    made.push_back({name, k.quarters, s.x, s.y});
    ics += name + " " + std::to_string(static_cast<int>(s.x)) + " " +
           std::to_string(static_cast<int>(s.y)) + " 40pt\n";
  }
  EXPECT_EQ(runShell(dir.path, "convert -size 40x40 xc:lime -quality 95 under.jpg").status, 0);
  for (const ClearKind& c : clearKinds) {
    const RunResult r = runShell(dir.path, c.command);
    EXPECT_EQ(r.status, 0) << r.out;
    const std::string bytes = readFile(dir.file("c.png"));
    EXPECT_EQ(static_cast<unsigned char>(bytes.at(25)), c.pngColour) << c.what;
    std::string name = "c";
    name += std::to_string(clear.size());
    name += ".png";
    writeFile(dir.file(name), bytes);
    const Slot s = slot(made.size() + clear.size());
    clear.push_back({s, &c});
    std::string at = " ";
    at += std::to_string(static_cast<int>(s.x));
    at += ' ';
    at += std::to_string(static_cast<int>(s.y));
    at += " 40pt\n";
    ics += "under.jpg";
    ics += at;
    ics += name;
    ics += at;
  }
  return made;
}

// Inside one of the places, with a margin of a pixel or two for the edges.
bool inPlaces(const std::vector<Slot>& places, double cx, double cy) {
  for (const Slot& s : places)
    if (cx > s.x - 2 && cx < s.x + 42 && cy > s.y - 2 && cy < s.y + 42) return true;
  return false;
}

constexpr int dpi = 50;

void checkCard(const ColourRaster& page, const ColourRaster& plain, int layout, int card,
               const std::vector<Made>& made, const std::vector<ClearMade>& clear) {
  SCOPED_TRACE("card " + std::to_string(card + 1));
  auto at = [&](const ColourRaster& r, double cx, double cy) {
    const PagePoint p = onPage(layout, false, card, cx, cy);
    return r.at(p.x, p.y, dpi);
  };
  // The middle of each quarter, 10 points in (the picture's top is its
  // larger y on the card).
  for (const Made& m : made) {
    SCOPED_TRACE(m.file);
    const double xs[] = {m.x + 10, m.x + 30, m.x + 10, m.x + 30};
    const double ys[] = {m.y + 30, m.y + 30, m.y + 10, m.y + 10};
    for (int q = 0; q < 4; ++q) {
      const Rgb c = at(page, xs[q], ys[q]);
      EXPECT_TRUE(near(c, m.quarters[q], 48)) << "quarter " << q << ": " << text(c);
    }
  }
  for (const ClearMade& c : clear) {
    SCOPED_TRACE(c.kind->what);
    // The red square, the card (green) around it, the strip of half black
    // blended with white.
    const Slot s = c.at;
    EXPECT_TRUE(near(at(page, s.x + 20, s.y + 20), c.kind->middle, 48))
        << text(at(page, s.x + 20, s.y + 20));
    EXPECT_TRUE(near(at(page, s.x + 4, s.y + 24), green, 48)) << text(at(page, s.x + 4, s.y + 24));
    EXPECT_TRUE(near(at(page, s.x + 20, s.y + 4), c.kind->strip, 40))
        << text(at(page, s.x + 20, s.y + 4));
  }
  // Everywhere else on the card, the sheet without pictures.
  std::vector<Slot> places;
  for (const Made& m : made) places.push_back({m.x, m.y});
  for (const ClearMade& c : clear) places.push_back(c.at);
  int differ = 0;
  for (double cx = 19; cx < 412; cx += 2)
    for (double cy = 19; cy < 270; cy += 2)
      if (!inPlaces(places, cx, cy) && !near(at(page, cx, cy), at(plain, cx, cy), 0)) ++differ;
  EXPECT_EQ(differ, 0) << "points outside the pictures that changed";
}

// The kind of a file by its first bytes, whatever its name; a printed
// width by its unit.
TEST(PictureKinds, ByTheirFirstBytes) {
  struct Case {
    std::string head, name;
    PictureKind kind;
    const char* why;
  };
  const Case cases[] = {
      {"\xFF\xD8\xFF\xE0", "photo.eps", PictureKind::jpeg, ""},
      {std::string("\x89PNG\r\n\x1A\n\0\0", 10), "emblem", PictureKind::png, ""},
      {"%!PS-Adobe-3.0 EPSF-3.0", "logo.eps", PictureKind::eps, ""},
      {"%!PS", "logo.png", PictureKind::eps, "it is not a JPEG or PNG picture"},
      {"GIF89a", "logo.eps", PictureKind::eps, "it is a GIF picture, which PostScript cannot draw"},
      {std::string("RIFF\x10\0\0\0WEBPVP8 ", 16), "x", PictureKind::eps,
       "it is a WebP picture, which PostScript cannot draw"},
      {std::string("II*\0", 4), "scan.tif", PictureKind::eps,
       "it is a TIFF picture, which PostScript cannot draw"},
      {"BM6", "old.BMP", PictureKind::eps, "it is a BMP picture, which PostScript cannot draw"},
      {"", "EMPTY.JPG", PictureKind::eps, "it is not a JPEG or PNG picture"},
      {"\xFF\xD8", "cut.eps", PictureKind::eps, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    EXPECT_EQ(pictureKind(c.head, c.name, why), c.kind);
    EXPECT_EQ(why, c.why);
  }
  struct Width {
    const char* column;
    bool given;
    float points;
  };
  const Width widths[] = {{"60mm", true, 170.079f}, {"6CM", true, 170.079f}, {"2.5in", true, 180.0f},
                          {"170pt", true, 170.0f},  {"0mm", true, 0.0f},     {"0.5", false, 0.0f},
                          {"mm", false, 0.0f},      {"-5mm", false, 0.0f},   {"1e3mm", false, 0.0f},
                          {"5 mm", false, 0.0f},    {"9999999in", false, 0.0f}};
  for (const Width& w : widths) {
    SCOPED_TRACE(w.column);
    float points = -1.0f;
    EXPECT_EQ(printedWidth(w.column, points), w.given);
    if (w.given) {
      EXPECT_NEAR(points, w.points, 0.001);
    }
  }
}

TEST(Pictures, EveryKindOnTwoCardsInEveryLayout) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const QuietEditorGuard quiet;
  for (int layout = 1; layout <= 4; ++layout) {
    SCOPED_TRACE("layout of " + std::to_string(layout));
    const TempDir d;
    std::string ics = "; every kind of picture\n";
    std::vector<ClearMade> clear;
    const std::vector<Made> made = makePictures(d, ics, clear);
    writeFile(d.file("log.txt"), fourQsoLog);
    writeFile(d.file("MORVAK.ICS"), ics);
    const std::string cards = "-qsls=" + std::to_string(layout);
    ASSERT_EQ(runMorvak(d.path, {cards, "-logfile=log.txt", "-logo=0", "-dest=PLAIN.PS"}).status, 0);
    ASSERT_EQ(runMorvak(d.path, {}).status, 0);
    ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-dest=LOG.PS"}).status, 0);
    const RunResult r = runMorvak(d.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(contains(r.out, "left out")) << r.out;
    const std::string doc = readFile(d.file("LOG.PS"));
    EXPECT_TRUE(contains(doc, "\n%%LanguageLevel: 3\n"));
    const int sheets = (4 + layout - 1) / layout;
    ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), sheets));
    const RunResult pdf = runShell(d.path, "ps2pdf -dAutoRotatePages=/None LOG.PS LOG.PDF");
    EXPECT_EQ(pdf.status, 0) << pdf.out;
    EXPECT_TRUE(printsCleanly(d.file("LOG.PDF"), sheets));
    // Two cards: on the first sheet, or on the first two with one a sheet.
    for (int card = 0; card < 2; ++card) {
      const int sheet = layout == 1 ? card + 1 : 1;
      const ColourRaster page = renderColour(d.file("LOG.PS"), dpi, sheet);
      const ColourRaster plain = renderColour(d.file("PLAIN.PS"), dpi, sheet);
      ASSERT_GT(page.width, 0);
      ASSERT_EQ(page.pixels.size(), plain.pixels.size());
      checkCard(page, plain, layout, layout == 1 ? 0 : card, made, clear);
    }
  }
}


// The picture behind the card: a wide photo in three bands, dark red, dark
// blue, dark red, four times as wide as high. Scaled to fill the card it
// stands 1008 points wide, centred: the card shows the blue band and a
// little of the red ones at its left and right edges.
const char* makePhoto =
    "convert -size 300x75 xc:'rgb(120,0,0)' -fill 'rgb(0,0,100)' "
    "-draw 'rectangle 100,0 199,74' -quality 95 photo.jpg";

// The photo's colours lightened by the default shade, 0.35.
Rgb lightened(const Rgb& c) {
  const auto l = [](int v) { return static_cast<int>(std::lround(0.35 * 255 + 0.65 * v)); };
  return {l(c.r), l(c.g), l(c.b)};
}

void checkPhotoCard(const ColourRaster& page, int layout, bool edge, int card) {
  SCOPED_TRACE("card " + std::to_string(card + 1));
  auto at = [&](double cx, double cy) {
    const PagePoint p = onPage(layout, edge, card, cx, cy);
    return page.at(p.x, p.y, dpi);
  };
  const Rgb corner = lightened({120, 0, 0});
  const Rgb middle = lightened({0, 0, 100});
  // (Four cards with the edge gap reach past the sheet's edge: a corner
  // off the sheet is not seen.)
  for (const Slot& c : {Slot{23, 23}, Slot{407, 23}, Slot{23, 265}, Slot{407, 265}}) {
    if (at(c.x, c.y).r < 0) continue;
    EXPECT_TRUE(near(at(c.x, c.y), corner, 24)) << c.x << "," << c.y << ": " << text(at(c.x, c.y));
  }
  EXPECT_TRUE(near(at(215, 150), middle, 24)) << text(at(215, 150));
  // Every text stands out, dark on the lightened photo: the own call sign,
  // in large letters above the QSO boxes.
  int darkest = 255;
  for (double cx = 60; cx < 260; cx += 1)
    for (double cy = 170; cy < 240; cy += 1) {
      const Rgb c = at(cx, cy);
      darkest = std::min(darkest, std::max({c.r, c.g, c.b}));
    }
  EXPECT_LT(darkest, 50);
  // The edge gap between cards stays white: the photo ends with its card.
  if (edge && layout == 3 && card == 0) {
    EXPECT_TRUE(near(at(215, 279), white, 0)) << text(at(215, 279));
  }
  if (edge && layout == 2 && card == 0) {
    EXPECT_TRUE(near(at(9, 150), white, 0)) << text(at(9, 150));
  }
}

TEST(Pictures, PhotoBehindEveryCard) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  for (int layout = 1; layout <= 4; ++layout) {
    for (const bool edge : {false, true}) {
      for (const int rows : {1, 5}) {
        SCOPED_TRACE("layout of " + std::to_string(layout) + (edge ? ", edge gap and frame" : "") +
                     ", rows " + std::to_string(rows));
        const TempDir d;
        ASSERT_EQ(runShell(d.path, makePhoto).status, 0);
        writeFile(d.file("log.txt"), fourQsoLog);
        const std::string onOff = edge ? "1" : "0";
        ASSERT_EQ(runMorvak(d.path, {"-qsls=" + std::to_string(layout), "-logfile=log.txt",
                                     "-logo=0", "-edge=" + onOff, "-frame=" + onOff,
                                     "-rows=" + std::to_string(rows), "-photo=photo.jpg"})
                      .status,
                  0);
        const RunResult r = runMorvak(d.path, {});
        ASSERT_EQ(r.status, 0) << r.out;
        const int sheets = (4 + layout - 1) / layout;
        ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), sheets));
        const ColourRaster page = renderColour(d.file("LOG.PS"), dpi, 1);
        ASSERT_GT(page.width, 0);
        // Four stations: four cards with any number of rows.
        const int cards = std::min(layout, 2);
        for (int card = 0; card < cards; ++card) checkPhotoCard(page, layout, edge, card);
      }
    }
  }
}

// Pictures that cannot be drawn: each is named with its reason, the cards
// come without it, and the document runs as with a missing EPS file.
struct BadPicture {
  const char* what;
  const char* tool;     // "" for none
  const char* command;  // writes bad.<ext> (a good picture k.jpg and k.png are there)
  const char* file;
  const char* reason;   // empty: no message, the printer copes
};

const BadPicture badPictures[] = {
    {"JPEG cut short", "", "head -c 400 k.jpg > bad.jpg", "bad.jpg", "it is cut short"},
    {"JPEG without its end", "", "head -c $(($(wc -c < k.jpg) - 2)) k.jpg > bad.jpg", "bad.jpg",
     "it is cut short"},
    {"JPEG of damaged markers", "", "head -c 20 k.jpg > bad.jpg && printf 'xxxxxxxx' >> bad.jpg",
     "bad.jpg", "its markers are damaged"},
    {"JPEG, arithmetic coding", "cjpeg", "convert colour.png ppm:- | cjpeg -arithmetic > bad.jpg",
     "bad.jpg", "it is an arithmetic-coded JPEG, which PostScript cannot draw"},
    {"JPEG, 12 bits", "", "", "bad.jpg", "it is a 12-bit JPEG, which PostScript cannot draw"},
    {"JPEG of 60000 x 60000 pixels", "", "", "huge.jpg",
     "it has 60000 x 60000 pixels, more than a card can take"},
    {"JPEG of damaged picture data", "", "", "noisy.jpg", ""},
    {"PNG cut short", "", "head -c 120 k.png > bad.png", "bad.png", "it is cut short"},
    {"PNG of damaged data", "", "", "crc.png", "it is damaged (IDAT: "},
    {"PNG of 0 pixels", "", "", "zero.png", "it has 0 pixels"},
    {"PNG of 100000 x 100000 pixels", "", "", "huge.png",
     "it has 100000 x 100000 pixels, more than a card can take"},
    {"GIF", "", "convert colour.png bad.gif", "bad.gif",
     "it is a GIF picture, which PostScript cannot draw"},
    {"WebP", "", "convert colour.png bad.webp", "bad.webp",
     "it is a WebP picture, which PostScript cannot draw"},
    {"a text named as a picture", "", "echo 'no picture' > bad.png", "bad.png",
     "it is not a JPEG or PNG picture"},
    {"an empty file named as a picture", "", ": > bad.jpg", "bad.jpg",
     "it is not a JPEG or PNG picture"},
};

std::string bigEndian32(unsigned v) {
  std::string s;
  for (int k = 3; k >= 0; --k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
  return s;
}

// A PNG file of a header chunk alone, of the given size.
std::string pngHeaderOnly(unsigned width, unsigned height) {
  std::string s("\x89PNG\r\n\x1A\n", 8);
  s += bigEndian32(13);
  s += "IHDR";
  s += bigEndian32(width);
  s += bigEndian32(height);
  s += std::string("\x08\x02\0\0\0", 5);
  s += bigEndian32(0);  // no right checksum: the size is refused first
  return s;
}

// Writes the pictures no tool makes: from k.jpg and k.png, changed.
void makeBadByHand(const TempDir& d, const BadPicture& b) {
  const std::string jpeg = readFile(d.file("k.jpg"));
  const std::size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  const std::string what = b.what;
  if (what == "JPEG, 12 bits") {
    std::string j = jpeg;
    j[sof + 4] = 12;
    writeFile(d.file(b.file), j);
  } else if (what == "JPEG of 60000 x 60000 pixels") {
    std::string j = jpeg;
    j[sof + 5] = j[sof + 7] = static_cast<char>(60000 >> 8);
    j[sof + 6] = j[sof + 8] = static_cast<char>(60000 & 0xFF);
    writeFile(d.file(b.file), j);
  } else if (what == "JPEG of damaged picture data") {
    // Bytes of the coded data changed (never to FF, which would make a
    // marker): the header reads well, the picture does not decode right.
    std::string j = jpeg;
    const std::size_t sos = j.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    for (std::size_t k = sos + 20; k + 2 < j.size(); k += 3)
      if (j[k] != '\xFF' && j[k - 1] != '\xFF') j[k] = static_cast<char>(0x5A);
    writeFile(d.file(b.file), j);
  } else if (what == "PNG of damaged data") {
    std::string p = readFile(d.file("k.png"));
    const std::size_t idat = p.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    p[idat + 8] = static_cast<char>(p[idat + 8] ^ 0x55);
    writeFile(d.file(b.file), p);
  } else if (what == "PNG of 0 pixels") {
    writeFile(d.file(b.file), pngHeaderOnly(0, 40));
  } else if (what == "PNG of 100000 x 100000 pixels") {
    writeFile(d.file(b.file), pngHeaderOnly(100000, 100000));
  }
}

TEST(Pictures, ThoseThatCannotBeDrawnAreNamedAndLeftOut) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const bool cjpeg = haveTool("cjpeg");
  const QuietEditorGuard quiet;
  for (const BadPicture& b : badPictures) {
    SCOPED_TRACE(b.what);
    if (std::string(b.tool) == "cjpeg" && !cjpeg) continue;
    const TempDir d;
    ASSERT_EQ(runShell(d.path, std::string(makeBases) +
                                   " && convert colour.png -quality 90 k.jpg && convert colour.png k.png")
                  .status,
              0);
    if (*b.command != '\0') {
      const RunResult made = runShell(d.path, b.command);
      if (made.status != 0 && std::string(b.what) == "WebP") continue;  // convert without WebP
      ASSERT_EQ(made.status, 0) << made.out;
    } else {
      makeBadByHand(d, b);
    }
    writeFile(d.file("log.txt"), fourQsoLog);
    // As an entry between two good ones, and as the photo behind the card.
    writeFile(d.file("MORVAK.ICS"), "k.jpg 30 30 40pt\n" + std::string(b.file) +
                                         " 100 30 40pt\nk.png 170 30 40pt\n");
    ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-logfile=log.txt", "-logo=0",
                                 "-photo=" + std::string(b.file)})
                  .status,
              0);
    const RunResult r = runMorvak(d.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "Finished, 4 cards generated.")) << r.out;
    const std::string message = "Picture " + std::string(b.file) + " left out: " + b.reason;
    if (*b.reason != '\0') {
      EXPECT_EQ(countOf(r.out, message), 2u) << r.out;
    } else {
      EXPECT_FALSE(contains(r.out, "left out")) << r.out;
    }
    ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
    const RunResult pdf = runShell(d.path, "ps2pdf -dAutoRotatePages=/None LOG.PS LOG.PDF");
    EXPECT_EQ(pdf.status, 0) << pdf.out;
    // The good pictures on each side are there.
    const ColourRaster page = renderColour(d.file("LOG.PS"), dpi, 1);
    for (const double x : {30.0, 170.0}) {
      const PagePoint p = onPage(2, false, 0, x + 10, 30 + 30);
      EXPECT_TRUE(near(page.at(p.x, p.y, dpi), red, 48)) << x << ": " << text(page.at(p.x, p.y, dpi));
    }
  }
}

// The photo as PNG and as EPS, lightened alike; a document of a JPEG
// alone keeps its level, one of a PNG states Level 3.
TEST(Pictures, PhotoOfEachKind) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  struct PhotoKind {
    const char* what;
    const char* command;  // from photo.jpg
    const char* file;
    bool level3;
  };
  const PhotoKind photoKinds[] = {
      {"JPEG", "true", "photo.jpg", false},
      {"PNG", "convert photo.jpg -define png:color-type=2 photo.png", "photo.png", true},
      {"EPS", "convert photo.jpg eps2:photo.eps", "photo.eps", false},
  };
  for (const PhotoKind& k : photoKinds) {
    SCOPED_TRACE(k.what);
    const TempDir d;
    ASSERT_EQ(runShell(d.path, std::string(makePhoto) + " && " + k.command).status, 0);
    writeFile(d.file("log.txt"), fourQsoLog);
    ASSERT_EQ(runMorvak(d.path, {"-logfile=log.txt", "-logo=0", "-photo=" + std::string(k.file)}).status, 0);
    const RunResult r = runMorvak(d.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(contains(readFile(d.file("LOG.PS")), "\n%%LanguageLevel: 3\n"), k.level3);
    ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
    const RunResult pdf = runShell(d.path, "ps2pdf -dAutoRotatePages=/None LOG.PS LOG.PDF");
    EXPECT_EQ(pdf.status, 0) << pdf.out;
    const ColourRaster page = renderColour(d.file("LOG.PS"), dpi, 1);
    ASSERT_GT(page.width, 0);
    for (int card = 0; card < 2; ++card) checkPhotoCard(page, 2, false, card);
  }
}

// The natural size from the stated resolution, the printed width with a
// unit for a picture and for an EPS file (from its bounding box), and the
// photo kept apart from the document's own name.
TEST(Pictures, SizesFromResolutionAndUnits) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const QuietEditorGuard quiet;
  const TempDir d;
  ASSERT_EQ(runShell(d.path, std::string(makeBases) +
                                 " && convert colour.png -density 144 -units PixelsPerInch c144.png"
                                 " && convert colour.png -density 36 -units PixelsPerInch c36.jpg"
                                 " && convert colour.png eps2:c.eps")
                .status,
            0);
  writeFile(d.file("log.txt"), fourQsoLog);
  writeFile(d.file("MORVAK.ICS"), "c144.png 10 20 1\nc36.jpg 30 40 0.5\nc144.png 50 60 2in\n"
                                  "c36.jpg 70 80 25.4mm\nc.eps 90 100 2.5cm\nc.eps 110 120 0mm\n");
  ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-logfile=log.txt", "-logo=0"}).status, 0);
  const RunResult r = runMorvak(d.path, {});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::string doc = readFile(d.file("LOG.PS"));
  // 40 pixels at 144 an inch are 20 points (pHYs keeps 5669 pixels a
  // metre: 143.99 an inch); at 36, 80 points, halved. The PNG 2 inches wide
  // keeps its 40 pixels: the same copy.
  EXPECT_TRUE(contains(doc, "\n{10 20 translate 20.001 20.001 scale pic_1} run_pic\n")) << doc;
  EXPECT_TRUE(contains(doc, "\n{30 40 translate 40 40 scale pic_2} run_pic\n"));
  EXPECT_TRUE(contains(doc, "\n{50 60 translate 144 144 scale pic_1} run_pic\n"));
  EXPECT_TRUE(contains(doc, "\n{70 80 translate 72 72 scale pic_2} run_pic\n"));
  // The EPS file's box is 40 points wide: 2.5 cm are 70.866 points.
  EXPECT_TRUE(contains(doc, "\nBeginEPSF 90 100 translate 1.7716535 dup scale \n")) << doc;
  EXPECT_TRUE(contains(doc, "\nBeginEPSF 110 120 translate 0 dup scale \nEndEPSF\n"));
  ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), 2));

  // The document may not be written over the photo.
  const std::string photo = readFile(d.file("c36.jpg"));
  ASSERT_EQ(runMorvak(d.path, {"-photo=c36.jpg", "-dest=c36.jpg"}).status, 0);
  const RunResult over = runMorvak(d.path, {});
  EXPECT_TRUE(contains(over.out, "Output file c36.jpg is an input file of morvak; nothing written."))
      << over.out;
  EXPECT_EQ(readFile(d.file("c36.jpg")), photo);
}

}  // namespace
}  // namespace morvak::test
