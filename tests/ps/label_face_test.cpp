// The label face: the layout of a label on every sheet, and every sheet
// rendered at 150 dpi and checked by its pixels: nothing nearer a label's
// edge than 2 mm, the texts of a label apart from one another, the outlines
// of -frame=1 where the template puts the labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cfg/label_sheets.hpp"
#include "ps/label_face.hpp"
#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/page_pixels.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using test::PageBox;

constexpr double mm = 72.0 / 25.4;
constexpr int dpi = 150;

// Every named sheet and two plain forms, one on each paper.
const char* const sheetNames[] = {"L7159", "L7160", "L7161", "L7163", "L7165", "5160",
                                  "5161",  "5163",  "5164",  "3x8",   "2x7"};

LabelSheet sheetOf(const std::string& name) {
  LabelSheet s;
  labelSheetOf(name, name == "2x7", s);
  return s;
}

TEST(LabelFace, RowsHeldAtAReadableSize) {
  for (const char* name : sheetNames) {
    const LabelSheet s = sheetOf(name);
    const int held = labelRowsHeld(s);
    EXPECT_GE(held, 1) << name;
    EXPECT_LE(held, labelRowsMost) << name;
    for (int rows = 1; rows <= held; ++rows)
      EXPECT_GE(labelLayout(s, rows).rowSize, labelRowSizeMin) << name << ", " << rows << " rows";
  }
  // One inch is too low for five rows of six points.
  EXPECT_LT(labelRowsHeld(sheetOf("5160")), 5);
  EXPECT_EQ(labelRowsHeld(sheetOf("L7160")), 5);
}

// The texts of a label, from the top: call sign, captions, rows, greeting,
// each band below the one before and all inside the margins; the columns
// side by side inside the margins.
TEST(LabelFace, TheBandsOfALabelStandApart) {
  for (const bool xchar : {false, true}) {
    for (const char* name : sheetNames) {
      const LabelSheet s = sheetOf(name);
      for (int rows = 1; rows <= labelRowsHeld(s, xchar); ++rows) {
        const LabelLayout l = labelLayout(s, rows, xchar);
        const std::string what = std::string(name) + ", " + std::to_string(rows) + " rows" +
                                 (xchar ? ", -xchar=1" : "");
        const double lastRowBase = l.firstRowBase - (rows - 1) * l.rowPitch;
        EXPECT_GE(l.rowSize, labelRowSizeMin) << what;
        // An accented capital reaches 0.95 em above the baseline.
        EXPECT_LE(l.callBase + (xchar ? 0.95 : 0.76) * l.callSize,
                  s.height - labelInnerMargin + 1e-9) << what;
        EXPECT_GT(l.callBase - 0.22 * l.callSize, l.captionBase + 0.76 * l.captionSize) << what;
        EXPECT_GT(l.captionBase - 0.22 * l.captionSize, l.firstRowBase + 0.68 * l.rowSize) << what;
        EXPECT_GT(l.rowPitch, 0.88 * l.rowSize) << what;
        EXPECT_GT(lastRowBase - 0.2 * l.rowSize, l.greetingBase + 0.76 * l.greetingSize) << what;
        EXPECT_GE(l.greetingBase - 0.22 * l.greetingSize, labelInnerMargin - 1e-9) << what;
        EXPECT_GE(l.columnX[0], labelInnerMargin - 1e-9) << what;
        for (std::size_t k = 1; k < l.columnX.size(); ++k)
          EXPECT_LT(l.columnX[k - 1] + l.columnW[k - 1], l.columnX[k]) << what << ", column " << k;
        EXPECT_LE(l.columnX[6] + l.columnW[6], s.width - labelInnerMargin + 1e-9) << what;
      }
    }
  }
}

// A log that fills labels to the edges: the longest call signs, long
// frequencies, modes and reports, five QSOs with one station and more with
// others.
std::string wideLog() {
  using test::adifRecord;
  std::string log = "<EOH>\n";
  const char* calls[] = {"EA8/DL1ABC/P", "EA8/DL1ABC/P", "VP2E/DL1ABCD/MM", "EA8/DL1ABC/P",
                         "W1AW",         "EA8/DL1ABC/P", "3D2/ZL1ABCDEFG/QRP", "EA8/DL1ABC/P",
                         "M0WWW",        "JA1ZZZ"};
  int n = 0;
  for (const char* call : calls) {
    ++n;
    log += adifRecord({{"CALL", call},
                       {"QSO_DATE", (n < 10 ? "2024120" : "202412") + std::to_string(n)},
                       {"TIME_ON", "2359"},
                       {"FREQ", n % 2 ? "1296.2001" : "14.0766"},
                       {"MODE", n % 2 ? "CONTESTI" : "OLIVIA"},
                       {"RST_SENT", n % 3 ? "-16" : "599"}});
  }
  return log;
}

