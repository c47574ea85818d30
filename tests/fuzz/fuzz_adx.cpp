// The ADX reader: the input is an ADX log; the first byte chooses where the
// head that tells the log's kind ends. Every QSO handed on has the fixed
// forms of an ADIF QSO (time "HH:MM", day of two digits, month Jan..Dec,
// year of four digits, a call in capitals), the counts agree, a malformed
// document names a line of the input, and the log read as head and stream
// gives the QSOs of the log read at once.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "log/adx.hpp"

using namespace morvak;

namespace {

void checkQso(const AdifQso& q) {
  const std::string what = q.wrk + "|" + q.time + "|" + q.day + "|" + q.mon + "|" + q.yr;
  fuzz::check(!q.wrk.empty(), "an ADX QSO without a call", what);
  for (const char c : q.wrk) fuzz::check(c < 'a' || c > 'z', "a call not in capitals", what);
  fuzz::check(fuzz::isTimeText(q.time), "an ADX time that is not HH:MM", what);
  fuzz::check(fuzz::isDigits(q.day, 2) && fuzz::isDigits(q.yr, 4),
              "an ADX day or year of another form", what);
  fuzz::check(fuzz::isMonthName(q.mon), "an ADX month that is not Jan to Dec", what);
  for (const std::string* s : {&q.wrk, &q.rpt, &q.mod, &q.frq})
    fuzz::check(s->size() <= adifMaxData, "an ADX text longer than the data kept", what);
}

void collect(const AdifQso& q, void* ctx) {
  checkQso(q);
  static_cast<std::vector<std::string>*>(ctx)->push_back(q.wrk + "|" + q.time + "|" + q.day +
                                                          "|" + q.mon + "|" + q.yr + "|" + q.frq);
}

// The lines of a text as XML counts them: CR LF, CR and LF each end one.
long lines(std::string_view s) {
  long n = 1;
  for (std::size_t k = 0; k < s.size(); ++k)
    if (s[k] == '\n' || (s[k] == '\r' && (k + 1 == s.size() || s[k + 1] != '\n'))) ++n;
  return n;
}

void checkInput(std::string_view input) {
  const uint8_t cutByte = fuzz::takeFirstByte(input);
  cfg_setDef();
  static_cast<void>(isAdxStart(input));
  const std::string path = fuzz::writeInPrivateDir("LOG.ADX", input);

  std::vector<std::string> qsos;
  AdifStats stats;
  AdxError error;
  std::FILE* f = fuzz::openLogAt(path, 0);
  fuzz::check(adx_readLog(f, false, collect, &qsos, &stats, {}, nullptr, &error),
              "a read error on a plain file");
  std::fclose(f);
  fuzz::check(stats.qsos == static_cast<long>(qsos.size()), "the QSO count is not the QSOs handed on");
  fuzz::check(stats.qsos <= stats.records, "more QSOs than records");
  long leftOut = 0;
  for (const long n : stats.leftOut) leftOut += n;
  fuzz::check(stats.qsos + leftOut == stats.records, "records neither QSOs nor left out");
  if (error.line != 0)
    fuzz::check(static_cast<long>(error.line) <= lines(input) && !error.what.empty(),
                "a malformed document at a line it has not");

  // The head read before, then the stream: the same QSOs.
  const std::size_t cut = fuzz::cutAt(input.size(), cutByte);
  std::vector<std::string> again;
  AdifStats againStats;
  AdxError againError;
  f = fuzz::openLogAt(path, cut);
  adx_readLog(f, false, collect, &again, &againStats, input.substr(0, cut), nullptr, &againError);
  std::fclose(f);
  fuzz::check(again == qsos, "other QSOs when the head ends elsewhere");
  fuzz::check(againStats.records == stats.records && againError.line == error.line,
              "other counts or another error line when the head ends elsewhere");
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
