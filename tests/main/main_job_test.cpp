// The main job end to end: the program run in a directory of its own, from
// the log to the document and the stored configuration.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// A record is a whole document line, so comparing records also checks the word that closes each
// card, printcard or print1card. The order of the document is kept, which lets the tests compare
// by index.
std::vector<std::string> cardRecords(const std::string& psFile) {
  std::vector<std::string> recs;
  for (const std::string& line : splitLines(readFile(psFile)))
    if (line.rfind("posCard", 0) == 0) recs.push_back(line);
  return recs;
}

// A sheet is counted by the record that closes it: only its last card ends in print1card, the
// others end in printcard. With one card per sheet each record ends in print1card, so three cards
// count as three sheets.
int sheets(const std::vector<std::string>& recs) {
  int n = 0;
  for (const std::string& r : recs) n += r.ends_with(" print1card");
  return n;
}

// The middle part of an empty card's record, with a blank at both ends so that it joins directly
// between "posCard1" and "printcard". Its year is the bare (19), where a QSO card has four digits.
const std::string emptyCard = " (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) ";

TEST(MainJob, DefaultRunWithoutALogMakesOneSheetOfEmptyCards) {
  TempDir dir;
  const RunResult r = runMorvak(dir.path, {});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nFinished, 2 cards generated.\n")) << r.out;
  EXPECT_EQ(cardRecords(dir.file("LOG.PS")),
            (std::vector<std::string>{"posCard1" + emptyCard + "printcard",
                                      "posCard2" + emptyCard + "print1card"}));
  // The document ends with the record of the sheet's last card.
  EXPECT_TRUE(readFile(dir.file("LOG.PS")).ends_with("print1card\n"));
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1));
  // No configuration was there before, so this run wrote it. Other tests index into these 48
  // lines.
  EXPECT_EQ(splitLines(readFile(dir.file("morvak.cfg"))).size(), 48u);
}

// One example log: logProg is the value given to -slog, and records are the exact card records
// expected, in log order.
struct Sample {
  const char* file;
  const char* logProg;
  std::vector<std::string> records;
};

