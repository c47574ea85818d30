/*
 * Sends QSOs and blank cards through a CardSink and checks the records that come out, their
 * numbering on the sheet and the last card handed back to the settings. Most tests use a bare
 * record file without a prolog: cards go in, records() closes the file and reads it back, so no
 * card can follow that call. The settings and the counters crdNo and crdCntTot are global, so each
 * test first puts back what it depends on. The last tests make whole documents instead, directly
 * and through the -blanks switch, and look at the output, the exit status and the open
 * descriptors.
 */
#include "card/cards.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "card/blank_cards.hpp"
#include "main/switches.hpp"
#include "card/card_sink.hpp"
#include "card/last_card.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak {
namespace {

// Card records written between the start and the end of a test, read back.
// The sink starts from the last card the settings hold; store() hands its
// last card back to them.
struct Cards {
  test::TempDir dir;
  CardSink sink;
  // The order matters: the defaults come first, as they would undo the cards per sheet, and the
  // stored last card is read from the settings once these are in place. The file is opened
  // directly, so it holds card records and nothing before them.
  Cards(int cardsPerSheet = 2) {
    fillBuildInfo();
    cfg_setDef();
    loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
    crdNo = 0;
    crdCntTot = 0;
    sink.last = storedLastCard();
    sink.doc.file = std::fopen(dir.file("cards").c_str(), "w");
  }
  void store() const { storeLastCard(sink.last); }
  // Closing brings the buffered records into the file before it is read. The destructor closes the
  // file for tests that do not call this.
  std::vector<std::string> records() {
    if (sink.doc.file != nullptr) PS_close(sink.doc);
    return test::splitLines(test::readFile(dir.file("cards")));
  }
  ~Cards() {
    if (sink.doc.file != nullptr) PS_close(sink.doc);
  }
};

// The card of one QSO of a text log: the year field follows the century.
void qsl(Cards& cards, std::string_view day, std::string_view mon, std::string_view yr, std::string_view wrk,
         std::string_view time, std::string_view frq, std::string_view mod, std::string_view rpt) {
  // "98" becomes "1998" under the default century. The joined string lives until sinkQsos has
  // returned.
  const std::string year = cfg.century.s + std::string(yr);
  const Qso qso{{day, mon, year, wrk, time, frq, mod, rpt}, {}};
  sinkQsos(cards.sink, {&qso, 1});
}

void blankCard(Cards& cards) { sinkBlankCards(cards.sink, 1); }

TEST(Cards, RecordOfAQsoWithItsTextsCutAndEscaped) {
  struct Case {
    const char *wrk, *time, *frq, *mod, *rpt;
    const char* record;
  };
  // Each case gets a fresh Cards, so its record is card 1 of a sheet of two and ends in printcard.
  // Leading blanks are skipped in the frequency, so "   7.012" is kept, while the time "1 :34"
  // shrinks to "1"; empty texts give empty strings.
  const Case cases[] = {
      {"N0CALL", "12:34", "14.025", "CW", "599",
       "posCard1 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) printcard"},
      // Station, report, mode, frequency and time are cut at their first blank.
      {"N0CALL   ", "12:34 ", "14.025 MHz", "CW x", "599 14",
       "posCard1 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) printcard"},
      {"N0CALL", "1 :34", "   7.012", "", "",
       "posCard1 (N0CALL) () () (7.012) (1) (01) (Jan) (1998) printcard"},
      // Every "\", "(" and ")" is escaped, so that the record holds eight strings.
      {"N0(CALL", "12:34", "14\\025", "CW)", "5)9(",
       R"(posCard1 (N0\(CALL) (5\)9\() (CW\)) (14\\025) (12:34) (01) (Jan) (1998) printcard)"},
      // Control bytes are written as octal escapes; bytes above 127 stay.
      {"N0\tCALL", "12:34", "\x04", "CW\x1b", "\xe5\xf8",
       "posCard1 (N0\\011CALL) (\xe5\xf8) (CW\\033) (\\004) (12:34) (01) (Jan) (1998) printcard"},
  };
  for (const Case& c : cases) {
    Cards cards;
    qsl(cards, "01", "Jan", "98", c.wrk, c.time, c.frq, c.mod, c.rpt);
    EXPECT_EQ(cards.records(), std::vector<std::string>{c.record}) << c.wrk;
  }
}

// Unlike the station or the report, these three are not cut at a blank: the year field "9 8" after
// the century gives "199 8".
TEST(Cards, DayMonthAndYearKeepTheirBlanks) {
  Cards cards;
  qsl(cards, "7 ", "Jan 1", "9 8", "N0CALL", "12:34", "14", "CW", "599");
  EXPECT_EQ(cards.records(), std::vector<std::string>{
                                 "posCard1 (N0CALL) (599) (CW) (14) (12:34) (7 ) (Jan 1) (199 8) printcard"});
}

TEST(Cards, TextsLongerThanTheirBoxesAreCutBeforeEscaping) {
  Cards cards;
  const std::string parens(81, ')');
  const std::string cut(29, ')');
  std::string escaped;
  for (int n = 0; n < 29; ++n) escaped += "\\)";
  qsl(cards, parens, parens, parens, parens, parens, parens, parens, parens);
  // The frequency holds 9 characters, which is 18 bytes once escaped. The year also holds 9, of
  // which the century takes two: 7 parentheses remain, the 14 bytes used below. Cutting after the
  // escaping could part a backslash from its parenthesis and leave the string unbalanced.
  const std::string nine = "\\)\\)\\)\\)\\)\\)\\)\\)\\)";
  const std::string e = escaped;
  EXPECT_EQ(cards.records(),
            std::vector<std::string>{"posCard1 (" + e + ") (" + e + ") (" + e + ") (" + nine +
                                     ") (" + e + ") (" + e + ") (" + e + ") (19" +
                                     nine.substr(0, 14) + ") printcard"});
}

TEST(Cards, NumberingOnTheSheetAndCompletion) {
  struct Case {
    int perSheet, qsos;
    std::vector<std::string> ends;  // number and procedure of each record
    // The QSOs rounded up to whole sheets, with one sheet of empty cards when there are none: 5 on
    // sheets of 2 make 6, 3 on a sheet of 3 stay 3, and 0 on a sheet of 4 make 4.
    long total;
  };
  const Case cases[] = {
      {2, 5, {"1 printcard", "2 print1card", "1 printcard", "2 print1card", "1 printcard",
              "2 print1card"}, 6},
      {1, 3, {"1 print1card", "1 print1card", "1 print1card"}, 3},
      {3, 3, {"1 printcard", "2 printcard", "3 print1card"}, 3},
      {4, 5, {"1 printcard", "2 printcard", "3 printcard", "4 print1card", "1 printcard",
              "2 printcard", "3 printcard", "4 print1card"}, 8},
      {4, 0, {"1 printcard", "2 printcard", "3 printcard", "4 print1card"}, 4},
  };
  for (const Case& c : cases) {
    Cards cards(c.perSheet);
    for (int n = 0; n < c.qsos; ++n) qsl(cards, "01", "Jan", "98", "N0CALL", "12:34", "14", "CW", "599");
    testing::internal::CaptureStdout();
    EXPECT_TRUE(QSL_completeSheet(cards.sink));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "\nFinished, " + std::to_string(c.total) + " cards generated.\n");
    EXPECT_EQ(crdNo, c.perSheet);
    const std::vector<std::string> recs = cards.records();
    // Stops here on a wrong count, as the loop below indexes both lists together.
    ASSERT_EQ(recs.size(), c.ends.size()) << c.perSheet << " " << c.qsos;
    for (std::size_t k = 0; k < recs.size(); ++k) {
      // An entry such as "2 print1card" is taken apart: its first character is the position, the
      // rest from index 2 the procedure that ends the record.
      EXPECT_EQ(recs[k].substr(0, 9), "posCard" + c.ends[k].substr(0, 1) + " ");
      EXPECT_TRUE(recs[k].ends_with(") " + c.ends[k].substr(2))) << recs[k];
      // QSO cards first, then the empty cards that fill the sheet.
      EXPECT_EQ(recs[k].find("____________") != std::string::npos, static_cast<int>(k) >= c.qsos);
    }
  }
}

