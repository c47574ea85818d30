#include "log/cabrillo.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

#include "util/dates.hpp"
#include "util/stream_feed.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

bool beginsWith(std::string_view s, std::string_view upperPrefix) {
  return s.size() >= upperPrefix.size() && sameLetters(s.substr(0, upperPrefix.size()), upperPrefix);
}

// The words of a line, split at blanks and tabs.
std::vector<std::string_view> wordsOf(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && isOneOf(line[i], lineSpace)) ++i;
    const std::size_t start = i;
    while (i < line.size() && !isOneOf(line[i], lineSpace)) ++i;
    if (i > start) words.push_back(line.substr(start, i - start));
  }
  return words;
}

int twoDigits(std::string_view s) { return (s[0] - '0') * 10 + (s[1] - '0'); }

// YYYY-MM-DD with a month 01 to 12 and a day 01 to 31.
bool isDate(std::string_view s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  if (!allDigits(s.substr(0, 4)) || !allDigits(s.substr(5, 2)) || !allDigits(s.substr(8, 2)))
    return false;
  const int month = twoDigits(s.substr(5, 2));
  const int day = twoDigits(s.substr(8, 2));
  return month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

bool isTime(std::string_view s) { return s.size() == 4 && allDigits(s); }

// The card text of a mode field; the modes of the format have fixed texts.
std::string modeText(std::string_view mode) {
  if (sameLetters(mode, "CW")) return "CW";
  if (sameLetters(mode, "PH")) return "SSB";
  if (sameLetters(mode, "FM")) return "FM";
  if (sameLetters(mode, "RY")) return "RTTY";
  if (sameLetters(mode, "DG")) return "DIGI";
  return std::string(mode);
}

bool isModeField(std::string_view s) {
  for (std::string_view m : {"CW", "PH", "FM", "RY", "DG"})
    if (sameLetters(s, m)) return true;
  return false;
}

// A Maidenhead locator: field, square and, optionally, subsquare and
// extended square (FN42, JO59jw, JO59jw12).
bool isGrid(std::string_view s) {
  if (s.size() != 4 && s.size() != 6 && s.size() != 8) return false;
  for (std::size_t k = 0; k < 2; ++k)
    if (upperChar(s[k]) < 'A' || upperChar(s[k]) > 'R') return false;
  if (!isdigitChar(s[2]) || !isdigitChar(s[3])) return false;
  if (s.size() >= 6)
    for (std::size_t k = 4; k < 6; ++k)
      if (upperChar(s[k]) < 'A' || upperChar(s[k]) > 'X') return false;
  return s.size() < 8 || (isdigitChar(s[6]) && isdigitChar(s[7]));
}

// One part of a call sign: a prefix that holds a letter, a digit, and a
// suffix of letters after the last digit (K1ABC, 9A1A, 2E0XYZ, 3DA0RS).
bool isBaseCall(std::string_view s) {
  if (s.size() < 3 || s.size() > 12) return false;
  for (char c : s)
    if (!isdigitChar(c) && !isAsciiLetter(c)) return false;
  std::size_t lastDigit = s.size();
  for (std::size_t k = 0; k < s.size(); ++k)
    if (isdigitChar(s[k])) lastDigit = k;
  if (lastDigit == s.size() || lastDigit + 1 == s.size()) return false;
  for (std::size_t k = 0; k < lastDigit; ++k)
    if (isAsciiLetter(s[k])) return !isGrid(s);
  return false;
}

// An RS or RST report: readability 1 to 5, strength and tone 1 to 9, an N
// (the 9 of CW contest practice) for a 9. The card shows the digits.
bool reportOf(std::string_view s, std::string& rpt) {
  if (s.size() != 2 && s.size() != 3) return false;
  if (s[0] < '1' || s[0] > '5') return false;
  std::string digits(1, s[0]);
  for (std::size_t k = 1; k < s.size(); ++k) {
    const char c = upperChar(s[k]);
    if (c == 'N') digits += '9';
    else if (c >= '1' && c <= '9') digits += c;
    else return false;
  }
  rpt = digits;
  return true;
}

// The worked call and the report among the words after the time: the own
// call first, then the sent exchange, then the worked call. Without an own
// call in front the sent exchange comes first.
bool callAndReport(const std::vector<std::string_view>& rest, std::string_view ownCall,
                   CabrilloQso& q) {
  std::size_t k = 0;
  if (!rest.empty() && isCabrilloCall(rest[0])) k = 1;
  const std::size_t exchange = k;
  while (k < rest.size() && !isCabrilloCall(rest[k])) ++k;
  if (k < rest.size()) {
    q.wrk.assign(rest[k]);
  } else if (exchange == 1 && !ownCall.empty() && !sameLetters(rest[0], ownCall)) {
    // One call sign only, and not the log's own: the station worked.
    q.wrk.assign(rest[0]);
    q.rpt.clear();
    return true;
  } else {
    return false;
  }
  q.rpt.clear();
  if (exchange < k) reportOf(rest[exchange], q.rpt);
  return true;
}

}  // namespace

