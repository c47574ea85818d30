// The log scan with the card records it makes. The first byte chooses the
// cards per sheet, the log program (or positions of its own, from the
// bytes that follow) and the fixed mode and report; the rest is the log.
//
// Every output line must be one card record of eight well-formed strings,
// numbered on its sheet, print1card exactly on the last card of a sheet,
// the last sheet full, and the count printed at the end the number of
// records written. The last-card texts remembered in the configuration
// obey their rules and come back the same from the configuration file.
// The same log scanned in chunks of a few hundred bytes gives the same
// document and leaves the same settings.
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <string>

#include "card/card_run.hpp"
#include "card/cards.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "log/log_reader.hpp"
#include "log/log_source.hpp"
#include "support/card_by_card_scan.hpp"
#include "support/card_run_scope.hpp"
#include "log/chunked_scan.hpp"
#include "util/line_reader.hpp"
#include "log/log_scan.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"

using namespace morvak;

namespace {

// Takes one byte from the front of the input, 0 when there is none.
uint8_t takeByte(const uint8_t*& data, std::size_t& size) {
  if (size == 0) return 0;
  --size;
  return *data++;
}

// A position of any kind within 0 to 80 from two bytes.
std::string positionText(uint8_t a, uint8_t b) {
  static constexpr char kinds[] = {'A', 'G', 'E', 'A'};
  const int hd = a % 81;
  const int tl = hd + (b & 0x3F) % (81 - hd);
  std::string s;
  s += kinds[a >> 6];
  formatIntStr(static_cast<int16_t>(hd), 2, s);
  s += kinds[b >> 6];
  formatIntStr(static_cast<int16_t>(tl), 2, s);
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::privateDir();
  fuzz::captureStdout();
  fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  cfg_setDef();
  const uint8_t setup = takeByte(data, size);
  const int cardsPerSheet = (setup & 0x03) + 1;
  loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
  static constexpr const char* programs[] = {"LOG-EQF", "CT", "K1EA"};
  const int program = (setup >> 2) & 0x03;
  if (program < 3) {
    setQslPos(programs[program]);
  } else {
    for (const QsoPosition& position : qsoPositions) {
      tlpos* const p = &(c_qp.*position.field);
      const uint8_t a = takeByte(data, size);
      const uint8_t b = takeByte(data, size);
      std::string text = positionText(a, b);
      fuzz::check(getQPosElement(text, *p), "a well-formed position was refused", text);
    }
  }
  if ((setup & 0x10) != 0) selectCfg(cfg.fixmod, "CW()");
  if ((setup & 0x20) != 0) selectCfg(cfg.fixrpt, "5\\9");
  if ((setup & 0x40) != 0) loadCfg(cfg.century, "20");

  const std::string logName = fuzz::inPrivateDir("LOG.TXT");
  fuzz::writeBytes(logName, std::string_view(reinterpret_cast<const char*>(data), size));
  loadCfg(cfg.logFileName, logName);
  loadCfg(cfg.dest, fuzz::inPrivateDir("OUT.PS"));

  const cfgType before = cfg;
  fuzz::MemoryDocument doc;
  crdNo = 0;
  crdCntTot = 0;
  fuzz::startCapture();
  bool written = false;
  std::string document;
  {
    test::CardRunScope cardRun;
    fuzz::openMemoryDocument(doc, cardRun.run.sink.doc);
    other_readLog(cardRunConsumer(cardRun.run));
    written = cardRun.complete();
    document = fuzz::takeDocument(doc, cardRun.run.sink.doc);
  }
  fuzz::check(written, "the document in memory could not be written");
  const std::string printed = fuzz::captured();

  const long cards = fuzz::checkCardDocument(document, cardsPerSheet);
  const std::string countLine = "\nFinished, " + std::to_string(cards) + " cards generated.\n";
  fuzz::check(printed.size() >= countLine.size() &&
                  printed.compare(printed.size() - countLine.size(), countLine.size(),
                                  countLine) == 0,
              "the card count line does not match the cards written", printed);
  fuzz::check(crdCntTot == cards, "the card count is not the number of cards written");
  // The last-card texts the scan remembers must still obey their rules and
  // survive the configuration file.
  fuzz::checkConfigRules();
  ConfigFileState cfgState;  // no file was read: the first write of a run
  fuzz::checkRoundTrip(cfgState, fuzz::inPrivateDir("morvak.cfg"));

  // An ADIF or Cabrillo log is read by its own reader, not in chunks of lines.
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  if (logKindOf(log.substr(0, logHeadSize)) != LogKind::text) return 0;
  const cfgType after = cfg;
  // The log again, in chunks of a few hundred bytes, and line after line with
  // every card made and stored at once: the same document and settings.
  for (const bool oneByOne : {false, true}) {
    cfg = before;
    fuzz::MemoryDocument again;
    crdNo = 0;
    crdCntTot = 0;
    std::FILE* log = std::fopen(logName.c_str(), "r");
    fuzz::check(log != nullptr, "the log cannot be read again");
    test::CardRunScope cardRun;
    fuzz::openMemoryDocument(again, cardRun.run.sink.doc);
    if (oneByOne) {
      test::scanCardByCard(log, cardRun.run.sink);
    } else {
      LogCounts counts;
      scanTextLog(log, {160 + size % 200}, {}, cardRunConsumer(cardRun.run), counts);
    }
    std::fclose(log);
    fuzz::startCapture();
    fuzz::check(cardRun.complete(), "the document in memory could not be written again");
    const char* how = oneByOne ? "line after line" : "in small chunks";
    fuzz::check(fuzz::takeDocument(again, cardRun.run.sink.doc) == document, "the scan wrote another document", how);
    fuzz::check(crdCntTot == cards, "the scan counted other cards", how);
    fuzz::check(cfg.last_yr.s == after.last_yr.s && cfg.last_mon.s == after.last_mon.s &&
                    cfg.last_day.s == after.last_day.s && cfg.last_time.s == after.last_time.s,
                "the scan left other last-card texts", how);
  }
  return 0;
}