// A greeting of 40 characters, blanks as the switch takes them.
const char* const greeting = "-greeting=Thank_you_for_the_nice_QSO._PSE_QSL,_73!";

struct Labels {
  std::string ps;
  int count = 0;  // labels on the first page
};

Labels runLabels(const test::TempDir& d, const std::string& sheet, int rows, bool frame,
                 const std::string& log = wideLog(), const std::string& extra = "-xchar=0") {
  test::writeFile(d.file("wide.adi"), log);
  const test::RunResult set = test::runMorvak(
      d.path, {"-logfile=wide.adi", "-labels=" + sheet, "-rows=" + std::to_string(rows),
               greeting, std::string("-frame=") + (frame ? "1" : "0"), "-labelstart=1",
               sheet == "2x7" ? "-paper=letter" : "-paper=A4", extra});
  EXPECT_EQ(set.status, 0) << set.out;
  const test::RunResult run = test::runMorvak(d.path, {});
  EXPECT_EQ(run.status, 0) << run.out;
  Labels out;
  out.ps = d.file("LOG.PS");
  for (const std::string& line : test::splitLines(test::readFile(out.ps))) {
    if (line.ends_with(" printlabel") || line.ends_with(" print1label")) ++out.count;
    if (line.ends_with(" print1label")) break;
  }
  return out;
}

PageBox boxOf(const LabelSheet& s, int position) {
  const LabelBox b = labelBox(s, position);
  return {b.x, b.y, b.w, b.h};
}

// Nothing of the page's first `count` labels lies nearer an edge than 2 mm.
void expectAllInside(const test::Raster& r, const LabelSheet& s, int count, const std::string& what) {
  std::vector<PageBox> inner;
  for (int p = 1; p <= count; ++p) inner.push_back(boxOf(s, p).shrunk(2 * mm));
  const test::DarkOutside out = test::darkOutside(r, inner, dpi);
  EXPECT_EQ(out.count, 0) << what << ": first at " << out.x << ", " << out.y;
}

TEST(LabelFace, EveryTextStaysTwoMillimetresInsideItsLabel) {
  for (const char* name : sheetNames) {
    const LabelSheet s = sheetOf(name);
    for (int rows = 1; rows <= 5; ++rows) {
      test::TempDir d;
      const Labels labels = runLabels(d, name, rows, false);
      const std::string what = std::string(name) + ", -rows=" + std::to_string(rows);
      ASSERT_GT(labels.count, 0) << what;
      const test::Raster r = test::renderGray(labels.ps, dpi);
      ASSERT_GT(r.width, 0) << what;
      expectAllInside(r, s, labels.count, what);

      // Between the bands of a label and between its columns, nothing: the
      // texts of a label do not meet.
      const LabelLayout l = labelLayout(s, std::min(rows, labelRowsHeld(s)));
      const double inside = labelInnerMargin;
      for (int p = 1; p <= labels.count; ++p) {
        const PageBox b = boxOf(s, p);
        auto band = [&](double y0, double y1) {
          return PageBox{b.x + inside, b.y + y0, b.w - 2 * inside, y1 - y0};
        };
        const double firstTop = l.firstRowBase + 0.68 * l.rowSize;
        const double lastBottom = l.firstRowBase - (l.rows - 1) * l.rowPitch - 0.2 * l.rowSize;
        EXPECT_EQ(test::darkInside(r, band(l.captionBase + 0.76 * l.captionSize + 0.2,
                                           l.callBase - 0.22 * l.callSize - 0.2), dpi), 0)
            << what << ", label " << p << ": call sign and captions";
        EXPECT_EQ(test::darkInside(r, band(firstTop + 0.2,
                                           l.captionBase - 0.22 * l.captionSize - 0.2), dpi), 0)
            << what << ", label " << p << ": captions and rows";
        EXPECT_EQ(test::darkInside(r, band(l.greetingBase + 0.76 * l.greetingSize + 0.2,
                                           lastBottom - 0.2), dpi), 0)
            << what << ", label " << p << ": rows and greeting";
        for (std::size_t k = 1; k < l.columnX.size(); ++k) {
          const PageBox gap{b.x + l.columnX[k - 1] + l.columnW[k - 1] + 0.3, b.y + lastBottom,
                            l.columnX[k] - l.columnX[k - 1] - l.columnW[k - 1] - 0.6,
                            firstTop - lastBottom};
          EXPECT_EQ(test::darkInside(r, gap, dpi), 0)
              << what << ", label " << p << ": columns " << k << " and " << k + 1;
        }
      }
    }
  }
}

