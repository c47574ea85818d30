// Every setting the switches accept must print. Hundreds of random
// configurations, each stored in one run with switches and turned into cards
// by a second run without any, as a user would; every document goes through
// Ghostscript. The logs are random too, in the layouts of the known logging
// programs and in layouts of the user's own.
//
// Every case has a seed of its own; the base seed is printed at the start and
// can be given back through MORVAK_PROOF_SEED. MORVAK_PROOF_CASES sets the
// number of cases (MORVAK_PROOF_SEED=<seed of a case> MORVAK_PROOF_CASES=1
// replays that one case).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int defaultCases = 100;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int defaultCases = 100;
#else
constexpr int defaultCases = 300;
#endif
#else
constexpr int defaultCases = 300;
#endif

using Rng = std::mt19937_64;

int pick(Rng& r, int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(r); }
bool chance(Rng& r, int percent) { return pick(r, 1, 100) <= percent; }
template <typename T>
const T& oneOf(Rng& r, const std::vector<T>& v) {
  return v[static_cast<std::size_t>(pick(r, 0, static_cast<int>(v.size()) - 1))];
}
char oneOf(Rng& r, std::string_view chars) {
  return chars[static_cast<std::size_t>(pick(r, 0, static_cast<int>(chars.size()) - 1))];
}

// A character a setting or a log field may hold: letters, digits, blanks,
// the characters PostScript strings and procedures treat specially, bytes
// above 127 and a few control characters. Never a line end, NUL or Ctrl-Z.
char anyChar(Rng& r, bool digits = true) {
  switch (pick(r, 0, 11)) {
    case 0:
    case 1:
      return oneOf(r, "()\\");
    case 2:
      return static_cast<char>(pick(r, 128, 255));
    case 3:
      return oneOf(r, " %{}[]<>/=!#$&'*;:?@^`|~\",.-+");
    case 4:
      return '_';
    case 5:
      return digits ? static_cast<char>('0' + pick(r, 0, 9)) : 'x';
    case 6:
      return chance(r, 20) ? oneOf(r, "\t\a\x1b\x7f") : ' ';
    default:
      return static_cast<char>(chance(r, 50) ? pick(r, 'A', 'Z') : pick(r, 'a', 'z'));
  }
}

// A text of min to max characters; now and then the empty text, "0" or one
// of the longest.
std::string anyText(Rng& r, int min, int max) {
  const int flavour = pick(r, 0, 9);
  if (flavour == 0 && min == 0) return "";
  if (flavour == 1 && min <= 1) return "0";
  const int len = flavour == 2 ? max : pick(r, min, std::min(max, min + pick(r, 0, 30)));
  std::string s;
  for (int k = 0; k < len; ++k) s += anyChar(r);
  return s;
}

// An integer text between lo and hi, in the forms the setter accepts:
// leading zeros, "-0", and the empty text for 0.
std::string anyInt(Rng& r, int lo, int hi) {
  int v = pick(r, lo, hi);
  if (chance(r, 15)) v = chance(r, 50) ? lo : hi;
  if (v == 0 && chance(r, 40)) return oneOf(r, std::vector<std::string>{"", "-0", "00"});
  std::string s = std::to_string(v < 0 ? -v : v);
  if (chance(r, 15)) s = std::string(static_cast<std::size_t>(pick(r, 1, 3)), '0') + s;
  return v < 0 ? "-" + s : s;
}

// A gray level: an integer part of 0 to 3 and any decimals.
std::string anyShade(Rng& r) {
  const std::string head = oneOf(r, std::vector<std::string>{"", "0", "0", "1", "2", "3", "-0", "00", "03"});
  if (chance(r, 20)) return head.empty() ? "0" : head;
  std::string tail;
  const int n = pick(r, 0, 4);
  for (int k = 0; k < n; ++k) tail += static_cast<char>('0' + pick(r, 0, 9));
  return head + "." + tail;
}

