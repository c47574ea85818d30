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
#include <string_view>

#include "card/card_run.hpp"
#include "card/cards.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "fuzz_support.hpp"
#include "log/log_source.hpp"
#include "support/card_by_card_scan.hpp"
#include "log/chunked_scan.hpp"
#include "util/line_reader.hpp"
#include "log/log_scan.hpp"
#include "cfg/positions.hpp"
#include "ps/ps_file.hpp"

using namespace morvak;

namespace {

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

void checkInput(std::string_view input) {
  const uint8_t setup = fuzz::takeFirstByte(input);
  const int cardsPerSheet = fuzz::defaultsWithCardsPerSheet(setup);
  static constexpr const char* programs[] = {"LOG-EQF", "CT", "K1EA"};
  const int program = (setup >> 2) & 0x03;
  if (program < 3) {
    setQslPos(programs[program]);
  } else {
    for (const QsoPosition& position : qsoPositions) {
      tlpos* const p = &(c_qp.*position.field);
      const uint8_t a = fuzz::takeFirstByte(input);
      const uint8_t b = fuzz::takeFirstByte(input);
      std::string text = positionText(a, b);
      fuzz::check(getQPosElement(text, *p), "a well-formed position was refused", text);
    }
  }
  if ((setup & 0x10) != 0) selectCfg(cfg.fixmod, "CW()");
  if ((setup & 0x20) != 0) selectCfg(cfg.fixrpt, "5\\9");
  if ((setup & 0x40) != 0) loadCfg(cfg.century, "20");

  const std::string logName = fuzz::writeInPrivateDir("LOG.TXT", input);
  loadCfg(cfg.logFileName, logName);
  loadCfg(cfg.dest, fuzz::inPrivateDir("OUT.PS"));

  const cfgType before = cfg;
  fuzz::startCapture();
  const fuzz::RunDocument run = fuzz::cardRunOfLog();
  fuzz::check(run.written, "the document in memory could not be written");
  const std::string& document = run.text;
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
  if (logKindOf(input.substr(0, logHeadSize)) != LogKind::text) return;
  const cfgType after = cfg;
  // The log again, in chunks of a few hundred bytes, and line after line with
  // every card made and stored at once: the same document and settings.
  for (const bool oneByOne : {false, true}) {
    cfg = before;
    const fuzz::RunDocument again = fuzz::memoryCardRun([&](CardRun& cardRun) {
      std::FILE* f = std::fopen(logName.c_str(), "r");
      fuzz::check(f != nullptr, "the log cannot be read again");
      if (oneByOne) {
        test::scanCardByCard(f, cardRun.sink);
      } else {
        LogCounts counts;
        scanTextLog(f, {160 + input.size() % 200}, {}, cardRunConsumer(cardRun), counts);
      }
      std::fclose(f);
      fuzz::startCapture();
    });
    fuzz::check(again.written, "the document in memory could not be written again");
    const char* how = oneByOne ? "line after line" : "in small chunks";
    fuzz::check(again.text == document, "the scan wrote another document", how);
    fuzz::check(crdCntTot == cards, "the scan counted other cards", how);
    fuzz::check(cfg.last_yr.s == after.last_yr.s && cfg.last_mon.s == after.last_mon.s &&
                    cfg.last_day.s == after.last_day.s && cfg.last_time.s == after.last_time.s,
                "the scan left other last-card texts", how);
  }
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::captured, checkInput};
