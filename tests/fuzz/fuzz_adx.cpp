// The ADX reader: the input is an ADX log; the first byte chooses where the
// head that tells the log's kind ends. Every QSO handed on has the fixed
// forms of an ADIF QSO (time "HH:MM", day of two digits, month Jan..Dec,
// year of four digits, a call in capitals), the counts agree, a malformed
// document names a line of the input, and the log read as head and stream
// gives the QSOs of the log read at once.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/build_info.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "log/adx.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

bool digits(std::string_view s, std::size_t n) { return s.size() == n && allDigits(s); }

void checkQso(const AdifQso& q) {
  const std::string what = q.wrk + "|" + q.time + "|" + q.day + "|" + q.mon + "|" + q.yr;
  fuzz::check(!q.wrk.empty(), "an ADX QSO without a call", what);
  for (const char c : q.wrk) fuzz::check(c < 'a' || c > 'z', "a call not in capitals", what);
  fuzz::check(q.time.size() == 5 && digits(q.time.substr(0, 2), 2) && q.time[2] == ':' &&
                  digits(q.time.substr(3), 2),
              "an ADX time that is not HH:MM", what);
  fuzz::check(digits(q.day, 2) && digits(q.yr, 4), "an ADX day or year of another form", what);
  static constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  fuzz::check(std::find(std::begin(months), std::end(months), q.mon) != std::end(months),
              "an ADX month that is not Jan to Dec", what);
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

std::FILE* openAt(const std::string& path, std::size_t at) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) fuzz::fail("cannot open the log", path);
  if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0) fuzz::fail("cannot seek in the log", path);
  return f;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::privateDir();
  fuzz::silenceStdout();
  fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t cutByte = fuzz::takeFirstByte(input);
  cfg_setDef();
  static_cast<void>(isAdxStart(input));
  const std::string path = fuzz::inPrivateDir("LOG.ADX");
  fuzz::writeBytes(path, input);

  std::vector<std::string> qsos;
  AdifStats stats;
  AdxError error;
  std::FILE* f = openAt(path, 0);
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
  const std::size_t cut = input.size() * cutByte / 255;
  std::vector<std::string> again;
  AdifStats againStats;
  AdxError againError;
  f = openAt(path, cut);
  adx_readLog(f, false, collect, &again, &againStats, input.substr(0, cut), nullptr, &againError);
  std::fclose(f);
  fuzz::check(again == qsos, "other QSOs when the head ends elsewhere");
  fuzz::check(againStats.records == stats.records && againError.line == error.line,
              "other counts or another error line when the head ends elsewhere");
  return 0;
}