// The columns of the nine fields in a log line, both ends included, in the
// order station, year, month, day, hour, minute, frequency, mode, report.
struct Layout {
  std::string name;  // the -slog value, "" for none
  std::array<int, 9> hd{};
  std::array<int, 9> tl{};
  int callMax = 0;  // the longest call that leaves the station field its blank
  std::vector<std::string> switches;  // the -qp... words of a layout of one's own
};

enum Field { wrk, yr, mon, day, hr, mn, frq, mod, rpt };

Layout presetLayout(int which) {
  switch (which) {
    case 0:
      return {"LOG-EQF", {15, 6, 2, 0, 9, 12, 26, 33, 38}, {25, 7, 4, 1, 10, 13, 32, 37, 41}, 10, {}};
    case 1:
      // The station field reaches into the mode, the mode into the report.
      return {"CT", {35, 11, 7, 4, 15, 17, 28, 42, 47}, {46, 12, 9, 5, 16, 18, 34, 48, 51}, 6, {}};
    default:
      return {"K1EA", {38, 10, 6, 3, 14, 16, 33, 20, 51}, {49, 11, 8, 4, 15, 17, 36, 25, 53}, 11, {}};
  }
}

// A layout of the user's own: the fields in any order at absolute columns;
// frequency, mode and report now and then by blank-separated groups.
Layout ownLayout(Rng& r) {
  Layout l;
  l.name = chance(r, 70) ? "OTHER" : "";
  std::array<int, 9> order{wrk, yr, mon, day, hr, mn, frq, mod, rpt};
  std::shuffle(order.begin(), order.end(), r);
  const std::array<int, 9> width{pick(r, 6, 12), 2, 3, 2, 2, 2, pick(r, 3, 8), pick(r, 2, 5), pick(r, 2, 4)};
  int col = pick(r, 0, 3);
  for (int f : order) {
    l.hd[f] = col;
    l.tl[f] = col + width[f] - 1;
    col += width[f] + pick(r, 1, 2);
  }
  l.callMax = width[wrk];
  static const char* const names[9] = {"-QPWRK", "-QPYR", "-QPMON", "-QPDAY", "-QPHR",
                                       "-QPMIN", "-QPFRQ", "-QPMOD", "-QPRPT"};
  for (int f = 0; f < 9; ++f) {
    char pos[16];
    if (f >= frq && chance(r, 25)) {
      const int g = pick(r, 1, 9);
      std::snprintf(pos, sizeof pos, "G%02dE%02d", g, g + pick(r, 0, 1));
    } else {
      std::snprintf(pos, sizeof pos, "A%02dA%02d", l.hd[f], l.tl[f]);
    }
    std::string p = pos;
    if (chance(r, 20)) p[0] = static_cast<char>(p[0] - 'A' + 'a');
    l.switches.push_back(names[f] + std::string("=") + p);
  }
  return l;
}

std::string anyCall(Rng& r, int maxLen) {
  auto letter = [&]() -> char {
    if (chance(r, 5)) return static_cast<char>(oneOf(r, "\x86\x8f\x91\x92\x9b\x9d"));
    return static_cast<char>(chance(r, 90) ? pick(r, 'A', 'Z') : pick(r, 'a', 'z'));
  };
  std::string c;
  for (int k = pick(r, 1, 2); k > 0; --k) c += letter();
  c += static_cast<char>('0' + pick(r, 0, 9));
  for (int k = pick(r, 1, 3); k > 0; --k) c += letter();
  if (chance(r, 10)) c += oneOf(r, ".,");
  if (chance(r, 10)) c += letter();
  if (static_cast<int>(c.size()) > maxLen) c.resize(static_cast<std::size_t>(maxLen));
  return c;
}

// Two digits for a number field, below `limit`; now and then one digit
// with a blank after or before it, which the scan reads as well.
std::string anyNumber(Rng& r, int limit) {
  const int v = pick(r, 0, limit - 1);
  char t[8];
  std::snprintf(t, sizeof t, "%02d", v);
  if (v < 10 && chance(r, 10)) return chance(r, 50) ? std::string(1, t[1]) + " " : " " + std::string(1, t[1]);
  return t;
}

