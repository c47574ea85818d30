// The icon definition file: its entries, read once a document, and the
// editor run on it.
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
#include "ps/pictures.hpp"
#include "ps/ps_file.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

// The longest file name or number an entry may hold.
static constexpr std::size_t maxIconColumn = 24;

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

bool setIcons() {
  bool written = true;
  if (!file_exist(iconFile)) {
    // "x": created only when no file of that name exists, so a file that
    // exists but cannot be read is never emptied.
    std::FILE* f = std::fopen(iconFile, "wx");
    int error = 0;
    if (f != nullptr && !writeIconHeader(f, error)) {
      // A header cut short would be taken as the user's file by every
      // later run, and never written again.
      std::remove(iconFile);
      std::printf("Error in writing to icon file %s: %s\n", iconFile,
                  std::strerror(error));
      written = false;
    }
  }
  runEditor(iconFile);
  return written;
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

// The scale column may give a printed width with a unit instead ("60mm").
static IconEntry iconEntry(const std::string& name, std::string_view x, std::string_view y,
                           std::string_view scale) {
  IconEntry e{name, iconInt(x), iconInt(y), iconReal(scale)};
  if (printedWidth(scale, e.width)) e.scale = e.width > 0.0f ? 1.0f : 0.0f;
  return e;
}

// An entry with a file name or number longer than 24 characters is skipped
// and not counted, so the entries after it keep their order and each is
// placed once.
IconFileRead readIconFile(const std::string& name) {
  IconFileRead r;
  // Only a regular file (or the user's own link to one): a pipe or a device
  // would keep the run waiting.
  std::string why;
  std::FILE* f = openPlainFile(name, why);
  if (f == nullptr) {
    if (!why.empty()) {
      r.report = "\nCannot read icon file " + name + ": " + why + "\n";
      r.failed = true;
    }
    return r;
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
        r.report += "Icon entry " + fName + " skipped: a column is longer than " +
                    std::to_string(maxIconColumn) + " characters\n";
        break;
      case IconLine::entry:
        r.entries.push_back(iconEntry(fName, fx, fy, fScale));
        break;
    }
  }
  // The reader stops at a read error as at the end of the file.
  const int error = std::ferror(f) != 0 ? (errno != 0 ? errno : EIO) : 0;
  std::fclose(f);
  fileEnd = otherFileEnd;
  if (error == 0) return r;
  r.entries.clear();
  r.readError = true;
  r.failed = true;
  r.report += "\nError in reading " + name + ": " + std::strerror(error) + "\n";
  return r;
}

void reportIconFile(const IconFileRead& r) {
  std::fputs(r.report.c_str(), stdout);
}

bool readIconEntries(std::vector<IconEntry>& entries, bool report) {
  IconFileRead r = readIconFile(iconFile);
  if (report) reportIconFile(r);
  entries = std::move(r.entries);
  return !r.readError;
}

}  // namespace morvak
