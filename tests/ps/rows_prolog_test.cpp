// The prolog of cards of several QSOs: written only for a table of more than
// one row, and the drawing procedures it adds.
#include <gtest/gtest.h>

#include <string>

#include "ps/run_files.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/ps_document_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

class RowsProlog : public test::PsDocumentTest {
 protected:
  void TearDown() override {
    test::PsDocumentTest::TearDown();
    doc.cardRows = 1;
  }
  std::string document(int16_t rows, const std::string& records = "") {
    doc.cardRows = rows;
    EXPECT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
    if (!records.empty()) oPS(doc, records);
    EXPECT_TRUE(PS_close(doc));
    return test::readFile(cfg.dest.s);
  }
};

TEST_F(RowsProlog, TableRowsStayWithinOneToFive) {
  const int16_t given[] = {-1, 0, 1, 3, 5, 6, 300};
  const int16_t kept[] = {1, 1, 1, 3, 5, 5, 5};
  for (std::size_t k = 0; k < std::size(given); ++k) {
    doc.cardRows = given[k];
    EXPECT_EQ(tableRows(doc), kept[k]) << given[k];
  }
}

TEST_F(RowsProlog, OneRowWritesTodaysPrologAndSeveralAddTheTable) {
  const std::string one = document(1);
  EXPECT_EQ(document(0), one);
  EXPECT_EQ(one.find("rows"), std::string::npos);
  const std::string three = document(3);
  EXPECT_NE(three.find("\n/rows 3 def /row_space 9 def"), std::string::npos);
  // The table's block adds lines and changes none of the prolog of one row:
  // take the added lines out and the prolog of one row is left.
  std::string rest;
  for (const std::string& line : test::splitLines(three)) {
    if (line.rfind("% Call sign", 0) == 0 || line.rfind("% The QSO boxes as a table", 0) == 0 ||
        line.rfind("/rows ", 0) == 0 || line.rfind("/h_littlebox {", 0) == 0 ||
        line.rfind("/h_my_sig {", 0) == 0 || line.rfind("/h_toRadio {", 0) == 0 ||
        line.rfind("/h_stn_1 {", 0) == 0 || line.rfind("/posrowdata", 0) == 0 ||
        line.rfind("/printrow", 0) == 0 || line.rfind("  0 1 6 {qso_row", 0) == 0 ||
        line.rfind("  qso_count", 0) == 0 || line.rfind("/print1rows", 0) == 0)
      continue;
    rest += line + "\n";
  }
  EXPECT_EQ(rest, one);
}

// Records written by hand: a full table, fewer QSOs than rows, none, and the
// last card of the sheet; every one leaves the stack as it found it.
TEST_F(RowsProlog, PrintrowsTakesTheRowsItsCountNames) {
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "2"));
  const std::string row = " (599) (CW) (14.025) (12:34) (01) (Jan) (1998)";
  document(2, "posCard1 (N0CALL)" + row + row + " 2 printrows\n" +
                  "posCard2 (N0CALL)" + row + " 1 print1rows\n" +
                  "posCard1 (N0CALL) 0 printrows\n" +
                  "posCard2 (N0CALL)" + row + row + " 2 print1rows");
  EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2));
}

}  // namespace
}  // namespace morvak
