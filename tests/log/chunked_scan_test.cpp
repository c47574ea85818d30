#include "log/chunked_scan.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "card/card_run.hpp"
#include "card/cards.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "log/log_scan.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "support/card_by_card_scan.hpp"
#include "support/card_run_scope.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// The text log scanned into the cards of the card run.
void scanToCards(std::FILE* f, ScanShape shape, CardRun& run) {
  LogCounts counts;
  scanTextLog(f, shape, {}, cardRunConsumer(run), counts);
}

tlpos pos(int h, int t) {
  tlpos p;
  p.hd_t = 'A';
  p.tl_t = 'A';
  p.hd = static_cast<int16_t>(h);
  p.tl = static_cast<int16_t>(t);
  return p;
}

// A layout of the test's own. The minute field is wide: a run of leading
// zeros makes a time text longer than the last-card time may be (10
// characters), so that such a card leaves the time of an earlier one.
//        0         1         2         3         4         5
//        0123456789012345678901234567890123456789012345678901234
// line: "05 Mar 98 14 32             LA1ABC     14.025 CW   599"
void useTestLayout(int cardsPerSheet) {
  fillBuildInfo();
  cfg_setDef();
  loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
  c_qp.day = pos(0, 1);
  c_qp.mon = pos(3, 5);
  c_qp.yr = pos(7, 8);
  c_qp.hr = pos(10, 11);
  c_qp.min = pos(13, 26);
  c_qp.wrk = pos(28, 37);
  c_qp.frq = pos(39, 44);
  c_qp.mod = pos(46, 49);
  c_qp.rpt = pos(51, 53);
}

std::string qsoLine(std::mt19937& rng, bool longMinute) {
  static const char* calls[] = {"LA1ABC", "OZ9XY", "N0CALL", "DL0ZZZ", "SM7QQ"};
  static const char* fields[] = {"CW  ", "SSB ", "(x) ", "a\\b ", "\x01\x7f  ", "\xc3\xa6\xc3\xb8"};
  char line[80];
  const std::string minute =
      longMinute ? "00000000000" + std::to_string(rng() % 60) : std::to_string(rng() % 60);
  std::snprintf(line, sizeof line, "%02u Mar %02u %02u %-14s %-10s 14.%03u %s %s",
                static_cast<unsigned>(rng() % 31 + 1), static_cast<unsigned>(rng() % 100),
                static_cast<unsigned>(rng() % 24), minute.c_str(), calls[rng() % 5],
                static_cast<unsigned>(rng() % 1000), fields[rng() % 6], fields[rng() % 6]);
  return line;
}

// A log of QSO lines among headings, noise, long lines, runs of carriage
// returns and NULs.
std::string randomLog(unsigned seed, int lines) {
  std::mt19937 rng(seed);
  std::string log;
  for (int n = 0; n < lines; ++n) {
    switch (rng() % 10) {
      case 0:
        log += "Date Month Yr Time           Call       Freq   Mode Rpt\n";
        break;
      case 1:
        log += std::string(rng() % 400, '\r') + qsoLine(rng, false) + "\r\n";
        break;
      case 2: {  // a line of 214 characters: two pieces, the second a QSO of its own
        const std::string first = qsoLine(rng, false);
        log += first + std::string(159 - first.size(), '-') + qsoLine(rng, false) + "\n";
        break;
      }
      case 3:
        log += qsoLine(rng, true) + "\n";
        break;
      case 4: {
        std::string noise(rng() % 200, ' ');
        for (char& c : noise) {
          c = static_cast<char>(rng() % 256);
          if (c == '\x1a') c = 'Z';  // a Ctrl-Z would end the log
        }
        log += noise + "\n";
        break;
      }
      case 5: {
        std::string line = qsoLine(rng, false);
        line[54] = '\0';  // the text ends there, after the report
        log += line + "\n";
        break;
      }
      default:
        log += qsoLine(rng, false) + "\n";
    }
  }
  return log;
}

struct Outcome {
  std::string document;
  int16_t crdNo = 0;
  long crdCntTot = 0;
  std::string lastYr, lastMon, lastDay, lastTime;
  std::string error;  // a refused last-card text leaves no error text
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  return os << o.document.size() << " bytes, crdNo " << o.crdNo << ", " << o.crdCntTot
            << " cards, last " << o.lastYr << "/" << o.lastMon << "/" << o.lastDay << " "
            << o.lastTime << ", error \"" << o.error << "\"";
}

