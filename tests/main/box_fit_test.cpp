// Texts wider than their box are set narrower to fit; every text that fits
// is drawn as before. The proof renders the cards of every example twice:
// as the document stands, and with its fitshow drawing every text as it
// stands, the drawing of the cards before texts were fitted.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using namespace test;

// The pages of a document rendered in gray, one file's bytes a page.
std::vector<std::string> renderPages(const TempDir& d, const std::string& ps, const std::string& stem) {
  writeFile(d.file(stem + ".ps"), ps);
  const RunResult r = runShell(d.path, "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r72 -o " +
                                           stem + "-%03d.pgm " + stem + ".ps 2>&1");
  EXPECT_EQ(r.status, 0) << r.out;
  std::vector<std::string> pages;
  for (int k = 1; fileExists(d.file(stem + "-" + std::string(k < 10 ? "00" : "0") + std::to_string(k) + ".pgm")); ++k)
    pages.push_back(readFile(d.file(stem + "-" + std::string(k < 10 ? "00" : "0") + std::to_string(k) + ".pgm")));
  return pages;
}

// Whether a card record holds a box text wider than six characters, which
// is what a box has room for in the QSO font.
bool holdsAWideText(const std::string& record) {
  std::size_t i = record.find(") (");  // after the call sign
  int depth = 0;
  std::size_t length = 0;
  for (; i < record.size(); ++i) {
    const char c = record[i];
    if (depth == 0) {
      if (c == '(') {
        depth = 1;
        length = 0;
      }
      continue;
    }
    if (c == '\\') {
      ++i;
      if (i < record.size() && record[i] >= '0' && record[i] <= '7') i += 2;
      ++length;
    } else if (c == ')') {
      depth = 0;
      if (length > 6) return true;
    } else {
      ++length;
    }
  }
  return false;
}

TEST(BoxFit, CardsOfTheExamplesAreDrawnAsBeforeWhereTheirTextsFit) {
  const struct {
    const char* log;
    const char* preset;
  } examples[] = {
      {"CT.LOG", "CT"},          {"K1EA.LOG", "K1EA"},        {"LOG-EQF.LOG", "LOG-EQF"},
      {"cqww-cw.cbr", "K1EA"},   {"wpx-ssb.cbr", "K1EA"},     {"vhf-contest.cbr", "K1EA"},
      {"sample.adi", "K1EA"},    {"mixed.adi", "K1EA"},
  };
  int fitted = 0;
  for (const auto& e : examples) {
    for (const char* rows : {"-rows=1", "-rows=3"}) {
      SCOPED_TRACE(std::string(e.log) + " " + rows);
      TempDir d;
      // -logfile holds 80 characters, fewer than a deep checkout's path.
      std::filesystem::create_symlink(examplePath(e.log), d.file(e.log));
      ASSERT_EQ(runMorvak(d.path, {std::string("-logfile=") + e.log, std::string("-slog=") + e.preset, rows}).status, 0);
      ASSERT_EQ(runMorvak(d.path, {}).status, 0);
      const std::string ps = readFile(d.file("LOG.PS"));
      const std::string fitDefinition = "  {pop pop show} ifelse} def\n";
      const std::size_t at = ps.find(fitDefinition);
      ASSERT_NE(at, std::string::npos);
      std::string asBefore = ps;
      asBefore.insert(at + fitDefinition.size(), "/fitshow {pop show} def\n");
      const std::vector<std::string> now = renderPages(d, ps, "now");
      const std::vector<std::string> before = renderPages(d, asBefore, "before");
      ASSERT_EQ(now.size(), before.size());
      // The card records of each page, which ends with print1card or print1rows.
      std::vector<bool> wide(now.size(), false);
      std::size_t page = 0;
      for (const std::string& rec : cardRecords(ps)) {
        if (page < wide.size() && holdsAWideText(rec)) wide[page] = true;
        if (rec.find("print1") != std::string::npos) ++page;
      }
      ASSERT_EQ(page, now.size());
      for (std::size_t k = 0; k < now.size(); ++k) {
        if (wide[k]) {
          ++fitted;
          EXPECT_NE(now[k], before[k]) << "page " << k + 1 << ": a wide text drawn as it stands";
        } else {
          EXPECT_EQ(now[k], before[k]) << "page " << k + 1 << " differs, though its texts fit";
        }
      }
    }
  }
  EXPECT_GT(fitted, 0) << "the examples hold wide texts (144.300, 145.500)";
}

}  // namespace
}  // namespace morvak
