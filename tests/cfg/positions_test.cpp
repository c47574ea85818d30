/*
 * Follows a field position from its six-character text to the piece of log line it selects.
 * getQPosElement parses the text into a tlpos, write_qslPos turns it back into text, and getChunk
 * cuts the line with it, counting columns for kind A and blank-separated groups for G and E. A
 * refused text leaves its reason in the shared errType.
 */
#include "log/fields.hpp"
#include "util/groups.hpp"

#include <gtest/gtest.h>

#include "cfg/config.hpp"

namespace morvak {
namespace {

TEST(Positions, ParseAndWriteBack) {
  tlpos p;
  std::string text = "a15a25";
  ASSERT_TRUE(getQPosElement(text, p));
  // The caller's string is itself put into capitals.
  EXPECT_EQ(text, "A15A25");
  EXPECT_EQ(p.hd_t, 'A');
  EXPECT_EQ(p.hd, 15);
  EXPECT_EQ(p.tl_t, 'A');
  EXPECT_EQ(p.tl, 25);
  std::string out = "leftover";
  write_qslPos(out, p);
  EXPECT_EQ(out, "A15A25");
  // Single digits are padded, 5 to 05, which keeps the text at the six characters the parser
  // demands.
  write_qslPos(out, tlpos{'A', 'A', 5, 7});
  EXPECT_EQ(out, "A05A07");
}

TEST(Positions, RefusedTextsKeepThePositionAndSayWhy) {
  const std::string six = "\nQSL position element is 6 chars eg 'A09A11'";
  const std::string format = "\nQSL pos. elements format 'CIICII' C:Char, N:Num";
  const std::string range = "\nQSL pos. betw. 0 and 80 and in sequence";
  struct Case {
    const char* text;
    const std::string* message;
  };
  // Length is checked before format, and format before range. A minus sign counts as part of a
  // number, so A-1A05 gets as far as the range check, while a blank or a plus fails on format.
  const Case cases[] = {{"A15A2", &six},    {"A15A250", &six},  {"", &six},         {"X15A25", &format},
                        {"A1xA25", &format}, {"A 5A25", &format}, {"A+5A07", &format}, {"A30A20", &range},
                        {"A00A81", &range},  {"A-1A05", &range},  {"A-2A-1", &range}};
  for (const Case& c : cases) {
    tlpos p{'G', 'E', 3, 4};
    std::string text = c.text;
    // Cleared so that the message of the case before cannot satisfy this one.
    errType.clear();
    EXPECT_FALSE(getQPosElement(text, p)) << c.text;
    EXPECT_EQ(errType, *c.message) << c.text;
    EXPECT_EQ(p.hd_t, 'G');
    EXPECT_EQ(p.hd, 3);
    EXPECT_EQ(p.tl, 4);
  }
}

TEST(Positions, EdgeTextsThatAreAccepted) {
  tlpos p;
  // Minus zero reads as 0 and is in range; equal head and tail, as in A12A12, are in sequence.
  std::string text = "A-0A05";
  ASSERT_TRUE(getQPosElement(text, p));
  EXPECT_EQ(p.hd, 0);
  EXPECT_EQ(p.tl, 5);
  text = "A12A12";
  EXPECT_TRUE(getQPosElement(text, p));
  text = "g03e03";
  ASSERT_TRUE(getQPosElement(text, p));
  EXPECT_EQ(p.hd_t, 'G');
  EXPECT_EQ(p.tl_t, 'E');
}

TEST(Positions, FormatIntStrAppendsPaddedDigits) {
  std::string d = "x";
  formatIntStr(5, 2, d);
  formatIntStr(123, 2, d);
  formatIntStr(-3, 3, d);
  // The width is a minimum: 123 keeps its three digits, and the zero for -3 goes in front of the
  // sign.
  EXPECT_EQ(d, "x05123" "0-3");
}

TEST(Positions, Groups) {
  const std::string line = "  ab  cd";
  EXPECT_EQ(getGroupPos(0, line), 0);
  EXPECT_EQ(getGroupPos(1, line), 2);
  EXPECT_EQ(getGroupPos(2, line), 6);
  // Past the last group the result is the line's length, here 8.
  EXPECT_EQ(getGroupPos(3, line), 8);
  EXPECT_EQ(getGroupPos(9, line), 8);
  std::string g = "a long leftover text";
  getGroup("ab cdef", g, 2);
  EXPECT_EQ(g, "cdef");
  getGroup("xy", g, 1);
  EXPECT_EQ(g, "xy");
  getGroup("xy", g, 2);
  EXPECT_EQ(g, "");
  getGroup("a\tb c", g, 1);
  EXPECT_EQ(g, "a\tb");  // a tab belongs to its group
}

TEST(Positions, ChunksByColumnAndByGroup) {
  const std::string line = "01-Jan-98 12:34 N0CALL   14.025 CW  599";
  struct Case {
    const char* pos;
    const char* text;
  };
  // Columns count from 0 and include both ends, so A16A24 keeps the three blanks after the call.
  // The line has 39 characters: A36A80 is cut at its end, and A40A50 starts beyond it and gives
  // nothing.
  const Case cases[] = {{"G03E03", "N0CALL"}, {"A16A24", "N0CALL   "}, {"G02E02", "12:34"},
                        {"A00E01", "01-Jan-98"}, {"G07E07", ""},     {"A36A80", "599"},
                        {"A14A17", "4 N0"},      {"A40A50", ""},     {"G06A80", "599"}};
  for (const Case& c : cases) {
    tlpos p;
    std::string text = c.pos;
    ASSERT_TRUE(getQPosElement(text, p)) << c.pos;
    std::string out = "leftover";
    getChunk(out, line, p);
    EXPECT_EQ(out, c.text) << c.pos;
  }
}

TEST(Positions, OddKindsStayInsideTheLine) {
  // A head of kind 'E' starts at its group, a tail of kind 'G' ends with its group.
  const std::string line = "ab cd ef";
  struct Case {
    const char* pos;
    const char* text;
  };
  const Case cases[] = {{"E02E02", "cd"}, {"A00G02", "ab cd"}, {"E02G03", "cd ef"}, {"E05G09", ""}};
  for (const Case& c : cases) {
    tlpos p;
    std::string text = c.pos;
    ASSERT_TRUE(getQPosElement(text, p)) << c.pos;
    std::string out;
    getChunk(out, line, p);
    EXPECT_EQ(out, c.text) << c.pos;
  }
}

}  // namespace
}  // namespace morvak