// The order matters: the demo test takes its expected cards from samples[2], the K1EA entry. Each
// entry must have 12 records, because the test below expects 12 cards on 6 sheets for every
// sample.
const Sample samples[] = {
    {"LOG-EQF.LOG", "LOG-EQF",
     {"posCard1 (OZ9QXA) (579) (CW) (3.525) (07:12) (03) (Mar) (1998) printcard",
      "posCard2 (SM9ZQB) (599) (CW) (3.531) (07:31) (03) (Mar) (1998) print1card",
      "posCard1 (DL9XQC) (559) (CW) (7.012) (18:05) (14) (Mar) (1998) printcard",
      "posCard2 (G9QZD) (57) (SSB) (7.055) (18:47) (14) (Mar) (1998) print1card",
      "posCard1 (OH9XZE) (599) (CW) (14.025) (11:20) (02) (Apr) (1998) printcard",
      "posCard2 (ES9QQF) (59) (SSB) (14.195) (11:58) (02) (Apr) (1998) print1card",
      "posCard1 (PA9XZG) (58) (SSB) (21.250) (16:03) (19) (Apr) (1998) printcard",
      "posCard2 (LY9QXH) (599) (RTTY) (21.080) (16:40) (19) (Apr) (1998) print1card",
      "posCard1 (YL9ZXJ) (59) (SSB) (28.495) (09:15) (30) (May) (1998) printcard",
      "posCard2 (LA9QZK) (55) (SSB) (144.300) (21:02) (30) (May) (1998) print1card",
      "posCard1 (TF9XQL) (59) (FM) (145.500) (00:00) (06) (Jun) (1998) printcard",
      "posCard2 (OY9ZZM) (519) (CW) (50.110) (23:59) (21) (Jun) (1998) print1card"}},
    // The CT preset puts a fixed mode on every card.
    {"CT.LOG", "CT",
     {"posCard1 (OZ9QXA) (59) (SSB) (20) (00:02) (25) (Oct) (1998) printcard",
      "posCard2 (SM9ZQB) (59) (SSB) (20) (00:04) (25) (Oct) (1998) print1card",
      "posCard1 (K9XQZ) (59) (SSB) (20) (00:09) (25) (Oct) (1998) printcard",
      "posCard2 (DL9XQC) (59) (SSB) (40) (00:15) (25) (Oct) (1998) print1card",
      "posCard1 (EA9QZN) (59) (SSB) (40) (01:22) (25) (Oct) (1998) printcard",
      "posCard2 (G9QZD) (59) (SSB) (80) (02:47) (25) (Oct) (1998) print1card",
      "posCard1 (JA9XQP) (59) (SSB) (15) (07:10) (25) (Oct) (1998) printcard",
      "posCard2 (VK9ZQR) (59) (SSB) (15) (09:33) (25) (Oct) (1998) print1card",
      "posCard1 (PY9XQS) (59) (SSB) (10) (12:01) (25) (Oct) (1998) printcard",
      "posCard2 (ZS9QZT) (59) (SSB) (10) (13:46) (25) (Oct) (1998) print1card",
      "posCard1 (W9QXU) (59) (SSB) (20) (16:28) (26) (Oct) (1998) printcard",
      "posCard2 (UA9ZQV) (59) (SSB) (40) (23:58) (26) (Oct) (1998) print1card"}},
    {"K1EA.LOG", "K1EA",
     {"posCard1 (OZ9QXA) (599) (CW) (20) (00:01) (28) (Nov) (1998) printcard",
      "posCard2 (SM9ZQB) (599) (CW) (20) (00:03) (28) (Nov) (1998) print1card",
      "posCard1 (W9QXU) (599) (CW) (20) (00:06) (28) (Nov) (1998) printcard",
      "posCard2 (DL9XQC) (599) (CW) (40) (00:20) (28) (Nov) (1998) print1card",
      "posCard1 (G9QZD) (599) (CW) (80) (03:12) (28) (Nov) (1998) printcard",
      "posCard2 (OH9XZE) (579) (CW) (160) (05:45) (28) (Nov) (1998) print1card",
      "posCard1 (JA9XQP) (599) (CW) (15) (08:30) (28) (Nov) (1998) printcard",
      "posCard2 (VK9ZQR) (599) (CW) (15) (11:07) (28) (Nov) (1998) print1card",
      "posCard1 (PY9XQS) (599) (CW) (10) (13:52) (28) (Nov) (1998) printcard",
      "posCard2 (ZS9QZT) (599) (CW) (10) (15:19) (29) (Nov) (1998) print1card",
      "posCard1 (VE9ZQW) (599) (CW) (20) (19:40) (29) (Nov) (1998) printcard",
      "posCard2 (UA9ZQV) (599) (CW) (40) (23:57) (29) (Nov) (1998) print1card"}},
};

TEST(MainJob, SampleLogsOfTheKnownLoggingPrograms) {
  for (const Sample& s : samples) {
    TempDir dir;
    // The copy gets a name other than the default K1EA.LOG, so cards can come out only if the
    // stored -logfile is used.
    writeFile(dir.file("MY.LOG"), readFile(examplePath(s.file)));
    // The first run stores the switches and makes no cards; the second makes them.
    RunResult r = runMorvak(dir.path, {"-logfile=MY.LOG", std::string("-slog=") + s.logProg});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_FALSE(fileExists(dir.file("LOG.PS"))) << s.file;
    r = runMorvak(dir.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.ends_with("\nFinished, 12 cards generated.\n")) << r.out;
    EXPECT_EQ(cardRecords(dir.file("LOG.PS")), s.records) << s.file;
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 6)) << s.file;
    // The log is only read.
    EXPECT_EQ(readFile(dir.file("MY.LOG")), readFile(examplePath(s.file)));
  }
}

