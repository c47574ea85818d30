// Icons: EPS images listed in the icon definition file and placed on every
// card. The bytes of each EPS file are kept once in the prolog, as an array
// of strings read from the document through an ASCII85 filter:
//   /eps_1 <length> store_eps
//    <the bytes in ASCII85>~>
// and each entry becomes a bracket inside printcard that runs those bytes as
// a file of their own, so that an image reading its data with currentfile
// reads its own bytes, on every card:
//   BeginEPSF <x> <y> translate <scale> dup scale
//   eps_1 run_eps
//   EndEPSF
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
#include "ps/ps_file.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

// A short literal fits the string's inline buffer: this construction cannot throw.
std::string iconFile = "MORVAK.ICS";  // NOLINT(cert-err58-cpp)

// The longest file name or number an entry may hold.
static constexpr std::size_t maxIconColumn = 24;

void PS_epsf_procs() {
  static constexpr std::string_view lines[] = {
      "/BeginEPSF {",
      "  /b4_Inc_state save def            % state before the image",
      "  /dict_count countdictstack def    % dictionary stack depth",
      "  /op_count count 1 sub def         % operand stack depth",
      "  userdict begin",
      "  /showpage { } def                 % the image must not end the page",
      "  0 setgray 0 setlinecap            % a fresh graphics state",
      "  1 setlinewidth 0 setlinejoin",
      "  10 setmiterlimit [ ] 0 setdash newpath",
      "  /languagelevel where              % level 2 and later:",
      "  {pop languagelevel",
      "  1 ne",
      "    {false setstrokeadjust false setoverprint",
      "    } if",
      "  } if",
      "} bind def",
      "/EndEPSF {",
      "  count op_count sub {pop} repeat   % whatever the image left",
      "  countdictstack dict_count sub {end} repeat",
      "  b4_Inc_state restore              % back to the state before it",
      "} bind def",
  };
  for (std::string_view line : lines) oPS(line);
}

// Writes the header lines into a fresh icon definition file and closes it.
// False, with the error of the first call that failed, when it did not
// reach the file whole.
static bool writeIconHeader(std::FILE* f, int& error) {
  static constexpr std::string_view header[] = {
      "; ",
      ";                      MORVAK",
      "; ",
      "; Definition of image icons to be placed on your QSL card.",
      "; All definitions must be in the EPS format. If you have not yet",
      "; read the manual, this is the last chance before you may totally",
      "; ruin your cards. Good luck!",
      "; ",
      "; File name          X    Y    Scale   Valid (Y/N) ",
      "; ---------------------------------------------------",
  };
  error = 0;
  for (std::string_view line : header) {
    if (error == 0 && (std::fwrite(line.data(), 1, line.size(), f) != line.size() ||
                       std::fputc('\n', f) == EOF))
      error = errno != 0 ? errno : EIO;
  }
  if (error == 0 && std::fflush(f) != 0) error = errno != 0 ? errno : EIO;
  if (std::fclose(f) != 0 && error == 0) error = errno != 0 ? errno : EIO;
  return error == 0;
}

void setIcons() {
  if (!file_exist(iconFile)) {
    // "x": created only when no file of that name exists, so a file that
    // exists but cannot be read is never emptied.
    std::FILE* f = std::fopen(iconFile.c_str(), "wx");
    int error = 0;
    if (f != nullptr && !writeIconHeader(f, error)) {
      // A header cut short would be taken as the user's file by every
      // later run, and never written again.
      std::remove(iconFile.c_str());
      std::printf("Error in writing to icon file %s: %s\n", iconFile.c_str(),
                  std::strerror(error));
      noteFailure();
    }
  }
  runEditor(iconFile);
}

// The decimal value of a text as a 16-bit number, held at the ends of the range.
static int16_t iconInt(std::string_view text) {
  const long v = decimalValue(text);
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  return static_cast<int16_t>(v);
}

// The decimal value of a text as a real: an optional sign, digits with an
// optional fraction and exponent, read up to the first character that does
// not fit; 0 when there is no number. A value that is not finite (too large,
// "inf", "nan") is 0 too: PostScript has no word for it. So is a scale too
// small to draw (below 1e-6 in size): under such a matrix text stops the
// interpreter as a scale of 0 would.
static constexpr float smallestScale = 1e-6f;

