// The label sheets: the named sheets against the figures of their makers'
// templates, the form CxR, the names any letter case, and where the labels
// of a sheet stand.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "cfg/label_sheets.hpp"

namespace morvak {
namespace {

constexpr double mm = 72.0 / 25.4;
constexpr double inch = 72.0;

// The templates' figures: label, top and left margins, pitch, all in the
// unit of the template.
struct Template {
  const char* name;
  bool letter;
  int columns, rows;
  double unit, width, height, top, left, pitchX, pitchY;
};

constexpr Template templates[] = {
    {"L7159", false, 3, 8, mm, 63.5, 33.9, 12.9, 7.25, 66.0, 33.9},
    {"L7160", false, 3, 7, mm, 63.5, 38.1, 15.15, 7.25, 66.0, 38.1},
    {"L7161", false, 3, 6, mm, 63.5, 46.6, 8.7, 7.25, 66.0, 46.6},
    {"L7163", false, 2, 7, mm, 99.1, 38.1, 15.15, 4.65, 101.6, 38.1},
    {"L7165", false, 2, 4, mm, 99.1, 67.7, 13.1, 4.65, 101.6, 67.7},
    {"5160", true, 3, 10, inch, 2.625, 1, 0.5, 0.1875, 2.75, 1},
    {"5161", true, 2, 10, inch, 4, 1, 0.5, 0.15625, 4.1875, 1},
    {"5163", true, 2, 5, inch, 4, 2, 0.5, 0.15625, 4.1875, 2},
    {"5164", true, 2, 3, inch, 4, 3.333, 0.5, 0.15625, 4.1875, 3.333},
};

// Within a hundredth of a millimetre.
void near(double a, double b, const std::string& what) { EXPECT_NEAR(a, b, 0.01 * mm) << what; }

TEST(LabelSheets, NamedSheetsHaveTheirTemplatesGeometry) {
  for (const Template& t : templates) {
    LabelSheet s;
    ASSERT_TRUE(labelSheetOf(t.name, !t.letter, s)) << t.name;
    const std::string n = t.name;
    EXPECT_EQ(s.name, n);
    EXPECT_EQ(s.letter, t.letter) << n << ": a named sheet has its own paper";
    EXPECT_EQ(s.columns, t.columns) << n;
    EXPECT_EQ(s.rows, t.rows) << n;
    // 5164's 3 1/3 inches are printed as 3.333 on the template.
    const double slack = n == "5164" ? 0.001 * inch : 0;
    EXPECT_NEAR(s.width, t.width * t.unit, 0.01 * mm + slack) << n;
    EXPECT_NEAR(s.height, t.height * t.unit, 0.01 * mm + slack) << n;
    near(s.top, t.top * t.unit, n + " top");
    near(s.left, t.left * t.unit, n + " left");
    near(s.pitchX, t.pitchX * t.unit, n + " across");
    EXPECT_NEAR(s.pitchY, t.pitchY * t.unit, 0.01 * mm + slack) << n;
    // The labels stand in the middle of the sheet: the margins at the right
    // and at the bottom are those at the left and at the top.
    const LabelBox last = labelBox(s, labelsPerSheet(s));
    EXPECT_NEAR(paperWidth(s.letter) - (last.x + last.w), s.left, 0.05 * mm) << n;
    EXPECT_NEAR(last.y, s.top, 0.05 * mm) << n;
  }
}

TEST(LabelSheets, NamesInAnyCaseAndThePlainForm) {
  struct Case {
    const char* text;
    bool letterPaper;
    bool ok;
    const char* stored;
    int columns, rows;
  };
  const Case cases[] = {
      {"l7160", false, true, "L7160", 3, 7}, {"L7163", true, true, "L7163", 2, 7},
      {"5160", false, true, "5160", 3, 10},  {"3x8", false, true, "3x8", 3, 8},
      {"2X7", true, true, "2x7", 2, 7},      {"4x12", false, true, "4x12", 4, 12},
      {"1x1", false, true, "1x1", 1, 1},     {"03x08", false, true, "3x8", 3, 8},
      {"5x8", false, false, "", 0, 0},       {"3x13", false, false, "", 0, 0},
      {"0x5", false, false, "", 0, 0},       {"3x", false, false, "", 0, 0},
      {"x8", false, false, "", 0, 0},        {"3x8x", false, false, "", 0, 0},
      {"-3x8", false, false, "", 0, 0},      {"L7162", false, false, "", 0, 0},
      {"0", false, false, "", 0, 0},         {"", false, false, "", 0, 0},
  };
  for (const Case& c : cases) {
    LabelSheet s;
    EXPECT_EQ(labelSheetOf(c.text, c.letterPaper, s), c.ok) << c.text;
    EXPECT_EQ(isLabelSheetName(c.text), c.ok) << c.text;
    if (!c.ok) continue;
    EXPECT_EQ(s.name, c.stored);
    EXPECT_EQ(labelSheetName(c.text), c.stored);
    EXPECT_EQ(s.columns, c.columns) << c.text;
    EXPECT_EQ(s.rows, c.rows) << c.text;
  }
}

TEST(LabelSheets, ThePlainFormSharesTheWholeSheetOfItsPaper) {
  for (const bool letter : {false, true}) {
    LabelSheet s;
    ASSERT_TRUE(labelSheetOf("3x8", letter, s));
    EXPECT_EQ(s.letter, letter);
    const LabelBox first = labelBox(s, 1);
    const LabelBox last = labelBox(s, 24);
    EXPECT_NEAR(first.x, 0, 1e-9);
    EXPECT_NEAR(first.y + first.h, paperHeight(letter), 1e-9);
    EXPECT_NEAR(last.x + last.w, paperWidth(letter), 1e-9);
    EXPECT_NEAR(last.y, 0, 1e-9);
    // 70 x 37.125 mm on A4, as most makers cut theirs.
    if (!letter) {
      EXPECT_NEAR(s.width, 70 * mm, 1e-9);
    }
  }
}

TEST(LabelSheets, PositionsRunLeftToRightThenTopToBottom) {
  LabelSheet s;
  ASSERT_TRUE(labelSheetOf("L7160", false, s));
  const LabelBox p1 = labelBox(s, 1);
  const LabelBox p3 = labelBox(s, 3);
  const LabelBox p4 = labelBox(s, 4);
  const LabelBox p21 = labelBox(s, 21);
  EXPECT_NEAR(p1.x, 7.25 * mm, 1e-9);
  EXPECT_NEAR(p1.y, paperHeight(false) - 15.15 * mm - 38.1 * mm, 1e-9);
  EXPECT_NEAR(p3.x, p1.x + 2 * 66.0 * mm, 1e-9);
  EXPECT_NEAR(p3.y, p1.y, 1e-9);
  EXPECT_NEAR(p4.x, p1.x, 1e-9);
  EXPECT_NEAR(p4.y, p1.y - 38.1 * mm, 1e-9);
  EXPECT_NEAR(p21.x, p3.x, 1e-9);
  EXPECT_NEAR(p21.y, 15.15 * mm, 1e-9);
}

TEST(LabelSheets, TheRefusalNamesEverySheetAndTheForm) {
  const std::string why = labelSheetRefusal();
  for (const Template& t : templates) EXPECT_NE(why.find(t.name), std::string::npos) << t.name;
  EXPECT_NE(why.find("CxR (C 1 to 4, R 1 to 12)"), std::string::npos) << why;
  EXPECT_LE(why.size(), 159u);
}

}  // namespace
}  // namespace morvak
