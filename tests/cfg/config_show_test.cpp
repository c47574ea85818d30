/*
 * Checks the text in which the configuration is shown: a line for one element from cfg_present,
 * and the table of QSO positions, which shQPos gives one numbered line at a time in the columns of
 * shQPosElement. The fixture resets the global cfg for each test, and the tests then change it
 * mostly through the setters, so that text and flag fit together. Several output strings start as
 * "junk" to show that they are replaced and not appended to.
 */
#include "cfg/config_show.hpp"

#include <gtest/gtest.h>

#include <string>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"

namespace morvak {
namespace {

struct ConfigShow : ::testing::Test {
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }
  std::string present(const char* label, const cfgElType& c) {
    std::string out = "junk";
    cfg_present(label, c, out);
    return out;
  }
};

TEST_F(ConfigShow, ElementLines) {
  struct Case {
    const char* label;
    const cfgElType* element;
    const char* line;
  };
  // Values start at column 21, counted from 0. "AX.25 packet address" has 20 characters and so
  // leaves just one space.
  const Case defaults[] = {
      {"Log file", &cfg.logFileName, "Log file             K1EA.LOG"},
      {"Corners", &cfg.corners, "Corners              YES"},
      {"Frame", &cfg.frame, "Frame                NO"},
      {"AX.25 packet address", &cfg.myBBS, "AX.25 packet address NO"},
      {"Fixed mode", &cfg.fixmod, "Fixed mode           NO"},
      {"Fixed rpt", &cfg.fixrpt, "Fixed rpt            NO"},
      {"Operating Sys. Call", &cfg.oscall, "Operating Sys. Call  NO"},
      {"Logo shade", &cfg.lshade, "Logo shade           0.86"},
      {"X offset", &cfg.x_offset, "X offset             0"},
  };
  for (const Case& c : defaults) EXPECT_EQ(present(c.label, *c.element), c.line);

  // A text "0" shows the flag; a real or an integer "0" shows the digit.
  ASSERT_TRUE(selectCfg(cfg.banner, "0"));
  EXPECT_EQ(present("Banner", cfg.banner), "Banner               NO");
  // selectCfg does not give text "0" with the flag on. The pair is made by hand to show that YES
  // or NO comes from b.
  cfgElType zeroOn = cfg.banner;
  zeroOn.b = true;
  EXPECT_EQ(present("Banner", zeroOn), "Banner               YES");
  ASSERT_TRUE(selectCfg(cfg.lshade, "0"));
  EXPECT_EQ(present("Logo shade", cfg.lshade), "Logo shade           0");
  ASSERT_TRUE(loadCfg(cfg.x_offset, "-157"));
  EXPECT_EQ(present("X offset", cfg.x_offset), "X offset             -157");
  ASSERT_TRUE(loadCfg(cfg.expert, "1"));
  EXPECT_EQ(present("Expert status", cfg.expert), "Expert status        YES");
  // An empty text is shown as it is, although its flag is on, so only the padded label remains.
  ASSERT_TRUE(selectCfg(cfg.banner, ""));
  EXPECT_EQ(present("Banner", cfg.banner), "Banner               ");
  const std::string longText(80, 'a');
  ASSERT_TRUE(loadCfg(cfg.myName, longText));
  EXPECT_EQ(present("My name", cfg.myName), "My name              " + longText);
}

TEST_F(ConfigShow, PositionTable) {
  // The letters come first, then the numbers: head A 5, tail A 15.
  const tlpos station{'A', 'A', 5, 15};
  std::string part;
  shQPosElement(part, station);
  EXPECT_EQ(part, "            A    05          A    15");
  EXPECT_EQ(part.size(), 36u);
  shQPosElement(part, tlpos{'G', 'E', 0, 80});
  EXPECT_EQ(part, "            G    00          E    80");

  c_qp.wrk = station;
  const char* expected[] = {
      "\n        QSO-                Head             Tail",
      "        Element          Type  Posn       Type  Posn",
      "        --------------------------------------------",
      "        Stn wrkd            A    05          A    15",
      "        Year                A    06          A    07",
      "        Month               A    02          A    04",
      "        Day                 A    00          A    01",
      "        Hour                A    09          A    10",
      "        Minutes             A    12          A    13",
      "        Frq/band            A    26          A    32",
      "        Mode                A    33          A    37",
      "        Report              A    38          A    41",
  };
  for (int n = 1; n <= 12; ++n) {
    std::string s = "junk";
    shQPos(s, n);
    EXPECT_EQ(s, expected[n - 1]) << n;
  }
  std::string head, row;
  shQPos(head, 2);
  shQPos(row, 4);
  // The letters and numbers end under "Type" and "Posn".
  EXPECT_EQ(head.substr(25, 4), "Type");
  EXPECT_EQ(row[28], 'A');
  EXPECT_EQ(head.substr(31, 4), "Posn");
  EXPECT_EQ(row.substr(33, 2), "05");
  EXPECT_EQ(head.substr(42, 4), "Type");
  EXPECT_EQ(row[45], 'A');
  EXPECT_EQ(head.substr(48, 4), "Posn");
  EXPECT_EQ(row.substr(50, 2), "15");
  std::string none = "junk";
  // One past the last line gives an empty text; the old content does not stay.
  shQPos(none, 13);
  EXPECT_EQ(none, "");
}

}  // namespace
}  // namespace morvak