void put(std::string& line, int at, const std::string& text) {
  for (std::size_t k = 0; k < text.size(); ++k) line[static_cast<std::size_t>(at) + k] = text[k];
}

std::string fieldText(Rng& r, int width) {
  std::string s;
  const int len = pick(r, 1, width);
  for (int k = 0; k < len; ++k) s += anyChar(r);
  return s;
}

// One QSO line: the fields at their columns, remarks after them, never
// longer than the 159 characters a line may hold.
std::string qsoLine(Rng& r, const Layout& l) {
  const int end = *std::max_element(l.tl.begin(), l.tl.end()) + 1;
  std::string line(static_cast<std::size_t>(end), ' ');
  static const std::vector<std::string> months{"Jan", "Feb", "Mar", "Okt", "Dec", "jun"};
  put(line, l.hd[mon], chance(r, 50) ? oneOf(r, months) : fieldText(r, 3));
  put(line, l.hd[frq], fieldText(r, l.tl[frq] - l.hd[frq] + 1));
  put(line, l.hd[mod], fieldText(r, l.tl[mod] - l.hd[mod] + 1));
  put(line, l.hd[rpt], fieldText(r, l.tl[rpt] - l.hd[rpt] + 1));
  put(line, l.hd[yr], chance(r, 90) ? anyNumber(r, 100) : "  ");
  put(line, l.hd[day], anyNumber(r, 32));
  put(line, l.hd[hr], anyNumber(r, 25));
  put(line, l.hd[mn], anyNumber(r, 61));
  const std::string call = anyCall(r, l.callMax);
  put(line, l.hd[wrk], call);
  // The station field ends at its first blank.
  if (l.hd[wrk] + static_cast<int>(call.size()) <= l.tl[wrk])
    line[static_cast<std::size_t>(l.hd[wrk]) + call.size()] = ' ';
  const int room = 159 - static_cast<int>(line.size());
  for (int k = pick(r, 0, std::max(0, room)); k > 0; --k) line += anyChar(r);
  return line;
}

// A line that can never be a QSO: it holds no digit, so no call sign.
std::string junkLine(Rng& r) {
  static const std::vector<std::string> heads{
      "", " ", "Date     UTC   Call       Freq   Mode Rpt  Remarks",
      "-------- ----- ---------- ------ ---- ---  ---------------", "NR  DATE      TIME   BAND   CALL",
      "Page (one) \\ end"};
  if (chance(r, 40)) return oneOf(r, heads);
  std::string s;
  for (int k = pick(r, 0, 200); k > 0; --k) s += anyChar(r, false);
  return s;
}

struct Log {
  std::string text;
  int qsos = 0;
};

Log anyLog(Rng& r, const Layout& l) {
  Log log;
  const int qsos = pick(r, 0, 9);
  const std::string eol = chance(r, 25) ? "\r\n" : "\n";
  std::vector<std::string> lines;
  for (int k = 0; k < qsos; ++k) lines.push_back(qsoLine(r, l));
  for (int k = pick(r, 0, 6); k > 0; --k)
    lines.insert(lines.begin() + pick(r, 0, static_cast<int>(lines.size())), junkLine(r));
  for (std::size_t k = 0; k < lines.size(); ++k) {
    log.text += lines[k];
    if (k + 1 < lines.size() || chance(r, 80)) log.text += eol;
  }
  // Whatever follows a Ctrl-Z is not part of the log.
  if (chance(r, 10)) log.text += "\x1a" + qsoLine(r, l) + eol;
  log.qsos = qsos;
  return log;
}

// One random configuration with its log, its icons and what it must print.
struct ProofCase {
  std::uint64_t seed = 0;
  std::vector<std::string> words;
  std::string layout;
  std::string logName = "K1EA.LOG";
  bool writeLog = true;
  Log log;
  bool writeIcons = false;
  std::string icons;
  std::string dest = "LOG.PS";
  int perSheet = 2;
  int blanks = 0;              // blank cards asked for by -blanks, 0 for none
  std::string blanksDest;      // the document they went to
  int blanksPerSheet = 2;
};

