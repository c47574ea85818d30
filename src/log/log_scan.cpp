#include "log/log_scan.hpp"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "card/card_run.hpp"
#include "card/qso.hpp"
#include "cfg/config.hpp"
#include "log/adif.hpp"
#include "log/cabrillo.hpp"
#include "log/chunked_scan.hpp"
#include "log/log_source.hpp"
#include "util/line_reader.hpp"
#include "util/strings.hpp"

namespace morvak {

int16_t maxPos() {
  int16_t n = 0;
  for (const QsoPosition& p : qsoPositions)
    if ((c_qp.*p.field).tl > n) n = (c_qp.*p.field).tl;
  return n;
}

// The characters of the columns hd to tl, both included, as far as the line
// goes. A view into the line: the recognisers look at every line of the log,
// and a copy of each field would cost more than the test itself.
static std::string_view fieldText(std::string_view line, const tlpos& q) {
  const int h = std::max<int>(q.hd, 0);
  if (q.tl < h || static_cast<std::size_t>(h) >= line.size()) return {};
  const auto last = std::min<std::size_t>(static_cast<std::size_t>(q.tl), line.size() - 1);
  return line.substr(static_cast<std::size_t>(h), last - static_cast<std::size_t>(h) + 1);
}

bool isCallStr(std::string_view line, const tlpos& q) {
  // Letters, digits, commas and full stops only, with at least one digit
  // and two letters; one pass that stops at the first other character. A
  // field at absolute columns ends at its first blank.
  const bool upToBlank = q.hd_t == 'A';
  int digits = 0;
  int letters = 0;
  for (const char c : fieldText(line, q)) {
    if (isdigitChar(c))
      ++digits;
    else if (isletter(c))
      ++letters;
    else if (c == ' ' && upToBlank)
      break;
    else if (c != ',' && c != '.')
      return false;
  }
  return digits >= 1 && letters >= 2;
}

// The field cut at its first blank when it holds digits only (the empty text
// included); its value then goes to `value` (0 for the empty text).
static bool digitsOnly(std::string_view line, const tlpos& q, long& value) {
  long v = 0;
  for (const char c : fieldText(line, q)) {
    if (c == ' ') break;
    if (!isdigitChar(c)) return false;
    // Saturates: a long run of digits is simply too large.
    v = v <= (LONG_MAX - 9) / 10 ? v * 10 + (c - '0') : LONG_MAX;
  }
  value = v;
  return true;
}

bool isIntStr(std::string_view line, const tlpos& q) {
  long value = 0;
  return digitsOnly(line, q, value);
}

static bool isNumberBelow(std::string_view line, const tlpos& q, long limit) {
  long value = 0;
  return digitsOnly(line, q, value) && value < limit;
}

bool isDayStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 32); }
bool isHrStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 25); }
bool isMinStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 61); }

bool isQsoLine(std::string_view line) {
  return isCallStr(line, c_qp.wrk) && isIntStr(line, c_qp.yr) && isDayStr(line, c_qp.day) &&
         isHrStr(line, c_qp.hr) && isMinStr(line, c_qp.min);
}

bool adifBandWanted() {
  std::string caption = cfg.bandFrq.s;
  return upperCase(caption) == "BAND";
}

// Each ADIF QSO goes to the cards as it is read.
static void adifCard(const AdifQso& q, void* /*ctx*/) {
  const Qso qso = adifCardQso(q);
  takeQsos({&qso, 1});
}

// Each Cabrillo QSO goes to the cards as it is read. The views of its Qso
// point into the reader's QSO and into constant tables, which outlast the
// call.
static void cabrilloCard(const CabrilloQso& q, void* /*ctx*/) {
  const Qso qso = cabrilloCardQso(q);
  takeQsos({&qso, 1});
}

// Reads the log from its source: an ADIF log by its tags and a Cabrillo log
// by its QSO: lines (the positions are not used), any other log by the
// positions, line by line.
static void readLogSource(LogSource& s) {
  // -qslsent and -sentvia judge ADIF records only: the card run says so.
  if (s.kind != LogKind::adif) {
    const std::string note = queueNoteOfCardRun(s.kind == LogKind::cabrillo ? "Cabrillo log" : "text log");
    if (!note.empty()) std::printf("\n%s\n", note.c_str());
  }
  switch (s.kind) {
    case LogKind::adif:
      adif_readLog(s.f, adifBandWanted(), adifCard, nullptr, nullptr, s.head);
      break;
    case LogKind::cabrillo:
      cabrillo_readLog(s.f, cabrilloCard, nullptr, nullptr, s.head);
      break;
    case LogKind::text:
      scanTextLog(s.f, {}, s.head);
      break;
  }
}

bool other_readLog() {
  const std::string& name = cfg.logFileName.s;
  LogSource source;
  if (openLog(source, name)) {
    readLogSource(source);
    closeLog(source);
  } else if (source.missing) {
    std::fprintf(stderr, "Log file %s not found: the cards are empty\n", name.c_str());
  }
  fileEnd = true;
  return true;
}

}  // namespace morvak
