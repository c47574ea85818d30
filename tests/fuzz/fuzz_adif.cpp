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
#include "card/blank_cards.hpp"
#include "card/cards.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "log/adif.hpp"
#include "log/log_source.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

bool digits(std::string_view s, std::size_t n) {
  if (s.size() != n) return false;
  for (char c : s)
    if (!isdigitChar(c)) return false;
  return true;
}

void checkQso(const AdifQso& q) {
  const std::string what = q.wrk + "|" + q.rpt + "|" + q.mod + "|" + q.frq + "|" + q.time + "|" +
                           q.day + "|" + q.mon + "|" + q.yr;
  fuzz::check(!q.wrk.empty(), "an ADIF QSO without a call", what);
  fuzz::check(q.time.size() == 5 && digits(q.time.substr(0, 2), 2) && q.time[2] == ':' &&
                  digits(q.time.substr(3), 2),
              "an ADIF time that is not HH:MM", what);
  fuzz::check(digits(q.day, 2), "an ADIF day that is not two digits", what);
  fuzz::check(digits(q.yr, 4), "an ADIF year that is not four digits", what);
  static constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  bool month = false;
  for (std::string_view m : months) month = month || q.mon == m;
  fuzz::check(month, "an ADIF month that is not Jan to Dec", what);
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

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::privateDir();
  fuzz::silenceStdout();
  fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const uint8_t setup = input.empty() ? 0 : static_cast<uint8_t>(input[0]);
  if (!input.empty()) input.remove_prefix(1);
  cfg_setDef();
  const int cardsPerSheet = (setup & 0x03) + 1;
  loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
  const bool band = (setup & 0x04) != 0;

  static_cast<void>(isAdifContent(input));
  const std::string path = fuzz::inPrivateDir("LOG.ADI");
  fuzz::writeBytes(path, input);
  static_cast<void>(logKindOf(input.substr(0, logHeadSize)));

  std::FILE* log = std::fopen(path.c_str(), "rb");
  if (log == nullptr) fuzz::fail("cannot open the log", path);
  CardSink documentSink;
  fuzz::MemoryDocument doc;
  fuzz::openMemoryDocument(doc, documentSink.doc);
  crdNo = 0;
  crdCntTot = 0;
  handed = 0;
  sink = &documentSink;
  AdifStats stats;
  fuzz::check(adif_readLog(log, band, onQso, nullptr, &stats), "a read error on a plain file");
  std::fclose(log);
  fuzz::check(stats.qsos == handed, "the QSO count is not the number of QSOs handed on");
  fuzz::check(stats.qsos <= stats.records, "more QSOs than records");
  fuzz::check(QSL_completeSheet(documentSink), "the document in memory could not be written");
  const std::string document = fuzz::takeDocument(doc, documentSink.doc);
  const long cards = fuzz::checkCardDocument(document, cardsPerSheet);
  // The QSOs, then empty cards up to a full sheet; one sheet of empty cards
  // when there was none.
  const long sheets = handed == 0 ? 1 : (handed + cardsPerSheet - 1) / cardsPerSheet;
  fuzz::check(cards == sheets * cardsPerSheet,
              "the cards written are not the QSOs and the sheet's empty cards");
  return 0;
}