std::string upperCased(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// A switch name in any mixture of cases.
std::string anyCase(Rng& r, std::string name) {
  const int how = pick(r, 0, 3);
  for (char& c : name) {
    const bool lower = how == 1 || (how == 2 && chance(r, 50));
    if (lower && c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (how == 3 && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return name;
}

std::string anyIcons(Rng& r) {
  std::string t =
      "; \n;                      MORVAK\n; my images\n; File name          X    Y    Scale   Valid (Y/N) \n";
  static const std::vector<std::string> scales{"0.5", "0.25", "1", "2", "0", "", ".3", "-0.5", "1e-1", "0.125"};
  for (int k = pick(r, 0, 3); k > 0; --k) {
    std::string name = chance(r, 85) ? "proof.eps" : "missing.eps";
    t += name + std::string(static_cast<std::size_t>(pick(r, 1, 6)), ' ') + std::to_string(pick(r, -50, 400)) +
         " " + std::to_string(pick(r, -50, 250)) + " " + oneOf(r, scales) + (chance(r, 50) ? " Y" : "") + "\n";
    if (chance(r, 20)) t += "XY 10 10 1\n";  // too short a name: not an entry
  }
  return t;
}

ProofCase makeCase(std::uint64_t seed) {
  Rng r(seed);
  ProofCase c;
  c.seed = seed;
  std::vector<std::string> words;
  auto add = [&](const std::string& name, const std::string& value) {
    words.push_back(anyCase(r, name) + "=" + value);
  };
  // The longest value a switch word of 80 characters leaves room for.
  auto room = [](const std::string& name, int max) { return std::min(max, 80 - static_cast<int>(name.size()) - 1); };
  struct TextSwitch {
    const char* name;
    int min, max;
  };
  static const TextSwitch texts[] = {
      {"-BANDFRQ", 0, 10}, {"-BANNER", 0, 25},   {"-COUNTRY", 0, 80}, {"-FIXMOD", 0, 10},
      {"-FIXRPT", 0, 10},  {"-GREETING", 0, 40}, {"-MODLBL", 0, 10},  {"-myAddr", 0, 80},
      {"-MYBBS", 0, 80},   {"-MYLOC", 0, 80},    {"-MYMAIL", 0, 60},  {"-MYNAME", 0, 80},
      {"-MYRIG", 0, 80},   {"-MYSIG", 2, 15},    {"-PQTH", 0, 80},    {"-TITLE", 0, 60}};
  for (const TextSwitch& t : texts)
    if (chance(r, 85)) add(t.name, anyText(r, t.min, room(t.name, t.max)));
  for (const char* b : {"-CORNERS", "-EDGE", "-FRAME", "-PTITLE", "-XCHAR", "-X", "-DUPL"})
    if (chance(r, 70)) add(b, chance(r, 50) ? "1" : "0");
  if (chance(r, 80)) add("-CENTURY", anyInt(r, 19, 99));
  if (chance(r, 80)) add("-MARGIN", anyInt(r, -400, 400));
  if (chance(r, 80)) add("-YOFFSET", anyInt(r, -999, 999));
  if (chance(r, 80))
    add("-XOFFSET", chance(r, 40) ? std::string(1, oneOf(r, "LRClrc")) : anyInt(r, -999, 999));
  if (chance(r, 80)) add("-LSHADE", anyShade(r));
  if (chance(r, 85))
    add("-LOGO", chance(r, 80) ? oneOf(r, std::vector<std::string>{"ARRL", "RSGB", "DARC", "NRRL", "arrl",
                                                                   "Rsgb", "darc", "nrrl", "0", "", "DL"})
                               : anyText(r, 0, 7));
  if (chance(r, 30)) add("-OSCALL", oneOf(r, std::vector<std::string>{"0", "true", "echo_stored_command"}));
  if (chance(r, 70)) add("-QSLS", std::to_string(pick(r, 1, 4)));
  if (chance(r, 50)) add("-DEST", oneOf(r, std::vector<std::string>{"cards.ps", "LOG.PS", "q(1)\\x.ps", "\xf8l.ps", "my cards.ps"}));
  if (chance(r, 50)) {
    c.logName = oneOf(r, std::vector<std::string>{"my.log", "K1EA.LOG", "log (2)\\a.txt", "\xe6\xf8.log"});
    add("-LOGFILE", c.logName);
  }
  if (chance(r, 40)) {
    const bool on = chance(r, 80);
    add("-ICONS", on ? "1" : "0");
    c.writeIcons = chance(r, 80);
    if (c.writeIcons) c.icons = anyIcons(r);
  }
  // The log layout: a known logging program or one's own.
  const int which = pick(r, 0, 3);
  Layout layout = which < 3 ? presetLayout(which) : ownLayout(r);
  c.layout = layout.name.empty() ? "own layout" : layout.name;
  if (which > 0 || chance(r, 50)) {
    if (!layout.name.empty()) add("-SLOG", chance(r, 30) ? layout.name : anyCase(r, layout.name));
  }
  for (const std::string& w : layout.switches) words.push_back(anyCase(r, w.substr(0, w.find('='))) + w.substr(w.find('=')));
  std::shuffle(words.begin(), words.end(), r);
  // Some switches twice: the later value is the one that counts.
  for (int k = chance(r, 30) ? pick(r, 1, 3) : 0; k > 0 && !words.empty(); --k) {
    const std::string w = oneOf(r, words);
    const std::string name = w.substr(0, w.find('='));
    for (const TextSwitch& t : texts)
      if (upperCased(t.name) == upperCased(name))
        words.push_back(name + "=" + anyText(r, t.min, room(t.name, t.max)));
  }
  // Switches that act at once, at any place: the display, the position
  // test, and blank cards made with the settings given before them.
  auto insertAnywhere = [&](const std::string& w) {
    words.insert(words.begin() + pick(r, 0, static_cast<int>(words.size())), w);
  };
  if (chance(r, 10)) insertAnywhere(anyCase(r, "-SHCFG"));
  if (chance(r, 10)) insertAnywhere(anyCase(r, "-QPTEST"));
  if (chance(r, 25)) insertAnywhere(anyCase(r, "-BLANKS") + "=" + std::to_string(pick(r, 1, 9)));

  // What the words leave in force, read the way the program reads them.
  c.blanksDest = c.dest;
  for (const std::string& w : words) {
    const std::string name = upperCased(w.substr(0, w.find('=')));
    const std::string value = w.find('=') == std::string::npos ? "" : w.substr(w.find('=') + 1);
    if (name == "-QSLS") c.perSheet = std::stoi(value);
    if (name == "-DEST") c.dest = value;
    if (name == "-BLANKS") {
      c.blanks = std::stoi(value);
      c.blanksDest = c.dest;
      c.blanksPerSheet = c.perSheet;
    }
  }
  c.words = words;
  c.writeLog = chance(r, 95);
  c.log = anyLog(r, layout);
  if (!c.writeLog) c.log.qsos = 0;
  return c;
}

std::string commandLine(const ProofCase& c) {
  std::string s = "morvak";
  for (const std::string& w : c.words) s += " " + shellQuote(w);
  return s;
}

int sheetsFor(int cards, int perSheet) { return std::max(1, (cards + perSheet - 1) / perSheet); }

// Ghostscript opens no file whose name is not UTF-8: such a document is
// checked under a plain name.
::testing::AssertionResult printsCleanlyIn(const TempDir& d, const std::string& name, int pages) {
  const bool plain = std::none_of(name.begin(), name.end(), [](char ch) { return (ch & 0x80) != 0; });
  if (plain) return printsCleanly(d.file(name), pages);
  std::error_code ec;
  std::filesystem::copy_file(d.file(name), d.file("gs-check.ps"),
                             std::filesystem::copy_options::overwrite_existing, ec);
  if (ec) return ::testing::AssertionFailure() << "no document " << name;
  return printsCleanly(d.file("gs-check.ps"), pages);
}

// Runs one case; the empty text when it printed as it must, else what went wrong.
std::string runCase(const ProofCase& c) {
  TempDir d;
  std::string faults;
  auto fault = [&](const std::string& what) { faults += "  " + what + "\n"; };
  std::filesystem::copy_file(std::string(MORVAK_SOURCE_DIR) + "/tests/main/data/proof.eps", d.file("proof.eps"));
  if (c.writeLog) writeFile(d.file(c.logName), c.log.text);
  if (c.writeIcons) writeFile(d.file("MORVAK.ICS"), c.icons);

  const RunResult set = runMorvak(d.path, c.words);
  if (set.status != 0) fault("the run with switches exited with " + std::to_string(set.status));
  for (const char* bad : {"Switch error", "Unknown command", "Illegal switch", "Illegal config file"})
    if (contains(set.out, bad)) fault(std::string("the run with switches printed \"") + bad + "\"");
  if (c.blanks > 0) {
    const auto r = printsCleanlyIn(d, c.blanksDest, sheetsFor(c.blanks, c.blanksPerSheet));
    if (!r) fault(std::string("blank cards: ") + r.message());
  }
  const std::string stored = readFile(d.file("morvak.cfg"));
  if (splitLines(stored).size() != 48u) fault("morvak.cfg does not hold 48 lines after the switches");

  const RunResult make = runMorvak(d.path, {});
  const int sheets = sheetsFor(c.log.qsos, c.perSheet);
  const int cards = sheets * c.perSheet;
  if (make.status != 0) fault("the card run exited with " + std::to_string(make.status));
  if (!contains(make.out, "\nFinished, " + std::to_string(cards) + " cards generated.\n"))
    fault("the card run did not report " + std::to_string(cards) + " cards");
  if (contains(make.out, "Illegal config file parameter")) fault("the card run refused a stored setting");
  const auto printed = printsCleanlyIn(d, c.dest, sheets);
  if (!printed) fault(printed.message());
  if (c.writeLog && readFile(d.file(c.logName)) != c.log.text) fault("the log changed");

  // The card run adds the date and time of the last card and nothing else.
  auto before = splitLines(stored);
  const auto after = splitLines(readFile(d.file("morvak.cfg")));
  if (before.size() == 48u && after.size() == 48u) {
    if (c.log.qsos > 0)
      for (std::size_t k : {19u, 20u, 21u, 22u}) before[k] = after[k];
    if (before != after) fault("the card run changed stored settings");
  } else if (after.size() != 48u) {
    fault("morvak.cfg does not hold 48 lines after the card run");
  }

  if (faults.empty()) return "";
  std::string report = "seed " + std::to_string(c.seed) + ", log layout " + c.layout + ", " +
                       std::to_string(c.log.qsos) + " QSOs, " + std::to_string(c.perSheet) +
                       " cards a sheet\n  " + commandLine(c) + "\n" + faults;
  report += "  output of the switch run:\n" + set.out + "\n  output of the card run:\n" + make.out + "\n";
  // Keep the files for a closer look.
  const std::string keep = (std::filesystem::temp_directory_path() / ("morvak-proof-" + std::to_string(c.seed))).string();
  std::error_code ec;
  std::filesystem::remove_all(keep, ec);
  std::filesystem::copy(d.path, keep, std::filesystem::copy_options::recursive, ec);
  if (!ec) report += "  files kept in " + keep + "\n";
  return report;
}

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::strtoull(v, nullptr, 10);
}

// Settings at the edges, chosen by hand, with a log of three LOG-EQF QSOs.
TEST(PrintingProof, ChosenEdgesPrint) {
  const std::string qso = "05Mar 98 14:32 LA1ABC     14.(2\\ CW)  5(9  tnx (fer) call \\\n";
  const std::string icons = "proof.eps 10 20\nproof.eps 30 40 0\nproof.eps 50 60 -0\nproof.eps 70 80 0.5\n";
  struct Chosen {
    std::vector<std::string> words;
    int perSheet;
  };
  const Chosen chosen[] = {
      // Images without a scale, or of scale 0, draw nothing; one of scale 0.5 does.
      {{"-icons=1", "-qsls=4"}, 4},
      {{"-lshade=-0.5", "-logo=ARRL"}, 2},
      {{"-lshade=3.9", "-logo=RSGB", "-qsls=1"}, 1},
      {{"-lshade=.", "-logo=DARC", "-xchar=1"}, 2},
      {{"-lshade=1.", "-logo=NRRL", "-qsls=3", "-xoffset=R"}, 3},
      {{"-margin=", "-yoffset=", "-xoffset=", "-century=019"}, 2},
      {{"-margin=-400", "-yoffset=999", "-xoffset=-999", "-qsls=4"}, 4},
      {{"-mysig=((", "-myname=\\", "-title=)", "-banner=(", "-greeting=\\(", "-country=0"}, 2},
      {{"-fixmod=0", "-fixrpt=)", "-bandfrq=", "-modlbl=", "-ptitle=0", "-corners=0", "-frame=1", "-edge=1"}, 2},
      {{"-mybbs=a(b)", "-mymail=c\\d", "-pqth=", "-myrig=", "-banner=", "-logo="}, 2},
  };
  const QuietEditorGuard quiet;
  for (const Chosen& ch : chosen) {
    ProofCase c;
    c.words = ch.words;
    c.layout = "LOG-EQF";
    c.log.text = qso + qso + qso;
    c.log.qsos = 3;
    c.perSheet = ch.perSheet;
    c.writeIcons = true;
    c.icons = icons;
    const std::string r = runCase(c);
    EXPECT_TRUE(r.empty()) << r;
  }
}

TEST(PrintingProof, EveryAcceptedConfigurationPrints) {
  const std::uint64_t base = envNumber("MORVAK_PROOF_SEED", std::random_device{}());
  const int cases = static_cast<int>(envNumber("MORVAK_PROOF_CASES", defaultCases));
  std::printf("printing proof: %d cases from base seed %llu (replay: MORVAK_PROOF_SEED=%llu)\n", cases,
              static_cast<unsigned long long>(base), static_cast<unsigned long long>(base));
  const QuietEditorGuard quiet;

  // The cases are shared out among worker processes; each writes what went
  // wrong into a file of its own. Processes, not threads: every run forks.
  const int workers = std::max(1, std::min({8, cases, static_cast<int>(std::thread::hardware_concurrency())}));
  TempDir results;
  std::fflush(stdout);
  std::fflush(stderr);
  std::vector<pid_t> pids;
  for (int w = 0; w < workers; ++w) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      std::string report;
      int done = 0;
      for (int k = w; k < cases; k += workers) {
        const std::string r = runCase(makeCase(base + static_cast<std::uint64_t>(k)));
        if (!r.empty()) report += "case " + std::to_string(k) + ", " + r + "\f";
        ++done;
      }
      writeFile(results.file(std::to_string(w)), std::to_string(done) + "\n" + report);
      _exit(0);
    }
    pids.push_back(pid);
  }
  int ran = 0;
  for (int w = 0; w < workers; ++w) {
    int status = 0;
    waitpid(pids[static_cast<std::size_t>(w)], &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "worker " << w << " did not finish";
    const std::string text = readFile(results.file(std::to_string(w)));
    const auto nl = text.find('\n');
    if (nl == std::string::npos) continue;
    ran += std::stoi(text.substr(0, nl));
    std::string rest = text.substr(nl + 1);
    for (auto at = rest.find('\f'); at != std::string::npos; at = rest.find('\f')) {
      ADD_FAILURE() << rest.substr(0, at);
      rest.erase(0, at + 1);
    }
  }
  EXPECT_EQ(ran, cases);
}

}  // namespace
}  // namespace morvak::test
