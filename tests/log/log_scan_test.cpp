#include "log/log_scan.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <random>
#include <vector>

#include "card/card_run.hpp"
#include "log/log_reader.hpp"
#include "card/cards.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "util/line_reader.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "support/card_run_scope.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"
#include "util/strings.hpp"

namespace morvak {
namespace {

tlpos pos(char hk, int h, char tk, int t) {
  tlpos p;
  p.hd_t = hk;
  p.tl_t = tk;
  p.hd = static_cast<int16_t>(h);
  p.tl = static_cast<int16_t>(t);
  return p;
}

TEST(LogScan, CallSigns) {
  struct Case {
    const char* field;
    bool call;
  };
  const Case cases[] = {
      {"N0CALL", true},    {"AB1", true},       {"N0CALL.P", true}, {"LA9XYZ,2", true},
      {"A1", false},       {"ABC", false},      {"N0CALL/P", false}, {"123", false},
      {"N0 CALL", false},  // cut at the blank to "N0": one letter
      {" N0CALL", false},  // cut at the leading blank to the empty text
      {"", false},         {"N0CALL\t", false},
      {"\x9B" "X1", true},  // a national letter counts as a letter
  };
  const tlpos q = pos('A', 2, 'A', 12);
  for (const Case& c : cases) {
    std::string line = "xx";
    line += c.field;
    EXPECT_EQ(isCallStr(line, q), c.call) << '"' << c.field << '"';
  }
  // Only a head of kind 'A' cuts the field at its first blank.
  EXPECT_TRUE(isCallStr("N0CALL   ", pos('A', 0, 'A', 8)));
  EXPECT_FALSE(isCallStr("N0CALL   ", pos('G', 0, 'A', 8)));
  EXPECT_TRUE(isCallStr("N0CALL", pos('G', 0, 'E', 5)));
}

TEST(LogScan, EveryByteInACallSign) {
  // A letter, a digit, a comma or full stop keeps "N0" a call sign or makes
  // it one; a blank cuts it (kind 'A'); every other byte spoils it.
  const tlpos q = pos('A', 0, 'A', 5);
  for (int u = 1; u < 256; ++u) {
    const char c = static_cast<char>(u);
    const std::string field = std::string("N0") + c + "AB";
    const bool expected = isletter(c) || isdigitChar(c) || c == ',' || c == '.';
    EXPECT_EQ(isCallStr(field, q), expected) << "byte " << u;
    EXPECT_EQ(isIntStr(std::string("1") + c + "2", pos('A', 0, 'A', 2)), isdigitChar(c) || c == ' ')
        << "byte " << u;
  }
}

TEST(LogScan, NumberFields) {
  struct Case {
    const char* field;
    bool integer, day, hour, minute;
  };
  const Case cases[] = {
      {"98", true, false, false, false}, {"9A", false, false, false, false},
      {"  ", true, true, true, true},    {"", true, true, true, true},
      {"31", true, true, false, true},   {"32", true, false, false, true},
      {"00", true, true, true, true},    {"24", true, true, true, true},
      {"25", true, true, false, true},   {"60", true, false, false, true},
      {"61", true, false, false, false}, {" 7", true, true, true, true},
      {"7 ", true, true, true, true},    {"-1", false, false, false, false},
      {"+1", false, false, false, false},
  };
  const tlpos q = pos('A', 1, 'A', 2);
  for (const Case& c : cases) {
    std::string line = "x";
    line += c.field;
    EXPECT_EQ(isIntStr(line, q), c.integer) << '"' << c.field << '"';
    EXPECT_EQ(isDayStr(line, q), c.day) << '"' << c.field << '"';
    EXPECT_EQ(isHrStr(line, q), c.hour) << '"' << c.field << '"';
    EXPECT_EQ(isMinStr(line, q), c.minute) << '"' << c.field << '"';
  }
  // A run of digits too long for any number is simply too large.
  const std::string digits(81, '9');
  EXPECT_TRUE(isIntStr(digits, pos('A', 0, 'A', 80)));
  EXPECT_FALSE(isDayStr(digits, pos('A', 0, 'A', 80)));
  EXPECT_TRUE(isDayStr(std::string(80, '0') + "7", pos('A', 0, 'A', 80)));
  // Columns past the end of the line are not there.
  EXPECT_TRUE(isDayStr("1", pos('A', 0, 'A', 80)));
  EXPECT_TRUE(isDayStr("", pos('A', 5, 'A', 9)));
}

TEST(LogScan, GroupPositionsAreReadAsColumns) {
  // 'G03E03' names the third group for the cut, but columns 3 to 3 here.
  const std::string line = "12 34 99";
  EXPECT_TRUE(isDayStr(line, pos('G', 3, 'E', 3)));   // column 3: "3"
  EXPECT_FALSE(isDayStr(line, pos('G', 6, 'E', 7)));  // columns 6-7: "99"
}

TEST(LogScan, ShortestLineIsTheLargestTail) {
  fillBuildInfo();
  cfg_setDef();
  EXPECT_EQ(maxPos(), 41);  // the report of LOG-EQF ends in column 41
  c_qp.min = pos('G', 2, 'E', 77);
  EXPECT_EQ(maxPos(), 77);
  cfg_setDef();
}

// A document holding only the card records of the scan, for reading back.
struct ScanResult {
  std::vector<std::string> records;
  std::string out;
  int status = 0;
};

ScanResult scan(const std::string& logName, int cardsPerSheet = 2) {
  fillBuildInfo();
  cfg_setDef();
  loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
  loadCfg(cfg.logFileName, logName);
  crdNo = 0;
  crdCntTot = 0;
  test::TempDir dir;
  test::CardRunScope cards;
  cards.run.sink.doc.file = std::fopen(dir.file("cards").c_str(), "w");
  const std::size_t open = test::dirEntries("/proc/self/fd").size();
  testing::internal::CaptureStdout();
  const bool read = other_readLog(cardRunConsumer(cards.run));
  ScanResult r;
  r.out = testing::internal::GetCapturedStdout();
  // The log is closed again.
  EXPECT_EQ(test::dirEntries("/proc/self/fd").size(), open);
  cards.end();
  EXPECT_TRUE(PS_close(cards.run.sink.doc));
  EXPECT_TRUE(fileEnd);
  r.records = test::splitLines(test::readFile(dir.file("cards")));
  // The read gives back whether the log could be read; it notes nothing.
  r.status = read ? 0 : 1;
  return r;
}

ScanResult scanText(const std::string& bytes, int cardsPerSheet = 2) {
  test::TempDir dir;
  test::writeFile(dir.file("T.LOG"), bytes);
  return scan(dir.file("T.LOG"), cardsPerSheet);
}

//        0         1         2         3         4
//        01234567890123456789012345678901234567890123
const std::string qso = "05Mar 98 14:32 LA1ABC     14.025 CW   599  ";
const std::string card = "(LA1ABC) (599) (CW) (14.025) (14:32) (05) (Mar) (1998)";

TEST(LogScan, EveryQsoLineBecomesOneCard) {
  const std::string log = "LOG-EQF  heading of a log of some length, skipped\n"
                          "\n"
                          "Date     UTC   Call       Freq   Mode Rpt\n" +
                          qso + "\n" +
                          "-------- ----- ---------- ------ ---- ---  --------\n" + qso + "\n";
  const ScanResult r = scanText(log);
  EXPECT_EQ(r.records, (std::vector<std::string>{"posCard1 " + card + " printcard",
                                                 "posCard2 " + card + " print1card"}));
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
}

TEST(LogScan, LastLineWithOrWithoutLineEndAndShortLines) {
  EXPECT_EQ(scanText(qso + "\n").records.size(), 1u);
  EXPECT_EQ(scanText(qso).records.size(), 1u);
  EXPECT_EQ(scanText(qso + "\r\n" + qso + "\r\n").records.size(), 2u);
  // The shortest line that can hold a QSO here is 41 characters: the report
  // field of LOG-EQF ends in column 41, so a line of 41 characters is examined.
  EXPECT_EQ(scanText(qso.substr(0, 41)).records.size(), 1u);
  EXPECT_EQ(scanText(qso.substr(0, 40)).records.size(), 0u);
  // Ctrl-Z ends the log.
  EXPECT_EQ(scanText(qso + "\n\x1a" + qso + "\n").records.size(), 1u);
}

TEST(LogScan, LongLineIsExaminedInPieces) {
  // Both pieces of a line of 200 characters are lines of their own: the
  // second one (41 characters) is a QSO of its own here.
  const std::string line = qso + std::string(159 - qso.size(), '-') + qso.substr(0, 41);
  ASSERT_EQ(line.size(), 200u);
  EXPECT_EQ(scanText(line + "\n").records.size(), 2u);
}

TEST(LogScan, MissingLogIsAnEmptyLog) {
  test::TempDir dir;
  const ScanResult r = scan(dir.file("NONE.LOG"));
  EXPECT_TRUE(r.records.empty());
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(scan("").status, 0);
}

TEST(LogScan, LogThatIsADirectoryIsReportedAndFailsTheRun) {
  test::TempDir dir;
  const ScanResult r = scan(dir.path);
  EXPECT_TRUE(r.records.empty());
  EXPECT_EQ(r.out, "\nCannot read log file " + dir.path + ": it is a directory\n");
  EXPECT_EQ(r.status, 1);
}

TEST(LogScan, UnreadableLogIsReportedAndFailsTheRun) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  test::TempDir dir;
  test::writeFile(dir.file("LOCKED.LOG"), qso + "\n");
  chmod(dir.file("LOCKED.LOG").c_str(), 0);
  const ScanResult r = scan(dir.file("LOCKED.LOG"));
  EXPECT_TRUE(r.records.empty());
  EXPECT_NE(r.out.find("Cannot read log file " + dir.file("LOCKED.LOG") + ": "), std::string::npos);
  EXPECT_EQ(r.status, 1);
}

// A prolog that checks what each card record pushes: printcard takes exactly
// eight strings.
const char* checkingProlog = R"(%!PS
/posCard1 {} def /posCard2 {} def /posCard3 {} def /posCard4 {} def
/printcard { 8 { dup type /stringtype ne { /printcard cvx /typecheck signalerror } if pop } repeat } def
/print1card {printcard showpage} def
)";