TEST(Cards, EmptyCardAndCentury) {
  Cards cards;
  blankCard(cards);
  blankCard(cards);
  // The century is read for each card, so a change takes effect in the middle of a document. The
  // two empty cards have filled a sheet, and this QSO is card 1 again.
  loadCfg(cfg.century, "20");
  qsl(cards, "01", "Jan", "01", "N0CALL", "12:34", "14", "CW", "599");
  cfg.century.s = "";  // beyond the century's rule, as a four-digit year field would want it
  qsl(cards, "01", "Jan", "2001", "N0CALL", "12:34", "14", "CW", "599");
  const auto recs = cards.records();
  ASSERT_EQ(recs.size(), 4u);
  EXPECT_EQ(recs[0], "posCard1 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) printcard");
  EXPECT_EQ(recs[1], "posCard2 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print1card");
  EXPECT_NE(recs[2].find(" (2001) printcard"), std::string::npos) << recs[2];
  EXPECT_NE(recs[3].find(" (2001) print1card"), std::string::npos) << recs[3];
  // Empty cards leave the last card alone.
  cards.store();
  EXPECT_EQ(cfg.last_yr.s, "2001");
}

// The fixed report "5NN TU" is cut at its blank like one from the log. Switching off the fixed
// mode leaves the fixed report in force, as the third record shows.
TEST(Cards, FixedModeAndReportForQsoCardsOnly) {
  Cards cards;
  selectCfg(cfg.fixmod, "SSB");
  selectCfg(cfg.fixrpt, "5NN TU");
  qsl(cards, "01", "Jan", "98", "N0CALL", "12:34", "14", "CW", "599");
  blankCard(cards);
  selectCfg(cfg.fixmod, "0");  // switched off: the log's own mode again
  qsl(cards, "01", "Jan", "98", "N0CALL", "12:34", "14", "CW", "599");
  const auto recs = cards.records();
  ASSERT_EQ(recs.size(), 3u);
  EXPECT_EQ(recs[0], "posCard1 (N0CALL) (5NN) (SSB) (14) (12:34) (01) (Jan) (1998) printcard");
  EXPECT_EQ(recs[1], "posCard2 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print1card");
  EXPECT_EQ(recs[2], "posCard1 (N0CALL) (5NN) (CW) (14) (12:34) (01) (Jan) (1998) printcard");
}

