// US Letter sheets: the document asks for the page size, and every layout
// puts its cards centred on the 612 x 792 sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ps/run_files.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "ps/placement.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/ps_document_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

constexpr int dpi = 72;
constexpr double sheetWidth = 612;
constexpr double sheetHeight = 792;

using test::Rect;

struct Layout {
  int perSheet;
  bool edge;
  std::vector<Rect> frames;  // offsets 0
};

// Where the frames lie on a Letter sheet. Two and four cards need 788 of the
// 792 points (806 with the edge gap: 7 past each end), three cards with the
// edge gap all 792.
const Layout layouts[] = {
    {1, false, {{180, 432, 199, 593}}},
    {1, true, {{180, 432, 199, 593}}},
    {2, false, {{180, 432, 396, 790}, {180, 432, 2, 396}}},
    {2, true, {{180, 432, 405, 799}, {180, 432, -7, 387}}},
    {3, false, {{109, 503, 18, 270}, {109, 503, 270, 522}, {109, 503, 522, 774}}},
    {3, true, {{109, 503, 0, 252}, {109, 503, 270, 522}, {109, 503, 540, 792}}},
    {4, false,
     {{54, 306, 2, 396}, {54, 306, 396, 790}, {306, 558, 396, 790}, {306, 558, 2, 396}}},
    {4, true,
     {{45, 297, -7, 387}, {45, 297, 405, 799}, {315, 567, 405, 799}, {315, 567, -7, 387}}},
};

class LetterPaper : public test::FrameSheetTest {
 protected:
  void SetUp() override {
    FrameSheetTest::SetUp();
    doc.letterPaper = true;
  }

  void configure(int perSheet, bool edge, int x = 0, int y = 0) {
    ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
    ASSERT_TRUE(loadCfg(cfg.edge, edge ? "1" : "0"));
    ASSERT_TRUE(loadCfg(cfg.x_offset, std::to_string(x)));
    ASSERT_TRUE(loadCfg(cfg.y_offset, std::to_string(y)));
  }

