// The Ghostscript helpers that every document test relies on.
#include <gtest/gtest.h>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

TEST(GhostscriptHelper, CountsPagesStackAndErrors) {
  TempDir dir;
  writeFile(dir.file("two.ps"), "%!PS\nshowpage showpage\n");
  // The page count of this file is right. What makes printsCleanly refuse it is the 1 and 2 left
  // on the operand stack, which showpage does not take.
  writeFile(dir.file("left.ps"), "%!PS\n1 2 showpage\n");
  writeFile(dir.file("bad.ps"), "%!PS\nnosuchoperator showpage\n");
  EXPECT_TRUE(printsCleanly(dir.file("two.ps"), 2));
  EXPECT_FALSE(printsCleanly(dir.file("two.ps"), 1));
  EXPECT_EQ(runGhostscript(dir.file("left.ps")).stack, 2);
  EXPECT_FALSE(printsCleanly(dir.file("left.ps"), 1));
  EXPECT_TRUE(runGhostscript(dir.file("bad.ps")).error);
}

TEST(GhostscriptHelper, GrayRasterIsAddressedInPagePoints) {
  TempDir dir;
  // The box spans x 0 to 100 and y 0 to 50 from the lower left corner, so the probes above it and
  // beside it stay white.
  writeFile(dir.file("box.ps"), "%!PS\n0 setgray 0 0 100 50 rectfill showpage\n");
  const Raster r = renderGray(dir.file("box.ps"), 72);
  ASSERT_GT(r.width, 0);
  EXPECT_EQ(r.at(50, 25, 72), 0);
  EXPECT_EQ(r.at(50, 75, 72), 255);
  EXPECT_EQ(r.at(150, 25, 72), 255);
}

}  // namespace
}  // namespace morvak::test
