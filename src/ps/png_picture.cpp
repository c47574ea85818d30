// libpng reports a fault by jumping back to the place set with setjmp. All
// that must outlive such a jump therefore lives in one record in memory
// (PngRead), not in variables of the function that set the place, and no
// function of our own is active while libpng runs: the reduction works on
// each row between two calls of png_read_row.
#include "ps/png_picture.hpp"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ps/jpeg_header.hpp"

namespace morvak {

namespace {

// A zlib stream written into a string as the data come.
struct Deflater {
  z_stream z{};
  std::string* out = nullptr;
  bool open = false;
};

bool deflateStart(Deflater& d, std::string& out) {
  out.clear();
  d.out = &out;
  d.open = deflateInit(&d.z, Z_DEFAULT_COMPRESSION) == Z_OK;
  return d.open;
}

bool deflateMore(Deflater& d, const unsigned char* data, std::size_t n, bool last) {
  unsigned char buf[1 << 14];
  d.z.next_in = const_cast<unsigned char*>(data);
  d.z.avail_in = static_cast<uInt>(n);
  for (;;) {
    d.z.next_out = buf;
    d.z.avail_out = sizeof buf;
    const int r = deflate(&d.z, last ? Z_FINISH : Z_NO_FLUSH);
    if (r == Z_STREAM_ERROR) return false;
    d.out->append(reinterpret_cast<const char*>(buf), sizeof buf - d.z.avail_out);
    if (last ? r == Z_STREAM_END : d.z.avail_out != 0) return true;
  }
}

void deflateStop(Deflater& d) {
  if (d.open) deflateEnd(&d.z);
  d.open = false;
}

// Which kept pixel each pixel of the picture falls in along one side, and
// how many pixels each kept one gathers.
struct Axis {
  std::vector<uint32_t> to;     // kept index of each source index
  std::vector<uint32_t> count;  // source pixels of each kept index
};

Axis axis(long from, long kept) {
  Axis a;
  a.to.resize(static_cast<std::size_t>(from));
  a.count.assign(static_cast<std::size_t>(kept), 0);
  for (long k = 0; k < from; ++k) {
    // The kept pixel under the centre of pixel k.
    const auto t = static_cast<uint32_t>((2 * k + 1) * kept / (2 * from));
    a.to[static_cast<std::size_t>(k)] = t;
    ++a.count[t];
  }
  return a;
}

struct PngRead {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string why;
  PngHeader header;
  PngPicture* picture = nullptr;
  int channels = 0;  // of a decoded row: 1 gray, 2 gray and alpha, 3 RGB, 4 RGBA
  Axis across, down;
  std::vector<unsigned char> row;
  // The sums of the kept pixels: one row of them, or with interlacing all.
  std::vector<uint64_t> sums;   // components of each kept pixel, blended with white
  std::vector<uint64_t> alpha;  // the alpha of each kept pixel (pictures with alpha)
  long sumRow = -1;             // the kept row the sums hold (row by row)
  std::vector<unsigned char> out, maskOut;
  bool anyMasked = false;
  Deflater pixels, mask;
};

void onError(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  if (r->why.empty()) r->why = std::string("it is damaged (") + message + ")";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Adds decoded pixels to the sums: `n` pixels of a row, pixel k at column
// x0 + k * dx of the picture, kept row `keptRow` (0 with row-by-row sums).
void addPixels(PngRead& r, const unsigned char* p, long n, long x0, long dx, std::size_t keptRow) {
  const int oc = r.picture->components;
  const bool hasAlpha = r.channels == 2 || r.channels == 4;
  const std::size_t width = static_cast<std::size_t>(r.picture->width);
  for (long k = 0; k < n; ++k, p += r.channels) {
    const std::size_t kx = r.across.to[static_cast<std::size_t>(x0 + k * dx)];
    const std::size_t at = keptRow * width + kx;
    const unsigned a = hasAlpha ? p[oc] : 255u;
    for (int c = 0; c < oc; ++c)
      r.sums[at * oc + c] += (p[c] * a + 255u * (255u - a) + 127u) / 255u;
    if (hasAlpha) r.alpha[at] += a;
  }
}

// Writes kept row `y` from the sums at `keptRow`, into both streams.
bool writeRow(PngRead& r, long y, std::size_t keptRow) {
  const int oc = r.picture->components;
  const std::size_t width = static_cast<std::size_t>(r.picture->width);
  const uint64_t rows = r.down.count[static_cast<std::size_t>(y)];
  std::fill(r.maskOut.begin(), r.maskOut.end(), 0);
  for (std::size_t x = 0; x < width; ++x) {
    const uint64_t n = rows * r.across.count[x];
    const std::size_t at = keptRow * width + x;
    for (int c = 0; c < oc; ++c)
      r.out[x * oc + c] = n == 0 ? 255 : static_cast<unsigned char>((r.sums[at * oc + c] + n / 2) / n);
    if (!r.alpha.empty() && n != 0 && r.alpha[at] == 0) {
      r.maskOut[x / 8] |= static_cast<unsigned char>(0x80u >> (x % 8));
      r.anyMasked = true;
    }
  }
  const bool last = y + 1 == r.picture->height;
  return deflateMore(r.pixels, r.out.data(), r.out.size(), last) &&
         (r.alpha.empty() || deflateMore(r.mask, r.maskOut.data(), r.maskOut.size(), last));
}

// The kept rows before row `y` of the picture are complete: written and
// their sums cleared.
bool flushRowsBefore(PngRead& r, long keptY) {
  if (r.sumRow >= 0 && r.sumRow != keptY) {
    if (!writeRow(r, r.sumRow, 0)) return false;
    std::fill(r.sums.begin(), r.sums.end(), 0);
    std::fill(r.alpha.begin(), r.alpha.end(), 0);
  }
  r.sumRow = keptY;
  return true;
}

// The header and the place of the kept pixels; false on a refused size.
bool startPicture(PngRead& r, const PngFit& fit) {
  png_uint_32 w = 0, h = 0;
  int depth = 0, colour = 0, interlace = 0;
  png_get_IHDR(r.png, r.info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
  r.header.width = static_cast<long>(w);
  r.header.height = static_cast<long>(h);
  r.header.interlaced = interlace != PNG_INTERLACE_NONE;
  png_uint_32 xRes = 0, yRes = 0;
  int unit = 0;
  if (png_get_pHYs(r.png, r.info, &xRes, &yRes, &unit) != 0 && unit == PNG_RESOLUTION_METER &&
      xRes != 0 && yRes != 0) {
    r.header.xDpi = xRes * 0.0254;
    r.header.yDpi = yRes * 0.0254;
  }
  if (r.header.width > pictureSideMax || r.header.height > pictureSideMax ||
      r.header.width * r.header.height > pictureAreaMax) {
    r.why = "it has " + std::to_string(r.header.width) + " x " + std::to_string(r.header.height) +
            " pixels, more than a card can take";
    return false;
  }
  PngPicture& p = *r.picture;
  p.width = r.header.width;
  p.height = r.header.height;
  fit(r.header, p.width, p.height);
  p.width = std::clamp(p.width, 1L, r.header.width);
  p.height = std::clamp(p.height, 1L, r.header.height);
  if (r.header.interlaced && p.width * p.height > interlacedAreaMax) {
    const double f = std::sqrt(static_cast<double>(interlacedAreaMax) /
                               static_cast<double>(p.width * p.height));
    p.width = std::max(1L, static_cast<long>(static_cast<double>(p.width) * f));
    p.height = std::max(1L, static_cast<long>(static_cast<double>(p.height) * f));
  }
  // Every kind of pixel as 8-bit gray or RGB, each with alpha when the
  // file has transparency.
  png_set_expand(r.png);
  png_set_scale_16(r.png);
  png_read_update_info(r.png, r.info);
  r.channels = png_get_channels(r.png, r.info);
  p.components = r.channels <= 2 ? 1 : 3;
  r.row.resize(png_get_rowbytes(r.png, r.info));
  r.across = axis(r.header.width, p.width);
  r.down = axis(r.header.height, p.height);
  const auto keptRows = static_cast<std::size_t>(r.header.interlaced ? p.height : 1);
  const auto kept = static_cast<std::size_t>(p.width) * keptRows;
  r.sums.assign(kept * static_cast<std::size_t>(p.components), 0);
  if (r.channels == 2 || r.channels == 4) r.alpha.assign(kept, 0);
  r.out.resize(static_cast<std::size_t>(p.width * p.components));
  r.maskOut.resize(static_cast<std::size_t>((p.width + 7) / 8));
  if (!deflateStart(r.pixels, p.pixels) || (!r.alpha.empty() && !deflateStart(r.mask, p.mask))) {
    r.why = "there is not memory enough for it";
    return false;
  }
  return true;
}

// Everything that calls libpng, under its jump place.
bool decode(PngRead& r, const PngFit& fit) {
  // libpng's way of reporting a fault; nothing with a destructor lives in
  // this function.
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;  // NOLINT(cert-err52-cpp)
  png_init_io(r.png, r.file);
  png_set_user_limits(r.png, 0x7fffffff, 0x7fffffff);
  png_read_info(r.png, r.info);
  if (!startPicture(r, fit)) return false;
  const PngPicture& p = *r.picture;
  if (!r.header.interlaced) {
    for (long y = 0; y < r.header.height; ++y) {
      png_read_row(r.png, r.row.data(), nullptr);
      if (!flushRowsBefore(r, r.down.to[static_cast<std::size_t>(y)])) return false;
      addPixels(r, r.row.data(), r.header.width, 0, 1, 0);
    }
    return flushRowsBefore(r, -1);
  }
  // Adam7: seven passes, each a smaller picture of every so many pixels.
  for (int pass = 0; pass < 7; ++pass) {
    const long cols = static_cast<long>(PNG_PASS_COLS(r.header.width, pass));
    const long rows = static_cast<long>(PNG_PASS_ROWS(r.header.height, pass));
    if (cols == 0 || rows == 0) continue;
    const long x0 = static_cast<long>(PNG_COL_FROM_PASS_COL(0, pass));
    const long dx = static_cast<long>(PNG_COL_FROM_PASS_COL(1, pass)) - x0;
    for (long k = 0; k < rows; ++k) {
      png_read_row(r.png, r.row.data(), nullptr);
      const auto y = static_cast<long>(PNG_ROW_FROM_PASS_ROW(static_cast<png_uint_32>(k), pass));
      addPixels(r, r.row.data(), cols, x0, dx, r.down.to[static_cast<std::size_t>(y)]);
    }
  }
  for (long y = 0; y < p.height; ++y)
    if (!writeRow(r, y, static_cast<std::size_t>(y))) return false;
  return true;
}

constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

uint32_t big32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The size in the header chunk, which must come first, checked before
// libpng sees the file, so that 0 pixels and a picture far too large get
// a message of their own.
std::string checkSize(std::FILE* f) {
  unsigned char head[24];
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  std::rewind(f);
  if (got < 8 || std::memcmp(head, signature, 8) != 0) return "it is not a PNG picture";
  if (got < sizeof head) return "it is cut short";
  if (std::memcmp(head + 12, "IHDR", 4) != 0) return "it is damaged (no header chunk)";
  const uint32_t w = big32(head + 16);
  const uint32_t h = big32(head + 20);
  if (w == 0 || h == 0) return "it has 0 pixels";
  if (w > pictureSideMax || h > pictureSideMax ||
      static_cast<uint64_t>(w) * h > static_cast<uint64_t>(pictureAreaMax))
    return "it has " + std::to_string(w) + " x " + std::to_string(h) +
           " pixels, more than a card can take";
  return {};
}

}  // namespace

std::string readPngPicture(std::FILE* f, const PngFit& fit, PngPicture& picture) {
  picture = PngPicture{};
  if (std::string why = checkSize(f); !why.empty()) return why;
  PngRead r;
  r.file = f;
  r.picture = &picture;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning);
  if (r.png != nullptr) r.info = png_create_info_struct(r.png);
  bool done = false;
  if (r.info == nullptr) {
    r.why = "there is not memory enough for it";
  } else {
    done = decode(r, fit);
  }
  if (r.png != nullptr) png_destroy_read_struct(&r.png, r.info != nullptr ? &r.info : nullptr, nullptr);
  deflateStop(r.pixels);
  deflateStop(r.mask);
  if (!done) {
    picture = PngPicture{};
    // A read that ends early is libpng's "read error" or too little data.
    if (std::feof(f) != 0) return "it is cut short";
    return r.why.empty() ? "it is damaged" : r.why;
  }
  if (!r.anyMasked) picture.mask.clear();
  return {};
}

}  // namespace morvak
