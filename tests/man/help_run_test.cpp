// The help switches of the command line, run through the program itself.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "man/console_io.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// The line break is part of the prompt and leaves a blank line before the dots. None follows the
// text, so the next manual line starts right behind it.
const std::string prompt = "\n..........Press Q to quit, any key to continue";
const std::string manualHead = "------------------------- MANUAL MORVAK --------------------------------";
// The manual's lines of before, then the section on the later settings.
const std::size_t fullLines = 193 + moreSettingsLines().size();

TEST(HelpRun, EveryHelpSwitchWritesAndShowsTheManual) {
  // The switch is accepted with or without the dash and in capitals, small letters or a mixture.
  for (const char* sw : {"-?", "?", "-h", "H", "-help", "HELP", "-Man", "man"}) {
    TempDir dir;
    const RunResult r = runMorvak(dir.path, {sw});
    EXPECT_EQ(r.status, 0) << sw;
    EXPECT_EQ(splitLines(readFile(dir.file("man.doc"))).size(), fullLines) << sw;
    EXPECT_EQ(countOf(r.out, manualHead), 1u) << sw;
    // Whole-number division: only a full page of 22 lines brings a prompt. The 193 lines alone
    // would give 8, with 17 lines left over. No keys are supplied, and the end of input lets the
    // display go on.
    EXPECT_EQ(countOf(r.out, prompt), fullLines / 22) << sw;
    EXPECT_FALSE(fileExists(dir.file("LOG.PS"))) << sw;
  }
}

TEST(HelpRun, ExpertModeWritesTheShortManual) {
  TempDir dir;
  const RunResult r = runMorvak(dir.path, {"-x=1", "-?"});
  EXPECT_EQ(r.status, 0);
  const std::vector<std::string> doc = splitLines(readFile(dir.file("man.doc")));
  EXPECT_EQ(doc.size(), 117 + moreSettingsLines().size());
  // The heading belongs to the guide text that expert mode leaves out, while the table of switches
  // stays.
  EXPECT_EQ(countOf(r.out, manualHead), 0u);
  EXPECT_EQ(countOf(r.out, "Switch      Parameter       Action"), 1u);
}

TEST(HelpRun, ASecondHelpRunLeavesTheFileUntouched) {
  TempDir dir;
  runMorvak(dir.path, {"-?"});
  const std::string first = readFile(dir.file("man.doc"));
  const auto stamp = std::filesystem::last_write_time(dir.file("man.doc"));
  const RunResult again = runMorvak(dir.path, {"help"});
  EXPECT_EQ(again.status, 0);
  EXPECT_EQ(readFile(dir.file("man.doc")), first);
  // Equal contents alone would not reveal a file rewritten with the same text; the unchanged time
  // does.
  EXPECT_EQ(std::filesystem::last_write_time(dir.file("man.doc")), stamp);
  EXPECT_EQ(countOf(again.out, "This manual has been written to file MAN.DOC"), 1u);
}

TEST(HelpRun, QAtTheFirstPromptEndsTheDisplayButNotTheFile) {
  TempDir dir;
  // One q has to end the display for both switches, so the second one shows neither a heading nor
  // a prompt.
  const RunResult r = runMorvak(dir.path, {"-?", "-man"}, "q");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(splitLines(readFile(dir.file("man.doc"))).size(), fullLines);
  EXPECT_EQ(countOf(r.out, prompt), 1u);
  EXPECT_EQ(countOf(r.out, manualHead), 1u);
  EXPECT_EQ(countOf(r.out, "The program will be aborted on detecting illegal switches."), 0u);
}

TEST(HelpRun, TwoHelpSwitchesShowTheManualTwiceWithOnePageCount) {
  TempDir dir;
  const RunResult r = runMorvak(dir.path, {"-?", "help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(countOf(r.out, manualHead), 2u);
  // The product is taken before the division because the line count runs on into the second
  // display. For 193 lines that is 386 / 22 = 17 prompts, not twice 8.
  EXPECT_EQ(countOf(r.out, prompt), 2 * fullLines / 22);
  EXPECT_EQ(splitLines(readFile(dir.file("man.doc"))).size(), fullLines);
}

}  // namespace
}  // namespace morvak::test