TEST(MainJob, DemoDirectoryMakesTheCardsOfItsLog) {
  TempDir dir;
  // Copying a file onto a directory path puts it inside under its own name, so the demo runs on a
  // copy and the example directory stays unchanged.
  for (const auto& entry : std::filesystem::directory_iterator(examplePath("demo")))
    std::filesystem::copy(entry.path(), dir.path);
  RunResult r = runMorvak(dir.path, {});
  EXPECT_EQ(r.status, 0) << r.out;
  // The demo brings its own configuration, and this message would mean that it was not found.
  EXPECT_FALSE(contains(r.out, "No configuration file")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nFinished, 12 cards generated.\n")) << r.out;
  EXPECT_EQ(cardRecords(dir.file("LOG.PS")), samples[2].records);
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 6));
  // This call sign is in none of the expected card records, so the check covers text outside them.
  EXPECT_TRUE(contains(readFile(dir.file("LOG.PS")), "(LA9XYZ)"));
  // The date and time of the last card are stored, and read back without a word.
  const std::vector<std::string> cfgLines = splitLines(readFile(dir.file("morvak.cfg")));
  // This must stop the test on failure, since the iterators below reach up to begin() + 23.
  ASSERT_EQ(cfgLines.size(), 48u);
  // Entries 19 to 22, counted from 0, are year, month, day and time. They match the last record of
  // samples[2]: (23:57) (29) (Nov) (1998).
  EXPECT_EQ(std::vector<std::string>(cfgLines.begin() + 19, cfgLines.begin() + 23),
            (std::vector<std::string>{"1998", "Nov", "29", "23:57"}));
  r = runMorvak(dir.path, {});
  EXPECT_FALSE(contains(r.out, "Illegal config file parameter")) << r.out;
  EXPECT_EQ(r.status, 0);
}

// A log of n LOG-EQF lines, which the default positions read.
std::string eqfLog(int n) {
  // The heading gives no card: the tests count on exactly n QSOs from this log.
  std::string log = "Date     UTC   Call       Freq   Mode Rpt\n";
  for (int k = 0; k < n; ++k) {
    char line[64];
    // The remainders keep each field at a fixed width for any n, so the columns never shift. For k
    // = 61 the line starts "06Mar 98 01:01 LA1XQZ". Days and times repeat in long logs, so they do
    // not identify a line.
    std::snprintf(line, sizeof line, "%02dMar 98 %02d:%02d LA%dXQZ     14.025 CW   599\n",
                  1 + k % 28, k / 60 % 24, k % 60, k % 10);
    log += line;
  }
  return log;
}

TEST(MainJob, LastSheetIsFilledWithEmptyCards) {
  struct Case {
    int perSheet, qsos, cards, pages;
  };
  // The cards are the QSOs rounded up to full sheets, with at least one sheet. Five QSOs at four
  // per sheet give two sheets, so 8 cards, 3 of them empty; no QSOs at three per sheet still give
  // 3 empty cards.
  const Case cases[] = {{2, 5, 6, 3}, {2, 4, 4, 2}, {4, 5, 8, 2}, {4, 8, 8, 2},
                        {3, 4, 6, 2}, {1, 3, 3, 3}, {3, 0, 3, 1}};
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), eqfLog(c.qsos));  // the default log name
    runMorvak(dir.path, {"-qsls=" + std::to_string(c.perSheet)});
    const RunResult r = runMorvak(dir.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(r.out.ends_with("\nFinished, " + std::to_string(c.cards) + " cards generated.\n"))
        << r.out;
    const auto recs = cardRecords(dir.file("LOG.PS"));
    // The loop indexes recs up to c.cards, so a wrong count has to end the test here.
    ASSERT_EQ(static_cast<int>(recs.size()), c.cards);
    for (int k = 0; k < c.cards; ++k) {
      // Nine characters take in the blank after the position digit. Positions start again on each
      // sheet: at four per sheet, k = 4 is posCard1.
      EXPECT_EQ(recs[k].substr(0, 9), "posCard" + std::to_string(k % c.perSheet + 1) + " ");
      // Empty cards may come only after the last QSO, never between QSO cards.
      EXPECT_EQ(contains(recs[k], emptyCard), k >= c.qsos) << recs[k];
    }
    EXPECT_EQ(sheets(recs), c.pages);
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), c.pages)) << c.perSheet << " " << c.qsos;
  }
}

