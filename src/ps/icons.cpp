// Icons: EPS images listed in the icon definition file and placed on every
// card. Each image becomes a bracket inside printcard:
//   BeginEPSF <x> <y> translate <scale> dup scale
//   ...the PostScript of the EPS file...
//   EndEPSF
#include "ps/icons.hpp"

#include <sys/stat.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string_view>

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

void setIcons() {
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
  if (!file_exist(iconFile)) {
    // "x": created only when no file of that name exists, so a file that
    // exists but cannot be read is never emptied.
    std::FILE* f = std::fopen(iconFile.c_str(), "wx");
    if (f != nullptr) {
      for (std::string_view line : header) {
        std::fwrite(line.data(), 1, line.size(), f);
        std::fputc('\n', f);
      }
      std::fclose(f);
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
// "inf", "nan") is 0 too: PostScript has no word for it.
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

// An entry with a file name or number longer than 24 characters is skipped
// and not counted, so the entries after it keep their order and each is
// placed once. Every search reads the file from its start, so when `report`
// is set the message for such a line is given only by the search that meets
// it first: the one looking for the entry that follows it.
static bool findIconEntry(std::string& name, int16_t& x, int16_t& y, float& scale, int n,
                          bool report) {
  name.clear();
  x = y = 0;
  scale = 0.0f;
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
  int count = 0;
  bool found = false;
  std::string line, fName, fx, fy, fScale;
  while (!fileEnd && !found) {
    readLine(line, f);
    switch (readIconLine(line, fName, fx, fy, fScale)) {
      case IconLine::none:
        break;
      case IconLine::tooLong:
        if (report && count == n - 1)
          std::printf("Icon entry %s skipped: a column is longer than %zu characters\n",
                      fName.c_str(), maxIconColumn);
        break;
      case IconLine::entry:
        if (++count == n) found = true;
        break;
    }
  }
  std::fclose(f);
  fileEnd = otherFileEnd;
  if (!found) return true;
  name = fName;
  x = iconInt(fx);
  y = iconInt(fy);
  scale = iconReal(fScale);
  return false;
}

bool nextIconFile(std::string& name, int16_t& x, int16_t& y, float& scale, int n) {
  return findIconEntry(name, x, y, scale, n, false);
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

// True when the copy left the document at the start of a line.
static bool epsEndedLine = true;

void printIcons() {
  std::string name;
  int16_t x = 0, y = 0;
  float scale = 0.0f;
  for (int n = 1; !findIconEntry(name, x, y, scale, n, true); ++n) {
    oPS("BeginEPSF " + std::to_string(x) + " " + std::to_string(y) + " translate " +
        scaleText(scale) + " dup scale ");
    epsEndedLine = true;
    // A scale of 0 draws nothing, and the image is not copied: text shown
    // under a matrix of scale 0 is an error in the interpreter.
    if (scale != 0.0f) readEps(name);
    // readEps clears the flag when the copied contents did not end with a line end.
    // cppcheck-suppress knownConditionTrueFalse
    if (!epsEndedLine) oPS("");
    oPS("EndEPSF");
  }
}

// A file made for DOS holds a binary header in front of its PostScript:
// C5 D0 D3 C6, then the offset and the length of the PostScript section
// (32 bits each, least significant byte first). Anything else is taken as
// PostScript from its first byte.
struct EpsSection {
  long offset = 0;
  long length = 0;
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
  s.length = size;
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

// Copies `length` bytes from the current place of f into the document.
// A CR LF pair arrives as the document's own line end; a CR standing alone
// (the line end of some older systems) is a line end too and is written as
// one, so that a comment line never swallows the code after it.
static void copyEpsBytes(std::FILE* f, long length) {
  std::string out;
  bool afterCR = false;
  for (long left = length; left > 0; --left) {
    const int c = std::getc(f);
    if (c == EOF) break;
    if (afterCR && c != '\n') out += '\n';
    afterCR = c == '\r';
    if (!afterCR) out += static_cast<char>(c);
    if (out.size() >= 4096) {
      epsEndedLine = out.back() == '\n';
      sPS(out);
      out.clear();
    }
  }
  if (afterCR) out += '\n';
  if (!out.empty()) {
    epsEndedLine = out.back() == '\n';
    sPS(out);
  }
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

bool readEps(const std::string& name) {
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
  copyEpsBytes(f, section.length);
  std::fclose(f);
  return true;
}

}  // namespace morvak