TEST(LogScan, BytesOfEveryKindGiveValidRecords) {
  std::mt19937 rng(4711);
  // Any byte but Ctrl-Z, which would end the log at once.
  const auto anyByte = [&rng] {
    const auto b = static_cast<char>(rng() % 256);
    return b == '\x1a' ? 'Z' : b;
  };
  std::string log;
  // QSO lines whose other fields carry random bytes, and lines of noise.
  for (int n = 0; n < 400; ++n) {
    std::string line = qso;
    for (int col : {2, 3, 4, 26, 27, 33, 34, 35, 38, 39, 40, 41, 42})
      line[static_cast<std::size_t>(col)] = anyByte();
    log += line + "\n";
    std::string noise(rng() % 300, ' ');
    for (char& c : noise) c = anyByte();
    log += noise + "\n";
  }
  for (const std::string& tail :
       {std::string("\x1a"), std::string("\r\r\r"), std::string(1000, '\0'), qso + "\r" + qso}) {
    const ScanResult r = scanText(log + tail);
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.records.empty());
    test::TempDir dir;
    std::string doc = checkingProlog;
    for (const std::string& rec : r.records) doc += rec + "\n";
    if (r.records.back().find("print1card") == std::string::npos) doc += "showpage\n";
    test::writeFile(dir.file("check.ps"), doc);
    EXPECT_TRUE(test::printsCleanly(dir.file("check.ps"), static_cast<int>(r.records.size() + 1) / 2));
  }
  // A log of nothing but a Ctrl-Z, or of carriage returns only, is empty.
  EXPECT_TRUE(scanText("\x1a").records.empty());
  EXPECT_TRUE(scanText(std::string(500, '\r')).records.empty());
  EXPECT_TRUE(scanText(std::string(500, '\0')).records.empty());
}

}  // namespace
}  // namespace morvak
