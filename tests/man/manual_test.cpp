/*
 * Runs the manual's output inside the test process and compares the file man.doc with what the
 * console shows. Keys are fed through standard input, and the expected reference and settings
 * lines come from the program's own writers, sent to a temporary file. The pager's line count,
 * last key and destination are global, as is the expert flag, so the fixture sets them before each
 * test. Cases that must give up rights or limit file sizes do so in a child process, which reports
 * through its exit status.
 */
#include "man/manual.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "man/console_io.hpp"
#include "man/pager.hpp"
#include "man/switch_reference.hpp"

namespace morvak {
namespace {

using test::countOf;
using test::endCapture;
using test::KeysFrom;
using test::readFile;
using test::resetPager;
using test::splitLines;
using test::startCapture;
using test::TempDir;

const std::string prompt = "\n..........Press Q to quit, any key to continue";
const std::string fileNote = "This manual has been written to file MAN.DOC";
// Takes the place of the file note when there is no manual file to point to, and comes before the
// title.
const std::string noFileNote = "The manual could not be written to file man.doc";
// The manual's lines of before, then the section on the later settings.
const std::size_t addedLines = test::moreSettingsLines().size();
const std::size_t fullLines = 193 + addedLines;
// Expert mode drops 76 of the 193 lines; the section on the later settings is the same length in
// both forms.
const std::size_t expertLines = 117 + addedLines;

struct ManualTest : testing::Test {
  TempDir dir;
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    resetPager();
  }
  void TearDown() override {
    resetPager();
    // resetPager does not touch the configuration, so the flag is cleared separately.
    cfg.expert.b = false;
  }
  // The console output of man_out called `times` times with `keys` at the prompts.
  std::string helpRun(const std::string& keys, int times = 1) {
    // The manual file is named without a directory, so the process has to stand in the temporary
    // one during the run.
    const test::WorkingDir in(dir.path);
    KeysFrom k(keys);
    startCapture();
    // Nothing is reset between the calls: the line count and a pressed Q carry over, as with
    // several help switches in one run.
    for (int n = 0; n < times; ++n) man_out();
    return endCapture();
  }
  std::vector<std::string> manDoc() const { return splitLines(readFile(dir.file("man.doc"))); }
};

// The console lines with the page prompts taken out.
std::vector<std::string> withoutPrompts(std::string out) {
  // Taking out the prompt with its leading line break joins the pages again, because the last line
  // of a page has its own line break. The search continues at the same place, where the following
  // text has moved up.
  for (std::size_t at = out.find(prompt); at != std::string::npos; at = out.find(prompt, at))
    out.erase(at, prompt.size());
  return splitLines(out);
}

std::vector<std::string> referenceLines() { return splitLines(test::manualFileText(man_display)); }

// Tab stops lie 8 columns apart: after "abc" a tab adds 5 blanks, and at a multiple of 8 it adds a
// full 8.
std::string expandTabs(const std::string& l) {
  std::string out;
  for (char c : l) {
    if (c == '\t')
      out.append(8 - out.size() % 8, ' ');
    else
      out += c;
  }
  return out;
}

TEST_F(ManualTest, FirstHelpWritesTheWholeManualAndShowsIt) {
  const std::string out = helpRun("");
  const std::vector<std::string> doc = manDoc();
  ASSERT_EQ(doc.size(), fullLines);
  EXPECT_EQ(doc[0].rfind("MORVAK", 0), 0u);
  EXPECT_EQ(doc[1], "------------------------- MANUAL MORVAK --------------------------------");
  EXPECT_EQ(doc[3], fileNote);
  EXPECT_EQ(doc[62], " ");
  // The 110 lines of the switch reference, between the introduction and the closing part.
  EXPECT_EQ(std::vector<std::string>(doc.begin() + 63, doc.begin() + 173), referenceLines());
  EXPECT_EQ(doc[61], "The following switches are valid:");
  EXPECT_EQ(doc[177], "DISTRIBUTION");
  EXPECT_EQ(doc[178], std::string(72, '-'));
  EXPECT_EQ(doc[191].rfind("Compiled date ", 0), 0u);
  EXPECT_EQ(doc[192], compile_date);
  EXPECT_EQ(std::vector<std::string>(doc.begin() + 193, doc.end()), test::moreSettingsLines());

  // The examples put the colon in column 43 and go on in column 44.
  int examples = 0;
  // Stops one line early because an example is checked together with the line after it.
  for (std::size_t n = 0; n + 1 < doc.size(); ++n) {
    if (doc[n].rfind("morvak -", 0) != 0) continue;
    ++examples;
    EXPECT_EQ(doc[n].find(':'), 43u) << doc[n];
    EXPECT_EQ(expandTabs(doc[n + 1]).find_first_not_of(' '), 44u) << doc[n + 1];
  }
  EXPECT_EQ(examples, 5);
  for (const std::string& l : doc) EXPECT_LE(expandTabs(l).size(), 79u) << l;
  // The address example shows the address with blanks under the switch form.
  const auto addr = std::find_if(doc.begin(), doc.end(),
                                 [](const std::string& l) { return l.rfind("morvak -myaddr=", 0) == 0; });
  ASSERT_NE(addr, doc.end());
  // "morvak -myaddr=" is 15 characters long; the address runs from there to the next blank. A_B in
  // the switch stands for A B, so the underscores are turned into blanks before comparing.
  std::string words = addr->substr(15, addr->find(' ', 15) - 15);
  std::replace(words.begin(), words.end(), '_', ' ');
  // Five tabs reach column 40 and four blanks lead to column 44, where the explanations go on.
  EXPECT_EQ(addr[1], "\t\t\t\t\t    " + words);

  // The console shows the same manual, 22 lines a page.
  EXPECT_EQ(withoutPrompts(out), doc);
  EXPECT_EQ(countOf(out, prompt), fullLines / 22);
  // Writing the file diverts the pager; both values must be back for the console display to work.
  EXPECT_EQ(dest, 0);
  EXPECT_EQ(manFile, nullptr);
}

TEST_F(ManualTest, ExpertModeKeepsOnlyTitleReferenceAndClosingLines) {
  cfg.expert.b = true;
  const std::string out = helpRun("");
  const std::vector<std::string> doc = manDoc();
  ASSERT_EQ(doc.size(), expertLines);
  EXPECT_EQ(doc[0].rfind("MORVAK", 0), 0u);
  // The same 110 reference lines follow the title directly, leaving six closing lines before the
  // later settings.
  EXPECT_EQ(std::vector<std::string>(doc.begin() + 1, doc.begin() + 111), referenceLines());
  EXPECT_EQ(doc[111], " ");
  EXPECT_EQ(doc[114], " ");
  EXPECT_EQ(doc[115].rfind("Compiled date ", 0), 0u);
  EXPECT_EQ(doc[116], compile_date);
  EXPECT_EQ(std::vector<std::string>(doc.begin() + 117, doc.end()), test::moreSettingsLines());
  EXPECT_EQ(withoutPrompts(out), doc);

  // The short file stays when the expert flag is off again.
  cfg.expert.b = false;
  lineNo = 0;
  const std::string again = helpRun("");
  // The file and the display are made separately, so an existing short file does not shorten what
  // is shown.
  EXPECT_EQ(manDoc().size(), expertLines);
  EXPECT_EQ(withoutPrompts(again).size(), fullLines);
}

TEST_F(ManualTest, AnExistingFileIsLeftAloneAndTheManualStillShown) {
  test::writeFile(dir.file("man.doc"), "my own notes\n");
  const std::string out = helpRun("");
  EXPECT_EQ(readFile(dir.file("man.doc")), "my own notes\n");
  const std::vector<std::string> shown = withoutPrompts(out);
  ASSERT_EQ(shown.size(), fullLines);
  EXPECT_EQ(shown[3], fileNote);
}

TEST_F(ManualTest, QAtTheFirstPromptStillLeavesTheFileComplete) {
  const std::string out = helpRun("q");
  EXPECT_EQ(manDoc().size(), fullLines);
  EXPECT_EQ(countOf(out, prompt), 1u);
  EXPECT_EQ(withoutPrompts(out).size(), 22u);
  // The output ends with the prompt itself: nothing may follow the Q, not even a line break.
  EXPECT_EQ(out.substr(out.size() - prompt.size()), prompt);
}

TEST_F(ManualTest, TwoHelpSwitchesShowTheManualTwiceWithOnePageCount) {
  const std::string out = helpRun("", 2);
  const std::vector<std::string> shown = withoutPrompts(out);
  ASSERT_EQ(shown.size(), 2 * fullLines);
  EXPECT_EQ(countOf(out, prompt), 2 * fullLines / 22);
  // The second display begins fullLines % 22 lines into a page.
  const std::size_t secondStart = out.find("\n" + shown[0] + "\n") + 1;
  const std::size_t firstPromptThere = out.find(prompt, secondStart);
  // Counts the lines left on the page that the first display began. With 193 lines, 17 would be on
  // it and 5 would follow before the prompt.
  EXPECT_EQ(countOf(out.substr(secondStart, firstPromptThere - secondStart), "\n"), 22 - fullLines % 22);
  EXPECT_EQ(manDoc().size(), fullLines);

  // Q at the second prompt stops both displays.
  lineNo = 0;
  ch = 'a';
  // The blank passes the first prompt and the q stops at the second, hence 2 * 22 = 44 lines.
  const std::string stopped = helpRun(" q", 2);
  EXPECT_EQ(withoutPrompts(stopped).size(), 44u);
}

// The console output of man_out in a directory the process may not write
// to. An administrator may write everywhere, so then the run is made in a
// child process with the rights of an ordinary user.
std::string helpRunReadOnly(const std::string& dirPath, bool& ran) {
  // Stays false when no unwritable directory can be arranged, which tells the caller to skip the
  // test instead of judging the empty text.
  ran = false;
  if (chmod(dirPath.c_str(), 0555) != 0) return "";
  // Lies beside the directory, not in it, and is opened before the fork, so the child can write to
  // it after giving up its rights.
  const std::string outPath = dirPath + ".out";
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return "";
  // Text still in the buffer would be copied by the fork and could come out twice.
  std::fflush(stdout);
  const pid_t pid = fork();
  if (pid == 0) {
    // The group goes first, because after setuid the process may no longer change it. Exit status
    // 2 means that the directory stayed writable or could not be entered.
    if (access(dirPath.c_str(), W_OK) == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
    if (chdir(dirPath.c_str()) != 0 || access(".", W_OK) == 0) _exit(2);
    const int in = open("/dev/null", O_RDONLY);
    dup2(in, 0);
    dup2(out, 1);
    man_out();
    // _exit does not write out stdio buffers, so the end of the manual would be lost without this.
    std::fflush(stdout);
    _exit(access("man.doc", F_OK) != 0 ? 0 : 1);
  }
  close(out);
  int status = 0;
  waitpid(pid, &status, 0);
  const std::string text = readFile(outPath);
  std::remove(outPath.c_str());
  chmod(dirPath.c_str(), 0755);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return "";
  ran = true;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "man.doc was created";
  return text;
}

TEST_F(ManualTest, UnwritableDirectoryStillShowsTheManual) {
  bool ran = false;
  const std::string out = helpRunReadOnly(dir.path, ran);
  if (!ran) GTEST_SKIP() << "no read-only directory to be had here";
  EXPECT_FALSE(test::fileExists(dir.file("man.doc")));
  const std::vector<std::string> shown = withoutPrompts(out);
  ASSERT_EQ(shown.size(), fullLines);  // one line of its own, the file note left out
  EXPECT_EQ(shown[0], noFileNote);
  EXPECT_EQ(shown[1].rfind("MORVAK", 0), 0u);
  EXPECT_EQ(countOf(out, fileNote), 0u);
  // The count is unchanged because the added first line makes up for the file note left out.
  EXPECT_EQ(countOf(out, prompt), fullLines / 22);
}

TEST_F(ManualTest, ADirectoryNamedManDocIsNoManualFile) {
  std::filesystem::create_directory(dir.file("man.doc"));
  const std::string out = helpRun("");
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("man.doc")));
  // A name that exists is not enough: a directory cannot hold the manual, so the note about the
  // failure appears.
  EXPECT_EQ(withoutPrompts(out)[0], noFileNote);
  EXPECT_EQ(countOf(out, fileNote), 0u);
}

TEST_F(ManualTest, ACutManualFileIsRemoved) {
  const test::WorkingDir in(dir.path);
  // The size limit holds for the whole process, so it is set in a child to leave the other tests
  // unaffected.
  const pid_t pid = fork();
  if (pid == 0) {
    // The file may not grow beyond 2000 bytes: the writing fails half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit small{2000, 2000};
    setrlimit(RLIMIT_FSIZE, &small);
    const bool there = man_checkFile();
    // A partial file left behind would be taken for a finished manual by later runs, which leave
    // an existing man.doc alone.
    _exit(!there && access("man.doc", F_OK) != 0 ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace morvak