// ---- recognition ------------------------------------------------------------

bool isCabrilloStart(std::string_view bytes) {
  if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = trimmed(bytes.substr(0, end), lineSpace);
    if (!line.empty()) return beginsWith(line, "START-OF-LOG:");
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return false;
}

// ---- lines ------------------------------------------------------------------

std::string cabrilloOwnCall(std::string_view line) {
  line = trimmed(line, lineSpace);
  if (!beginsWith(line, "CALLSIGN:")) return std::string();
  const std::vector<std::string_view> words = wordsOf(line.substr(9));
  return words.empty() ? std::string() : std::string(words[0]);
}

bool isCabrilloCall(std::string_view text) {
  if (text.empty() || text.front() == '/' || text.back() == '/') return false;
  bool call = false;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (part.empty()) return false;
    for (char c : part)
      if (!isdigitChar(c) && !isAsciiLetter(c)) return false;
    if (isBaseCall(part)) call = true;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return call;
}

std::string cabrilloFrequency(std::string_view field, bool* band) {
  const std::size_t dot = field.find('.');
  const std::string_view whole = field.substr(0, dot);
  const std::string_view frac =
      dot == std::string_view::npos ? std::string_view() : field.substr(dot + 1);
  bool isBand = whole.empty() || !allDigits(whole) || !allDigits(frac);
  if (!isBand && dot == std::string_view::npos)
    for (std::string_view b : {"50", "70", "144", "222", "432", "902"})
      if (whole == b) isBand = true;
  if (band != nullptr) *band = isBand;
  if (isBand) return std::string(field);

  // kHz to MHz: the decimal point moves three places to the left.
  std::string digits(whole);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  std::size_t lead = 0;
  while (lead + 4 < digits.size() && digits[lead] == '0') ++lead;
  std::string mhz = digits.substr(lead, digits.size() - 3 - lead);
  std::string decimals = digits.substr(digits.size() - 3);
  decimals.append(frac);
  while (decimals.size() > 3 && decimals.back() == '0') decimals.pop_back();
  mhz += '.';
  mhz += decimals;
  return mhz;
}

