// The picture readers: the first byte chooses the reader, whether the
// picture goes into a document, and the kept size asked of a PNG; the rest
// is the file. A JPEG header that is accepted
// describes a picture a DCT filter can draw: a size within the limits, 1, 3
// or 4 components, an orientation 1 to 8, a positive resolution or none. A
// PNG that is accepted gives as many rows of pixels as its kept size, each
// component a byte, within the size asked and the picture's own, and a mask
// of one bit a pixel or none; a refused one gives nothing and a reason. A
// picture put into a document as an icon entry and as the photo behind the
// card is kept once for each size, its bytes spelled in ASCII85 after
// "/pic_<n>_data <length> store_eps" (and its mask after
// "/pic_<n>_mask ..."), each entry drawn by one line
// "{<x> <y> translate <width> <height> scale pic_<n>} run_pic"; a picture
// that is refused is named in one message and writes nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include <zlib.h>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "ps/jpeg_header.hpp"
#include "ps/png_picture.hpp"
#include "ps/pictures.hpp"
#include "ps/ps_file.hpp"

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


// The stored copy named `name` in the document: its bytes.
std::string storedCopy(const std::string& out, const std::string& name, std::size_t length) {
  const std::string head = "\n/" + name + " " + std::to_string(length) + " store_eps\n";
  const std::size_t at = out.find(head);
  fuzz::check(at != std::string::npos, "a kept picture's data are not stored", out);
  const std::size_t start = at + head.size();
  const std::size_t end = out.find("~>\n", start);
  fuzz::check(end != std::string::npos, "a stored copy does not end in ~>", out);
  std::string bytes;
  fuzz::check(fuzz::decodeAscii85(std::string_view(out).substr(start, end - start), bytes),
              "a stored copy that is no ASCII85", out);
  return bytes;
}

void checkDocument(std::string_view file, bool png, uint8_t scaleByte) {
  cfg_setDef();
  const std::string name = fuzz::writeInPrivateDir(png ? "p.png" : "p.jpg", file);
  std::vector<IconEntry> entries(2);
  entries[0] = {name, 10, 20, 0.05f * static_cast<float>(scaleByte % 40), 0.0f};
  entries[1] = {name, 30, 40, 1.0f, 2.0f * static_cast<float>(scaleByte / 40)};
  fuzz::startCapture();
  DocumentPictures pictures = readPictures(entries, true, name, 0.35f);
  std::fflush(stdout);
  const std::string console = fuzz::captured();
  fuzz::MemoryDocument memory;
  Document doc;
  fuzz::openMemoryDocument(memory, doc);
  oPS(doc, "");  // a line end before the first line, for the searches below
  PS_picture_data(doc, pictures, false);
  std::vector<std::string> calls;
  for (std::size_t n = 0; n < entries.size(); ++n)
    calls.push_back(pictureCall(pictures, n, entries[n].x, entries[n].y));
  fuzz::check(PS_close(doc), "the document in memory could not be written");
  const std::string out = fuzz::takeDocument(memory, doc);

  const std::size_t messages = fuzz::lines(console).size();
  if (pictures.photo.kind == PlaceKind::none) {
    // An entry of scale 0 is not read.
    std::size_t uses = 1;
    for (const IconEntry& e : entries) uses += e.scale != 0.0f || e.width != 0.0f ? 1 : 0;
    fuzz::check(pictures.copies.empty() && out == "\n", "a refused picture wrote something", out);
    fuzz::check(messages == uses && console.find(" left out: ") != std::string::npos,
                "a refused picture is not named once for each use", console);
    return;
  }
  fuzz::check(messages == 0, "a picture that is kept is reported", console);
  fuzz::check(!pictures.copies.empty() && pictures.copies.size() <= 3,
              "a picture kept more often than it is used");
  for (std::size_t k = 0; k < pictures.copies.size(); ++k) {
    const PictureCopy& c = pictures.copies[k];
    const std::string pic = "pic_" + std::to_string(k + 1);
    fuzz::check(storedCopy(out, pic + "_data", c.data.size()) == c.data,
                "a stored copy does not hold the kept picture", out);
    if (!c.mask.empty())
      fuzz::check(storedCopy(out, pic + "_mask", c.mask.size()) == c.mask,
                  "a stored mask does not hold the kept mask", out);
    fuzz::check(out.find("\n/" + pic + " {") != std::string::npos, "a kept picture is not drawable", out);
    if (!png) fuzz::check(c.data == file, "a JPEG is not kept as it is", out);
  }
  for (std::size_t n = 0; n < entries.size(); ++n) {
    const PicturePlace& p = pictures.entries[n];
    if (p.kind != PlaceKind::picture) {
      fuzz::check(calls[n].empty(), "an entry that is drawn without a picture", calls[n]);
      continue;
    }
    const std::string head = "{" + std::to_string(entries[n].x) + " " + std::to_string(entries[n].y) +
                             " translate ";
    const std::string tail = " scale pic_" + std::to_string(p.copy) + "} run_pic";
    fuzz::check(calls[n].rfind(head, 0) == 0 && calls[n].size() > head.size() + tail.size() &&
                    calls[n].compare(calls[n].size() - tail.size(), tail.size(), tail) == 0,
                "an entry's drawing line is not of its place and its copy", calls[n]);
    fuzz::check(p.copy >= 1 && p.copy <= pictures.copies.size(), "an entry of no kept copy");
  }
}

void checkInput(std::string_view input) {
  const uint8_t first = fuzz::takeFirstByte(input);
  // The signatures are put in front, so that the fuzzer need not find them.
  const bool png = (first & 1) != 0;
  std::string file = png ? std::string("\x89PNG\r\n\x1A\n", 8) : std::string("\xFF\xD8");
  file += input;
  if ((first & 2) != 0) {
    checkDocument(file, png, static_cast<uint8_t>(first >> 2));
  } else if (png) {
    checkPng(file, first >> 2);
  } else {
    checkJpeg(file);
  }
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::captured, checkInput};
