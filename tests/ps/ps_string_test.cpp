#include "ps/ps_string.hpp"

#include <gtest/gtest.h>

#include <string>

namespace morvak {
namespace {

TEST(PsString, PostScriptLiteralEscapesBackslashAndParentheses) {
  EXPECT_EQ(psString("QSO (2-way)"), "(QSO \\(2-way\\))");
  EXPECT_EQ(psString("a\\b"), "(a\\\\b)");
  EXPECT_EQ(psString(""), "()");
  EXPECT_EQ(psString("100%"), "(100%)");
}

TEST(PsString, EveryByteEscapedOnce) {
  // Each byte on its own and all 256 in one text: a backslash before "\\",
  // "(" and ")", a three-digit octal escape for the control bytes and DEL,
  // every other byte as it is; appended text keeps what was there.
  std::string all;
  std::string expected;
  for (int u = 0; u < 256; ++u) {
    const char c = static_cast<char>(u);
    std::string one;
    if (c == '\\' || c == '(' || c == ')') {
      one = {'\\', c};
    } else if (u < 32 || u == 127) {
      one = {'\\', static_cast<char>('0' + u / 64), static_cast<char>('0' + u / 8 % 8),
             static_cast<char>('0' + u % 8)};
    } else {
      one = {c};
    }
    EXPECT_EQ(psEscape(std::string(1, c)), one) << u;
    all += c;
    expected += one;
  }
  std::string out = "x(";
  appendPsEscaped(out, all);
  EXPECT_EQ(out, "x(" + expected);
  char room[4 * 256];
  EXPECT_EQ(std::string(room, putPsEscaped(room, all)), expected);
}

}  // namespace
}  // namespace morvak