bool cabrilloQsoLine(std::string_view line, std::string_view ownCall, CabrilloQso& q) {
  const std::vector<std::string_view> words = wordsOf(line);
  if (words.empty() || !sameLetters(words[0], "QSO:")) return false;
  // The date is found by its form, so that a missing frequency or mode
  // field does not shift the others.
  std::size_t d = 1;
  while (d < words.size() && d <= 3 && !isDate(words[d])) ++d;
  if (d >= words.size() || d > 3 || !isDate(words[d])) return false;
  if (d + 1 >= words.size() || !isTime(words[d + 1])) return false;

  std::string_view freq;
  std::string_view mode;
  if (d == 3) {
    freq = words[1];
    mode = words[2];
  } else if (d == 2) {
    (isModeField(words[1]) ? mode : freq) = words[1];
  }
  const std::vector<std::string_view> rest(words.begin() + static_cast<std::ptrdiff_t>(d + 2),
                                           words.end());
  if (!callAndReport(rest, ownCall, q)) return false;

  q.freq.assign(freq);
  q.frq = freq.empty() ? std::string() : cabrilloFrequency(freq, &q.band);
  if (freq.empty()) q.band = false;
  q.mode.assign(mode);
  q.mod = modeText(mode);
  const std::string_view date = words[d];
  const std::string_view time = words[d + 1];
  q.time.assign(time.substr(0, 2));
  q.time += ':';
  q.time.append(time.substr(2, 2));
  q.day.assign(date.substr(8, 2));
  q.mon.assign(shortMonthName(twoDigits(date.substr(5, 2))));
  q.yr.assign(date.substr(0, 4));
  return true;
}

// ---- the card and the sent log ------------------------------------------------