// A call sign with its QSL manager ("via" and the manager's call) starts
// after the caption "To Radio : " on every sheet: the blank after the colon
// stays blank, the call stands after it, and all stays 2 mm inside.
TEST(LabelFace, TheManagerStaysAfterTheCaption) {
  std::string log = "<EOH>\n";
  const std::pair<const char*, const char*> worked[] = {
      {"3D2/ZL1ABCDEFG/QRP", "VP2E/DL1ABCD"}, {"EA8/DL1ABC/P", "EA5XXX"}, {"W1AW", "K1ZZ"}};
  for (const auto& [call, via] : worked)
    log += test::adifRecord({{"CALL", call}, {"QSL_VIA", via}, {"QSO_DATE", "20241103"},
                             {"TIME_ON", "1200"}, {"BAND", "20m"}, {"MODE", "SSB"}});
  // "To Radio : " in Helvetica: the colon ends 4.613 em from the start, the
  // blank after it 4.891 em.
  constexpr double colonEnd = 4.613, blankEnd = 4.891;
  for (const char* name : sheetNames) {
    const LabelSheet s = sheetOf(name);
    test::TempDir d;
    const Labels labels = runLabels(d, name, 1, false, log);
    ASSERT_EQ(labels.count, 3) << name;
    const test::Raster r = test::renderGray(labels.ps, dpi);
    ASSERT_GT(r.width, 0) << name;
    expectAllInside(r, s, labels.count, name);
    const LabelLayout l = labelLayout(s, 1);
    for (int p = 1; p <= labels.count; ++p) {
      const PageBox b = boxOf(s, p);
      const double x0 = b.x + labelInnerMargin;
      const double bottom = b.y + l.callBase - 0.22 * l.callSize;
      const double height = (0.76 + 0.22) * l.callSize;
      const PageBox blank{x0 + colonEnd * l.captionSize + 0.3, bottom,
                          (blankEnd - colonEnd) * l.captionSize - 0.6, height};
      EXPECT_EQ(test::darkInside(r, blank, dpi), 0) << name << ", label " << p;
      const PageBox called{x0 + blankEnd * l.captionSize, bottom,
                           b.w - labelInnerMargin - blankEnd * l.captionSize - labelInnerMargin, height};
      EXPECT_GT(test::darkInside(r, called, dpi), 0) << name << ", label " << p;
    }
  }
}

// Accented capitals in the call sign and the greeting with the extended
// alphabet: still 2 mm inside.
TEST(LabelFace, AccentsStayInsideTheMargin) {
  std::string log = "<EOH>\n";
  for (const char* call : {"\xc3\x85\xc3\x98\xc3\x84" "9\xc3\x89\xc3\x8a\xc3\x8d", "\xc3\x96Z9\xc3\x9cX/P"})
    log += test::adifRecord({{"CALL", call}, {"QSO_DATE", "20241103"}, {"TIME_ON", "1200"},
                             {"BAND", "20m"}, {"MODE", "SSB"}});
  for (const char* name : {"5160", "L7165", "4x12"}) {
    const LabelSheet s = sheetOf(name);
    test::TempDir d;
    const Labels labels = runLabels(d, name, 3, false, log, "-xchar=1");
    ASSERT_EQ(labels.count, 2) << name;
    const test::Raster r = test::renderGray(labels.ps, dpi);
    expectAllInside(r, s, labels.count, name);
  }
}

TEST(LabelFace, FramesStandWhereTheTemplatePutsTheLabels) {
  for (const char* name : sheetNames) {
    const LabelSheet s = sheetOf(name);
    test::TempDir d;
    const Labels labels = runLabels(d, name, 1, true);
    const test::Raster r = test::renderGray(labels.ps, dpi);
    ASSERT_GT(r.width, 0) << name;
    for (int p = 1; p <= labels.count; ++p) {
      const PageBox b = boxOf(s, p);
      const std::string what = std::string(name) + ", label " + std::to_string(p);
      // Each edge of the outline within 0.5 mm of the template's, and white
      // just inside it.
      const double e = 0.5 * mm;
      const double mid = b.h / 4;
      const PageBox edges[] = {
          {b.x - e, b.y + mid, 2 * e, b.h / 2},        {b.x + b.w - e, b.y + mid, 2 * e, b.h / 2},
          {b.x + b.w / 4, b.y - e, b.w / 2, 2 * e},    {b.x + b.w / 4, b.y + b.h - e, b.w / 2, 2 * e}};
      for (const PageBox& edge : edges) EXPECT_GT(test::darkInside(r, edge, dpi), 0) << what;
      const PageBox justInside[] = {
          {b.x + e, b.y + mid, 0.8 * mm, b.h / 2},
          {b.x + b.w - e - 0.8 * mm, b.y + mid, 0.8 * mm, b.h / 2}};
      for (const PageBox& in : justInside) EXPECT_EQ(test::darkInside(r, in, dpi), 0) << what;
    }
  }
}

}  // namespace
}  // namespace morvak