TEST(MainJob, CountsPastSixteenBits) {
  TempDir dir;
  // 100000 is beyond 65535, and the 50000 sheets are beyond 32767, the signed limit. The number is
  // even, so the default two cards per sheet need no empty card.
  writeFile(dir.file("K1EA.LOG"), eqfLog(100000));
  const RunResult r = runMorvak(dir.path, {});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(r.out.ends_with("\nFinished, 100000 cards generated.\n")) << r.out;
  const auto recs = cardRecords(dir.file("LOG.PS"));
  ASSERT_EQ(recs.size(), 100000u);
  EXPECT_EQ(sheets(recs), 50000);
  EXPECT_EQ(recs.back().substr(0, 9), "posCard2 ");
}

TEST(MainJob, DocumentReplacesAnOlderOne) {
  // The old document is replaced whole: nothing of it is left, whether it
  // was longer or shorter than the new one.
  TempDir fresh;
  writeFile(fresh.file("K1EA.LOG"), eqfLog(5));
  ASSERT_EQ(runMorvak(fresh.path, {}).status, 0);
  // The comparison is byte for byte, so it relies on the same log and settings giving the same
  // document in any directory.
  const std::string want = readFile(fresh.file("LOG.PS"));
  // The long text would leave a tail if the file were overwritten without being cut, and the short
  // one would remain in front if the new document were appended.
  for (const std::string& old : {std::string(300000, '%') + "\n", std::string("%!PS\n")}) {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), eqfLog(5));
    writeFile(dir.file("LOG.PS"), old);
    const RunResult r = runMorvak(dir.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(readFile(dir.file("LOG.PS")), want) << old.size();
  }
  EXPECT_TRUE(printsCleanly(fresh.file("LOG.PS"), 3));
}

TEST(MainJob, DayWithATrailingBlankIsStoredWithoutIt) {
  TempDir dir;
  //                            0         1         2         3         4
  //                            01234567890123456789012345678901234567890123
  writeFile(dir.file("K1EA.LOG"), "7 Mar 98 14:32 LA1ABC     14.025 CW   599  \n");
  RunResult r = runMorvak(dir.path, {});
  EXPECT_EQ(r.status, 0) << r.out;
  // The log gives the day two columns, so the card prints "7 " with its blank, while the
  // configuration keeps "7".
  EXPECT_EQ(cardRecords(dir.file("LOG.PS"))[0],
            "posCard1 (LA1ABC) (599) (CW) (14.025) (14:32) (7 ) (Mar) (1998) printcard");
  EXPECT_EQ(splitLines(readFile(dir.file("morvak.cfg")))[21], "7");
  // The second run reads the stored day back, which would show a value that the configuration
  // reader refuses.
  r = runMorvak(dir.path, {});
  EXPECT_FALSE(contains(r.out, "Illegal config file parameter")) << r.out;
  EXPECT_EQ(r.status, 0);
}

// The run of a log of three QSOs after a run that stored `dest` as the
// document's name.
RunResult runToDocument(const TempDir& dir, const std::string& dest) {
  // Two runs are needed: the first only stores the switch, and the second makes the cards. Only
  // the second result is returned.
  writeFile(dir.file("K1EA.LOG"), eqfLog(3));
  runMorvak(dir.path, {"-dest=" + dest});
  return runMorvak(dir.path, {});
}

TEST(MainJob, DocumentThatCannotBeCreatedStopsTheCardGeneration) {
  TempDir dir;
  // The directory nodir is never made, so the document cannot be opened at all.
  const RunResult r = runToDocument(dir, "nodir/LOG.PS");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "Creating nodir/LOG.PS From empty.\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Finished")) << r.out;
  // The log was not read: no last card was remembered.
  EXPECT_EQ(splitLines(readFile(dir.file("morvak.cfg")))[22], "0");
}