namespace {

struct BandWord {
  std::string_view field;  // as the format writes the band, upper case
  std::string_view adif;   // the ADIF band
};

// The bands a Cabrillo frequency field may name, from 50 MHz on.
constexpr BandWord bandWords[] = {
    {"50", "6m"},        {"70", "4m"},       {"144", "2m"},      {"222", "1.25m"},
    {"432", "70cm"},     {"902", "33cm"},    {"1.2G", "23cm"},   {"2.3G", "13cm"},
    {"3.4G", "9cm"},     {"5.7G", "6cm"},    {"10G", "3cm"},     {"24G", "1.25cm"},
    {"47G", "6mm"},      {"75G", "4mm"},     {"122G", "2.5mm"},  {"134G", "2mm"},
    {"241G", "1mm"},     {"LIGHT", "submm"},
};

struct BandEdges {
  uint64_t lowHz, highHz;  // both edges belong to the band
  std::string_view adif;
};

// The amateur bands of ADIF by their edges.
constexpr BandEdges bandEdges[] = {
    {135'700, 137'800, "2190m"},
    {472'000, 479'000, "630m"},
    {501'000, 504'000, "560m"},
    {1'800'000, 2'000'000, "160m"},
    {3'500'000, 4'000'000, "80m"},
    {5'060'000, 5'450'000, "60m"},
    {7'000'000, 7'300'000, "40m"},
    {10'100'000, 10'150'000, "30m"},
    {14'000'000, 14'350'000, "20m"},
    {18'068'000, 18'168'000, "17m"},
    {21'000'000, 21'450'000, "15m"},
    {24'890'000, 24'990'000, "12m"},
    {28'000'000, 29'700'000, "10m"},
    {40'000'000, 45'000'000, "8m"},
    {50'000'000, 54'000'000, "6m"},
    {54'000'001, 69'900'000, "5m"},
    {70'000'000, 71'000'000, "4m"},
    {144'000'000, 148'000'000, "2m"},
    {222'000'000, 225'000'000, "1.25m"},
    {420'000'000, 450'000'000, "70cm"},
    {902'000'000, 928'000'000, "33cm"},
    {1'240'000'000, 1'300'000'000, "23cm"},
    {2'300'000'000, 2'450'000'000, "13cm"},
    {3'300'000'000, 3'500'000'000, "9cm"},
    {5'650'000'000, 5'925'000'000, "6cm"},
    {10'000'000'000, 10'500'000'000, "3cm"},
    {24'000'000'000, 24'250'000'000, "1.25cm"},
    {47'000'000'000, 47'200'000'000, "6mm"},
    {75'500'000'000, 81'000'000'000, "4mm"},
    {119'980'000'000, 123'000'000'000, "2.5mm"},
    {134'000'000'000, 149'000'000'000, "2mm"},
    {241'000'000'000, 250'000'000'000, "1mm"},
    {300'000'000'000, 7'500'000'000'000, "submm"},
};

// A frequency field in kHz as whole hertz (the digits behind the third
// decimal dropped); false for a field that is no number or far above every
// band.
bool frequencyHz(std::string_view khz, uint64_t& hz) {
  const std::size_t dot = khz.find('.');
  const std::string_view whole = khz.substr(0, dot);
  const std::string_view frac =
      dot == std::string_view::npos ? std::string_view() : khz.substr(dot + 1);
  if (whole.empty() || whole.size() > 12 || !allDigits(whole) || !allDigits(frac)) return false;
  uint64_t v = 0;
  for (char c : whole) v = v * 10 + static_cast<uint64_t>(c - '0');
  for (std::size_t k = 0; k < 3; ++k)
    v = v * 10 + (k < frac.size() ? static_cast<uint64_t>(frac[k] - '0') : 0);
  hz = v;
  return true;
}

}  // namespace

std::string_view cabrilloBandName(std::string_view field) {
  for (const BandWord& b : bandWords)
    if (sameLetters(field, b.field)) return b.adif;
  return {};
}

std::string_view cabrilloFrequencyBand(std::string_view khz) {
  uint64_t hz = 0;
  if (!frequencyHz(khz, hz)) return {};
  for (const BandEdges& b : bandEdges)
    if (hz >= b.lowHz && hz <= b.highHz) return b.adif;
  return {};
}

std::string_view cabrilloAdifMode(std::string_view mode) {
  if (sameLetters(mode, "CW")) return "CW";
  if (sameLetters(mode, "PH")) return "SSB";
  if (sameLetters(mode, "FM")) return "FM";
  if (sameLetters(mode, "RY")) return "RTTY";
  // DG is any digital mode (FT8, PSK31, JT65, ...), and ADIF has no mode
  // for "digital" as such: DIGITALVOICE names D-STAR and its kind, which
  // would mark a data QSO as a voice one. Without a MODE the logging program
  // finds the QSO by call, date, time and band and keeps the mode it logged.
  if (sameLetters(mode, "DG")) return {};
  return mode;
}

Qso cabrilloCardQso(const CabrilloQso& q) {
  Qso qso;
  qso.texts = {q.day, q.mon, q.yr, q.wrk, q.time, q.frq, q.mod, q.rpt};
  qso.extras.exchange = true;
  qso.extras.queue = false;  // a Cabrillo line holds no QSL_SENT
  if (q.band) {
    qso.extras.band = cabrilloBandName(q.freq);
  } else if (!q.freq.empty()) {
    qso.extras.band = cabrilloFrequencyBand(q.freq);
    qso.extras.freq = q.frq;
  }
  qso.extras.mode = cabrilloAdifMode(q.mode);
  return qso;
}

// ---- reading ----------------------------------------------------------------

namespace {

struct Reader {
  std::string line;      // the line being read, cut at cabrilloMaxLine bytes
  bool cut = false;      // the rest of the line is being skipped
  bool afterCr = false;  // the bytes so far ended with a carriage return that ended a line
  bool ended = false;    // END-OF-LOG: seen
  bool listing = false;  // print every QSO: line with its card texts
  CabrilloVerdict verdictOf = nullptr;  // and, when set, the line it gives
  std::string ownCall;
  CabrilloQso qso;
  CabrilloQsoHandler onQso = nullptr;
  void* ctx = nullptr;
  CabrilloStats stats;
};

void listQso(std::string_view line, const CabrilloQso* q, CabrilloVerdict verdictOf) {
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  if (q == nullptr) {
    std::printf("No card: the line lacks a date, a time or a worked call sign.\n\n");
    return;
  }
  const std::string summary = "Day: " + q->day + ", Mon: " + q->mon + ", Yr: " + q->yr +
                              ", Wrk: " + q->wrk + ", Hr: " + q->time.substr(0, 2) +
                              ", Min: " + q->time.substr(3) + ", Frq: " + q->frq +
                              ", Mod: " + q->mod + ", Rpt: " + q->rpt;
  if (verdictOf == nullptr)
    std::printf("%s\n\n", summary.c_str());
  else
    std::printf("%s\n%s\n\n", summary.c_str(), verdictOf(*q).c_str());
}

void qsoLine(Reader& r, std::string_view line) {
  ++r.stats.qsoLines;
  const bool ok = cabrilloQsoLine(line, r.ownCall, r.qso);
  if (r.listing) listQso(line, ok ? &r.qso : nullptr, r.verdictOf);
  if (!ok) return;
  ++r.stats.qsos;
  if (r.onQso != nullptr) r.onQso(r.qso, r.ctx);
}

void endLine(Reader& r) {
  ++r.stats.lines;
  const std::string_view line = trimmed(r.line, lineSpace);
  if (r.ended) {
    // Nothing after the end of the log counts.
  } else if (beginsWith(line, "END-OF-LOG:")) {
    r.ended = true;
  } else if (beginsWith(line, "CALLSIGN:")) {
    r.ownCall = cabrilloOwnCall(line);
  } else if (beginsWith(line, "QSO:")) {
    qsoLine(r, line);
  }
  r.line.clear();
  r.cut = false;
}

// The end of the line that begins at p: its line feed or carriage return,
// or nullptr when the n bytes hold neither.
const char* lineEndIn(const char* p, std::size_t n) {
  const auto* lf = static_cast<const char*>(std::memchr(p, '\n', n));
  const std::size_t before = lf == nullptr ? n : static_cast<std::size_t>(lf - p);
  const auto* cr = static_cast<const char*>(std::memchr(p, '\r', before));
  return cr != nullptr ? cr : lf;
}

// A line ends at a line feed, a carriage return, or the two in that order.
void feed(Reader& r, const char* p, std::size_t n) {
  std::size_t i = 0;
  if (r.afterCr && n > 0) {
    r.afterCr = false;
    if (p[0] == '\n') i = 1;
  }
  while (i < n) {
    const char* nl = lineEndIn(p + i, n - i);
    const std::size_t j = nl == nullptr ? n : static_cast<std::size_t>(nl - p);
    if (!r.cut) {
      const std::size_t room = cabrilloMaxLine - r.line.size();
      const std::size_t take = j - i < room ? j - i : room;
      r.line.append(p + i, take);
      if (take < j - i) r.cut = true;
    }
    if (nl == nullptr) return;
    i = j + 1;
    if (*nl == '\r') {
      if (i < n && p[i] == '\n') ++i;
      else if (i == n) r.afterCr = true;  // its line feed may begin the next bytes
    }
    endLine(r);
  }
}

// feed for feedHeadAndStream.
void feedBlock(const char* p, std::size_t n, void* ctx) { feed(*static_cast<Reader*>(ctx), p, n); }

// The head first, then the rest of the stream: a line that the end of the
// head cuts goes on with the first bytes of the stream.
bool readLines(std::string_view head, std::FILE* f, Reader& r) {
  r.line.reserve(cabrilloMaxLine);
  const bool ok = feedHeadAndStream(head, f, feedBlock, &r);
  if (!r.line.empty()) endLine(r);  // a last line without a line end
  return ok;
}

}  // namespace

bool cabrillo_readLog(std::FILE* f, CabrilloQsoHandler onQso, void* ctx, CabrilloStats* stats,
                      std::string_view head) {
  Reader r;
  r.onQso = onQso;
  r.ctx = ctx;
  const bool ok = readLines(head, f, r);
  if (stats != nullptr) *stats = r.stats;
  return ok;
}

void cabrillo_testlog(const std::string& name, std::string_view head, std::FILE* f,
                      CabrilloVerdict verdictOf) {
  std::printf(
      "The log %s is read as Cabrillo: its fields are found by their order and form, not by the "
      "positions.\n\n",
      name.c_str());
  Reader r;
  r.listing = true;
  r.verdictOf = verdictOf;
  readLines(head, f, r);
  std::fflush(stdout);
}

}  // namespace morvak
