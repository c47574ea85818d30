// The log read once, from its start to its end, whatever it is: a file, a
// pipe or a FIFO gives the same cards; a log that is missing or fails to
// read is told on the console.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// 3,000 QSO lines of the LOG-EQF layout, far more than the start of a log
// that is read to tell its kind.
std::string textLog() {
  std::string log = "LOG-EQF  a heading\n\n";
  for (int n = 0; n < 3000; ++n) {
    char line[80];
    std::snprintf(line, sizeof line, "%02dMar 98 %02d:%02d LA%dABC     14.%03d CW   599  \n",
                  n % 31 + 1, n % 24, n % 60, n % 10, n % 1000);
    log += line;
  }
  return log;
}

std::string adifLog() {
  std::string log = "exported\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int n = 0; n < 3000; ++n) {
    char rec[200];
    std::snprintf(rec, sizeof rec,
                  "<CALL:6>LA%dQZK <QSO_DATE:8>2024%02d%02d <TIME_ON:4>%02d%02d <FREQ:6>14.%03d"
                  " <MODE:2>CW <RST_SENT:3>599 <QSL_SENT:1>N <EOR>\n",
                  n % 10, n % 12 + 1, n % 28 + 1, n % 24, n % 60, n % 1000);
    log += rec;
  }
  return log;
}

// A contest log of 3,000 QSO lines, some 200 KB: the start read to tell its
// kind ends in the middle of a line.
std::string cabrilloLog() {
  std::string log = "START-OF-LOG: 3.0\r\nCONTEST: CQ-WW-CW\r\nCALLSIGN: LA9QZK\r\n";
  static const char* const modes[] = {"CW", "PH", "RY", "DG", "FM"};
  for (int n = 0; n < 3000; ++n) {
    char line[120];
    std::snprintf(line, sizeof line,
                  "QSO: %5d %s 2024-11-%02d %02d%02d LA9QZK        599 14     "
                  "DL%dQ%c%c        599 %02d     0\r\n",
                  14000 + n % 350, modes[n % 5], n % 28 + 1, n % 24, n % 60, n % 10,
                  'A' + n % 26, 'A' + n / 26 % 26, n % 40 + 1);
    log += line;
  }
  return log + "END-OF-LOG:\r\n";
}

struct Cards {
  RunResult run;         // the card run, its output with the exit status at the end
  std::string document;  // LOG.PS
  std::string listing;   // the output of -qptest
};

// The cards and the position test of the log L.LOG in dir, read as `how`
// gives it: "file", "pipe" or "fifo".
Cards cardsOf(const TempDir& dir, const std::string& how) {
  const std::string bin = shellQuote(MORVAK_BIN);
  std::string logName = "L.LOG";
  std::string feed;
  if (how == "pipe") {
    logName = "/dev/stdin";
    feed = "cat L.LOG | ";
  } else if (how == "fifo") {
    logName = "F";
    feed = "rm -f F && mkfifo F && (cat L.LOG > F &) && ";
  }
  Cards c;
  EXPECT_EQ(runShell(dir.path, bin + " -qsls=4 -logfile=" + logName).status, 0);
  c.run = runShell(dir.path, feed + bin + "; echo status $?");
  c.document = readFile(dir.file("LOG.PS"));
  c.listing = runShell(dir.path, feed + bin + " -qptest").out;
  return c;
}

