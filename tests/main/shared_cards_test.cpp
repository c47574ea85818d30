// End to end: the QSOs of one station on shared cards (-rows). The records
// of the cards for every row count, their place among the other cards in
// each order, what counts cards (the Finished line, the sheets, the empty
// cards of the last sheet, blank cards), the sent log of the QSOs on them
// and the position test's lines of the shared cards.
#include <gtest/gtest.h>

#include <cctype>

#include <filesystem>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

namespace fs = std::filesystem;

// A QSO of the fixture log, with the texts its card row shows.
struct Qso {
  const char* call;
  const char* day;  // of March 2024
  const char* time;
  const char* freq;
  const char* mode;
  const char* submode;
  const char* rpt;
};

// Nine QSOs in date order. OZ9QXA comes back at once and far apart, in
// other letter cases; OZ9QXA/P is another station; SM9ZQB comes twice.
const Qso qsos[] = {
    {"OZ9QXA", "01", "08:00", "14.025", "CW", "", "599"},   {"oz9qxa", "01", "08:05", "14.030", "CW", "", "579"},
    {"OZ9QXA/P", "02", "09:00", "7.012", "CW", "", "559"},  {"SM9ZQB", "02", "09:10", "3.525", "SSB", "", "59"},
    {"OZ9QXA", "03", "10:00", "21.050", "CW", "", "599"},   {"DL9XQC", "03", "10:10", "28.400", "SSB", "", "57"},
    {"oz9qxa/p", "04", "11:00", "14.074", "MFSK", "FT8", "-10"}, {"Oz9Qxa", "04", "11:30", "10.110", "CW", "", "569"},
    {"SM9ZQB", "05", "12:00", "50.110", "SSB", "", "55"},
};
constexpr int qsoCount = 9;

std::string adifLog(bool reversed) {
  std::string log = "Shared cards\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int k = 0; k < qsoCount; ++k) {
    const Qso& q = qsos[reversed ? qsoCount - 1 - k : k];
    std::string hhmm = q.time;
    hhmm.erase(2, 1);
    std::vector<std::pair<std::string, std::string>> f = {
        {"CALL", q.call}, {"QSO_DATE", std::string("202403") + q.day}, {"TIME_ON", hhmm},
        {"FREQ", q.freq}, {"MODE", q.mode}, {"RST_SENT", q.rpt}};
    if (*q.submode != '\0') f.emplace_back("SUBMODE", q.submode);
    log += adifRecord(f);
  }
  return log;
}

// The row of a QSO on a card: report, mode, frequency, time, day, month, year.
std::string row(const Qso& q) {
  const std::string mode = *q.submode != '\0' ? q.submode : q.mode;
  return std::string("(") + q.rpt + ") (" + mode + ") (" + q.freq + ") (" + q.time + ") (" + q.day + ") (Mar) (2024)";
}
const std::string emptyRow = "( ) ( ) ( ) (  :  ) ( ) ( ) (19)";

// The record of card k (from 0) of the run: the station of its first QSO,
// then one row for each QSO (numbers from 1), or `rows` empty rows for an
// empty card. One row a card is the record of the cards before -rows.
std::string upperCalled(std::string call) {
  for (char& ch : call) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return call;
}

std::string record(int k, int perSheet, const std::vector<int>& card, int rows) {
  const bool last = k % perSheet == perSheet - 1;
  std::string r = "posCard";
  r += std::to_string(k % perSheet + 1);
  if (card.empty()) {
    r += " (____________) ";
    r += emptyRow;
    for (int n = 1; n < rows; ++n) r.append(" ").append(emptyRow);
  } else {
    // ADIF calls are printed in capitals, however the log wrote them.
    r.append(" (").append(upperCalled(qsos[card[0] - 1].call)).append(")");
    for (const int i : card) r.append(" ").append(row(qsos[i - 1]));
  }
  if (rows == 1) return r.append(last ? " print1card" : " printcard");
  r.append(" ").append(std::to_string(card.empty() ? rows : static_cast<int>(card.size())));
  return r.append(last ? " print1rows" : " printrows");
}

