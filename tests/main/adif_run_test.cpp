// ADIF logs end to end: recognised by their content, cards in file order,
// the position test without columns.
#include <gtest/gtest.h>

#include <algorithm>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// Takes the lines that begin with posCard, so a definition such as "/posCard1 {} def", which
// begins with a slash, is not counted as a card.
std::vector<std::string> cardRecords(const std::string& ps) {
  std::vector<std::string> records;
  for (const std::string& line : splitLines(ps))
    if (line.rfind("posCard", 0) == 0) records.push_back(line);
  return records;
}

struct AdifExample {
  const char* file;
  int cards;  // QSO cards in the example
};

TEST(AdifRun, EveryExamplePrintsOneCardPerRecord) {
  for (const AdifExample& e : {AdifExample{"sample.adi", 12}, AdifExample{"mixed.adi", 4}}) {
    TempDir dir;
    writeFile(dir.file("log.adi"), readFile(examplePath(e.file)));
    // The first run stores the log name in the configuration kept in dir; the second, without
    // options, makes the cards from it. Both must run in the same directory.
    ASSERT_EQ(runMorvak(dir.path, {"-logfile=log.adi"}).status, 0);
    const RunResult r = runMorvak(dir.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    const auto records = cardRecords(readFile(dir.file("LOG.PS")));
    // Two cards share a sheet and an odd one still needs its own: 12 cards give 6 sheets, 3 would
    // give 2. Without cards, one sheet is still expected.
    const int sheets = std::max(1, (static_cast<int>(records.size()) + 1) / 2);
    if (e.cards > 0) {
      EXPECT_EQ(static_cast<int>(records.size()), e.cards) << e.file;
    }
    EXPECT_NE(r.out.find("Finished, " + std::to_string(records.size()) + " cards generated."),
              std::string::npos)
        << r.out;
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), sheets)) << e.file;
  }
}

TEST(AdifRun, CardsComeInFileOrderWithTheCenturyOfTheDate) {
  TempDir dir;
  // No -logfile is given, so the log carries the name the program reads by default. Tags come in
  // both cases, and the third record has a call and a date but no time, frequency or mode.
  writeFile(dir.file("K1EA.LOG"),
            "ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n"
            "<CALL:6>LA9QZK <QSO_DATE:8>20240530 <TIME_ON:6>210233 <FREQ:9>144.30000"
            " <MODE:3>SSB <RST_SENT:2>55 <EOR>\n"
            "<call:5>G9QZD <qso_date:8>19991231 <time_on:4>2359 <band:3>40m <mode:4>MFSK"
            " <submode:3>FT8 <eor>\n"
            "<CALL:4>N0XX <QSO_DATE:8>20240530 <EOR>\n");
  // A century of 19 would make "1924" of a text log's "24"; ADIF dates carry their own.
  ASSERT_EQ(runMorvak(dir.path, {"-century=19", "-fixrpt=599"}).status, 0);
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  // The fixed report replaces the 55 of the first record and fills in for the second, which has
  // none. Seconds are dropped, FT8 wins over MFSK, and 40m stands in for the absent frequency.
  // N0XX gets no card.
  EXPECT_EQ(cardRecords(readFile(dir.file("LOG.PS"))),
            (std::vector<std::string>{
                "posCard1 (LA9QZK) (599) (SSB) (144.300) (21:02) (30) (May) (2024) printcard",
                "posCard2 (G9QZD) (599) (FT8) (40m) (23:59) (31) (Dec) (1999) print1card"}));
  // The last card reaches the configuration file as for a text log.
  const auto lines = splitLines(readFile(dir.file("morvak.cfg")));
  // Indexes count from 0, so the year is on the twentieth line. The values are those of G9QZD, the
  // last card made, not of the N0XX record after it.
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[19], "1999");
  EXPECT_EQ(lines[20], "Dec");
  EXPECT_EQ(lines[21], "31");
  EXPECT_EQ(lines[22], "23:59");
}

TEST(AdifRun, BandCaptionShowsTheBandField) {
  TempDir dir;
  writeFile(dir.file("K1EA.LOG"),
            "<CALL:6>OZ9QXA <QSO_DATE:8>20240103 <TIME_ON:4>0712 <BAND:3>80m <FREQ:5>3.525 <EOR>\n");
  ASSERT_EQ(runMorvak(dir.path, {"-bandfrq=band"}).status, 0);
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  const auto records = cardRecords(readFile(dir.file("LOG.PS")));
  ASSERT_FALSE(records.empty());
  // The record holds both a band and a frequency, so 80m shows that the option decides. The absent
  // report and mode stay as empty strings, which keeps the count at eight.
  EXPECT_EQ(records[0], "posCard1 (OZ9QXA) () () (80m) (07:12) (03) (Jan) (2024) printcard");
}

TEST(AdifRun, PositionTestListsTheRecordsWithoutColumns) {
  TempDir dir;
  writeFile(dir.file("K1EA.LOG"),
            "<CALL:6>OZ9QXA <QSO_DATE:8>20240103 <TIME_ON:4>0712 <FREQ:8>3.525000 <MODE:2>CW"
            " <RST_SENT:3>579 <EOR>\n");
  const RunResult r = runMorvak(dir.path, {"-qptest"});
  EXPECT_NE(r.out.find("The log K1EA.LOG is read as ADIF"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Day: 03, Mon: Jan, Yr: 2024, Wrk: OZ9QXA, Hr: 07, Min: 12, Frq: 3.525,"
                       " Mod: CW, Rpt: 579\n"),
            std::string::npos)
      << r.out;
  // Ten zeros are the start of the tens ruler, so finding none means that no ruler was printed.
  EXPECT_EQ(r.out.find("0000000000"), std::string::npos) << "no rulers for ADIF";
}

TEST(AdifRun, TextLogThatMentionsTagsIsStillReadByColumns) {
  // A LOG-EQF line, with a remark that holds an ADIF-looking tag but no record end.
  TempDir dir;
  // The first line has 29 characters, too short for a QSO in the default columns, so the first
  // card must come from the second line.
  writeFile(dir.file("K1EA.LOG"),
            "Log of LA9XYZ  <CALL> remarks\n"
            "01Jan 98 12:34 N0CALL     14.025 CW   599\n");
  ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
  const auto records = cardRecords(readFile(dir.file("LOG.PS")));
  ASSERT_FALSE(records.empty());
  // These 18 characters cover the card's place and its call, and leave the other fields out of the
  // comparison.
  EXPECT_EQ(records[0].substr(0, 18), "posCard1 (N0CALL) ");
}

}  // namespace
}  // namespace morvak::test