TEST(LogStream, PipeAndFifoGiveTheCardsOfTheFile) {
  for (const bool adif : {false, true}) {
    TempDir dir;
    writeFile(dir.file("L.LOG"), adif ? adifLog() : textLog());
    const Cards file = cardsOf(dir, "file");
    EXPECT_NE(file.run.out.find("\nFinished, 3000 cards generated.\n"), std::string::npos)
        << file.run.out;
    EXPECT_TRUE(file.run.out.ends_with("status 0\n")) << file.run.out;
    // A card for every QSO, on whole sheets; that such a document prints is
    // the concern of the document's own tests.
    const std::vector<std::string> records = cardRecords(file.document);
    ASSERT_EQ(records.size(), 3000u);
    EXPECT_TRUE(records.back().ends_with(" print1card")) << records.back();
    for (const char* how : {"pipe", "fifo"}) {
      const Cards other = cardsOf(dir, how);
      EXPECT_EQ(other.run.out, file.run.out) << how << (adif ? " ADIF" : " text");
      EXPECT_TRUE(other.document == file.document) << how << (adif ? " ADIF" : " text");
      std::string listing = other.listing;
      if (adif) {
        // The listing of an ADIF log names the log.
        const std::string name = std::string(how) == "pipe" ? "/dev/stdin" : "F";
        const std::size_t at = listing.find("The log " + name + " is read as ADIF");
        ASSERT_NE(at, std::string::npos) << listing.substr(0, 600);
        listing.replace(at + 8, name.size(), "L.LOG");
      }
      EXPECT_TRUE(listing == file.listing) << how << (adif ? " ADIF" : " text");
    }
    // The listing shows every QSO.
    EXPECT_EQ(countOf(file.listing, "Day: "), 3000u);
  }
}

TEST(LogStream, PipeAndFifoGiveTheCardsOfACabrilloFile) {
  TempDir dir;
  writeFile(dir.file("L.LOG"), cabrilloLog());
  const Cards file = cardsOf(dir, "file");
  EXPECT_NE(file.run.out.find("\nFinished, 3000 cards generated.\n"), std::string::npos)
      << file.run.out;
  EXPECT_TRUE(file.run.out.ends_with("status 0\n")) << file.run.out;
  EXPECT_EQ(cardRecords(file.document).size(), 3000u);
  for (const char* card :
       {"\nposCard4 (DL3QDA) (599) (DIGI) (14.003) (03:03) (04) (Nov) (2024) print1card\n",
        "\nposCard4 (DL9QJL) (599) (FM) (14.199) (23:59) (04) (Nov) (2024) print1card\n"})
    EXPECT_NE(file.document.find(card), std::string::npos) << card;
  for (const char* how : {"pipe", "fifo"}) {
    const Cards other = cardsOf(dir, how);
    EXPECT_EQ(other.run.out, file.run.out) << how;
    EXPECT_TRUE(other.document == file.document) << how;
    std::string listing = other.listing;
    const std::string name = std::string(how) == "pipe" ? "/dev/stdin" : "F";
    const std::size_t at = listing.find("The log " + name + " is read as Cabrillo");
    ASSERT_NE(at, std::string::npos) << listing.substr(0, 600);
    listing.replace(at + 8, name.size(), "L.LOG");
    EXPECT_TRUE(listing == file.listing) << how;
  }
  EXPECT_EQ(countOf(file.listing, "\nDay: "), 3000u);
}

TEST(LogStream, MissingLogIsNamedOnStandardError) {
  TempDir dir;
  const std::string bin = shellQuote(MORVAK_BIN);
  ASSERT_EQ(runShell(dir.path, bin + " -logfile=NONE.LOG").status, 0);
  const RunResult r = runShell(dir.path, bin + " 2>err.txt");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("\nFinished, 2 cards generated.\n"), std::string::npos) << r.out;
  EXPECT_EQ(readFile(dir.file("err.txt")), "Log file NONE.LOG not found: the cards are empty\n");
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1));
}

TEST(LogStream, ReadErrorOfTheLogIsReportedAndFailsTheRun) {
  // Reading a process's memory file from its first byte fails with an I/O
  // error: the read of the log's start meets it.
  TempDir dir;
  if (!fileExists("/proc/self/mem")) GTEST_SKIP() << "no /proc";
  const std::string bin = shellQuote(MORVAK_BIN);
  ASSERT_EQ(runShell(dir.path, bin + " -logfile=/proc/self/mem").status, 0);
  const RunResult r = runShell(dir.path, bin);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\nCannot read log file /proc/self/mem: Input/output error\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nFinished, 2 cards generated.\n"), std::string::npos) << r.out;
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1));
}

}  // namespace
}  // namespace morvak::test
