// The Cabrillo reader: the first byte chooses the cards per sheet and
// whether the input gets a START-OF-LOG: line in front, the second where the
// head that the kind probe reads ends; the rest is the log.
//
// Every QSO handed on has the forms of its texts: a call sign, a time
// "HH:MM", a day 01 to 31, a month Jan..Dec, a four-digit year, a report of
// the sent exchange or none, the mode of its field, the frequency in MHz or
// the band as written, no text longer than a line kept; its Qso for the
// cards holds views of those texts and ADIF band, frequency and mode that
// agree with them. The log read from its head and then the stream, cut
// anywhere, and from the head alone gives the same QSOs as from the stream
// alone; the counts agree with the calls; the position test lists every
// QSO: line once, with its texts or a note. The cards are those of the text
// log, and a log told as Cabrillo by its start gives the same document
// through the card run as its QSOs handed to the cards one by one.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "card/card_sink.hpp"
#include "cfg/config.hpp"
#include "fuzz_support.hpp"
#include "log/cabrillo.hpp"
#include "log/log_scan.hpp"
#include "log/log_source.hpp"
#include "log/position_test.hpp"
#include "util/radio_units.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

bool sameUpper(std::string_view a, std::string_view upperB) {
  if (a.size() != upperB.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (upperChar(a[k]) != upperB[k]) return false;
  return true;
}

std::string describe(const CabrilloQso& q) {
  return q.wrk + "|" + q.rpt + "|" + q.mod + "|" + q.frq + "|" + q.time + "|" + q.day + "|" +
         q.mon + "|" + q.yr + "|" + q.freq + "|" + (q.band ? "band" : "kHz") + "|" + q.mode;
}

bool sameQso(const CabrilloQso& a, const CabrilloQso& b) {
  return a.wrk == b.wrk && a.rpt == b.rpt && a.mod == b.mod && a.frq == b.frq &&
         a.time == b.time && a.day == b.day && a.mon == b.mon && a.yr == b.yr &&
         a.freq == b.freq && a.band == b.band && a.mode == b.mode;
}

// A frequency in MHz as the card shows it: digits, a point, three decimals
// at least and no zero behind the third.
bool isMhzText(std::string_view s) {
  const std::size_t dot = s.find('.');
  if (dot == std::string_view::npos || dot == 0) return false;
  const std::string_view whole = s.substr(0, dot);
  const std::string_view frac = s.substr(dot + 1);
  if (!allDigits(whole) || !allDigits(frac) || frac.size() < 3) return false;
  if (whole.size() > 1 && whole[0] == '0') return false;
  return frac.size() == 3 || frac.back() != '0';
}

bool isAdifBandName(std::string_view band) {
  static constexpr std::string_view names[] = {
      "2190m", "630m", "560m", "160m",  "80m",  "60m",  "40m",    "30m",  "20m",
      "17m",   "15m",  "12m",  "10m",   "8m",   "6m",   "5m",     "4m",   "2m",
      "1.25m", "70cm", "33cm", "23cm",  "13cm", "9cm",  "6cm",    "3cm",  "1.25cm",
      "6mm",   "4mm",  "2.5mm", "2mm",  "1mm",  "submm"};
  for (std::string_view n : names)
    if (band == n) return true;
  return false;
}

void checkQso(const CabrilloQso& q) {
  const std::string what = describe(q);
  fuzz::check(isCabrilloCallShaped(q.wrk), "a worked call that is no call sign", what);
  fuzz::check(fuzz::isTimeText(q.time), "a time that is not HH:MM", what);
  fuzz::check(fuzz::isDigits(q.day, 2) && q.day != "00" && q.day <= "31", "a day not 01 to 31",
              what);
  fuzz::check(fuzz::isDigits(q.yr, 4), "a year that is not four digits", what);
  fuzz::check(fuzz::isMonthName(q.mon), "a month that is not Jan to Dec", what);
  if (!q.rpt.empty()) {
    bool report = (q.rpt.size() == 2 || q.rpt.size() == 3) && q.rpt[0] >= '1' && q.rpt[0] <= '5';
    for (std::size_t k = 1; k < q.rpt.size(); ++k) report = report && q.rpt[k] >= '1' && q.rpt[k] <= '9';
    const bool decibels = (q.rpt.size() == 2 || q.rpt.size() == 3) &&
                          (q.rpt[0] == '-' || q.rpt[0] == '+') && allDigits(q.rpt.substr(1));
    fuzz::check(report || decibels, "a report that is not RS or RST in digits, nor dB", what);
  }
  static constexpr std::string_view modes[][2] = {
      {"CW", "CW"}, {"PH", "SSB"}, {"FM", "FM"}, {"RY", "RTTY"}, {"DG", "DIGI"}};
  std::string_view modeText = q.mode;
  for (const auto& m : modes)
    if (sameUpper(q.mode, m[0])) modeText = m[1];
  fuzz::check(q.mod == modeText, "a mode text that is not that of the mode field", what);
  if (q.freq.empty())
    fuzz::check(q.frq.empty() && !q.band, "a frequency text without a frequency field", what);
  else if (q.band)
    fuzz::check(q.frq == q.freq, "a band that is not printed as written", what);
  else
    fuzz::check(isMhzText(q.frq), "a frequency that is not MHz with three decimals", what);
  for (const std::string* s : {&q.wrk, &q.rpt, &q.mod, &q.frq, &q.freq, &q.mode})
    fuzz::check(s->size() <= cabrilloMaxLine, "a text longer than the line kept", what);

  // The QSO as the cards take it.
  const Qso qso = cabrilloCardQso(q);
  const CardTexts& t = qso.texts;
  fuzz::check(t.day == q.day && t.mon == q.mon && t.yr == q.yr && t.wrk == q.wrk &&
                  t.time == q.time && t.frq == q.frq && t.mod == q.mod && t.rpt == q.rpt,
              "card texts that are not the QSO's", what);
  fuzz::check(qso.extras.exchange && !qso.extras.queue,
              "a Cabrillo QSO that is no exchange, or one with a QSL queue", what);
  fuzz::check(qso.extras.qslSent.empty() && qso.extras.qslSentVia.empty() &&
                  qso.extras.submode.empty(),
              "a Cabrillo QSO with fields its line has not", what);
  fuzz::check(qso.extras.band.empty() || isAdifBandName(qso.extras.band),
              "a band that is no ADIF band", what);
  if (q.band)
    fuzz::check(qso.extras.freq.empty() && qso.extras.band == cabrilloBandWord(q.freq),
                "a band field that gives a frequency, or not its band", what);
  else
    fuzz::check(qso.extras.freq == q.mhz, "a sent-log frequency that is not the line's", what);
  const bool noMode = q.mode.empty() || sameUpper(q.mode, "DG");
  fuzz::check(qso.extras.mode.empty() == noMode, "a sent-log mode where there is none, or none",
              what);
}

void collect(const CabrilloQso& q, void* ctx) {
  checkQso(q);
  static_cast<std::vector<CabrilloQso>*>(ctx)->push_back(q);
}

void checkSameQsos(const std::vector<CabrilloQso>& got, const std::vector<CabrilloQso>& want,
                   std::string_view how) {
  fuzz::check(got.size() == want.size(), "another number of QSOs", how);
  for (std::size_t k = 0; k < got.size(); ++k)
    fuzz::check(sameQso(got[k], want[k]), "another QSO", std::string(how) + ": " + describe(got[k]));
}

// Lines of the text that begin with `prefix`.
long linesBeginning(std::string_view text, std::string_view prefix) {
  long n = 0;
  for (const std::string& line : fuzz::lines(text))
    if (line.starts_with(prefix)) ++n;
  return n;
}

void checkInput(std::string_view bytes) {
  const uint8_t setup = fuzz::takeFirstByte(bytes);
  const uint8_t cutByte = fuzz::takeFirstByte(bytes);
  std::string input((setup & 0x04) != 0 ? "START-OF-LOG: 3.0\n" : "");
  input.append(bytes);

  const int cardsPerSheet = fuzz::defaultsWithCardsPerSheet(setup);
  const std::string path = fuzz::writeInPrivateDir("LOG.CBR", input);

  // The stream alone.
  std::vector<CabrilloQso> qsos;
  CabrilloStats stats;
  std::FILE* f = fuzz::openLogAt(path, 0);
  fuzz::check(cabrillo_readLog(f, collect, &qsos, &stats), "a read error on a plain file");
  std::fclose(f);
  fuzz::check(stats.qsos == static_cast<long>(qsos.size()),
              "the QSO count is not the number of QSOs handed on");
  fuzz::check(stats.qsos <= stats.qsoLines && stats.qsoLines <= stats.lines,
              "more QSOs than QSO: lines, or more of those than lines");

  // The head, then the stream from where it ends; the head alone.
  const std::size_t cut = fuzz::cutAt(input.size(), cutByte);
  const std::string_view head = std::string_view(input).substr(0, cut);
  std::vector<CabrilloQso> again;
  CabrilloStats againStats;
  f = fuzz::openLogAt(path, cut);
  fuzz::check(cabrillo_readLog(f, collect, &again, &againStats, head),
              "a read error after a head");
  std::fclose(f);
  checkSameQsos(again, qsos, "head, then stream");
  fuzz::check(againStats.lines == stats.lines && againStats.qsoLines == stats.qsoLines,
              "other counts after a head");
  std::vector<CabrilloQso> headOnly;
  fuzz::check(cabrillo_readLog(nullptr, collect, &headOnly, nullptr, input) == !input.empty(),
              "the head alone read with an error, or an empty head without one");
  checkSameQsos(headOnly, qsos, "head alone");

  // The position test: every QSO: line once, with its texts or a note.
  const bool cabrillo = logKindOf(std::string_view(input).substr(0, logHeadSize)) == LogKind::cabrillo;
  if (cabrillo) {
    loadCfg(cfg.logFileName, path);
    fuzz::startCapture();
    qp_testlog();
    const std::string listing = fuzz::captured();
    fuzz::check(listing.find("The log " + path + " is read as Cabrillo") != std::string::npos,
                "the listing does not say how the log is read", listing.substr(0, 200));
    fuzz::check(linesBeginning(listing, "Day: ") == stats.qsos,
                "the listing shows another number of cards");
    fuzz::check(linesBeginning(listing, "No card, ") == stats.qsoLines - stats.qsos,
                "the listing shows another number of lines without a card");
  }

  // The cards of the QSOs, one by one.
  fuzz::MemoryCards cards;
  for (const CabrilloQso& q : qsos) {
    const Qso qso = cabrilloCardQso(q);
    sinkQsos(cards.sink, {&qso, 1});
  }
  const std::string document = cards.complete();
  fuzz::checkCardsOfQsos(document, stats.qsos, cardsPerSheet);

  // The card run of the log, when its start tells a Cabrillo log.
  fuzz::check(cabrillo == isCabrilloStart(std::string_view(input).substr(0, logHeadSize)),
              "the kind of the log is not that of its start");
  if (!cabrillo) return;
  loadCfg(cfg.logFileName, path);
  const fuzz::RunDocument run = fuzz::cardRunOfLog();
  fuzz::check(run.written, "the document of the card run could not be written");
  fuzz::check(run.text == document, "the card run wrote another document than the QSOs one by one");
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::captured, checkInput};
