/*
 * Checks the switch table that the manual prints: the columns of a row, the places where its text
 * wraps, the wording of parameter codes, and the table as a whole. Rows are printed one at a time
 * through wh or all together through man_display, while the output is captured and split into
 * lines to compare. The paging state sits in globals such as lineNo, so both helpers set it up
 * before printing and put lineNo back to 0 afterwards.
 */
#include "man/switch_reference.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "man/console_io.hpp"
#include "man/pager.hpp"

namespace morvak {
namespace {

using test::endCapture;
using test::splitLines;
using test::startCapture;

// The lines of one row, printed to the console without any page prompt.
std::vector<std::string> rowLines(std::string_view sw, std::string_view par,
                                  std::string_view action) {
  test::resetPager();
  startCapture();
  wh(sw, par, action);
  std::vector<std::string> out = splitLines(endCapture());
  lineNo = 0;
  return out;
}

std::vector<std::string> wholeTable() {
  lineNo = -30000;  // more lines than the table, so that no prompt comes between
  // dest and ch are globals too; setting them here keeps values left by an earlier test out of
  // this print.
  dest = 0;
  ch = 'a';
  startCapture();
  man_display();
  std::vector<std::string> out = splitLines(endCapture());
  lineNo = 0;
  return out;
}

const std::string b27(27, ' ');

// A text of `n` characters with blanks where `blanks` says, letters elsewhere.
std::string textWithBlanks(std::size_t n, const std::vector<std::size_t>& blanks) {
  std::string t(n, 'w');
  for (std::size_t at : blanks) t[at] = ' ';
  return t;
}

// The first line has room for 51 characters after its 28 columns, 79 in all. The blank a text is
// broken at is not dropped but opens the next line, so 27 columns of padding bring the continued
// words to column 28.
TEST(SwitchReference, WrapsAtTheLastBlankThatFits) {
  struct Case {
    const char* what;
    std::string action;
    std::vector<std::string> texts;  // the action part of every line, after 28 or 27 columns
  };
  const std::string t51 = textWithBlanks(51, {10, 30});
  const std::string t52 = textWithBlanks(52, {10, 40});
  // The blank follows 51 characters directly, so the first line is filled and 9 characters, blank
  // included, go to the second.
  const std::string blankAt51 = textWithBlanks(60, {20, 51});
  // Broken at 40; the rest from that blank is 50 characters, then 51.
  const std::string rest50 = textWithBlanks(90, {20, 40, 60});
  // The rest of 51 is one too long for a continuation line and is broken again at 80, which gives
  // 40, 40 and 11 characters.
  const std::string rest51 = textWithBlanks(91, {20, 40, 60, 80});
  const std::vector<Case> cases = {
      {"exactly 51 characters", t51, {t51}},
      {"52 characters", t52, {t52.substr(0, 40), t52.substr(40)}},
      {"a blank at position 51", blankAt51, {blankAt51.substr(0, 51), blankAt51.substr(51)}},
      {"a rest of 50", rest50, {rest50.substr(0, 40), rest50.substr(40)}},
      {"a rest of 51", rest51, {rest51.substr(0, 40), rest51.substr(40, 40), rest51.substr(80)}},
      {"an empty text", "", {""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> got = rowLines("-sw", "t", c.action);
    // The checks below index texts by line number, so a different count has to stop the test here.
    ASSERT_EQ(got.size(), c.texts.size()) << c.what;
    EXPECT_EQ(got[0], "-sw         <text string>   " + c.texts[0]) << c.what;
    for (std::size_t n = 1; n < got.size(); ++n) EXPECT_EQ(got[n], b27 + c.texts[n]) << c.what;
    for (const std::string& l : got) EXPECT_LE(l.size(), 79u) << c.what;
  }
  EXPECT_EQ(rowLines("-sw", "t", t51)[0].size(), 79u);
}

TEST(SwitchReference, CutsAWordTooLongForALineWithoutLosingText) {
  const std::string longWord(130, 'x');
  const std::vector<std::string> got = rowLines("-sw", "", "word " + longWord + " end");
  // 79 columns leave 51 characters of text on the first line and 52 on the second, 103 together,
  // so 130 x's need a third.
  ASSERT_GE(got.size(), 3u);
  std::string joined = got[0].substr(28);
  for (std::size_t n = 1; n < got.size(); ++n) {
    EXPECT_LE(got[n].size(), 79u);
    // Words of continuation lines stand in column 28.
    EXPECT_EQ(got[n].find_first_not_of(' '), 28u) << got[n];
    joined += got[n].substr(27);
  }
  // The blanks the text was broken at are kept; a cut adds one blank.
  std::string expected = "word " + longWord + " end";
  std::string noBlanks, gotNoBlanks;
  for (char c : expected)
    if (c != ' ') noBlanks += c;
  for (char c : joined)
    if (c != ' ') gotNoBlanks += c;
  EXPECT_EQ(gotNoBlanks, noBlanks);
}

// In the first example the text up to "usage" is 49 characters; " is" would make it 52, more than
// the 51 that fit, so the line ends there.
TEST(SwitchReference, TheTwoExamplesCharacterForCharacter) {
  const struct {
    const char* sw;
    const char* par;
    const char* action;
    std::vector<std::string> lines;
  } examples[] = {
      {"-bandfrq", "t",
       "Sets label of Frequency/Band box. Suggested usage is MHz or Band. Set "
       "automatic to MHz for switch -slog=EQF, BAND for switch -slog=K1EA.",
       {"-bandfrq    <text string>   Sets label of Frequency/Band box. Suggested usage",
        b27 + " is MHz or Band. Set automatic to MHz for switch",
        b27 + " -slog=EQF, BAND for switch -slog=K1EA."}},
      {"-xoffset", "i",
       "Adjust the horisontal offset of the cards on the sheet. The integer value "
       "represents number of 1/72 inch and may be positive as well as negative.",
       {"-xoffset    <integer value> Adjust the horisontal offset of the cards on the",
        b27 + " sheet. The integer value represents number of",
        b27 + " 1/72 inch and may be positive as well as", b27 + " negative."}},
  };
  for (const auto& e : examples) EXPECT_EQ(rowLines(e.sw, e.par, e.action), e.lines) << e.sw;
}

// The letters t, i and r become a description and a bare 0 or 1 gets quotes; the other codes, the
// empty one included, come back unchanged.
TEST(SwitchReference, ParameterCodes) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"t", "<text string>"}, {"i", "<integer value>"}, {"r", "<real value>"},
      {"0", "'0'"},           {"1", "'1'"},             {"'0", "'0"},
      {"'ARRL'", "'ARRL'"},   {"el", "el"},             {"", ""},
      {"<decimal value>", "<decimal value>"}};
  for (const auto& [code, text] : cases) EXPECT_EQ(parameterText(code), text) << code;
}

TEST(SwitchReference, WholeTable) {
  fillBuildInfo();
  cfg_setDef();
  const std::vector<std::string> t = wholeTable();
  // Three heading lines and 71 rows leave 36 continuation lines. A new row or a rewrapped text
  // changes this count, and the fixed indices below rely on it.
  ASSERT_EQ(t.size(), 110u);
  EXPECT_EQ(t[0], std::string(28, ' '));
  EXPECT_EQ(t[1], "Switch      Parameter       Action");
  EXPECT_EQ(t[2], std::string(79, '-'));
  EXPECT_EQ(t[3], "-?                          This help information This switch is not stored in");
  EXPECT_EQ(t[4], b27 + " the configuratuion file.");
  EXPECT_EQ(t.back(), b27 + " negative.");
  for (const std::string& l : t) EXPECT_LE(l.size(), 79u) << l;

  const auto has = [&](const std::string& line) {
    return std::find(t.begin(), t.end(), line) != t.end();
  };
  EXPECT_TRUE(has("-banner     '0              No banner."));
  EXPECT_TRUE(has("-help                       This help information. Not stored as a"));
  EXPECT_TRUE(has("-blanks     <integer value> Will produce a number of blank cards. Not stored as"));
  // The text up to "as" is exactly 51 characters and two blanks follow. The break falls on the
  // first, so both open this line.
  EXPECT_TRUE(has(b27 + "  a configuration. Max 32768 cards."));
  EXPECT_TRUE(has("-lshade     <decimal value> Shade of logo. 0.0 max, 1.0 min."));
  EXPECT_TRUE(has("-xoffset    el              Cards are printed to the left of the sheet."));

  // Every row starts a line with its switch and parameter, in table order.
  std::size_t at = 3;
  for (const switchRow& r : switchReference()) {
    while (at < t.size() && t[at].rfind(b27, 0) == 0) ++at;
    ASSERT_LT(at, t.size());
    std::string head(r.sw);
    head.resize(12, ' ');
    head += parameterText(r.par);
    head.resize(28, ' ');
    EXPECT_EQ(t[at].substr(0, 28), head);
    ++at;
  }
  EXPECT_EQ(switchReference().size(), 71u);

  // The table ignores the expert flag.
  cfg.expert.b = true;
  EXPECT_EQ(wholeTable(), t);
  // cfg is shared with other tests. EXPECT_EQ goes on after a mismatch, so the flag is put back
  // even then.
  cfg.expert.b = false;
}

}  // namespace
}  // namespace morvak
