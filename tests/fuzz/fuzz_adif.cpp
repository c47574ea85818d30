// The ADIF reader: the input is an ADIF log; the first byte chooses the
// cards per sheet and whether the band stands for the frequency. Every
// record handed on goes to the card sink, as in the card run, and the records must be those of the text log: eight well-formed strings each, numbered
// on their sheet, print1card on the last card of a sheet. The texts of a
// QSO have their fixed forms (time "HH:MM", day of two digits, month
// Jan..Dec, year of four digits), no text is longer than the data kept, and
// the counts agree with the calls.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "card/card_sink.hpp"
#include "fuzz_support.hpp"
#include "log/adif.hpp"
#include "log/log_source.hpp"

using namespace morvak;

namespace {

void checkQso(const AdifQso& q) {
  const std::string what = q.wrk + "|" + q.rpt + "|" + q.mod + "|" + q.frq + "|" + q.time + "|" +
                           q.day + "|" + q.mon + "|" + q.yr;
  fuzz::check(!q.wrk.empty(), "an ADIF QSO without a call", what);
  fuzz::check(fuzz::isTimeText(q.time), "an ADIF time that is not HH:MM", what);
  fuzz::check(fuzz::isDigits(q.day, 2), "an ADIF day that is not two digits", what);
  fuzz::check(fuzz::isDigits(q.yr, 4), "an ADIF year that is not four digits", what);
  fuzz::check(fuzz::isMonthName(q.mon), "an ADIF month that is not Jan to Dec", what);
  for (const std::string* s : {&q.wrk, &q.rpt, &q.mod, &q.frq})
    fuzz::check(s->size() <= adifMaxData, "an ADIF text longer than the data kept", what);
}

long handed = 0;
CardSink* sink = nullptr;  // the sink of the document under way

void onQso(const AdifQso& q, void*) {
  ++handed;
  checkQso(q);
  const Qso qso = adifCardQso(q);
  fuzz::check(qso.extras.exchange && qso.texts.wrk == q.wrk, "the QSO handed on is not the record's");
  sinkQsos(*sink, {&qso, 1});
}

void checkInput(std::string_view input) {
  const uint8_t setup = fuzz::takeFirstByte(input);
  const int cardsPerSheet = fuzz::defaultsWithCardsPerSheet(setup);
  const bool band = (setup & 0x04) != 0;

  static_cast<void>(isAdifContent(input));
  const std::string path = fuzz::writeInPrivateDir("LOG.ADI", input);
  static_cast<void>(logKindOf(input.substr(0, logHeadSize)));

  std::FILE* log = fuzz::openLogAt(path, 0);
  fuzz::MemoryCards cards;
  handed = 0;
  sink = &cards.sink;
  AdifStats stats;
  fuzz::check(adif_readLog(log, band, onQso, nullptr, &stats), "a read error on a plain file");
  std::fclose(log);
  fuzz::check(stats.qsos == handed, "the QSO count is not the number of QSOs handed on");
  fuzz::check(stats.qsos <= stats.records, "more QSOs than records");
  fuzz::checkCardsOfQsos(cards.complete(), handed, cardsPerSheet);
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
