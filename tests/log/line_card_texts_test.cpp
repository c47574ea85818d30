#include "log/fields.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "card/cards.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "ps/ps_file.hpp"
#include "support/card_by_card_scan.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using test::printCard;

TEST(LineCardTexts, PrintCardCutsTheFieldsAtTheirPositions) {
  fillBuildInfo();
  cfg_setDef();
  loadCfg(cfg.cardsPerSheet, "2");
  crdNo = 0;
  crdCntTot = 0;
  test::TempDir dir;
  CardSink sink;
  sink.doc.file = std::fopen(dir.file("cards").c_str(), "w");
  //                  0         1         2         3         4
  //                  01234567890123456789012345678901234567890123
  printCard(sink, /**/ "05Mar 98 14:32 LA1ABC     14.025 CW   599  ");
  // Columns and groups mixed.
  for (auto [text, p] : {std::pair{"G03E03", &c_qp.wrk}, {"A07A08", &c_qp.yr}, {"A03A05", &c_qp.mon},
                         {"A00A01", &c_qp.day}, {"A10A11", &c_qp.hr}, {"A13A14", &c_qp.min},
                         {"G04E04", &c_qp.frq}, {"G05E05", &c_qp.mod}, {"G06E06", &c_qp.rpt}}) {
    std::string t = text;
    ASSERT_TRUE(getQPosElement(t, *p));
  }
  printCard(sink, "01-Jan-99 12:34 N0CALL   14.025 CW  599");
  EXPECT_TRUE(PS_close(sink.doc));
  EXPECT_EQ(test::splitLines(test::readFile(dir.file("cards"))),
            (std::vector<std::string>{
                "posCard1 (LA1ABC) (599) (CW) (14.025) (14:32) (05) (Mar) (1998) printcard",
                "posCard2 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1999) print1card"}));
  cfg_setDef();
}

TEST(LineCardTexts, JoinedTextsOfABatchStayWhereTheyArePut) {
  fillBuildInfo();
  cfg_setDef();
  const std::string a = "05Mar 98 14:32 LA1ABC     14.025 CW   599  ";
  const std::string b = "06Apr 99 15:47 N0CALL     7.012  SSB  59   ";
  std::string joined(lineJoinedRoom(a) + lineJoinedRoom(b), '\0');
  char* room = joined.data();
  const CardTexts ta = lineCardTexts(a, room);
  const CardTexts tb = lineCardTexts(b, room);
  EXPECT_LE(room, joined.data() + joined.size());
  EXPECT_EQ(ta.yr, "1998");
  EXPECT_EQ(ta.time, "14:32");
  EXPECT_EQ(tb.yr, "1999");
  EXPECT_EQ(tb.time, "15:47");
  EXPECT_EQ(ta.wrk.data(), a.data() + 15);  // the fields are views into the line
}

}  // namespace
}  // namespace morvak
