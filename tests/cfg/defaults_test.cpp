/*
 * Checks what cfg_setDef leaves in the globals cfg and c_qp, and what the setQslPos presets then
 * change. Both globals outlive a test, so the fixture sets the defaults again before each one.
 * Positions are compared as one joined string, so a shift in any field shows up.
 */
#include "cfg/defaults.hpp"

#include <gtest/gtest.h>

#include "cfg/config.hpp"
#include "cfg/positions.hpp"
#include "support/position_text.hpp"
#include "cfg/build_info.hpp"

namespace morvak {
namespace {

using test::positionText;

// Six characters per field, in the order of the list: the default string opens with A15A25 for
// wrk, then A06A07 for yr.
std::string positions() {
  std::string all;
  for (const tlpos* p : {&c_qp.wrk, &c_qp.yr, &c_qp.mon, &c_qp.day, &c_qp.hr, &c_qp.min, &c_qp.frq,
                         &c_qp.mod, &c_qp.rpt})
    all += positionText(*p);
  return all;
}

struct Defaults : ::testing::Test {
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }
};

TEST_F(Defaults, EveryElementGetsItsRuleAndDefault) {
  EXPECT_EQ(cfg.cardsPerSheet.i, 2);
  EXPECT_EQ(cfg.lshade.f, 0.86f);
  EXPECT_TRUE(cfg.lshade.b);
  for (const cfgElType* off : {&cfg.myBBS, &cfg.fixmod, &cfg.fixrpt, &cfg.oscall}) {
    EXPECT_EQ(off->s, "0");
    EXPECT_FALSE(off->b);
  }
  EXPECT_TRUE(cfg.corners.b);
  EXPECT_TRUE(cfg.ptitle.b);
  for (const cfgElType* b : {&cfg.frame, &cfg.dupl, &cfg.expert, &cfg.xchar, &cfg.edge, &cfg.icons})
    EXPECT_FALSE(b->b);
  EXPECT_EQ(cfg.myMail.s, morvak_url);
  EXPECT_TRUE(cfg.myMail.b);
  EXPECT_LE(morvak_url.size(), 60u);
  EXPECT_EQ(cfg.logFileName.s, "K1EA.LOG");
  EXPECT_EQ(cfg.logProg.s, "K1EA");
  EXPECT_EQ(cfg.margin.i, 18);
  EXPECT_EQ(cfg.mySig.min, 2);
  EXPECT_EQ(cfg.mySig.max, 15);
  EXPECT_EQ(cfg.last_day.type, 'i');
  EXPECT_EQ(positions(), "A15A25A06A07A02A04A00A01A09A10A12A13A26A32A33A37A38A41");
}

TEST_F(Defaults, Presets) {
  EXPECT_TRUE(setQslPos("CT"));
  EXPECT_EQ(positions(), "A35A46A11A12A07A09A04A05A15A16A17A18A28A34A42A48A47A51");
  EXPECT_EQ(cfg.fixmod.s, "SSB");
  EXPECT_TRUE(cfg.fixmod.b);
  EXPECT_EQ(cfg.bandFrq.s, "BAND");

  // LOG-EQF changes the positions only.
  EXPECT_TRUE(setQslPos("LOG-EQF"));
  // The same string as the defaults, while SSB and BAND stay from the CT call above.
  EXPECT_EQ(positions(), "A15A25A06A07A02A04A00A01A09A10A12A13A26A32A33A37A38A41");
  EXPECT_EQ(cfg.fixmod.s, "SSB");
  EXPECT_EQ(cfg.bandFrq.s, "BAND");

  EXPECT_TRUE(setQslPos("K1EA"));
  EXPECT_EQ(positions(), "A38A49A10A11A06A08A03A04A14A15A16A17A33A36A20A25A51A53");

  const std::string before = positions();
  // Names match by exact case and in full; a refused name, like the accepted OTHER, leaves the
  // K1EA positions standing.
  for (const char* no : {"ct", "EQF", ""}) EXPECT_FALSE(setQslPos(no)) << no;
  EXPECT_TRUE(setQslPos("OTHER"));
  EXPECT_EQ(positions(), before);
}

TEST_F(Defaults, DefaultsReplaceEverythingIncludingPositions) {
  // Values are moved off their defaults first, since SetUp has already set them and the checks
  // would otherwise pass without the second cfg_setDef.
  ASSERT_TRUE(selectCfg(cfg.oscall, "lpr LOG.PS"));
  ASSERT_TRUE(selectCfg(cfg.fixrpt, "599"));
  ASSERT_TRUE(setQslPos("CT"));
  cfg_setDef();
  EXPECT_FALSE(cfg.oscall.b);
  EXPECT_EQ(cfg.fixrpt.s, "0");
  EXPECT_FALSE(cfg.fixrpt.b);
  EXPECT_EQ(cfg.bandFrq.s, "MHz");
  EXPECT_EQ(positionText(c_qp.wrk), "A15A25");
}

}  // namespace
}  // namespace morvak
