// Where the cards land on the printed sheet: the frame of every card is
// rendered and looked for at its place on the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "ps/run_files.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/ps_document_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using test::Rect;

struct Layout {
  int perSheet;
  bool edge;
  int x, y;  // the offsets
  std::vector<Rect> frames;
};

// The frame rectangles of the cards on an A4 page, offsets 0.
const Layout layouts[] = {
    {1, false, 0, 0, {{162, 414, 439, 833}}},
    {2, false, 0, 0, {{162, 414, 439, 833}, {162, 414, 45, 439}}},
    {2, true, 0, 0, {{162, 414, 439, 833}, {162, 414, 27, 421}}},
    {3, false, 0, 0, {{61, 455, 77, 329}, {61, 455, 329, 581}, {61, 455, 581, 833}}},
    {3, true, 0, 0, {{61, 455, 77, 329}, {61, 455, 347, 599}, {61, 455, 617, 869}}},
    {4, false, 0, 0,
     {{38, 290, 45, 439}, {38, 290, 439, 833}, {290, 542, 439, 833}, {290, 542, 45, 439}}},
    {4, true, 0, 0,
     {{38, 290, 45, 439}, {38, 290, 457, 851}, {308, 560, 457, 851}, {308, 560, 45, 439}}},
};

// The page shift of an offset pair: turned layouts move left by X and up by
// Y, the upright three-card layout right by Y and up by X.
Rect shifted(const Rect& r, int perSheet, int x, int y) {
  const double dx = perSheet == 3 ? y : -x;
  const double dy = perSheet == 3 ? x : y;
  return {r.x0 + dx, r.x1 + dx, r.y0 + dy, r.y1 + dy};
}

class Geometry : public test::FrameSheetTest {};

constexpr int dpi = 72;

// A page rendered as gray pixels.
test::Raster grayPage(const std::string& psFile, int page) {
  return test::renderGray(psFile, dpi, page);
}

// One sheet of cards, checked edge by edge.
void checkFrames(const test::Raster& page, const Layout& layout, const std::vector<Rect>& frames) {
  test::expectFrames(page, dpi,
                     std::to_string(layout.perSheet) + " cards, edge " +
                         std::to_string(layout.edge) + ", offsets " + std::to_string(layout.x) +
                         "/" + std::to_string(layout.y),
                     frames);
}

TEST_F(Geometry, FramesLieWhereTheLayoutPutsThem) {
  std::vector<Layout> all(std::begin(layouts), std::end(layouts));
  // The offsets only shift the sheet.
  for (int perSheet : {1, 3, 4}) {
    Layout moved = all[perSheet == 1 ? 0 : perSheet == 3 ? 3 : 5];
    moved.x = 10;
    moved.y = -5;
    all.push_back(moved);
  }
  for (const Layout& layout : all) {
    ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(layout.perSheet)));
    ASSERT_TRUE(loadCfg(cfg.edge, layout.edge ? "1" : "0"));
    ASSERT_TRUE(loadCfg(cfg.x_offset, std::to_string(layout.x)));
    ASSERT_TRUE(loadCfg(cfg.y_offset, std::to_string(layout.y)));
    test::writeSheets(doc, 1);
    ASSERT_TRUE(test::printsCleanly(cfg.dest.s, 1));
    const test::Raster page = grayPage(cfg.dest.s, 1);
    ASSERT_EQ(page.width, 595);
    ASSERT_EQ(page.height, 842);
    std::vector<Rect> frames;
    for (const Rect& r : layout.frames)
      frames.push_back(shifted(r, layout.perSheet, layout.x, layout.y));
    checkFrames(page, layout, frames);
  }
}

// The next sheet starts again from the page's own coordinates.
TEST_F(Geometry, SecondSheetRepeatsTheFirst) {
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "4"));
  ASSERT_NO_FATAL_FAILURE(test::writeSheets(doc, 2));
  ASSERT_TRUE(test::printsCleanly(cfg.dest.s, 2));
  const test::Raster first = grayPage(cfg.dest.s, 1);
  const test::Raster second = grayPage(cfg.dest.s, 2);
  ASSERT_FALSE(first.pixels.empty());
  EXPECT_EQ(first.pixels, second.pixels);
  checkFrames(second, layouts[5], layouts[5].frames);
}

}  // namespace
}  // namespace morvak