TEST(Cards, LastCardSettingsFollowTheirRules) {
  Cards cards;
  qsl(cards, "7 ", "Jan", "98", "N0CALL", "12:34", "14", "CW", "599");
  cards.store();
  EXPECT_EQ(cfg.last_yr.s, "1998");
  EXPECT_EQ(cfg.last_mon.s, "Jan");
  EXPECT_EQ(cfg.last_day.s, "7");  // stored without the blank the day's rule would refuse
  EXPECT_EQ(cfg.last_day.i, 7);
  EXPECT_EQ(cfg.last_time.s, "12:34");
  // Texts refused by their rule leave the values of the card before.
  errType = "kept";
  // Here the century makes the year "191998". The value put into errType beforehand shows that a
  // refused last card does not report an error.
  qsl(cards, "7x", "Sept.-Oct.-Nov.", "1998", "N0CALL", "12:34:56:78", "14", "CW", "599");
  cards.store();
  EXPECT_EQ(cfg.last_yr.s, "1998");  // "191998" is longer than 5
  EXPECT_EQ(cfg.last_mon.s, "Jan");
  EXPECT_EQ(cfg.last_day.s, "7");
  EXPECT_EQ(cfg.last_time.s, "12:34");
  EXPECT_EQ(errType, "kept");
  qsl(cards, "31", "02", "99", "N0CALL", "00:00", "14", "CW", "599");
  cards.store();
  EXPECT_EQ(cfg.last_yr.s, "1999");
  EXPECT_EQ(cfg.last_mon.s, "02");
  EXPECT_EQ(cfg.last_day.s, "31");
  EXPECT_EQ(cfg.last_time.s, "00:00");
}

