// Raster images as the usual tools write them, end to end: every EPS reads
// its image data from the file it stands in (hex, ASCII85 or binary, behind
// filters of its own), and must draw on every card of every sheet, in the
// PostScript document and in a PDF made from it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// The picture of every image: 40 by 40 pixels, dark (gray 13, a CR byte in
// binary data) at the top left and the bottom right, white elsewhere.
const char* makePicture =
    "convert -size 40x40 xc:white -fill 'rgb(13,13,13)' "
    "-draw 'rectangle 0,0 19,19' -draw 'rectangle 20,20 39,39' -colorspace Gray -depth 8 "
    "pic.pgm";

struct Form {
  const char* what;
  const char* tool;
  const char* command;  // writes img.eps from pic.pgm
  bool holdsCR;         // the file holds CR bytes in its data
};

const Form forms[] = {
    {"pnmtops, hex", "pnmtops", "pnmtops -noturn -nocenter -dpi=72 pic.pgm > img.eps", false},
    {"pnmtops, run lengths in hex", "pnmtops",
     "pnmtops -noturn -nocenter -dpi=72 -rle pic.pgm > img.eps", false},
    {"pnmtops, ASCII85 filter", "pnmtops",
     "pnmtops -noturn -nocenter -dpi=72 -psfilter -ascii85 pic.pgm > img.eps", false},
    {"pnmtops, hex filter and run lengths", "pnmtops",
     "pnmtops -noturn -nocenter -dpi=72 -psfilter -rle pic.pgm > img.eps", false},
    {"convert, binary", "convert", "convert pic.pgm eps2:img.eps", true},
    {"convert, ASCII85", "convert", "convert pic.pgm -compress none eps2:img.eps", false},
    {"convert, ASCII85 level 3", "convert", "convert pic.pgm eps3:img.eps", false},
    {"convert, binary deflated", "convert", "convert pic.pgm -compress zip eps3:img.eps", false},
};

// A card point on page point: the two-card layout turns the cards, the
// first above the second.
double pageX(double, double cy) { return 432 - cy; }
double pageY(double cx, double, int card) { return cx + 421 - 394 * card; }

// The image at (300, 40), scale 1, on card `card` of a rendered sheet.
void expectPicture(const Raster& page, int card, int dpi) {
  ASSERT_GT(page.width, 0);
  auto at = [&](double cx, double cy) { return page.at(pageX(cx, cy), pageY(cx, cy, card), dpi); };
  SCOPED_TRACE("card " + std::to_string(card + 1));
  EXPECT_LT(at(310, 70), 64);   // top left
  EXPECT_GT(at(330, 70), 200);  // top right
  EXPECT_GT(at(310, 50), 200);  // bottom left
  EXPECT_LT(at(330, 50), 64);   // bottom right
  EXPECT_GT(at(350, 60), 200);  // beside the image
}

void expectPictureOnEveryCard(const std::string& file, int dpi) {
  for (int sheet = 1; sheet <= 2; ++sheet) {
    SCOPED_TRACE("sheet " + std::to_string(sheet));
    const Raster page = renderGray(file, dpi, sheet);
    for (int card = 0; card < 2; ++card) expectPicture(page, card, dpi);
  }
}

TEST(RasterIcons, EveryFormDrawsOnEveryCard) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const bool pnmtops = haveTool("pnmtops");
  const QuietEditorGuard quiet;
  for (const Form& f : forms) {
    SCOPED_TRACE(f.what);
    if (std::string(f.tool) == "pnmtops" && !pnmtops) {
      continue;
    }
    const TempDir d;
    ASSERT_EQ(runShell(d.path, std::string(makePicture) + " && " + f.command).status, 0);
    const std::string eps = readFile(d.file("img.eps"));
    ASSERT_NE(eps.find("currentfile"), std::string::npos);
    if (f.holdsCR) {
      ASSERT_NE(eps.find('\r'), std::string::npos);
    }
    writeFile(d.file("log.txt"), fourQsoLog);
    writeFile(d.file("MORVAK.ICS"), "; one image\nimg.eps 300 40 1\n");
    ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-qsls=2", "-logfile=log.txt", "-logo=0"}).status, 0);
    const RunResult r = runMorvak(d.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Finished, 4 cards generated."), std::string::npos) << r.out;
    EXPECT_EQ(readFile(d.file("img.eps")), eps);
    ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
    expectPictureOnEveryCard(d.file("LOG.PS"), 100);
  }
}

// A PDF made of such a document carries the image on every card too (its
// pages kept upright, so that the cards stay where they were).
TEST(RasterIcons, PdfOfTheDocument) {
  if (!haveTool("convert") || !haveTool("ps2pdf")) GTEST_SKIP() << "convert or ps2pdf missing";
  const QuietEditorGuard quiet;
  const TempDir d;
  ASSERT_EQ(runShell(d.path, std::string(makePicture) + " && convert pic.pgm eps2:img.eps").status, 0);
  writeFile(d.file("log.txt"), fourQsoLog);
  writeFile(d.file("MORVAK.ICS"), "img.eps 300 40 1\n");
  ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-qsls=2", "-logfile=log.txt", "-logo=0"}).status, 0);
  ASSERT_EQ(runMorvak(d.path, {}).status, 0);
  const RunResult pdf = runShell(d.path, "ps2pdf -dAutoRotatePages=/None LOG.PS LOG.PDF");
  ASSERT_EQ(pdf.status, 0) << pdf.out;
  ASSERT_TRUE(printsCleanly(d.file("LOG.PDF"), 2));
  expectPictureOnEveryCard(d.file("LOG.PDF"), 100);
}

// An image larger than the longest string (65,535 bytes) is kept in several
// strings and still read whole.
TEST(RasterIcons, LargeImage) {
  if (!haveTool("convert")) GTEST_SKIP() << "ImageMagick's convert is not installed";
  const QuietEditorGuard quiet;
  const TempDir d;
  // 400 by 400 pixels of coloured clouds in binary, the picture of the
  // other tests in the middle 320 of them.
  const std::string script =
      std::string(makePicture) +
      " && convert -size 400x400 plasma:fractal pic.pgm "
      "-geometry 320x320+40+40 -composite eps2:img.eps";
  ASSERT_EQ(runShell(d.path, script).status, 0);
  ASSERT_GT(readFile(d.file("img.eps")).size(), 2 * 65535u);
  writeFile(d.file("log.txt"), fourQsoLog);
  // At scale 1/8 the middle 320 points come to lie on 300..340, 40..80.
  writeFile(d.file("MORVAK.ICS"), "img.eps 295 35 0.125\n");
  ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-qsls=2", "-logfile=log.txt", "-logo=0"}).status, 0);
  ASSERT_EQ(runMorvak(d.path, {}).status, 0);
  ASSERT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  expectPictureOnEveryCard(d.file("LOG.PS"), 100);
}

}  // namespace
}  // namespace morvak::test
