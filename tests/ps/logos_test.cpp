#include "ps/run_files.hpp"
#include "ps/logos.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

class LogoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }
};

struct Logo {
  const char* name;
  void (*writer)(Document&);
  // The extent on the card.
  double x0, x1, y0, y1;
  // A point of the body that the shade fills (the outline for RSGB).
  double bodyX, bodyY;
};

const Logo logos[] = {
    {"NRRL", PS_NRRL_logo, 280, 380, 50, 250, 330, 230},
    {"ARRL", PS_ARRL_logo, 287.5, 372.5, 50, 250, 310, 170},
    {"RSGB", PS_RSGB_logo, 304, 366, 65.5, 206.5, 319.5, 100.75},
    {"DARC", PS_DARC_logo, 304, 366, 65.5, 206.5, 315, 136},
};

// Everything a writer puts into the document, as text.
std::string writtenBy(void (*writer)(Document&), const std::string& path) {
  Document doc;
  doc.file = std::fopen(path.c_str(), "w");
  writer(doc);
  PS_close(doc);
  return test::readFile(path);
}

// A page that holds nothing but the logo, drawn in the card's own
// coordinates (the page's default ones) with the given shade.
std::string harness(const Logo& logo, const std::string& shade, const std::string& path) {
  Document doc;
  doc.file = std::fopen(path.c_str(), "w");
  oPS(doc, "%!PS");
  oPS(doc, "/gray_hue { ");
  oPS(doc, shade);
  oPS(doc, "} def");
  logo.writer(doc);
  oPS(doc, "soc_logo");
  oPS(doc, "showpage");
  PS_close(doc);
  return path;
}

TEST_F(LogoTest, EachLogoAloneRunsCleanlyInItsShade) {
  test::TempDir dir;
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.name);
    for (const char* shade : {"0", "0.86", "1"})
      EXPECT_TRUE(test::printsCleanly(harness(logo, shade, dir.file("logo.ps")), 1));
  }
}

// The logo stays inside its extent (allowing for the half line width and the
// mitred points of the outlines) and reaches out to each of its four sides.
TEST_F(LogoTest, LogoLiesInItsExtent) {
  test::TempDir dir;
  constexpr int dpi = 72;
  constexpr double slack = 3;  // points: half a line width and a mitred tip
  constexpr double reach = 6;  // points: the fillets of the ARRL outline
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.name);
    const test::Raster page = test::renderGray(harness(logo, "0", dir.file("logo.ps")), dpi);
    ASSERT_GT(page.width, 0);
    bool outside = false, left = false, right = false, bottom = false, top = false;
    for (int row = 0; row < page.height; ++row) {
      for (int col = 0; col < page.width; ++col) {
        const double x = col + 0.5, y = page.height - row - 0.5;
        if (page.at(x, y, dpi) == 255) continue;
        if (x < logo.x0 - slack || x > logo.x1 + slack || y < logo.y0 - slack ||
            y > logo.y1 + slack)
          outside = true;
        left = left || x < logo.x0 + reach;
        right = right || x > logo.x1 - reach;
        bottom = bottom || y < logo.y0 + reach;
        top = top || y > logo.y1 - reach;
      }
    }
    EXPECT_FALSE(outside);
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
    EXPECT_TRUE(bottom);
    EXPECT_TRUE(top);
  }
}

TEST_F(LogoTest, ShadeOneIsWhiteAndShadeZeroIsBlack) {
  test::TempDir dir;
  constexpr int dpi = 150;
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.name);
    const test::Raster white = test::renderGray(harness(logo, "1", dir.file("w.ps")), dpi);
    ASSERT_GT(white.width, 0);
    EXPECT_EQ(white.pixels.find_first_not_of('\xff'), std::string::npos);
    const test::Raster black = test::renderGray(harness(logo, "0", dir.file("b.ps")), dpi);
    EXPECT_LT(black.at(logo.bodyX, logo.bodyY, dpi), 64);
    const test::Raster gray = test::renderGray(harness(logo, "0.5", dir.file("g.ps")), dpi);
    const int g = gray.at(logo.bodyX, logo.bodyY, dpi);
    EXPECT_GT(g, 90);
    EXPECT_LT(g, 170);
  }
}

// White details on the dark body: the letters and the schematic.
TEST_F(LogoTest, DetailsAreWhiteOnTheBody) {
  test::TempDir dir;
  constexpr int dpi = 150;
  struct Detail {
    const char* logo;
    double x, y;
  };
  // NRRL: the top frame line; ARRL: the feed line of the antenna;
  // DARC: the stem of the D.
  const Detail details[] = {{"NRRL", 320, 167.5}, {"ARRL", 330, 180}, {"DARC", 332, 180}};
  for (const Detail& d : details) {
    SCOPED_TRACE(d.logo);
    for (const Logo& logo : logos) {
      if (std::string(logo.name) != d.logo) continue;
      const test::Raster page = test::renderGray(harness(logo, "0", dir.file("d.ps")), dpi);
      EXPECT_GT(page.at(d.x, d.y, dpi), 200);
    }
  }
}

