#include "log/cabrillo.hpp"

#include <cstdint>
#include <cstring>
#include <vector>

#include "util/dates.hpp"
#include "util/radio_units.hpp"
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
// suffix of letters after the last digit (K1ABC, 9A1A, 2E0XYZ, 3DA0RS);
// with `grids` also one that has the form of a grid square (GB70RS).
bool isBaseCall(std::string_view s, bool grids) {
  if (s.size() < 3 || s.size() > 12) return false;
  for (char c : s)
    if (!isdigitChar(c) && !isAsciiLetter(c)) return false;
  std::size_t lastDigit = s.size();
  for (std::size_t k = 0; k < s.size(); ++k)
    if (isdigitChar(s[k])) lastDigit = k;
  if (lastDigit == s.size() || lastDigit + 1 == s.size()) return false;
  for (std::size_t k = 0; k < lastDigit; ++k)
    if (isAsciiLetter(s[k])) return grids || !isGrid(s);
  return false;
}

// The call sign test of isCabrilloCall, grid-shaped calls taken or not.
bool hasCallForm(std::string_view text, bool grids) {
  if (text.empty() || text.front() == '/' || text.back() == '/') return false;
  bool call = false;
  while (!text.empty()) {
    const std::size_t slash = text.find('/');
    const std::string_view part = text.substr(0, slash);
    if (part.empty()) return false;
    for (char c : part)
      if (!isdigitChar(c) && !isAsciiLetter(c)) return false;
    if (isBaseCall(part, grids)) call = true;
    if (slash == std::string_view::npos) break;
    text.remove_prefix(slash + 1);
  }
  return call;
}

