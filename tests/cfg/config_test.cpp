/*
 * Checks the rules by which the setters take or refuse a text for one configuration element.
 * initCfg stores limits and type in the element together with the value; loadCfg and selectCfg
 * later judge a new text by those stored rules, and chooseCfg and selectCfg also derive the on/off
 * flag. A refusal returns false and keeps the old value. Its reason, if there is one, goes into
 * the global errType, which many tests preset to see whether it was touched.
 */
#include "cfg/config.hpp"

#include <gtest/gtest.h>

namespace morvak {
namespace {

struct SetterCase {
  const char* data;
  bool accepted;
  const char* message;  // errType afterwards; nullptr: left as it was
};

// Limits and type are expected in the element even after a refusal, so a failed initCfg still
// changes the rule that later texts are judged by.
void expectCases(int16_t min, int16_t max, char type, std::initializer_list<SetterCase> cases) {
  for (const SetterCase& c : cases) {
    cfgElType el;
    el.s = "previous";
    errType = "untouched";
    EXPECT_EQ(initCfg(el, c.data, min, max, type), c.accepted) << type << " '" << c.data << "'";
    EXPECT_EQ(el.s, c.accepted ? c.data : "previous") << c.data;
    EXPECT_EQ(errType, c.message != nullptr ? c.message : "untouched") << c.data;
    EXPECT_EQ(el.min, min);
    EXPECT_EQ(el.max, max);
    EXPECT_EQ(el.type, type);
  }
}

// For type 'c' the limits count characters, both ends included: 2 and 15 pass, 1 and 16 do not.
TEST(Setters, TextLengthBounds) {
  expectCases(2, 15, 'c',
              {{"K1", true, nullptr},
               {"ABCDEFGHIJKLMNO", true, nullptr},
               {"K", false, "\nString length: K. Must be between 2 and 15"},
               {"ABCDEFGHIJKLMNOP", false, "\nString length: ABCDEFGHIJKLMNOP. Must be between 2 and 15"}});
  expectCases(0, 25, 'c', {{"", true, nullptr}});
}

// An empty text counts as 0: it is out of range for 1 to 4 but passes for -999 to 999. Texts that
// are not plain numbers, "+3" and " 3" among them, are refused without a message.
TEST(Setters, Integers) {
  expectCases(1, 4, 'i',
              {{"3", true, nullptr},
               {"5", false, "\nValue: 5. Must be between 1 and 4"},
               {"x", false, nullptr},
               {"+3", false, nullptr},
               {" 3", false, nullptr},
               {"", false, "\nValue: . Must be between 1 and 4"}});
  expectCases(-999, 999, 'i', {{"-157", true, nullptr}, {"", true, nullptr}, {"02", true, nullptr}});
  cfgElType el;
  ASSERT_TRUE(initCfg(el, "-157", -999, 999, 'i'));
  EXPECT_EQ(el.i, -157);
  ASSERT_TRUE(initCfg(el, "", -999, 999, 'i'));
  EXPECT_EQ(el.i, 0);
}

// -65535 would wrap to 1 as well (-65535 + 65536), and the longest number does not even fit 64
// bits.
TEST(Setters, IntegersBeyondSixteenBitsNeverWrapIntoRange) {
  // 65539 would wrap to 3, 4294967297 to 1.
  expectCases(1, 4, 'i',
              {{"65539", false, "\nValue: 65539. Must be between 1 and 4"},
               {"4294967297", false, "\nValue: 4294967297. Must be between 1 and 4"},
               {"-65535", false, "\nValue: -65535. Must be between 1 and 4"},
               {"99999999999999999999999", false,
                "\nValue: 99999999999999999999999. Must be between 1 and 4"}});
}

TEST(Setters, Reals) {
  expectCases(0, 3, 'f',
              {{"0.86", true, nullptr},
               {"1", true, nullptr},
               {".5", true, nullptr},
               {"3.9", true, nullptr},
               {"-0.5", true, nullptr},
               {"4.0", false, "\nValue: 4.0. Must be between 0 and 3"},
               {"0,5", false, "\nString: 0,5. Must be real with at least 1 decimal"},
               {"1.5x", false, "\nString: 1.5x. Must be real with at least 1 decimal"}});
  cfgElType el;
  ASSERT_TRUE(initCfg(el, "0.86", 0, 3, 'f'));
  // The literal needs its f: the double 0.86 is a slightly different number and would not compare
  // equal.
  EXPECT_EQ(el.f, 0.86f);
  ASSERT_TRUE(initCfg(el, "1", 0, 3, 'f'));
  EXPECT_EQ(el.f, 1.0f);
  ASSERT_TRUE(initCfg(el, ".5", 0, 3, 'f'));
  EXPECT_EQ(el.f, 0.5f);
}

// The limits play no part for type 'b': "1" is accepted although the maximum is 0.
TEST(Setters, Booleans) {
  cfgElType el;
  ASSERT_TRUE(initCfg(el, "1", 0, 0, 'b'));
  EXPECT_TRUE(el.b);
  ASSERT_TRUE(initCfg(el, "0", 0, 0, 'b'));
  EXPECT_FALSE(el.b);
  for (const char* no : {"2", "10", "y", ""}) {
    errType = "untouched";
    EXPECT_FALSE(initCfg(el, no, 0, 0, 'b')) << no;
    EXPECT_EQ(el.s, "0");
    EXPECT_FALSE(el.b);
    EXPECT_EQ(errType, "untouched");
  }
}

TEST(Setters, OnOffFlagIsOffOnlyForExactlyZero) {
  cfgElType el;
  ASSERT_TRUE(chooseCfg(el, "0", 0, 80, 'c'));
  EXPECT_FALSE(el.b);
  for (const char* on : {"00", " 0", "", "SAMPLE"}) {
    ASSERT_TRUE(chooseCfg(el, on, 0, 80, 'c'));
    EXPECT_TRUE(el.b) << "'" << on << "'";
  }
  // A refused text leaves the flag as it was.
  ASSERT_TRUE(chooseCfg(el, "0", 0, 3, 'c'));
  // Nine characters exceed the limit of 3. Had the text been taken, the flag would now be on.
  EXPECT_FALSE(chooseCfg(el, "long text", 0, 3, 'c'));
  EXPECT_FALSE(el.b);
}

TEST(Setters, RefusalKeepsTheValueAndTheElementsOwnRule) {
  cfgElType el;
  ASSERT_TRUE(initCfg(el, "VALDRO", 2, 15, 'c'));
  // loadCfg is given no limits; it refuses "K" by the 2 and 15 that initCfg left in el.
  EXPECT_FALSE(loadCfg(el, "K"));
  EXPECT_EQ(el.s, "VALDRO");
  EXPECT_EQ(el.min, 2);
  EXPECT_EQ(el.max, 15);
  EXPECT_TRUE(selectCfg(el, "N0CALL"));
  EXPECT_TRUE(el.b);
}

TEST(Setters, MaxBelowMinAndUnknownTypeRefuseSilently) {
  cfgElType el;
  errType = "untouched";
  EXPECT_FALSE(initCfg(el, "x", 5, 4, 'c'));
  // One character fits 0 to 4, so only the unknown type can cause this refusal.
  EXPECT_FALSE(initCfg(el, "x", 0, 4, 'z'));
  EXPECT_EQ(errType, "untouched");
}

TEST(Setters, LineBreaksAreRefusedSoTheConfigurationFileKeepsItsLines) {
  // The last literal is split because b is a hex digit and would be read as part of \x1a. Ctrl-Z
  // is refused like a line break, since the file reader stops at it.
  for (const char* bad : {"a\nb", "a\rb", "a\x1a" "b"}) {
    cfgElType el;
    el.s = "kept";
    errType.clear();
    EXPECT_FALSE(initCfg(el, bad, 0, 80, 'c'));
    EXPECT_EQ(el.s, "kept");
    EXPECT_FALSE(errType.empty());
  }
}

TEST(Setters, MessagesAreCutTo159Characters) {
  cfgElType el;
  EXPECT_FALSE(initCfg(el, std::string(200, 'x'), 0, 80, 'c'));
  EXPECT_EQ(errType.size(), 159u);
}

}  // namespace
}  // namespace morvak