TEST(Cards, LastCardIsStoredWhole) {
  struct Stored {
    std::string yr, mon, day, time;
    // Lets one EXPECT_EQ compare all four texts, so a mixture of two cards cannot pass.
    bool operator==(const Stored&) const = default;
  };
  const auto stored = [] {
    return Stored{cfg.last_yr.s, cfg.last_mon.s, cfg.last_day.s, cfg.last_time.s};
  };
  const std::string fourteen = "Januaryyyyyyy.";  // a month text longer than its rule allows
  struct Case {
    const char* what;
    std::vector<std::vector<std::vector<std::string>>> batches;  // day, month, year field, time of each card
    Stored want;
  };
  // Fitness is judged for the card as a whole. In the second case the card of 07 has an unfit
  // month, so the one of 06 is kept, not the first of the batch. In the third only the time of 06
  // is unfit, yet its date is dropped too and 05 Mar 1998 14:32 remains.
  const Case cases[] = {
      {"one unfit text keeps the card before, all four texts",
       {{{"05", "Mar", "98", "14:32"}}, {{"06", fourteen, "99", "15:47"}}},
       {"1998", "Mar", "05", "14:32"}},
      {"the last fit card of a batch",
       {{{"05", "Mar", "98", "14:32"}, {"06", "Apr", "99", "15:47"}, {"07", fourteen, "00", "16:00"}}},
       {"1999", "Apr", "06", "15:47"}},
      {"an unfit time alone",
       {{{"05", "Mar", "98", "14:32"}, {"06", "Apr", "99", "15:47:59:00:00"}}},
       {"1998", "Mar", "05", "14:32"}},
      {"no fit card leaves the stored card as it was",
       {{{"6x", "Apr", "99", "15:47"}}}, {"", "", "0", ""}},
  };
  for (const Case& c : cases) {
    Cards cards;
    // What the configuration held before the run.
    cfg.last_yr.s = "";
    cfg.last_mon.s = "";
    cfg.last_day.s = "0";
    cfg.last_time.s = "";
    // Read again because the constructor took its copy before the settings were emptied above.
    cards.sink.last = storedLastCard();
    for (const auto& batch : c.batches) {
      std::vector<std::string> years;
      // The years are complete before the first QSO is built and stay in place until sinkQsos has
      // returned.
      for (const auto& card : batch) years.push_back(cfg.century.s + card[2]);
      std::vector<Qso> qsos;
      for (std::size_t k = 0; k < batch.size(); ++k)
        qsos.push_back(Qso{CardTexts{batch[k][0], batch[k][1], years[k], "N0CALL", batch[k][3],
                                     "14", "CW", "599"},
                           {}});
      // One call for each batch, so that the last card is also followed from one call to the next.
      sinkQsos(cards.sink, qsos);
    }
    cards.store();
    EXPECT_EQ(stored(), c.want) << c.what;
  }
}

TEST(Cards, CountGoesPastSixteenBits) {
  Cards cards(4);
  // 40000 is above 32767, the largest signed 16-bit number, and a multiple of 4, so completing the
  // sheet adds no card to the total.
  for (int n = 0; n < 40000; ++n) qsl(cards, "01", "Jan", "98", "N0CALL", "12:34", "14", "CW", "599");
  testing::internal::CaptureStdout();
  EXPECT_TRUE(QSL_completeSheet(cards.sink));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFinished, 40000 cards generated.\n");
  EXPECT_EQ(crdNo, 4);
}