Outcome scanWith(const std::string& log, int cardsPerSheet, int16_t startNo,
                 const std::function<void(std::FILE*, CardRun&)>& scan) {
  useTestLayout(cardsPerSheet);
  test::TempDir dir;
  test::writeFile(dir.file("T.LOG"), log);
  std::FILE* in = std::fopen(dir.file("T.LOG").c_str(), "r");
  crdNo = startNo;
  crdCntTot = 0;
  errType.clear();
  test::CardRunScope cards;
  cards.run.sink.doc.file = std::fopen(dir.file("cards").c_str(), "w");
  scan(in, cards.run);
  std::fclose(in);
  cards.end();
  EXPECT_TRUE(PS_close(cards.run.sink.doc));
  Outcome o{test::readFile(dir.file("cards")), crdNo, crdCntTot, cfg.last_yr.s, cfg.last_mon.s,
            cfg.last_day.s, cfg.last_time.s, errType};
  cfg_setDef();
  return o;
}

TEST(ChunkedScan, WritesWhatTheLineByLineScanWrites) {
  std::vector<std::pair<std::string, std::string>> logs;
  const std::string base = randomLog(11, 600);
  logs.emplace_back("random lines", base);
  std::mt19937 rng(5);
  logs.emplace_back("no line end at the end", base + qsoLine(rng, false));
  logs.emplace_back("a Ctrl-Z in the middle", base.substr(0, base.size() / 2) + "\x1a" + base);
  logs.emplace_back("last cards with a time too long to keep",
                    base + "01 Jan 99 23 0000000000059  LA1ABC     14.025 CW   599\n");
  // 3000 bytes without a line feed: a line in pieces across many chunks,
  // carriage returns among them.
  std::string stretch;
  while (stretch.size() < 3000) stretch += "05 Mar 98 14 32             LA1ABC     14.025 CW   599 \r\r";
  logs.emplace_back("a long stretch without line feeds", base.substr(0, 5000) + stretch + base);
  logs.emplace_back("a run of carriage returns longer than a chunk",
                    base.substr(0, 5000) + std::string(5000, '\r') + base);
  logs.emplace_back("a Ctrl-Z in a stretch without line feeds",
                    base.substr(0, 5000) + stretch + "\x1a" + base);
  logs.emplace_back("empty", "");

  const ScanShape shapes[] = {{160}, {300}, {1000}, {4096}, {std::size_t{1} << 18}};
  for (const auto& [what, log] : logs) {
    for (const int perSheet : {1, 3, 4}) {
      const int16_t startNo = perSheet == 3 ? 2 : 0;
      const Outcome want = scanWith(log, perSheet, startNo, [](std::FILE* f, CardRun& run) {
        test::scanCardByCard(f, run.sink);
      });
      for (const ScanShape& shape : shapes) {
        const Outcome got =
            scanWith(log, perSheet, startNo, [&](std::FILE* f, CardRun& run) { scanToCards(f, shape, run); });
        EXPECT_EQ(got, want) << what << ", " << perSheet << " a sheet, chunks of "
                             << shape.chunkBytes << " bytes";
      }
    }
  }
}

TEST(ChunkedScan, LastCardSettingsSkipCardsWithATextTheirRulesRefuse) {
  // The last two cards have times too long to keep: the last card stored is
  // the one before them, all four of its texts.
  std::string log = randomLog(3, 200);
  log += "07 Apr 01 12 34             LA1ABC     14.025 CW   599\n";
  log += "08 May 02 13 0000000000035  LA1ABC     14.025 CW   599\n";
  log += "09 Jun 03 14 0000000000036  LA1ABC     14.025 CW   599\n";
  const Outcome got = scanWith(log, 2, 0, [](std::FILE* f, CardRun& run) { scanToCards(f, {160}, run); });
  EXPECT_EQ(got.lastTime, "12:34");
  EXPECT_EQ(got.lastYr, "1901");
  EXPECT_EQ(got.lastMon, "Apr");
  EXPECT_EQ(got.lastDay, "07");
}

}  // namespace
}  // namespace morvak