// A whole document: the prolog, then one sheet of the layout's cards.
std::string cardDocument(const std::string& dir, const char* logo, const char* shade, int layout) {
  Document doc;
  cfg.dest.s = dir + "/LOG.PS";
  EXPECT_TRUE(selectCfg(cfg.logo, logo));
  EXPECT_TRUE(selectCfg(cfg.lshade, shade));
  EXPECT_TRUE(selectCfg(cfg.cardsPerSheet, std::to_string(layout)));
  EXPECT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  for (int card = 1; card <= layout; ++card) {
    oPS(doc, "posCard" + std::to_string(card) +
               " (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) " +
               (card == layout ? "print1card" : "printcard"));
  }
  EXPECT_TRUE(PS_close(doc));
  return cfg.dest.s;
}

TEST_F(LogoTest, EachLogoInEachLayout) {
  test::TempDir dir;
  for (const Logo& logo : logos) {
    for (int layout = 1; layout <= 4; ++layout) {
      SCOPED_TRACE(std::string(logo.name) + " on " + std::to_string(layout) + " cards");
      const std::string doc = cardDocument(dir.path, logo.name, "0.86", layout);
      const std::string text = test::readFile(doc);
      EXPECT_NE(text.find(" soc_logo \n"), std::string::npos);
      EXPECT_TRUE(test::printsCleanly(doc, 1));
    }
  }
}

TEST_F(LogoTest, DocumentWithoutLogo) {
  test::TempDir dir;
  for (const char* logo : {"arrl", "0"}) {
    SCOPED_TRACE(logo);
    const std::string doc = cardDocument(dir.path, logo, "0.86", 2);
    EXPECT_EQ(test::readFile(doc).find("soc_logo"), std::string::npos);
    EXPECT_TRUE(test::printsCleanly(doc, 1));
  }
}

// The three-card layout keeps the card upright, its origin at page point
// (43, 59) for the first card and 252 points higher for each next one.
TEST_F(LogoTest, LogoOnEveryCardOfTheSheet) {
  test::TempDir dir;
  constexpr int dpi = 150;
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.name);
    const test::Raster page = test::renderGray(cardDocument(dir.path, logo.name, "0", 3), dpi);
    ASSERT_GT(page.width, 0);
    for (int card = 0; card < 3; ++card)
      EXPECT_LT(page.at(43 + logo.bodyX, 59 + 252 * card + logo.bodyY, dpi), 64) << card;
  }
}

TEST_F(LogoTest, CreditCommentsOnlyWhereDue) {
  test::TempDir dir;
  for (const Logo& logo : logos) {
    SCOPED_TRACE(logo.name);
    const std::string text = writtenBy(logo.writer, dir.file("w.ps"));
    const bool nrrl = std::string(logo.name) == "NRRL";
    EXPECT_EQ(text.find('%') != std::string::npos, !nrrl);
    for (const std::string& line : test::splitLines(text)) {
      const auto pc = line.find('%');
      if (pc != std::string::npos) {
        EXPECT_EQ(pc, 0u) << line;
      }
    }
    EXPECT_NE(text.find("/soc_logo {"), std::string::npos);
    // Balanced braces and graphics states.
    int braces = 0;
    for (char c : text) braces += c == '{' ? 1 : c == '}' ? -1 : 0;
    EXPECT_EQ(braces, 0);
  }
}

TEST_F(LogoTest, TextZeroSwitchesTheLogoOff) {
  ASSERT_TRUE(selectCfg(cfg.logo, "0"));
  EXPECT_FALSE(cfg.logo.b);
  test::TempDir dir;
  Document doc;
  doc.file = std::fopen(dir.file("l.ps").c_str(), "w");
  EXPECT_FALSE(PS_logo(doc));
  PS_close(doc);
  EXPECT_EQ(test::readFile(dir.file("l.ps")), "");
}

TEST_F(LogoTest, PsLogoChoosesByExactName) {
  test::TempDir dir;
  Document doc;
  struct Case {
    const char* text;
    bool on;
    bool written;
    const char* marker;
  };
  const Case cases[] = {
      {"NRRL", true, true, "/start_x 330 def"},
      {"ARRL", true, true, "/arrl {"},
      {"RSGB", true, true, "/rsgb {"},
      {"DARC", true, true, "/darc-diamond {"},
      {"ARRL", false, false, ""},
      {"arrl", true, false, ""},
      {"Darc", true, false, ""},
      {"DARC ", true, false, ""},
      {"JARL", true, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    cfg.logo.s = c.text;
    cfg.logo.b = c.on;
    doc.file = std::fopen(dir.file("l.ps").c_str(), "w");
    const bool written = PS_logo(doc);
    PS_close(doc);
    const std::string text = test::readFile(dir.file("l.ps"));
    EXPECT_EQ(written, c.written);
    if (c.written) {
      EXPECT_NE(text.find(c.marker), std::string::npos);
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

}  // namespace
}  // namespace morvak