TEST(MainJob, WriteErrorOfTheDocumentFailsTheRun) {
  TempDir dir;
  // On Linux /dev/full opens normally but fails each write for lack of space, so this run gets
  // past creating the document and fails in writing it.
  const RunResult r = runToDocument(dir, "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "\nError in writing to PostScript file /dev/full\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Finished")) << r.out;
}

TEST(MainJob, LogThatIsADirectoryIsReportedAndReadAsEmpty) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("K1EA.LOG"));
  const RunResult r = runMorvak(dir.path, {});
  // A missing log gives the same sheet of empty cards with status 0; a directory in its place is
  // an error, though the sheet is still made.
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(contains(r.out, "\nCannot read log file K1EA.LOG: it is a directory\n")) << r.out;
  EXPECT_TRUE(r.out.ends_with("\nFinished, 2 cards generated.\n")) << r.out;
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1));
}

TEST(MainJob, BytesOfEveryKindInTheLog) {
  const std::string qso = "05Mar 98 14:32 LA1ABC     14.025 CW   599  ";
  std::string all;
  // The index equals the byte value, so all.substr(128, 3) is bytes 128 to 130. Line feed and
  // Ctrl-Z (26) become x, because they would end the line or the log early.
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c == '\n' || c == 26 ? 'x' : c);
  // Here qsos is the number of lines that should give a card, not the number of QSO texts in the
  // log.
  struct Case {
    const char* what;
    std::string log;
    int qsos;
  };
  // Strings with a NUL need an explicit length, or they would end at it. "05Mar\0" with length 6
  // replaces exactly the first six characters, so the later columns stay in place. The slices from
  // 40 and 91 bring in parentheses and a backslash, which have a meaning of their own in
  // PostScript strings.
  const Case cases[] = {
      {"NUL in a line", qso.substr(0, 41) + std::string("\0\0", 2) + "\n" + qso + "\n", 2},
      {"NUL before the fields", std::string("05Mar\0", 6) + qso.substr(6) + "\n", 0},
      {"bytes of every value in the remarks", qso + all + "\n" + qso + all + all + "\n", 2},
      {"bytes of every value in the fields",
       "05" + all.substr(128, 3) + " 98 14:32 LA1ABC     " + all.substr(40, 7) + all.substr(1, 5) +
           all.substr(91, 4) + all.substr(200) + "\n",
       1},
      {"a line of 5000 characters", std::string(5000, 'A') + "\n" + qso, 1},
      {"no line end at all", qso + qso + qso, 1},
      {"a lone Ctrl-Z", "\x1a", 0},
      {"carriage returns only", qso + "\r" + qso + "\r", 1},
      {"text after Ctrl-Z", qso + "\n\x1a" + qso + "\n", 1},
  };
  for (const Case& c : cases) {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), c.log);
    const RunResult r = runMorvak(dir.path, {});
    EXPECT_EQ(r.status, 0) << c.what << r.out;
    const auto recs = cardRecords(dir.file("LOG.PS"));
    // Rounds up to an even number for two cards per sheet, with one sheet at least: 0, 1 and 2
    // QSOs all give 2 cards.
    const int cards = std::max(2, c.qsos + c.qsos % 2);
    ASSERT_EQ(static_cast<int>(recs.size()), cards) << c.what;
    for (int k = 0; k < cards; ++k) EXPECT_EQ(contains(recs[k], emptyCard), k >= c.qsos) << c.what;
    EXPECT_TRUE(r.out.ends_with("\nFinished, " + std::to_string(cards) + " cards generated.\n"))
        << c.what << r.out;
    // Matching records alone would not show that odd bytes from the log leave the document
    // printable, so Ghostscript has to run it too.
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), cards / 2)) << c.what;
  }
}

}  // namespace
}  // namespace morvak::test