static float iconReal(std::string_view text) {
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty() || text.front() == '+' || text.front() == '-') return 0.0f;
  float v = 0.0f;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v,
                                 std::chars_format::fixed | std::chars_format::scientific);
  if (r.ec != std::errc() || !std::isfinite(v)) return 0.0f;
  if (v != 0.0f && v < smallestScale) return 0.0f;
  return negative ? -v : v;
}

// One line of the icon definition file, as far as it concerns an entry.
enum class IconLine { none, entry, tooLong };

static IconLine readIconLine(const std::string& line, std::string& name, std::string& x,
                             std::string& y, std::string& scale) {
  if (!line.empty() && line[0] == ';') return IconLine::none;
  getGroup(line, name, 1);
  getGroup(line, x, 2);
  getGroup(line, y, 3);
  getGroup(line, scale, 4);
  if (name.size() <= 3) return IconLine::none;
  if (name.size() > maxIconColumn || x.size() > maxIconColumn || y.size() > maxIconColumn ||
      scale.size() > maxIconColumn)
    return IconLine::tooLong;
  return IconLine::entry;
}

static IconEntry iconEntry(const std::string& name, std::string_view x, std::string_view y,
                           std::string_view scale) {
  return {name, iconInt(x), iconInt(y), iconReal(scale)};
}

static void reportUnreadable(const std::string& name, int error) {
  std::printf("\nError in reading %s: %s\n", name.c_str(), std::strerror(error));
  noteFailure();
}

// An entry with a file name or number longer than 24 characters is skipped
// and not counted, so the entries after it keep their order and each is
// placed once.
bool readIconEntries(std::vector<IconEntry>& entries, bool report) {
  entries.clear();
  // Only a regular file (or the user's own link to one): a pipe or a device
  // would keep the run waiting.
  std::string why;
  std::FILE* f = openPlainFile(iconFile, why);
  if (f == nullptr) {
    if (report && !why.empty()) {
      std::printf("\nCannot read icon file %s: %s\n", iconFile.c_str(), why.c_str());
      noteFailure();
    }
    return true;
  }
  // The line reader's end flag is shared with the log scan and the
  // configuration file: keep whatever they left in it.
  const bool otherFileEnd = fileEnd;
  fileEnd = false;
  std::string line, fName, fx, fy, fScale;
  errno = 0;
  while (!fileEnd) {
    readLine(line, f);
    switch (readIconLine(line, fName, fx, fy, fScale)) {
      case IconLine::none:
        break;
      case IconLine::tooLong:
        if (report)
          std::printf("Icon entry %s skipped: a column is longer than %zu characters\n",
                      fName.c_str(), maxIconColumn);
        break;
      case IconLine::entry:
        entries.push_back(iconEntry(fName, fx, fy, fScale));
        break;
    }
  }
  // The reader stops at a read error as at the end of the file.
  const int error = std::ferror(f) != 0 ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(f);
  fileEnd = otherFileEnd;
  if (error == 0) return true;
  entries.clear();
  if (report) reportUnreadable(iconFile, error);
  return false;
}

// The scale is written in the shortest fixed-point form that reads back as
// the same float: 0.5 stays "0.5", 0.25 "0.25", 2 is "2", and no digits are
// invented beyond what the entry gave. Fixed point, never an exponent, so
// that any PostScript interpreter reads it as a number.
static std::string scaleText(float scale) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// store_eps reads the bytes that follow it in the document (ASCII85, ended
// by "~>") into strings of at most 65,535 bytes, the longest a string may
// be, and defines the name as the array of them. run_eps runs such an array
// as a file: a procedure hands the strings to a SubFileDecode filter one
// after the other, and the filter, executed, is the file that currentfile
// gives inside the image. The procedure keeps its place in an array of its
// own, [strings next], so that it looks up no name while the image runs.
// PostScript Level 2.
static constexpr std::string_view epsDataProcs[] = {
    "/store_eps {                        % name length: the bytes that follow",
    "  currentfile /ASCII85Decode filter exch",
    "  mark 3 1 roll",
    "  { dup 0 le {exit} if",
    "    dup 65535 gt {65535} {dup} ifelse",
    "    dup string 3 index exch readstring pop",
    "    4 1 roll sub",
    "  } loop",
    "  pop dup 1 string readstring pop pop closefile",
    "  ] def",
    "} bind def",
    "/run_eps {                          % strings: runs them as a file",
    "  dup 0 exch {length add} forall",
    "  exch [exch 0]",
    "  {null dup 1 get 1 index 0 get 2 copy length lt",
    "    {exch get exch dup 1 get 1 add 1 exch put}",
    "    {pop pop pop ()} ifelse}",
    "  dup length array copy cvx",
    "  dup 0 4 -1 roll put",
    "  exch () /SubFileDecode filter cvx exec",
    "} bind def",
};

