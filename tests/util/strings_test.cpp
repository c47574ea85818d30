#include "util/strings.hpp"

#include <gtest/gtest.h>

namespace morvak {
namespace {

TEST(Strings, HeadAndTailSplitAtFirstSeparator) {
  struct Case {
    const char* in;
    char c;
    const char* head;
    const char* tail;
  };
  const Case cases[] = {
      {"-dest=LOG.PS", '=', "-dest", "LOG.PS"}, {"-man", '=', "-man", ""},
      {"=x", '=', "", "x"},                     {"-title=a=b", '=', "-title", "a=b"},
      {"1.5", '.', "1", "5"},                   {"15", '.', "15", ""},
  };
  for (const Case& c : cases) {
    std::string head = "leftover text";
    std::string tail = "leftover text";
    hdtostr(head, c.in, c.c);
    tailtostr(tail, c.in, c.c);
    EXPECT_EQ(head, c.head) << c.in;
    EXPECT_EQ(tail, c.tail) << c.in;
  }
}

TEST(Strings, IntegerTexts) {
  for (const char* yes : {"0", "007", "-12", "", "-"}) EXPECT_TRUE(isint(yes)) << yes;
  for (const char* no : {"+5", "1 2", "5-", "--5", "1.5", "x"}) EXPECT_FALSE(isint(no)) << no;
}

TEST(Strings, LettersAreLatinAndSixNordicBytesWhateverTheLocale) {
  EXPECT_TRUE(isletter('K'));
  EXPECT_TRUE(isletter('z'));
  for (int nordic : {0x86, 0x8F, 0x91, 0x92, 0x9B, 0x9D})
    EXPECT_TRUE(isletter(static_cast<char>(nordic))) << int(nordic);
  for (int other : {int('1'), int('/'), int('\t'), 0x9C, 0xE1, 0xE5, 0xF8})
    EXPECT_FALSE(isletter(static_cast<char>(other))) << int(other);
  int letters = 0;
  for (int c = 0; c < 256; ++c) letters += isletter(static_cast<char>(c));
  EXPECT_EQ(letters, 52 + 6);
}

TEST(Strings, CharacterCounts) {
  EXPECT_EQ(numIntStr("K1ABC"), 1);
  EXPECT_EQ(numCharStr("K1ABC"), 4);
  EXPECT_EQ(numDotStr("14.025,5"), 2);
  EXPECT_EQ(numHashStr("14.025,5"), 2);
  EXPECT_EQ(numDotStr("K1#ABC"), 0);
  EXPECT_EQ(numHashStr("K1#ABC"), 0);
}

TEST(Strings, Cutting) {
  std::string s = "abc\ndef";
  cutCR(s);
  EXPECT_EQ(s, "abc");
  s = "abc\r\n";
  cutCR(s);
  EXPECT_EQ(s, "abc\r");
  s = " abc";
  truncAtSpace(s);
  EXPECT_EQ(s, "");

  std::string src = "  K1ABC 599";
  std::string word = "something longer";
  getCharStr(src, word);
  EXPECT_EQ(word, "K1ABC");
  EXPECT_EQ(src, "  K1ABC");
  src = "   ";
  getCharStr(src, word);
  EXPECT_EQ(word, "");
}

TEST(Strings, SubStrStaysInsideTheText) {
  struct Case {
    int h, t;
    const char* out;
  };
  const Case cases[] = {{2, 4, "CDE"}, {5, 9, "FG"}, {7, 9, ""}, {4, 2, ""}, {0, 0, "A"}, {-3, 1, "AB"}};
  for (const Case& c : cases) {
    std::string out = "a much longer text than any result";
    subStr("ABCDEFG", out, c.h, c.t);
    EXPECT_EQ(out, c.out) << c.h << ".." << c.t;
  }
}

TEST(Strings, ReplusAndZeroOrOne) {
  std::string s = "PSE_QSL__TNX";
  EXPECT_EQ(replus(s), "PSE QSL  TNX");
  EXPECT_TRUE(is_0or1("0"));
  EXPECT_TRUE(is_0or1("1"));
  for (const char* no : {"", "00", "2", " 1"}) EXPECT_FALSE(is_0or1(no)) << no;
}

TEST(Strings, DecimalValueIsLikeAtoiAndSaturates) {
  EXPECT_EQ(decimalValue("+7"), 7);
  EXPECT_EQ(decimalValue("  -30x"), -30);
  EXPECT_EQ(decimalValue(""), 0);
  EXPECT_EQ(decimalValue("-"), 0);
  EXPECT_GT(decimalValue("99999999999999999999999999"), 32767);
  EXPECT_LT(decimalValue("-99999999999999999999999999"), -32768);
}

}  // namespace
}  // namespace morvak