std::vector<std::string> cfgLines(const TempDir& d) { return splitLines(readFile(d.file("morvak.cfg"))); }

// The -qptest lines of the shared cards.
std::vector<std::string> sharedLines(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& line : splitLines(out))
    if (line.rfind("Card ", 0) == 0 || line.rfind("No two QSOs", 0) == 0) lines.push_back(line);
  return lines;
}

TEST(SharedCards, CardsOfOneStationForEveryRowCount) {
  struct Case {
    std::vector<std::string> settings;
    bool reversed;                       // the log written in the other order
    std::vector<std::vector<int>> cards;  // the QSOs (numbers in qsos) of each card
    int perSheet;
    std::vector<std::string> shared;  // what -qptest says of the shared cards
    const char* latest;               // the stored last card's day and time
  };
  const Case cases[] = {
      {{"-rows=1"}, false, {{1}, {2}, {3}, {4}, {5}, {6}, {7}, {8}, {9}}, 2, {}, "05 12:00"},
      {{"-rows=2"}, false, {{1, 2}, {5, 8}, {3, 7}, {4, 9}, {6}}, 2,
       {"Card 1, OZ9QXA: QSOs 1 2", "Card 2, OZ9QXA: QSOs 5 8", "Card 3, OZ9QXA/P: QSOs 3 7",
        "Card 4, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      {{"-rows=3"}, false, {{1, 2, 5}, {8}, {3, 7}, {4, 9}, {6}}, 2,
       {"Card 1, OZ9QXA: QSOs 1 2 5", "Card 3, OZ9QXA/P: QSOs 3 7", "Card 4, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      {{"-rows=4"}, false, {{1, 2, 5, 8}, {3, 7}, {4, 9}, {6}}, 2,
       {"Card 1, OZ9QXA: QSOs 1 2 5 8", "Card 2, OZ9QXA/P: QSOs 3 7", "Card 3, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      {{"-rows=5"}, false, {{1, 2, 5, 8}, {3, 7}, {4, 9}, {6}}, 2,
       {"Card 1, OZ9QXA: QSOs 1 2 5 8", "Card 2, OZ9QXA/P: QSOs 3 7", "Card 3, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      // Four cards a sheet: three empty cards of two rows complete it.
      {{"-rows=2", "-qsls=4"}, false, {{1, 2}, {5, 8}, {3, 7}, {4, 9}, {6}}, 4,
       {"Card 1, OZ9QXA: QSOs 1 2", "Card 2, OZ9QXA: QSOs 5 8", "Card 3, OZ9QXA/P: QSOs 3 7",
        "Card 4, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      // In the order of the log written backwards; the listing numbers the
      // QSOs as they stand in that log.
      {{"-rows=2"}, true, {{9, 4}, {8, 5}, {2, 1}, {7, 3}, {6}}, 2,
       {"Card 1, SM9ZQB: QSOs 1 6", "Card 2, OZ9QXA: QSOs 2 5", "Card 3, OZ9QXA: QSOs 8 9",
        "Card 4, OZ9QXA/P: QSOs 3 7"}, "05 12:00"},
      // Sorted first, then grouped: each station where its first QSO is.
      {{"-rows=2", "-sort=DATE"}, true, {{1, 2}, {5, 8}, {3, 7}, {4, 9}, {6}}, 2,
       {"Card 1, OZ9QXA: QSOs 9 8", "Card 2, OZ9QXA: QSOs 5 2", "Card 3, OZ9QXA/P: QSOs 7 3",
        "Card 4, SM9ZQB: QSOs 6 1"}, "05 12:00"},
      {{"-rows=3", "-sort=CALL"}, false, {{6}, {1, 2, 5}, {8}, {3, 7}, {4, 9}}, 2,
       {"Card 2, OZ9QXA: QSOs 1 2 5", "Card 4, OZ9QXA/P: QSOs 3 7", "Card 5, SM9ZQB: QSOs 4 9"}, "05 12:00"},
      // The choice comes first: only the QSOs of the range share cards.
      {{"-rows=2", "-from=2024-03-02", "-to=2024-03-04"}, false, {{3, 7}, {4}, {5, 8}, {6}}, 2,
       {"Card 1, OZ9QXA/P: QSOs 3 7", "Card 3, OZ9QXA: QSOs 5 8"}, "04 11:30"},
  };
  for (const Case& c : cases) {
    std::string what;
    for (const std::string& s : c.settings) what += s + " ";
    SCOPED_TRACE(what + (c.reversed ? "(log backwards)" : ""));
    TempDir d;
    writeFile(d.file("K1EA.LOG"), adifLog(c.reversed));
    std::vector<std::string> settings = c.settings;
    settings.push_back("-sentlog=sent.adi");
    ASSERT_EQ(runMorvak(d.path, settings).status, 0);
    const int rows = std::stoi(c.settings[0].substr(6));

    const RunResult r = runMorvak(d.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> expected;
    std::vector<std::string> sentCalls;
    int k = 0;
    for (; k < static_cast<int>(c.cards.size()); ++k) {
      expected.push_back(record(k, c.perSheet, c.cards[k], rows));
      for (const int i : c.cards[k]) sentCalls.push_back(upperCalled(qsos[i - 1].call));
    }
    for (; k % c.perSheet != 0; ++k) expected.push_back(record(k, c.perSheet, {}, rows));
    EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))), expected);
    // Everything that counts cards counts cards, not QSOs.
    EXPECT_TRUE(contains(r.out, "\nFinished, " + std::to_string(k) + " cards generated.\n")) << r.out;
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), k / c.perSheet));
    // The sent log lists every QSO of every card, in card order.
    EXPECT_TRUE(contains(r.out, "\nSent log sent.adi written, " + std::to_string(sentCalls.size()) + " QSOs.\n"))
        << r.out;
    const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
    EXPECT_TRUE(sent.ok);
    std::vector<std::string> calls;
    for (const auto& rec : sent.records) calls.push_back(rec.at("CALL"));
    EXPECT_EQ(calls, sentCalls);
    // The latest QSO printed is the stored last card.
    const auto lines = cfgLines(d);
    EXPECT_EQ(lines[21] + " " + lines[22], c.latest);

    const RunResult listing = runMorvak(d.path, {"-qptest"});
    EXPECT_EQ(listing.status, 0) << listing.out;
    std::vector<std::string> shared = c.shared;
    if (rows == 1) {
      EXPECT_FALSE(contains(listing.out, "QSO 1: card")) << "no verdicts without a choice";
    }
    EXPECT_EQ(sharedLines(listing.out), shared) << listing.out;
  }
}

// Six QSOs of one station on cards of five rows: a full card and a card of
// one more QSO, one sheet. The position test names the station as the
// card does, without the blanks of its log column.
TEST(SharedCards, SixQsosOfOneStationMakeTwoCards) {
  TempDir d;
  std::string log = "Date     UTC   Call       Freq   Mode Rpt  Remarks\n";
  const char* calls[] = {"LA9XYZ", "la9xyz", "LA9XYZ", "La9Xyz", "LA9XYZ", "la9XYZ"};
  for (int k = 0; k < 6; ++k) {
    const std::string day(1, static_cast<char>('1' + k)), minute(1, static_cast<char>('0' + k));
    log += eqfLine("0" + day + "Mar 98", "12:0" + minute, calls[k], "14.025", "CW", "599");
  }
  writeFile(d.file("K1EA.LOG"), log);
  ASSERT_EQ(runMorvak(d.path, {"-rows=5"}).status, 0);
  const RunResult r = runMorvak(d.path, {});
  ASSERT_EQ(r.status, 0) << r.out;
  std::string first = "posCard1 (LA9XYZ)";
  for (int k = 0; k < 5; ++k)
    first += " (599) (CW) (14.025) (12:0" + std::to_string(k) + ") (0" + std::to_string(k + 1) + ") (Mar) (1998)";
  const std::string second = "posCard2 (la9XYZ) (599) (CW) (14.025) (12:05) (06) (Mar) (1998) 1 print1rows";
  EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))), (std::vector<std::string>{first + " 5 printrows", second}));
  EXPECT_TRUE(contains(r.out, "\nFinished, 2 cards generated.\n")) << r.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));

  const RunResult listing = runMorvak(d.path, {"-qptest"});
  EXPECT_EQ(sharedLines(listing.out), std::vector<std::string>{"Card 1, LA9XYZ: QSOs 1 2 3 4 5"}) << listing.out;
  EXPECT_TRUE(contains(listing.out, "\nNot a QSO line: no card\n")) << listing.out;
  EXPECT_TRUE(contains(listing.out, "\nQSO 6: card\n")) << listing.out;
}

