/*
 * Checks the PostScript text that card_pos and PS_sum_out write, comparing it as whole strings
 * with tables of expected output. The fixture prepares the global cfg, points doc.file at a memory
 * stream for the length of one call and hands back what was written. Offsets reach cfg either
 * through loadCfg or by direct assignment to the element's s, so both ordinary and odd texts are
 * covered. No PostScript is run here; only the text counts.
 */
#include "ps/placement.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"

namespace morvak {
namespace {

// Catches what the placement writers put into the document.
class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }

  Document doc;

  // Runs f while doc.file is a memory stream, so f has to write through this doc. The stream must
  // be closed before the string is built, because buffer and size are settled only by a flush or
  // close. The buffer then belongs to the caller and is freed once its bytes are copied.
  template <typename F>
  std::string written(F f) {
    char* buffer = nullptr;
    std::size_t size = 0;
    doc.file = open_memstream(&buffer, &size);
    EXPECT_NE(doc.file, nullptr);
    f();
    std::fclose(doc.file);
    doc.file = nullptr;
    std::string text(buffer, size);
    std::free(buffer);
    return text;
  }

  // A failing ASSERT leaves only this helper, so the calling test still goes on to its comparison.
  void setOffsets(const char* x, const char* y, const char* edge) {
    ASSERT_TRUE(loadCfg(cfg.x_offset, x));
    ASSERT_TRUE(loadCfg(cfg.y_offset, y));
    ASSERT_TRUE(loadCfg(cfg.edge, edge));
  }
};

TEST_F(Placement, ProceduresOfEachLayout) {
  struct Case {
    int16_t n;
    const char* x;
    const char* y;
    const char* edge;
    const char* lines;
  };
  // In each layout the Y offset goes into the first number and the X offset into the second: with
  // X 10 and Y -5, 421 -432 becomes 416 -422. Counts outside 1 to 4 write nothing.
  const Case cases[] = {
      {1, "0", "0", "0", "/posCard1 {90 rotate 421 -432 translate} def\n"},
      {1, "0", "0", "1", "/posCard1 {90 rotate 421 -432 translate} def\n"},
      {1, "10", "-5", "0", "/posCard1 {90 rotate 416 -422 translate} def\n"},
      {2, "0", "0", "0",
       "/posCard1 {90 rotate 421 -432 translate} def\n"
       "/posCard2 {w_bigbox -1 mul 0 translate} def\n"},
      {2, "10", "-5", "1",
       "/posCard1 {90 rotate 416 -422 translate} def\n"
       "/posCard2 {w_bigbox -1 mul y_ref sub 0 translate} def\n"},
      {3, "0", "0", "0",
       "/posCard1 {43 59 translate} def\n"
       "/posCard2 {0 h_bigbox translate} def\n"
       "/posCard3 {posCard2} def\n"},
      {3, "10", "-5", "1",
       "/posCard1 {38 69 translate} def\n"
       "/posCard2 {0 h_bigbox y_ref add translate} def\n"
       "/posCard3 {posCard2} def\n"},
      {4, "0", "0", "0",
       "/posCard1 {90 rotate 27 h_bigbox y_ref 2 mul add -1 mul -20 add translate} def\n"
       "/posCard2 {w_bigbox 0 translate} def\n"
       "/posCard3 {0 h_bigbox -1 mul translate} def\n"
       "/posCard4 {w_bigbox -1 mul 0 translate} def\n"},
      {4, "10", "-5", "1",
       "/posCard1 {90 rotate 22 h_bigbox y_ref 2 mul add -1 mul -10 add translate} def\n"
       "/posCard2 {w_bigbox x_ref add 0 translate} def\n"
       "/posCard3 {0 h_bigbox y_ref add -1 mul translate} def\n"
       "/posCard4 {w_bigbox x_ref add -1 mul 0 translate} def\n"},
      {4, "-999", "999", "0",
       "/posCard1 {90 rotate 1026 h_bigbox y_ref 2 mul add -1 mul -1019 add translate} def\n"
       "/posCard2 {w_bigbox 0 translate} def\n"
       "/posCard3 {0 h_bigbox -1 mul translate} def\n"
       "/posCard4 {w_bigbox -1 mul 0 translate} def\n"},
      {0, "0", "0", "0", ""},
      {5, "0", "0", "1", ""},
      {-1, "0", "0", "1", ""},
  };
  for (const Case& c : cases) {
    setOffsets(c.x, c.y, c.edge);
    EXPECT_EQ(written([&] { card_pos(doc, c.n); }), c.lines)
        << c.n << " cards, X " << c.x << ", Y " << c.y << ", edge " << c.edge;
  }
}

TEST_F(Placement, OffsetTextsAreReadAsDecimalNumbers) {
  // Texts that reach the element other than through its setter.
  struct Case {
    const char* x;
    const char* y;
    const char* line;
  };
  // Reading stops at the first character that is no digit, and a text without digits counts as 0:
  // "12abc" gives -432 + 12 = -420, while "x" leaves 421 as it is.
  const Case cases[] = {
      {"+7", "0", "/posCard1 {90 rotate 421 -425 translate} def\n"},
      {"0", "+7", "/posCard1 {90 rotate 428 -432 translate} def\n"},
      {" -3", "", "/posCard1 {90 rotate 421 -435 translate} def\n"},
      {"12abc", "x", "/posCard1 {90 rotate 421 -420 translate} def\n"},
  };
  for (const Case& c : cases) {
    cfg.x_offset.s = c.x;
    cfg.y_offset.s = c.y;
    EXPECT_EQ(written([&] { card_pos(doc, 1); }), c.line) << "'" << c.x << "' '" << c.y << "'";
  }
}

TEST_F(Placement, SumIsSixteenBitDecimalWithoutLineEnd) {
  struct Case {
    const char* a;
    const char* b;
    const char* sum;
  };
  // A leading zero does not mean octal: "+7" and "027" give 34. Past the 16-bit range the sum
  // wraps, so 32767 + 1 becomes -32768.
  const Case cases[] = {
      {"0", "421", "421"},     {"10", "-432", "-422"}, {"-5", "5", "0"},
      {"+7", "027", "34"},     {"", "", "0"},          {"-999", "-432", "-1431"},
      {"32767", "1", "-32768"}, {"-32768", "-1", "32767"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(written([&] { PS_sum_out(doc, c.a, c.b); }), c.sum) << c.a << " + " << c.b;
}

}  // namespace
}  // namespace morvak
