// The fixture of the tests that write a document: the build facts and the
// default settings, the document (doc) in a fresh directory, and no document left
// open after the test.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "ps/ps_file.hpp"
#include "ps/run_files.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {

class PsDocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    cfg.dest.s = dir.file("LOG.PS");
  }
  void TearDown() override {
    if (PS_isOpen(doc)) PS_close(doc);
  }
  TempDir dir;
  Document doc;
};

// The fixture of the tests that look for the cards' frames on the rendered
// page: frames drawn, and no corner marks or logo to be taken for them.
class FrameSheetTest : public PsDocumentTest {
 protected:
  void SetUp() override {
    PsDocumentTest::SetUp();
    ASSERT_TRUE(loadCfg(cfg.frame, "1"));
    ASSERT_TRUE(loadCfg(cfg.corners, "0"));
    ASSERT_TRUE(selectCfg(cfg.logo, "0"));
  }
};

// The record of card `n` of a sheet of one QSO; the sheet's last card
// prints the page.
inline std::string cardRecord(int n, bool last) {
  return "posCard" + std::to_string(n) +
         " (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) print" + (last ? "1" : "") +
         "card";
}

// The document of cfg.dest at the settings in force, `sheets` full sheets
// of the card of cardRecord.
inline void writeSheets(Document& doc, int sheets) {
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  const int perSheet = cfg.cardsPerSheet.i;
  for (int card = 0; card < sheets * perSheet; ++card) {
    const int n = card % perSheet + 1;
    oPS(doc, cardRecord(n, n == perSheet));
  }
  ASSERT_TRUE(PS_close(doc));
}

}  // namespace morvak::test
