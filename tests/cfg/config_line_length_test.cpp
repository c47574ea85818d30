// A stored text and its line end fit one line of the configuration file.
#include <gtest/gtest.h>

#include <string>

#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "util/line_reader.hpp"
#include "cfg/build_info.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

TEST(StoredTextLength, NumbersOf159CharactersAreRefused) {
  struct Case {
    char type;
    std::string data;
    bool accepted;
  };
  const Case cases[] = {
      {'i', std::string(158, '0'), true},
      {'i', std::string(159, '0'), false},
      {'i', "-" + std::string(158, '0'), false},
      {'f', std::string(157, '0') + ".5", false},
      {'f', std::string(156, '0') + ".5", true},
  };
  for (const Case& c : cases) {
    cfgElType el;
    el.s = "previous";
    errType.clear();
    EXPECT_EQ(initCfg(el, c.data, -999, 999, c.type), c.accepted) << c.data.size();
    EXPECT_EQ(el.s, c.accepted ? c.data : "previous");
    if (!c.accepted) {
      EXPECT_EQ(errType.substr(0, 16), "\nString length: ");
    }
  }
}

// A configuration line of 159 zeros and a "1" for the shade: one line too
// long, refused whole, so the lines after it stay in their places when the
// file is read, written and read again.
TEST(StoredTextLength, LongLineDoesNotShiftTheWrittenFile) {
  test::TempDir dir;
  const test::WorkingDir here(dir.path);
  ConfigFileState cfgState;
  fillBuildInfo();
  cfg_setDef();
  std::string text;
  for (int n = 0; n < 10; ++n) text += "\n";
  text += std::string(159, '0') + "1\n";  // line 10, 160 characters
  test::writeFile(defCfgFile, text);
  fileEnd = false;
  ASSERT_EQ(confFile(cfgState), Outcome::done);
  EXPECT_EQ(cfg.lshade.s, "0.86");
  EXPECT_EQ(cfg.cardsPerSheet.s, "2");
  ASSERT_TRUE(writeCfgFile(cfgState));
  const std::string written = test::readFile(defCfgFile);

  cfg_setDef();
  fileEnd = false;
  ASSERT_EQ(confFile(cfgState), Outcome::done);
  EXPECT_EQ(cfg.lshade.s, "0.86");
  EXPECT_EQ(cfg.cardsPerSheet.s, "2");
  EXPECT_EQ(cfg.x_offset.s, "0");
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(test::readFile(defCfgFile), written);
}

}  // namespace
}  // namespace morvak