// The entries of the document being written, each with the number of the
// stored copy of its file (0: none), from PS_icon_data to printIcons.
struct PlacedIcon {
  IconEntry entry;
  std::size_t copy = 0;
};
static std::vector<PlacedIcon> placedIcons;

static std::string copyName(std::size_t copy) { return "eps_" + std::to_string(copy); }

void PS_icon_data() {
  for (std::string_view line : epsDataProcs) oPS(line);
  std::vector<IconEntry> entries;
  readIconEntries(entries, true);
  placedIcons.clear();
  placedIcons.reserve(entries.size());
  // Each file is read and kept once, however many entries name it.
  std::unordered_map<std::string, std::size_t> copies;
  std::size_t stored = 0;
  for (IconEntry& e : entries) {
    std::size_t copy = 0;
    // A scale of 0 draws nothing, and the image is not run: text shown
    // under a matrix of scale 0 is an error in the interpreter.
    if (e.scale != 0.0f) {
      const auto known = copies.find(e.name);
      if (known != copies.end()) {
        copy = known->second;
      } else {
        if (readEps(e.name, copyName(stored + 1))) copy = ++stored;
        copies.emplace(e.name, copy);
      }
    }
    placedIcons.push_back({std::move(e), copy});
  }
}

void printIcons() {
  for (const PlacedIcon& p : placedIcons) {
    oPS("BeginEPSF " + std::to_string(p.entry.x) + " " + std::to_string(p.entry.y) +
        " translate " + scaleText(p.entry.scale) + " dup scale ");
    if (p.copy != 0) oPS(copyName(p.copy) + " run_eps");
    oPS("EndEPSF");
  }
  placedIcons.clear();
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

// ASCII85: four bytes as five characters from "!" to "u", "z" for four NUL
// bytes, a last group of n bytes as n + 1 characters.
static void appendAscii85Group(std::string& out, const unsigned char* p, std::size_t n) {
  std::uint32_t v = 0;
  for (std::size_t k = 0; k < 4; ++k) v = v << 8 | (k < n ? p[k] : 0u);
  if (n == 4 && v == 0) {
    out += 'z';
    return;
  }
  char digits[5];
  for (int k = 4; k >= 0; --k) {
    digits[k] = static_cast<char>('!' + v % 85);
    v /= 85;
  }
  out.append(digits, n + 1);
}

// The bytes of a stored copy as the document spells them: ASCII85, ended
// by "~>". Each line begins with a blank, which the filter skips, so that no
// line of the data can look like a comment of the document's structure
// ("%%").
static constexpr std::size_t ascii85LineLength = 75;

static std::string ascii85Lines(std::string_view bytes) {
  std::string chars;
  chars.reserve(bytes.size() / 4 * 5 + 5);
  const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
  for (std::size_t at = 0; at < bytes.size(); at += 4)
    appendAscii85Group(chars, data + at, std::min<std::size_t>(4, bytes.size() - at));
  std::string out;
  out.reserve(chars.size() + chars.size() / ascii85LineLength + 8);
  std::size_t at = 0;
  do {
    out += ' ';
    out.append(chars, at, ascii85LineLength);
    at += ascii85LineLength;
    if (at < chars.size()) out += '\n';
  } while (at < chars.size());
  out += "~>";
  return out;
}

// True when the name leads to the document being written or to the log:
// copying either into the document would read what is being written, or
// put the whole log into the prolog.
static bool isOwnFile(const std::string& name) {
  for (const std::string* own : {&cfg.dest.s, &cfg.logFileName.s}) {
    if (name == *own || same_file(name, *own)) return true;
  }
  return false;
}

bool readEps(const std::string& name, std::string_view psName) {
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
    return false;
  }
  std::string head = "/";
  head += psName;
  head += ' ';
  head += std::to_string(bytes.size());
  head += " store_eps";
  oPS(head);
  oPS(ascii85Lines(bytes));
  return true;
}

}  // namespace morvak
