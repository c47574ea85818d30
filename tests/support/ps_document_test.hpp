// The fixture of the tests that write a document: the build facts and the
// default settings, the document (doc) in a fresh directory, and no document left
// open after the test.
#pragma once

#include <gtest/gtest.h>

#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "ps/ps_file.hpp"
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

}  // namespace morvak::test