TEST(SharedCards, PositionTestWithoutSharedCards) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), eqfLine("03Mar 98", "07:12", "OZ9QXA", "3.525", "CW", "579") +
                                    eqfLine("03Mar 98", "07:31", "SM9ZQB", "3.531", "CW", "599"));
  const RunResult listing = runMorvak(d.path, {"-rows=4", "-qptest"});
  EXPECT_EQ(listing.status, 0) << listing.out;
  EXPECT_EQ(sharedLines(listing.out), std::vector<std::string>{"No two QSOs share a card."}) << listing.out;
  EXPECT_FALSE(fs::exists(d.file("LOG.PS")));
}

// -new with shared cards: the second run groups the new QSOs only.
TEST(SharedCards, NewQsosShareCardsOfTheirOwn) {
  TempDir d;
  std::string log = "<EOH>\n";
  auto add = [&log](int k) {
    const Qso& q = qsos[k - 1];
    std::string hhmm = q.time;
    hhmm.erase(2, 1);
    log += adifRecord({{"CALL", q.call}, {"QSO_DATE", std::string("202403") + q.day}, {"TIME_ON", hhmm},
                       {"FREQ", q.freq}, {"MODE", q.mode}, {"RST_SENT", q.rpt}});
  };
  for (int k = 1; k <= 4; ++k) add(k);
  writeFile(d.file("K1EA.LOG"), log);
  ASSERT_EQ(runMorvak(d.path, {"-rows=3", "-new=1"}).status, 0);
  ASSERT_EQ(runMorvak(d.path, {}).status, 0);
  EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))).size(), 4u);  // OZ9QXA, OZ9QXA/P, SM9ZQB and an empty card
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  for (int k = 5; k <= 9; ++k) {
    if (k != 7) add(k);
  }
  writeFile(d.file("K1EA.LOG"), log);
  const RunResult r = runMorvak(d.path, {});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))),
            (std::vector<std::string>{record(0, 2, {5, 8}, 3), record(1, 2, {6}, 3), record(2, 2, {9}, 3),
                                      record(3, 2, {}, 3)}));
  EXPECT_TRUE(contains(r.out, "\nFinished, 4 cards generated.\nLeft out 4 QSOs: 4 before the last card.\n")) << r.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  const auto lines = cfgLines(d);
  EXPECT_EQ(lines.back(), "-LASTCALL=SM9ZQB");
}

// Blank cards have as many empty rows as the cards of QSOs; they complete
// their sheet, and a blank run writes no sent log.
TEST(SharedCards, BlankCardsOfThreeRows) {
  TempDir d;
  ASSERT_EQ(runMorvak(d.path, {"-rows=3", "-sentlog=sent.adi"}).status, 0);
  const RunResult r = runMorvak(d.path, {"-blanks=3"});
  ASSERT_EQ(r.status, 0) << r.out;
  const std::vector<std::string> expected = {record(0, 2, {}, 3), record(1, 2, {}, 3), record(2, 2, {}, 3),
                                             record(3, 2, {}, 3)};
  EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))), expected);
  EXPECT_TRUE(contains(r.out, "\nFinished, 4 cards generated.\n")) << r.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  EXPECT_FALSE(fs::exists(d.file("sent.adi")));
}

}  // namespace
}  // namespace morvak::test
