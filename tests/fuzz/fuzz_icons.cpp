// The icons: the input is split at "#EPS#" into the icon definition file
// and one or two EPS files. The first byte says which EPS files carry a DOS
// binary header; its offset and length come from the input too. The prolog
// part must hold the two procedures, then one stored copy
//   /eps_<k> <length> store_eps
//    <ASCII85 lines>~>
// for each file that an entry of a scale other than 0 names and that can be
// read, holding its PostScript section byte for byte, k = 1, 2, ... in the
// order of first use. Every entry of the definition file must become one
// bracket
//   BeginEPSF <x> <y> translate <scale> dup scale
//   eps_<k> run_eps            (only when its file is stored)
//   EndEPSF
// and nothing may stand outside the brackets.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <string>
#include <map>
#include <optional>
#include <string_view>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "util/line_reader.hpp"
#include "ps/icons.hpp"
#include "ps/pictures.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

constexpr std::string_view separator = "#EPS#";

// The next part of the input, up to the separator or the end.
std::string_view nextPart(std::string_view& rest) {
  if (rest.empty()) return {};
  const void* at = memmem(rest.data(), rest.size(), separator.data(), separator.size());
  if (at == nullptr) {
    const std::string_view part = rest;
    rest = {};
    return part;
  }
  const auto n = static_cast<std::size_t>(static_cast<const char*>(at) - rest.data());
  const std::string_view part = rest.substr(0, n);
  rest.remove_prefix(n + separator.size());
  return part;
}

void putLittleEndian32(std::string& s, uint32_t v) {
  for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}

// An EPS file from a part of the input; with a DOS header the first byte of
// the part chooses between an offset and length that fit the file (from
// the next two bytes) and any eight bytes as they stand.
std::string epsFile(std::string_view part, bool dos) {
  if (!dos) return std::string(part);
  std::string file = "\xC5\xD0\xD3\xC6";
  const uint8_t mode = part.empty() ? 0 : static_cast<uint8_t>(part[0]);
  if (!part.empty()) part.remove_prefix(1);
  if ((mode & 0x80) != 0 && part.size() >= 8) {
    file += part;  // offset and length as the input has them
    return file;
  }
  const uint8_t a = part.empty() ? 0 : static_cast<uint8_t>(part[0]);
  const uint8_t b = part.size() < 2 ? 0 : static_cast<uint8_t>(part[1]);
  const std::string_view body = part.substr(std::min<std::size_t>(2, part.size()));
  const uint32_t offset = 12 + a % (body.size() + 1);
  const uint32_t length = b % (body.size() - (offset - 12) + 1);
  putLittleEndian32(file, offset);
  putLittleEndian32(file, length);
  file += body;
  return file;
}

// No text of the input may look like the bracket words, so that the
// brackets can be told apart from what they hold; a name stays inside the
// private directory.
void tame(std::string& s, bool isName) {
  for (std::size_t at = s.find("EPSF"); at != std::string::npos; at = s.find("EPSF", at))
    s[at] = 'e';
  if (isName)
    for (char& c : s)
      if (c == '/') c = '_';
}

