// The EPS reader: the PostScript of an EPS file, with or without the
// binary header of DOS, copied into the document as a stored copy.
#include "ps/icons.hpp"


#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cfg/config.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "util/groups.hpp"
#include "platform/shell.hpp"
#include "ps/ascii85.hpp"
#include "ps/ps_file.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

void reportUnreadable(const std::string& name, int error) {
  std::printf("\nError in reading %s: %s\n", name.c_str(), std::strerror(error));
}

// A file made for DOS holds a binary header in front of its PostScript:
// C5 D0 D3 C6, then the offset and the length of the PostScript section
// (32 bits each, least significant byte first). Anything else is taken as
// PostScript from its first byte to its end.
struct EpsSection {
  long offset = 0;
  long length = -1;  // -1: to the end of the file
};

static constexpr unsigned char dosMagic[4] = {0xC5, 0xD0, 0xD3, 0xC6};

static unsigned long littleEndian32(const unsigned char* p) {
  return static_cast<unsigned long>(p[0]) | static_cast<unsigned long>(p[1]) << 8 |
         static_cast<unsigned long>(p[2]) << 16 | static_cast<unsigned long>(p[3]) << 24;
}

// The part of the file to copy; false when the header points outside the file.
static bool epsSection(std::FILE* f, long size, EpsSection& s) {
  unsigned char head[12];
  const std::size_t got = std::fread(head, 1, sizeof head, f);
  s.offset = 0;
  s.length = -1;
  if (got < 4 || head[0] != dosMagic[0] || head[1] != dosMagic[1] || head[2] != dosMagic[2] ||
      head[3] != dosMagic[3])
    return true;
  if (got < sizeof head) return false;
  const unsigned long offset = littleEndian32(head + 4);
  const unsigned long length = littleEndian32(head + 8);
  const unsigned long fileSize = static_cast<unsigned long>(size);
  if (offset > fileSize || length > fileSize - offset) return false;
  s.offset = static_cast<long>(offset);
  s.length = static_cast<long>(length);
  return true;
}

// Reads `length` bytes (-1: all) from the current place of f, unchanged: a
// CR byte is a line end to PostScript as it stands, and in binary image
// data it is a pixel. False, with the error, when the read failed; a file
// that ends early gives what it holds.
static bool readEpsBytes(std::FILE* f, long length, std::string& bytes, int& error) {
  bytes.clear();
  static char block[1 << 16];
  errno = 0;
  for (long left = length; left != 0;) {
    const std::size_t want =
        left < 0 ? sizeof block : static_cast<std::size_t>(std::min<long>(left, sizeof block));
    const std::size_t got = std::fread(block, 1, want, f);
    bytes.append(block, got);
    if (left > 0) left -= static_cast<long>(got);
    if (got < want) break;
  }
  error = std::ferror(f) != 0 ? (errno != 0 ? errno : EIO) : 0;
  return error == 0;
}

// True when the name leads to the document being written or to the log:
// copying either into the document would read what is being written, or
// put the whole log into the prolog.
bool isOwnFile(const std::string& name) {
  for (const std::string* own : {&cfg.dest.s, &cfg.logFileName.s}) {
    if (name == *own || same_file(name, *own)) return true;
  }
  return false;
}

bool readEps(Document& doc, const std::string& name, std::string_view psName) {
  if (isOwnFile(name)) {
    std::printf("File %s is the output file or the log, not copied\n", name.c_str());
    return false;
  }
  struct stat st {};
  // Only a plain file: a directory reads as nothing, a pipe or a device might
  // never end.
  std::FILE* f = nullptr;
  if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) f = std::fopen(name.c_str(), "rb");
  EpsSection section;
  if (f != nullptr && !epsSection(f, static_cast<long>(st.st_size), section)) {
    std::fclose(f);
    f = nullptr;
  }
  if (f == nullptr || std::fseek(f, section.offset, SEEK_SET) != 0) {
    if (f != nullptr) std::fclose(f);
    std::printf("File %s not available", name.c_str());
    return false;
  }
  std::string bytes;
  int error = 0;
  const bool read = readEpsBytes(f, section.length, bytes, error);
  std::fclose(f);
  if (!read) {
    // A copy cut short would end the image in the middle of its data.
    reportUnreadable(name, error);
    doc.inputFailed = true;
    return false;
  }
  std::string head = "/";
  head += psName;
  head += ' ';
  head += std::to_string(bytes.size());
  head += " store_eps";
  oPS(doc, head);
  writeAscii85Lines(doc, bytes);
  return true;
}

}  // namespace morvak
