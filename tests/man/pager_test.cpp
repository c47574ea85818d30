/*
 * Sends numbered lines through lo and ao and checks the output, the prompts and the keys consumed.
 * On the console a line is counted in lineNo; the 22nd brings a prompt, whose key lands in ch, and
 * a Q there silences what follows. With dest at 1 the lines go to manFile instead, with no
 * counting and no regard to ch. These variables are global, so the tests set them before use.
 */
#include "man/pager.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "man/console_io.hpp"

namespace morvak {
namespace {

using test::countOf;
using test::endCapture;
using test::KeysFrom;
using test::startCapture;

const std::string prompt = "\n..........Press Q to quit, any key to continue";

struct PagerTest : testing::Test {
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    test::resetPager();
    manFile = nullptr;
  }
  void TearDown() override {
    ch = 'a';
    lineNo = 0;
  }
};

std::string numbered(int n) {
  std::string s = "L";
  s += std::to_string(n);
  return s;
}

// Both ends are included, in the same form that show sends through the pager.
std::string lines(int from, int to) {
  std::string s;
  for (int n = from; n <= to; ++n) s += numbered(n) + "\n";
  return s;
}

void show(int from, int to) {
  for (int n = from; n <= to; ++n) lo(numbered(n));
}

TEST_F(PagerTest, PromptFollowsEvery22ndLineAndQStopsTheRest) {
  // The x answers the first prompt and the q the second; the ! must remain unread.
  KeysFrom keys("xq!");
  startCapture();
  show(1, 21);
  const std::string first21 = endCapture();
  EXPECT_EQ(first21, lines(1, 21));  // no prompt yet, no key read

  startCapture();
  show(22, 22);
  EXPECT_EQ(endCapture(), "L22\n" + prompt);
  // The key is stored as a capital, so one comparison with Q covers both cases.
  EXPECT_EQ(ch, 'X');
  EXPECT_EQ(lineNo, 0);

  startCapture();
  show(23, 44);  // a full page after a key other than Q
  show(45, 100);
  EXPECT_EQ(endCapture(), lines(23, 44) + prompt);
  EXPECT_EQ(ch, 'Q');
  EXPECT_EQ(keys.unread(), "!");  // no key asked for after Q
}

TEST_F(PagerTest, QInEitherCaseStopsAndOtherKeysGoOn) {
  struct Case {
    std::string key;
    bool stops;
  };
  for (const Case& c : {Case{"q", true}, Case{"Q", true}, Case{" ", false}, Case{"\n", false},
                        Case{"\x1b", false}}) {
    // Without this the Q of the first case would silence the following ones.
    ch = 'a';
    lineNo = 0;
    KeysFrom keys(c.key);
    startCapture();
    // One line more than a page, to show whether the output goes on after the key.
    show(1, 23);
    const std::string out = endCapture();
    EXPECT_EQ(out, lines(1, 22) + prompt + (c.stops ? "" : "L23\n")) << "key " << int(c.key[0]);
  }
}

TEST_F(PagerTest, EndOfInputNeverStopsTheDisplay) {
  KeysFrom keys("");
  startCapture();
  show(1, 70);
  const std::string out = endCapture();
  EXPECT_EQ(countOf(out, prompt), 3u);
  EXPECT_NE(out.find("L70\n"), std::string::npos);
}

TEST_F(PagerTest, EmptyTextIsALineAndCounts) {
  KeysFrom keys("q");
  startCapture();
  for (int n = 0; n < 22; ++n) lo("");
  lo("after");
  EXPECT_EQ(endCapture(), std::string(22, '\n') + prompt);
}

TEST_F(PagerTest, FileDestinationWritesEveryLineWithoutPrompts) {
  KeysFrom keys("q");
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  manFile = f;
  dest = 1;
  startCapture();
  show(1, 100);
  EXPECT_EQ(endCapture(), "");
  EXPECT_EQ(lineNo, 0);
  EXPECT_EQ(ch, 'a');
  EXPECT_EQ(keys.unread(), "q");  // no key was read

  const std::string content = test::streamText(f);
  std::fclose(f);
  manFile = nullptr;
  EXPECT_EQ(content, lines(1, 100));
}

TEST_F(PagerTest, FileDestinationIgnoresAnEarlierQ) {
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  manFile = f;
  dest = 1;
  // A Q ends only the console display; the file must still become complete.
  ch = 'Q';
  lo("kept");
  // A stream that was written to needs repositioning before it is read; this also writes out its
  // buffer.
  std::rewind(f);
  char buf[16] = {};
  EXPECT_EQ(std::fread(buf, 1, sizeof buf - 1, f), 5u);
  std::fclose(f);
  manFile = nullptr;
  EXPECT_STREQ(buf, "kept\n");
}

TEST_F(PagerTest, ExpertModeDropsAoLinesFromConsoleAndFileUncounted) {
  cfg.expert.b = true;
  KeysFrom keys("");
  startCapture();
  // Thirty lines would bring a prompt if they were counted, yet the only one follows L22.
  for (int n = 0; n < 30; ++n) ao("guide");
  show(1, 22);
  EXPECT_EQ(endCapture(), lines(1, 22) + prompt);

  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  manFile = f;
  dest = 1;
  ao("guide");
  lo("table");
  std::rewind(f);
  char buf[16] = {};
  std::fread(buf, 1, sizeof buf - 1, f);
  std::fclose(f);
  manFile = nullptr;
  EXPECT_STREQ(buf, "table\n");

  // The flag is looked at when ao is called, so clearing it makes the next line appear.
  cfg.expert.b = false;
  dest = 0;
  startCapture();
  ao("shown");
  EXPECT_EQ(endCapture(), "shown\n");
}

}  // namespace
}  // namespace morvak
