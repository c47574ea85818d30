// Label records: the texts of a label's QSOs in the order of its columns,
// escaped and cut as on cards, at most five rows, and the blank label.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/label_records.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"

namespace morvak {
namespace {

std::string record(const std::vector<CardTexts>& rows, int position, bool last) {
  CardBuffers b;
  std::string room(labelRecordRoom, '\0');
  char* end = putLabelRecord(room.data(), rows, position, last, b);
  return std::string(room.data(), end);
}

class LabelRecords : public ::testing::Test {
 protected:
  void SetUp() override { cfg_setDef(); }
  void TearDown() override { cfg_setDef(); }
};

TEST_F(LabelRecords, TheTextsInTheOrderOfTheColumns) {
  const CardTexts q{"03", "Nov", "2024", "EA8/DL1ABC/P", "12:34", " 14.025", "CW", "599"};
  EXPECT_EQ(record({q}, 7, false),
            "7 (EA8/DL1ABC/P) (2024) (Nov) (03) (12:34) (14.025) (CW) (599) 1 printlabel\n");
  EXPECT_EQ(record({q, q}, 21, true),
            "21 (EA8/DL1ABC/P) (2024) (Nov) (03) (12:34) (14.025) (CW) (599) "
            "(2024) (Nov) (03) (12:34) (14.025) (CW) (599) 2 print1label\n");
}

TEST_F(LabelRecords, EscapedCutAndAtMostFiveRows) {
  const std::string longMode(40, 'M');
  const CardTexts q{"03", "Nov", "2024", "A(B)\\C", "12:34", "1296.200123", longMode, "\x04"};
  const std::string r = record(std::vector<CardTexts>(7, q), 1, false);
  EXPECT_EQ(r.find("1 (A\\(B\\)\\\\C) (2024) (Nov) (03) (12:34) (1296.2001) (" +
                   std::string(29, 'M') + ") (\\004)"),
            0u)
      << r;
  EXPECT_TRUE(r.ends_with(" 5 printlabel\n")) << r;
  // The fixed mode and report of the settings, as on cards.
  ASSERT_TRUE(selectCfg(cfg.fixmod, "SSB"));
  EXPECT_NE(record({q}, 1, false).find(" (SSB) (\\004) 1 printlabel"), std::string::npos);
}

TEST_F(LabelRecords, BlankLabels) {
  std::string room(labelRecordRoom, '\0');
  std::string r(room.data(), putBlankLabelRecord(room.data(), 2, 3, true));
  EXPECT_EQ(r, "3 (____________) (19) ( ) ( ) (  :  ) ( ) ( ) ( ) (19) ( ) ( ) (  :  ) ( ) ( ) ( ) "
               "2 print1label\n");
}

}  // namespace
}  // namespace morvak