TEST(Cards, BlankCardsMakeAWholeDocument) {
  fillBuildInfo();
  cfg_setDef();
  test::TempDir dir;
  loadCfg(cfg.dest, dir.file("BLANK.PS"));
  loadCfg(cfg.cardsPerSheet, "4");
  testing::internal::CaptureStdout();
  // Three cards are asked for on a sheet of four; the sheet is filled up, hence the 4 in the
  // message.
  EXPECT_TRUE(QSL_blanks(ConfigFileState{}, 3));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFinished, 4 cards generated.\n");
  const auto lines = test::splitLines(test::readFile(dir.file("BLANK.PS")));
  ASSERT_GE(lines.size(), 4u);
  for (int k = 1; k <= 4; ++k) {
    // The records are the last four lines of the document, so k = 1 looks at the fourth line from
    // the end.
    EXPECT_EQ(lines[lines.size() - 5 + static_cast<std::size_t>(k)],
              "posCard" + std::to_string(k) + " (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) " +
                  (k == 4 ? "print1card" : "printcard"));
  }
  EXPECT_TRUE(test::printsCleanly(dir.file("BLANK.PS"), 1));

  // A second document of the run begins on a fresh sheet with its own count,
  // even after the number of cards per sheet has changed. Made by the
  // switch, as a run makes it: the run does not fail.
  loadCfg(cfg.cardsPerSheet, "2");
  RunState run;
  testing::internal::CaptureStdout();
  EXPECT_TRUE(redefCfg(run, "-blanks=1"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nFinished, 2 cards generated.\n");
  const auto again = test::splitLines(test::readFile(dir.file("BLANK.PS")));
  // The document ends with its two records, so the first card stands second from the end.
  EXPECT_EQ(again[again.size() - 2].substr(0, 9), "posCard1 ");
  EXPECT_TRUE(test::printsCleanly(dir.file("BLANK.PS"), 1));
  EXPECT_EQ(run.verdict.exitStatus, 0);
}

TEST(Cards, DocumentThatCannotBeWrittenFailsTheRun) {
  fillBuildInfo();
  cfg_setDef();
  test::TempDir dir;
  struct Case {
    std::string dest;
    std::string out;
  };
  // The first path lies in a directory that does not exist, so the document cannot be created.
  // /dev/full can be opened, but writes to it fail for lack of space.
  const Case cases[] = {
      {dir.file("no/such/dir/LOG.PS"), "Creating " + dir.file("no/such/dir/LOG.PS") + " From empty.\n"},
      {"/dev/full", "\nError in writing to PostScript file /dev/full\n"},
  };
  for (const Case& c : cases) {
    loadCfg(cfg.dest, c.dest);
    // Reading the directory takes a descriptor itself, but it does so in both counts, so equal
    // numbers mean that none was left open.
    const std::size_t open = test::dirEntries("/proc/self/fd").size();
    testing::internal::CaptureStdout();
    // With a hundred million cards, the test ends in reasonable time only if writing stops once
    // the output has failed.
    EXPECT_FALSE(QSL_blanks(ConfigFileState{}, 100000000));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    // The document is not left open.
    EXPECT_EQ(test::dirEntries("/proc/self/fd").size(), open);
    // Through the switch, as a run makes them, the run fails.
    RunState run;
    testing::internal::CaptureStdout();
    // The switch returns true even here; the failure shows in the run's verdict, not in the return
    // value.
    EXPECT_TRUE(redefCfg(run, "-blanks=3"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.out);
    EXPECT_EQ(run.verdict.exitStatus, 1);
    EXPECT_TRUE(run.verdict.failed);
  }
}

}  // namespace
}  // namespace morvak
