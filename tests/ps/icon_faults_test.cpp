// Faults around the icons, end to end: files that fail while they are read,
// a template that cannot be written, a very long icon list, and scales too
// small to draw. Every run says what went wrong and fails when it could not
// do what was asked.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

const std::string logText =
    "Date     UTC   Call       Freq   Mode Rpt  Remarks\n"
    "03Mar 98 07:12 OZ9QXA     3.525  CW   579  tnx\n"
    "14Mar 98 18:47 G9QZD      7.055  SSB  57 \n";

const std::string textEps =
    "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 40\n"
    "/Helvetica findfont 10 scalefont setfont 0 0 moveto (73) show\n";

// Stores icons on and two cards a sheet, then makes the cards of the log.
RunResult makeCards(const TempDir& d) {
  const QuietEditorGuard quiet;
  writeFile(d.file("log.txt"), logText);
  runMorvak(d.path, {"-icons=1", "-qsls=2", "-logfile=log.txt"});
  return runMorvak(d.path, {});
}

// A read that fails in the middle of the file (the memory of the process
// itself, read from its unmapped start) fails the run, and the image is
// left out of the document rather than cut short.
TEST(IconFaults, ReadErrorsFailTheRun) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    std::string message;
    bool icon;  // the document still holds the image of good.eps
  };
  const Case cases[] = {
      {"an EPS file",
       [](const TempDir& d) {
         writeFile(d.file("MORVAK.ICS"), "good.eps 300 40 1\n/proc/self/mem 300 80 1\n");
       },
       "Error in reading /proc/self/mem: Input/output error", true},
      {"the icon definition file",
       [](const TempDir& d) { ASSERT_EQ(symlink("/proc/self/mem", d.file("MORVAK.ICS").c_str()), 0); },
       "Error in reading MORVAK.ICS: Input/output error", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempDir d;
    writeFile(d.file("good.eps"), textEps);
    c.prepare(d);
    const RunResult r = makeCards(d);
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, c.message)) << r.out;
    const std::string doc = readFile(d.file("LOG.PS"));
    EXPECT_EQ(contains(doc, "eps_1 run_eps"), c.icon);
    EXPECT_FALSE(contains(doc, "eps_2"));
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
  }
}

// -icons=1 on a disk that takes nothing: no empty template is left behind,
// so that a later run writes it whole.
TEST(IconFaults, TemplateThatCannotBeWritten) {
  const QuietEditorGuard quiet;
  const TempDir d;
  const RunResult r = runShell(
      d.path, "trap '' XFSZ; ulimit -f 0; exec " + shellQuote(MORVAK_BIN) + " -icons=1");
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "Error in writing to icon file MORVAK.ICS: File too large")) << r.out;
  EXPECT_FALSE(fileExists(d.file("MORVAK.ICS")));
  EXPECT_EQ(runMorvak(d.path, {"-icons=1"}).status, 0);
  EXPECT_TRUE(contains(readFile(d.file("MORVAK.ICS")), "; File name          X    Y    Scale"));
}

// An icon list of 33,000 entries: the last one still counts as an input the
// document must not overwrite, and the list is read in linear time.
TEST(IconFaults, LongIconList) {
  const QuietEditorGuard quiet;
  const TempDir d;
  std::string icons;
  for (int k = 0; k < 32999; ++k) icons += "none.eps " + std::to_string(k % 300) + " 40 0\n";
  icons += "victim.eps 300 40 1\n";
  writeFile(d.file("MORVAK.ICS"), icons);
  writeFile(d.file("victim.eps"), textEps);
  writeFile(d.file("log.txt"), logText);
  ASSERT_EQ(runMorvak(d.path, {"-icons=1", "-logfile=log.txt"}).status, 0);

  ASSERT_EQ(runMorvak(d.path, {"-dest=victim.eps"}).status, 0);
  const RunResult refused = runMorvak(d.path, {});
  EXPECT_EQ(refused.status, 1) << refused.out;
  EXPECT_TRUE(contains(refused.out, "Output file victim.eps is an input file")) << refused.out;
  EXPECT_EQ(readFile(d.file("victim.eps")), textEps);

  ASSERT_EQ(runMorvak(d.path, {"-dest=LOG.PS"}).status, 0);
  const auto start = std::chrono::steady_clock::now();
  const RunResult r = runMorvak(d.path, {});
  const auto seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_LT(seconds, 15.0);
  const std::string doc = readFile(d.file("LOG.PS"));
  EXPECT_TRUE(contains(doc, "BeginEPSF 300 40 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n"));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
}

// A scale too small to draw is written as 0 and the image is not run: text
// under such a matrix would stop the interpreter.
TEST(IconFaults, TinyScales) {
  const TempDir d;
  writeFile(d.file("text.eps"), textEps);
  writeFile(d.file("MORVAK.ICS"),
            "text.eps 300 40 1e-45\ntext.eps 300 40 -1e-7\ntext.eps 300 40 9e-7\n"
            "text.eps 300 40 0.000001\n");
  const RunResult r = makeCards(d);
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string doc = readFile(d.file("LOG.PS"));
  EXPECT_TRUE(contains(doc, "BeginEPSF 300 40 translate 0 dup scale \nEndEPSF\n"
                            "BeginEPSF 300 40 translate 0 dup scale \nEndEPSF\n"
                            "BeginEPSF 300 40 translate 0 dup scale \nEndEPSF\n"
                            "BeginEPSF 300 40 translate 0.000001 dup scale \neps_1 run_eps\n"));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
}

}  // namespace
}  // namespace morvak::test