// An RS or RST report: readability 1 to 5, strength and tone 1 to 9, an N
// (the 9 of CW contest practice) for a 9. The card shows the digits. Or a
// report in dB, as FT4 and FT8 contests log it (-16, +05): as written.
bool reportOf(std::string_view s, std::string& rpt) {
  if ((s.size() == 2 || s.size() == 3) && (s[0] == '-' || s[0] == '+') &&
      allDigits(s.substr(1))) {
    rpt.assign(s);
    return true;
  }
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

// The worked call among the words after the time, by its place: the
// templates of the format put as many exchange fields after the sent call
// as after the received one (then, in some, a transmitter number), so the
// worked call splits the words in two halves, the last word of an odd count
// left aside. The own call is the first word. npos when the word there has
// not the form of a call sign.
std::size_t callByPlace(const std::vector<std::string_view>& rest) {
  const std::size_t half = rest.size() / 2;
  if (half == 0 || !hasCallForm(rest[half], true)) return std::string_view::npos;
  if (sameLetters(rest[half], rest[0])) return std::string_view::npos;
  return half;
}

// The worked call by its form: the own call first, then the sent exchange,
// then the worked call, which is the first call sign after the own one that
// is not the own call again (Sweepstakes repeats it in the sent exchange).
// Without an own call in front the sent exchange comes first. One call sign
// alone is the worked one when the log's CALLSIGN: line names another.
std::size_t callByForm(const std::vector<std::string_view>& rest, std::string_view ownCall) {
  std::size_t k = 0;
  if (!rest.empty() && isCabrilloCall(rest[0])) k = 1;
  const bool ownFirst = k == 1;
  while (k < rest.size() &&
         (!isCabrilloCall(rest[k]) || (ownFirst && sameLetters(rest[k], rest[0]))))
    ++k;
  if (k < rest.size()) return k;
  if (ownFirst && !ownCall.empty() && !sameLetters(rest[0], ownCall)) return 0;
  return std::string_view::npos;
}

// The worked call and the report among the words after the time; false
// when the line names no station worked.
bool callAndReport(const std::vector<std::string_view>& rest, std::string_view ownCall,
                   CabrilloQso& q) {
  std::size_t k = callByPlace(rest);
  if (k == std::string_view::npos) k = callByForm(rest, ownCall);
  if (k == std::string_view::npos) return false;
  q.wrk.assign(rest[k]);
  upperCase(q.wrk);
  q.rpt.clear();
  if (k == 0) return true;  // one call sign only: no exchange of ours
  // The report is the first field of the sent exchange, after the own call
  // when the line begins with it.
  const std::size_t exchange = isCabrilloCall(rest[0]) || hasCallForm(rest[0], true) ? 1 : 0;
  if (exchange < k) reportOf(rest[exchange], q.rpt);
  return true;
}

// A word that has the form of a date, YYYY-MM-DD, whatever its numbers.
bool isDateForm(std::string_view s) {
  return s.size() == 10 && s[4] == '-' && s[7] == '-' && allDigits(s.substr(0, 4)) &&
         allDigits(s.substr(5, 2)) && allDigits(s.substr(8, 2));
}

bool qsoLineTexts(std::string_view line, std::string_view ownCall, CabrilloQso& q,
                  LeftOut& why) {
  const std::vector<std::string_view> words = wordsOf(line);
  why = LeftOut::notQso;
  if (words.empty() || !sameLetters(words[0], "QSO:")) return false;
  // The date is found by its form, so that a missing frequency or mode
  // field does not shift the others.
  std::size_t d = 1;
  while (d < words.size() && d <= 3 && !isDateForm(words[d])) ++d;
  why = LeftOut::noDate;
  if (d >= words.size() || d > 3) return false;
  why = LeftOut::badDate;
  if (!isDate(words[d])) return false;
  why = d + 1 < words.size() && !words[d + 1].empty() && isdigitChar(words[d + 1][0])
            ? LeftOut::badTime
            : LeftOut::noTime;
  if (d + 1 >= words.size() || !isTime(words[d + 1])) return false;

  std::string_view freq;
  std::string_view mode;
  if (d == 3) {
    freq = words[1];
    mode = words[2];
  } else if (d == 2) {
    (isCabrilloModeWord(words[1]) ? mode : freq) = words[1];
  }
  const std::vector<std::string_view> rest(words.begin() + static_cast<std::ptrdiff_t>(d + 2),
                                           words.end());
  why = LeftOut::noCall;
  if (!callAndReport(rest, ownCall, q)) return false;

  q.freq.assign(freq);
  q.frq = freq.empty() ? std::string() : cabrilloFrequency(freq, &q.band);
  if (freq.empty()) q.band = false;
  q.mhz.clear();
  DecimalText k;
  if (!q.band && splitDecimal(freq, k)) q.mhz = mhzOfKhz(k);
  q.mode.assign(mode);
  q.mod.assign(cabrilloModeText(mode));
  const std::string_view date = words[d];
  const std::string_view time = words[d + 1];
  q.time.assign(time.substr(0, 2));
  q.time += ':';
  q.time.append(time.substr(2, 2));
  q.day.assign(date.substr(8, 2));
  q.mon.assign(shortMonthName(twoDigits(date.substr(5, 2))));
  q.yr.assign(date.substr(0, 4));
  q.line = line;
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

bool isCabrilloCall(std::string_view text) { return hasCallForm(text, false); }
bool isCabrilloCallShaped(std::string_view text) { return hasCallForm(text, true); }

std::string cabrilloFrequency(std::string_view field, bool* band) {
  DecimalText d;
  const bool isBand = !splitDecimal(field, d) || d.whole.empty() || isCabrilloBandNumber(field);
  if (band != nullptr) *band = isBand;
  if (isBand) return std::string(field);
  const std::string mhz = mhzOfKhz(d);
  DecimalText m;
  splitDecimal(mhz, m);
  return roundedToThousandths(mhz, m);
}

bool cabrilloQsoLine(std::string_view line, std::string_view ownCall, CabrilloQso& q,
                     LeftOut* why) {
  LeftOut reason = LeftOut::noDate;
  const bool ok = qsoLineTexts(line, ownCall, q, reason);
  if (!ok && why != nullptr) *why = reason;
  return ok;
}

// ---- the card and the sent log ------------------------------------------------

Qso cabrilloCardQso(const CabrilloQso& q) {
  Qso qso;
  qso.texts = {q.day, q.mon, q.yr, q.wrk, q.time, q.frq, q.mod, q.rpt};
  qso.extras.exchange = true;
  qso.extras.queue = false;  // a Cabrillo line holds no QSL_SENT
  if (q.band) {
    qso.extras.band = cabrilloBandWord(q.freq);
  } else if (!q.freq.empty()) {
    uint64_t hz = 0;
    if (hzOfKhz(q.freq, hz)) qso.extras.band = adifBandOfHz(hz);
    qso.extras.freq = q.mhz;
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
  std::string ownCall;
  CabrilloQso qso;
  CabrilloQsoHandler onQso = nullptr;
  CabrilloLeftOutHandler onLeftOut = nullptr;
  void* ctx = nullptr;
  CabrilloStats stats;
};

void qsoLine(Reader& r, std::string_view line) {
  ++r.stats.qsoLines;
  LeftOut why = LeftOut::noCall;
  if (!cabrilloQsoLine(line, r.ownCall, r.qso, &why)) {
    ++r.stats.leftOut[static_cast<std::size_t>(why)];
    if (r.onLeftOut != nullptr) r.onLeftOut(line, why, r.ctx);
    return;
  }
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
                      std::string_view head, CabrilloLeftOutHandler onLeftOut) {
  Reader r;
  r.onQso = onQso;
  r.onLeftOut = onLeftOut;
  r.ctx = ctx;
  const bool ok = readLines(head, f, r);
  if (stats != nullptr) *stats = r.stats;
  return ok;
}

}  // namespace morvak