// What the stored copy of the file of an entry must hold: its PostScript
// section, byte for byte; nothing when it cannot be stored.
std::optional<std::string> expectedContent(const std::string& name) {
  if (name == cfg.dest.s || name == cfg.logFileName.s) return std::nullopt;
  struct stat st {};
  if (stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  const std::string bytes = fuzz::readBytes(name);
  if (bytes.size() >= 4 && bytes.compare(0, 4, "\xC5\xD0\xD3\xC6") == 0) {
    if (bytes.size() < 12) return std::nullopt;
    const auto le = [&](std::size_t k) {
      uint32_t v = 0;
      for (int j = 3; j >= 0; --j) v = v << 8 | static_cast<uint8_t>(bytes[k + j]);
      return static_cast<uint64_t>(v);
    };
    const uint64_t offset = le(4);
    const uint64_t length = le(8);
    if (offset > bytes.size() || length > bytes.size() - offset) return std::nullopt;
    return bytes.substr(offset, length);
  }
  return bytes;
}

// The stored copies at the front of `left`, taken off it: eps_1, eps_2 ...
std::vector<std::string> takeStoredCopies(std::string_view& left, const std::string& out) {
  std::vector<std::string> copies;
  for (;;) {
    const std::string head = "/eps_" + std::to_string(copies.size() + 1) + " ";
    if (left.substr(0, head.size()) != head) return copies;
    const auto lineEnd = left.find('\n');
    fuzz::check(lineEnd != std::string_view::npos, "a stored copy's line does not end", out);
    const std::string_view line = left.substr(head.size(), lineEnd - head.size());
    constexpr std::string_view tail = " store_eps";
    fuzz::check(line.size() > tail.size() && line.substr(line.size() - tail.size()) == tail,
                "a stored copy's line does not end in store_eps", out);
    const std::string length(line.substr(0, line.size() - tail.size()));
    left.remove_prefix(lineEnd + 1);
    const auto end = left.find("~>\n");
    fuzz::check(end != std::string_view::npos, "a stored copy does not end in ~>", out);
    const std::string_view data = left.substr(0, end);
    for (const std::string& l : fuzz::lines(data))
      fuzz::check(!l.empty() && l[0] == ' ' && l.size() <= 76,
                  "a line of a stored copy does not begin with a blank or is too long", out);
    std::string bytes;
    fuzz::check(fuzz::decodeAscii85(data, bytes), "a stored copy that is no ASCII85", out);
    fuzz::check(length == std::to_string(bytes.size()), "a stored copy of another length", out);
    copies.push_back(bytes);
    left.remove_prefix(end + 3);
  }
}

bool isFixedPoint(std::string_view s) {
  std::size_t k = 0;
  if (k < s.size() && s[k] == '-') ++k;
  const std::size_t digitsStart = k;
  while (k < s.size() && isdigitChar(s[k])) ++k;
  if (k == digitsStart) return false;
  if (k == s.size()) return true;
  if (s[k] != '.') return false;
  const std::size_t fraction = ++k;
  while (k < s.size() && isdigitChar(s[k])) ++k;
  return k > fraction && k == s.size();
}

void checkInput(std::string_view rest) {
  const uint8_t flags = fuzz::takeFirstByte(rest);
  std::string ics(nextPart(rest));
  std::string a = epsFile(nextPart(rest), (flags & 1) != 0);
  std::string b = epsFile(nextPart(rest), (flags & 2) != 0);
  tame(ics, true);
  tame(a, false);
  tame(b, false);

  // The entries name their files relative to the current directory.
  const fuzz::InPrivateDir inside;
  cfg_setDef();
  loadCfg(cfg.icons, "1");
  loadCfg(cfg.dest, "OUT.PS");
  loadCfg(cfg.logFileName, "LOG.TXT");
  fuzz::writeBytes(fuzz::inPrivateDir(iconFile), ics);
  fuzz::writeBytes(fuzz::inPrivateDir("a.eps"), a);
  unlink(fuzz::inPrivateDir("b.eps").c_str());
  if ((flags & 4) != 0) fuzz::writeBytes(fuzz::inPrivateDir("b.eps"), b);

  fuzz::MemoryDocument memory;
  Document doc;
  fuzz::openMemoryDocument(memory, doc);
  fileEnd = false;
  const PlacedIcons placed = PS_icon_data(doc, readIconFile(iconFile), DocumentPictures{});
  fuzz::check(!fileEnd, "the icon list changed the line reader's end flag");
  std::fflush(doc.file);
  const std::size_t procsEnd = memory.size;
  printIcons(doc, placed);
  fuzz::check(PS_close(doc), "the document in memory could not be written");
  const std::string out = fuzz::takeDocument(memory, doc);

  std::string_view left = out;
  fuzz::check(left.substr(0, 12) == "/store_eps {", "the prolog part does not begin with store_eps", out);
  const auto procs = left.find("\n} bind def\n", left.find("/run_eps {"));
  fuzz::check(procs != std::string_view::npos, "run_eps is missing", out);
  left.remove_prefix(procs + 12);
  const std::vector<std::string> copies = takeStoredCopies(left, out);
  fuzz::check(out.size() - left.size() == procsEnd, "text after the stored copies in the prolog part", out);

  std::map<std::string, std::size_t> copyOf;  // the copy an EPS file got, 0 for none
  std::vector<IconEntry> entries;
  readIconEntries(entries, false);
  int n = 0;
  for (const IconEntry& entry : entries) {
    ++n;
    const std::string& name = entry.name;
    const int16_t x = entry.x, y = entry.y;
    const float scale = entry.scale;
    const std::string what = "entry " + std::to_string(n) + " (" + name + ") in: " + out;
    const std::string head =
        "BeginEPSF " + std::to_string(x) + " " + std::to_string(y) + " translate ";
    fuzz::check(left.substr(0, head.size()) == head, "an entry's bracket does not begin right",
                what);
    left.remove_prefix(head.size());
    const auto lineEnd = left.find('\n');
    fuzz::check(lineEnd != std::string_view::npos, "a BeginEPSF line does not end", what);
    std::string_view scaleLine = left.substr(0, lineEnd);
    constexpr std::string_view tail = " dup scale ";
    fuzz::check(scaleLine.size() > tail.size() &&
                    scaleLine.substr(scaleLine.size() - tail.size()) == tail,
                "a BeginEPSF line does not end in dup scale", what);
    const std::string scaleText(scaleLine.substr(0, scaleLine.size() - tail.size()));
    fuzz::check(isFixedPoint(scaleText), "an icon scale that is not a plain number", what);
    fuzz::check(static_cast<float>(std::strtod(scaleText.c_str(), nullptr)) == scale,
                "an icon scale written as another number", what);
    fuzz::check(scale == 0.0f || std::fabs(scale) >= 1e-6f, "an icon scale too small to draw",
                what);
    left.remove_prefix(lineEnd + 1);
    // An image of scale 0 would draw nothing and is not run; each file is
    // stored once, in the order of its first use.
    if (scale != 0.0f) {
      if (copyOf.count(name) == 0) {
        const std::optional<std::string> expected = expectedContent(name);
        std::size_t next = 0;
        for (const auto& [file, copy] : copyOf) next = std::max(next, copy);
        copyOf[name] = expected ? next + 1 : 0;
        if (expected) {
          fuzz::check(next < copies.size(), "a file that can be read is not stored", what);
          fuzz::check(copies[next] == *expected,
                      "a stored copy does not hold the PostScript of its file", what);
        }
      }
      if (copyOf[name] != 0) {
        const std::string run = "eps_" + std::to_string(copyOf[name]) + " run_eps\n";
        fuzz::check(left.substr(0, run.size()) == run, "a bracket does not run its file", what);
        left.remove_prefix(run.size());
      }
    }
    constexpr std::string_view end = "EndEPSF\n";
    fuzz::check(left.substr(0, end.size()) == end,
                "a bracket does not end in EndEPSF at the start of a line", what);
    left.remove_prefix(end.size());
  }
  fuzz::check(left.empty(), "text outside the brackets of the entries", out);
  std::size_t stored = 0;
  for (const auto& [file, copy] : copyOf) stored = std::max(stored, copy);
  fuzz::check(stored == copies.size(), "a stored copy that no entry runs", out);

  // The same, counted line by line: as many BeginEPSF as EndEPSF lines.
  int begins = 0, ends = 0;
  for (const std::string& line : fuzz::lines(out)) {
    if (line.rfind("BeginEPSF ", 0) == 0) ++begins;
    if (line == "EndEPSF") ++ends;
  }
  fuzz::check(begins == n && ends == n, "BeginEPSF and EndEPSF lines do not pair", out);
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
