/*
 * Checks what the position test of a text log prints, comparing captured standard output with
 * rulers and summaries spelled out here. The fixture restores the default configuration, then puts
 * its own nine column ranges into the global c_qp. The first tests hand a single line to
 * lprintCard; the later ones name a log in cfg and let qp_testlog read it.
 */
#include "log/position_test.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// Tens digit of each column, with the units digit in the second ruler: column 38 has a 3 here and
// an 8 there.
const std::string tensRuler =
    "0000000000111111111122222222223333333333444444444455555555556666666666"
    "7777777777";
const std::string unitsRuler =
    "01234567890123456789012345678901234567890123456789012345678901234567890123456789";

// A failing ASSERT_TRUE leaves this helper alone, not its caller; called from SetUp, it still
// keeps the test body from running, as gtest checks for fatal failures in between.
void setPositions(std::initializer_list<std::pair<tlpos*, const char*>> positions) {
  for (const auto& [p, text] : positions) {
    std::string t = text;
    ASSERT_TRUE(getQPosElement(t, *p)) << text;
  }
}

struct PositionTest : ::testing::Test {
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    // Columns count from 0 and both ends belong to the field: A03A05 takes "Jan" from "01-Jan-98".
    // The largest tail is 38, so a line needs 39 characters to be listed. Must follow cfg_setDef,
    // which would put the default positions back.
    setPositions({{&c_qp.day, "A00A01"},
                  {&c_qp.mon, "A03A05"},
                  {&c_qp.yr, "A07A08"},
                  {&c_qp.hr, "A10A11"},
                  {&c_qp.min, "A13A14"},
                  {&c_qp.wrk, "A16A24"},
                  {&c_qp.frq, "A25A30"},
                  {&c_qp.mod, "A32A33"},
                  {&c_qp.rpt, "A36A38"}});
  }
};

TEST_F(PositionTest, EntryOfOneLine) {
  const std::string line = "01-Jan-98 12:34 N0CALL   14.025 CW  599";
  ::testing::internal::CaptureStdout();
  lprintCard(line);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(tensRuler.size(), 80u);
  EXPECT_EQ(out, tensRuler + unitsRuler + line + "\n" +
                     "Day: 01, Mon: Jan, Yr: 98, Wrk: N0CALL   , Hr: 12, Min: 34, Frq: 14.025, "
                     "Mod: CW, Rpt: 599\n\n");
}

TEST_F(PositionTest, LongFieldTextsAreNotCut) {
  // Every field covers the whole line of 81 characters.
  for (tlpos* p : {&c_qp.day, &c_qp.mon, &c_qp.yr, &c_qp.wrk, &c_qp.hr, &c_qp.min, &c_qp.frq,
                   &c_qp.mod, &c_qp.rpt})
    *p = tlpos{'A', 'A', 0, 80};
  std::string line;
  // The repeated alphabet makes a lost or shifted character show up; the last one, at k = 80, is
  // 'c'.
  for (int k = 0; k < 81; ++k) line += static_cast<char>('a' + k % 26);
  ::testing::internal::CaptureStdout();
  lprintCard(line);
  const std::string out = ::testing::internal::GetCapturedStdout();
  std::string summary = "Day: " + line + ", Mon: " + line + ", Yr: " + line + ", Wrk: " + line +
                        ", Hr: " + line + ", Min: " + line + ", Frq: " + line + ", Mod: " + line +
                        ", Rpt: " + line;
  // Nine fields of 81 characters give 729 before the labels are added.
  EXPECT_GT(summary.size(), 299u);
  EXPECT_EQ(out, tensRuler + unitsRuler + line + "\n" + summary + "\n\n");
}

TEST_F(PositionTest, ListsEveryLongEnoughLine) {
  test::TempDir dir;
  const std::string log = dir.file("test.log");
  test::writeFile(log,
                  "Date      Time  Call     Freq   Mode RST  (a heading line)\n"
                  "01-Jan-98 12:34 N0CALL   14.025 CW  599\n"
                  "short line\n"
                  "\n"
                  "02-Feb-99 23:59 LA1XYZ   7.012  CW  579");  // no final line end
  ASSERT_TRUE(loadCfg(cfg.logFileName, log));
  ::testing::internal::CaptureStdout();
  qp_testlog();
  const std::string out = ::testing::internal::GetCapturedStdout();
  const std::string heading =
      "\nPrinting elements from log. Only lines with data as\ndefined -QP... considered\n\n";
  ASSERT_EQ(out.rfind(heading, 0), 0u);
  const auto lines = test::splitLines(out.substr(heading.size()));
  // Three lines of the log are long enough, and each gives three lines of output: rulers with the
  // text, summary, blank line.
  ASSERT_EQ(lines.size(), 9u) << out;
  EXPECT_EQ(lines[0], tensRuler + unitsRuler +
                          "Date      Time  Call     Freq   Mode RST  (a heading line)");
  // The heading is listed too, as length decides and not content. Its year columns 7 and 8 are
  // both blank and come out as empty text, while the month "e  " keeps its blanks.
  EXPECT_EQ(lines[1],
            "Day: Da, Mon: e  , Yr: , Wrk: Call     , Hr: Ti, Min: e , Frq: Freq  , Mod: Mo, Rpt: RS");
  EXPECT_EQ(lines[2], "");
  EXPECT_EQ(lines[3], tensRuler + unitsRuler + "01-Jan-98 12:34 N0CALL   14.025 CW  599");
  EXPECT_EQ(lines[4],
            "Day: 01, Mon: Jan, Yr: 98, Wrk: N0CALL   , Hr: 12, Min: 34, Frq: 14.025, Mod: CW, Rpt: 599");
  EXPECT_EQ(lines[5], "");
  EXPECT_EQ(lines[6], tensRuler + unitsRuler + "02-Feb-99 23:59 LA1XYZ   7.012  CW  579");
  EXPECT_EQ(lines[7],
            "Day: 02, Mon: Feb, Yr: 99, Wrk: LA1XYZ   , Hr: 23, Min: 59, Frq: 7.012 , Mod: CW, Rpt: 579");
  EXPECT_EQ(lines[8], "");
}

TEST_F(PositionTest, MissingLogGivesTheHeadingOnly) {
  test::TempDir dir;
  ASSERT_TRUE(loadCfg(cfg.logFileName, dir.file("no-such.log")));
  ::testing::internal::CaptureStdout();
  qp_testlog();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nPrinting elements from log. Only lines with data as\ndefined -QP... considered\n\n");
}

}  // namespace
}  // namespace morvak
