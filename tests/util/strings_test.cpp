/*
 * Fixes the behaviour of small text helpers that split at a separator, trim, classify characters,
 * change or ignore case, and read integers. The two letter tests are run over all 256 byte values,
 * and what isAsciiLetter accepts must be a subset of what isletter accepts. Some checks, such as
 * isint and allDigits, let empty text pass, so a caller that needs content has to test for it
 * separately.
 */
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
    // Both outputs start filled to show that they are overwritten, even with nothing: -man has no
    // separator, so all of it is the head and the tail becomes empty.
    std::string head = "leftover text";
    std::string tail = "leftover text";
    hdtostr(head, c.in, c.c);
    tailtostr(tail, c.in, c.c);
    EXPECT_EQ(head, c.head) << c.in;
    EXPECT_EQ(tail, c.tail) << c.in;
  }
}

TEST(Strings, IntegerTexts) {
  // isint checks the form only: an empty text and a lone minus pass, and decimalValue reads both
  // as 0.
  for (const char* yes : {"0", "007", "-12", "", "-"}) EXPECT_TRUE(isint(yes)) << yes;
  for (const char* no : {"+5", "1 2", "5-", "--5", "1.5", "x"}) EXPECT_FALSE(isint(no)) << no;
}

TEST(Strings, LettersAreLatinAndSixNordicBytesWhateverTheLocale) {
  EXPECT_TRUE(isletter('K'));
  EXPECT_TRUE(isletter('z'));
  for (int nordic : {0x86, 0x8F, 0x91, 0x92, 0x9B, 0x9D})
    EXPECT_TRUE(isletter(static_cast<char>(nordic))) << int(nordic);
  // 0x9C lies between the accepted 0x9B and 0x9D, so those bytes cannot be tested as one range.
  for (int other : {int('1'), int('/'), int('\t'), 0x9C, 0xE1, 0xE5, 0xF8})
    EXPECT_FALSE(isletter(static_cast<char>(other))) << int(other);
  int letters = 0;
  for (int c = 0; c < 256; ++c) letters += isletter(static_cast<char>(c));
  EXPECT_EQ(letters, 52 + 6);
}

// Each caller names the blanks it takes off; the rest stays as it stood.
TEST(Strings, TrimmedTakesOffTheNamedBlanksAtBothEnds) {
  struct Case {
    // Views carry their own length, which lets the last row hold NUL bytes; those are not blanks
    // and stay.
    std::string_view text;
    std::string_view blanks;
    std::string_view expected;
  };
  const Case cases[] = {
      {"  K1ABC  ", blankOnly, "K1ABC"},
      {"\tK1ABC\r\n", blankOnly, "\tK1ABC\r\n"},
      {" \t\r\n\f\vK1 ABC\v\f\n\r\t ", whiteSpace, "K1 ABC"},
      {"\r QSO: 14025\t\r", lineSpace, "QSO: 14025"},
      {"\nQSO:\n", lineSpace, "\nQSO:\n"},
      {"   ", blankOnly, ""},
      {"", whiteSpace, ""},
      {std::string_view("\0x\0", 3), whiteSpace, std::string_view("\0x\0", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(trimmed(c.text, c.blanks), c.expected) << c.text;
  EXPECT_EQ(trimmed(" a "), "a");
}

TEST(Strings, DigitsLettersAndCaseBlindCompare) {
  EXPECT_TRUE(allDigits("0123456789"));
  EXPECT_TRUE(allDigits(""));
  EXPECT_FALSE(allDigits("12a"));
  EXPECT_FALSE(allDigits("-1"));
  EXPECT_FALSE(allDigits(" 1"));
  // The ASCII letters alone; isletter adds the six national bytes.
  int ascii = 0;
  for (int c = 0; c < 256; ++c) {
    const char ch = static_cast<char>(c);
    ascii += isAsciiLetter(ch);
    if (isAsciiLetter(ch)) {
      EXPECT_TRUE(isletter(ch)) << c;
    }
  }
  EXPECT_EQ(ascii, 52);
  // These four are the direct neighbours of A, Z, a and z, where a range that is off by one would
  // show.
  EXPECT_FALSE(isAsciiLetter('@'));
  EXPECT_FALSE(isAsciiLetter('['));
  EXPECT_FALSE(isAsciiLetter('`'));
  EXPECT_FALSE(isAsciiLetter('{'));
  EXPECT_FALSE(isAsciiLetter(static_cast<char>(0xC1)));  // 'A' | 0x80
  EXPECT_TRUE(sameLetters("qso:", "QSO:"));
  EXPECT_TRUE(sameLetters("Rst_Sent", "rst_sent"));
  EXPECT_FALSE(sameLetters("CALL", "CALLS"));
  EXPECT_FALSE(sameLetters("\xe5", "\xc5"));  // bytes above 127 keep their case
  std::string mixed = "-Sort=Call_\xc5";
  EXPECT_EQ(upperCase(mixed), "-SORT=CALL_\xc5");
  EXPECT_EQ(lowerCase(mixed), "-sort=call_\xc5");
  EXPECT_TRUE(isOneOf('\t', whiteSpace));
  EXPECT_FALSE(isOneOf('\n', lineSpace));
  // A search that counts the terminating NUL, as strchr does, would find this one.
  EXPECT_FALSE(isOneOf('\0', whiteSpace));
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
  // The bounds ask only that the sign survives and the value leaves the 16-bit range; the exact
  // limit is left open.
  EXPECT_GT(decimalValue("99999999999999999999999999"), 32767);
  EXPECT_LT(decimalValue("-99999999999999999999999999"), -32768);
}

}  // namespace
}  // namespace morvak