  std::string document() const {
    std::ifstream in(cfg.dest.s, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The frames of one sheet, edge by edge; an edge beyond or on the border of
// the sheet has no pixels to look at.
void checkFrames(const test::Raster& page, const std::string& what,
                 const std::vector<Rect>& frames) {
  test::expectFrames(page, dpi, what, frames, sheetHeight);
}

// The cards of a sheet as one block: centred on the sheet in both directions.
void expectCentred(const Layout& layout) {
  Rect all = layout.frames[0];
  for (const Rect& r : layout.frames)
    all = {std::min(all.x0, r.x0), std::max(all.x1, r.x1), std::min(all.y0, r.y0),
           std::max(all.y1, r.y1)};
  EXPECT_DOUBLE_EQ(all.x0, sheetWidth - all.x1) << layout.perSheet << " cards";
  EXPECT_DOUBLE_EQ(all.y0, sheetHeight - all.y1) << layout.perSheet << " cards";
  const bool overhang = layout.edge && (layout.perSheet == 2 || layout.perSheet == 4);
  EXPECT_GE(all.x0, 0);
  if (overhang)
    EXPECT_DOUBLE_EQ(all.y0, -7) << layout.perSheet << " cards";
  else
    EXPECT_GE(all.y0, 0) << layout.perSheet << " cards";
}

TEST_F(LetterPaper, EveryCardOfEveryLayoutLiesCentredOnTheSheet) {
  for (const Layout& layout : layouts) {
    const std::string what =
        std::to_string(layout.perSheet) + " cards, edge " + (layout.edge ? "on" : "off");
    expectCentred(layout);
    configure(layout.perSheet, layout.edge);
    test::writeSheets(doc, 1);
    ASSERT_TRUE(test::printsCleanly(cfg.dest.s, 1)) << what;
    const test::Raster page = test::renderGray(cfg.dest.s, dpi);
    ASSERT_EQ(page.width, 612) << what;
    ASSERT_EQ(page.height, 792) << what;
    checkFrames(page, what, layout.frames);
  }
}

// The offsets shift the sheet as on A4: turned layouts left by X and up by
// Y, the upright three-card layout right by Y and up by X.
TEST_F(LetterPaper, OffsetsShiftTheSheetAsOnA4) {
  for (const Layout& layout : {layouts[0], layouts[4], layouts[6]}) {
    configure(layout.perSheet, layout.edge, 10, -5);
    test::writeSheets(doc, 1);
    const double dx = layout.perSheet == 3 ? -5 : -10;
    const double dy = layout.perSheet == 3 ? 10 : -5;
    std::vector<Rect> moved;
    for (const Rect& r : layout.frames) moved.push_back({r.x0 + dx, r.x1 + dx, r.y0 + dy, r.y1 + dy});
    checkFrames(test::renderGray(cfg.dest.s, dpi),
                std::to_string(layout.perSheet) + " cards, offsets 10/-5", moved);
  }
}

TEST_F(LetterPaper, TheDocumentAsksForTheSize) {
  configure(2, false);
  test::writeSheets(doc, 1);
  const std::string text = document();
  EXPECT_NE(text.find("%%Created by morvak, compilation: " + std::string(compile_date) +
                      "\n%%DocumentMedia: Letter 612 792 0 () ()\n"),
            std::string::npos);
  const auto request = text.find("/PageSize [612 792] put setpagedevice");
  ASSERT_NE(request, std::string::npos);
  EXPECT_LT(request, text.find("/posCard1")) << "asked for before the prolog";

  doc.letterPaper = false;
  test::writeSheets(doc, 1);
  const std::string a4 = document();
  EXPECT_EQ(a4.find("DocumentMedia"), std::string::npos);
  EXPECT_EQ(a4.find("setpagedevice"), std::string::npos);
}

// A printer that refuses the size, or knows no setpagedevice, prints the
// cards all the same on its own paper.
TEST_F(LetterPaper, APrinterThatRefusesTheSizeGoesOn) {
  configure(4, true);
  test::writeSheets(doc, 1);
  const std::string text = document();
  for (const char* printer : {"/setpagedevice {pop /setpagedevice errordict /rangecheck get exec} def\n",
                              "/setpagedevice {pop 1 0 idiv} def\n"}) {
    const std::string file = dir.file("refused.ps");
    std::ofstream(file, std::ios::binary) << "%!PS\n" << printer << text.substr(text.find('\n') + 1);
    EXPECT_TRUE(test::printsCleanly(file, 1)) << printer;
  }
}

// ps2pdf gives a Letter page whatever paper the system is set to.
TEST_F(LetterPaper, Ps2pdfMakesALetterPageOnAnyDefaultPaper) {
  configure(2, true);
  test::writeSheets(doc, 1);
  for (const char* paper : {"letter", "a4"}) {
    const std::string pdf = dir.file(std::string("cards-") + paper + ".pdf");
    const std::string command = std::string("ps2pdf -dCompressPages=false -sPAPERSIZE=") + paper +
                                " " + test::shellQuote(cfg.dest.s) + " " +
                                test::shellQuote(pdf) + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << paper;
    std::ifstream in(pdf, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string text = bytes.str();
    const auto box = text.find("/MediaBox");
    ASSERT_NE(box, std::string::npos) << paper;
    const std::string value = text.substr(box, text.find(']', box) - box + 1);
    EXPECT_EQ(value, "/MediaBox [0 0 612 792]") << paper;
  }
}

TEST_F(LetterPaper, NoteWhereTheCardsLeaveNoPrinterMargin) {
  struct Case {
    int perSheet;
    bool edge;
    const char* note;
  };
  const Case cases[] = {
      {1, false, ""},
      {1, true, ""},
      {2, false, "Letter paper: cards take 788 of 792 points, 2 from the top and bottom edges."},
      {2, true, "Letter paper: cards take 806 of 792 points, 7 past the top and bottom edges."},
      {3, false, ""},
      {3, true, "Letter paper: cards take 792 of 792 points, up to the top and bottom edges."},
      {4, false, "Letter paper: cards take 788 of 792 points, 2 from the top and bottom edges."},
      {4, true, "Letter paper: cards take 806 of 792 points, 7 past the top and bottom edges."},
  };
  for (const Case& c : cases) {
    configure(c.perSheet, c.edge);
    EXPECT_EQ(letterMarginNote(doc), c.note) << c.perSheet << " cards, edge " << c.edge;
    EXPECT_LT(std::string(c.note).size(), 80u);
  }
  doc.letterPaper = false;
  configure(2, true);
  EXPECT_EQ(letterMarginNote(doc), "");
}

}  // namespace
}  // namespace morvak
