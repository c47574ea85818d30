// End to end: switches, the configuration file and its display, as a user
// meets them on the command line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// Each test starts the morvak program as a separate process in a temporary directory of its own
// and judges it by exit status, output, the lines of morvak.cfg and the PostScript files it
// leaves. Runs within a test share nothing but that directory, so their order matters: one run
// stores settings or creates the file, a later one reads them back. Between runs a test may
// rewrite morvak.cfg, change its rights or remove a flag file, to see how the next run copes. The
// helpers compare whole lines or whole listings, so blanks and line positions count.
const std::string prompt = "..........Press Q to quit, any key to continue";

bool hasLine(const std::string& out, const std::string& line) {
  const auto lines = splitLines(out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The index into the result is the line number the program itself reports, counting from 0: "No:
// 47" means element 47, the last of the 48 fixed lines.
std::vector<std::string> cfgLines(const TempDir& d) { return splitLines(readFile(d.file("morvak.cfg"))); }

// Sorted because a directory is read in no fixed order. Tests compare the whole list, so a stray
// temporary or card file shows up as an extra name.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A run with many switches, then runs without: the cards carry every
// setting, and once the last card is stored nothing changes any more.
TEST(Settings, SwitchesAreStoredAndMakeTheCards) {
  TempDir d;
  writeFile(d.file("my.log"), readFile(examplePath("LOG-EQF.LOG")));
  // Underscores stand for blanks in these values: Kari_Nordmann is expected on the cards as "Kari
  // Nordmann", and the title is stored as "Takk for QSO (2-way)".
  const RunResult set = runMorvak(
      d.path, {"-mysig=LA1XYZ", "-myname=Kari_Nordmann", "-myloc=LOC-JO59JW",
               "-myaddr=Storgata_1,_0155_Oslo", "-myrig=IC-706_and_dipole", "-pqth=Hytta_ved_sjoen",
               "-country=NORGE", "-greeting=73_og_takk", "-title=Takk_for_QSO_(2-way)",
               "-banner=LA1XYZ_QSL", "-logo=ARRL", "-lshade=0.5", "-qsls=4", "-xoffset=L",
               "-yoffset=10", "-margin=20", "-frame=1", "-corners=0", "-edge=1", "-fixrpt=5NN",
               "-modlbl=MODUS", "-bandfrq=BAND", "-dest=cards.ps", "-logfile=my.log",
               "-mymail=la1xyz@example.net", "-slog=LOG-EQF", "-ptitle=0"});
  ASSERT_EQ(set.status, 0) << set.out;
  // A run that only sets values makes no cards, neither under the name given with -dest nor under
  // LOG.PS, the name used when no -dest is given.
  EXPECT_FALSE(fileExists(d.file("cards.ps")));
  EXPECT_FALSE(fileExists(d.file("LOG.PS")));
  const auto stored = cfgLines(d);
  // ASSERT rather than EXPECT, because the fixed indexes below would run past the end of a shorter
  // file.
  ASSERT_EQ(stored.size(), 48u);
  EXPECT_EQ(stored[1], "LA1XYZ");
  EXPECT_EQ(stored[11], "4");
  EXPECT_EQ(stored[12], "42");  // the left offset for four cards
  EXPECT_EQ(stored[13], "LOG-EQF");
  EXPECT_EQ(stored[28], "Takk for QSO (2-way)");

  // No switch at all: log name, log type, layout and output name must all come from morvak.cfg.
  // Twelve cards at the stored four to a page give the 3 expected of printsCleanly.
  const RunResult make = runMorvak(d.path, {});
  ASSERT_EQ(make.status, 0) << make.out;
  EXPECT_TRUE(contains(make.out, "12 cards")) << make.out;
  const std::string ps = readFile(d.file("cards.ps"));
  EXPECT_TRUE(printsCleanly(d.file("cards.ps"), 3));
  // The brackets of the title are expected as \( and \), since a bare bracket has a meaning of its
  // own inside a PostScript string. The last entry is the final card, in the fourth place of its
  // page, with the 5NN of -fixrpt as its report.
  for (const char* text :
       {"(LA1XYZ)", "(Kari Nordmann)", "(LOC-JO59JW)", "(Storgata 1, 0155 Oslo)",
        "(IC-706 and dipole)", "(Hytta ved sjoen)", "(NORGE)", "(73 og takk)",
        "(Takk for QSO \\(2-way\\))", "(LA1XYZ QSL)", "(la1xyz@example.net)", "(MODUS)", "(BAND)",
        "ARRL", "/margin {x_ref 20 add} def", "posCard4 (OY9ZZM) (5NN) (CW) (50.110) (23:59) (21) (Jun) (1998) print1card"})
    EXPECT_TRUE(contains(ps, text)) << text;
  // The card run stores the last card and nothing else.
  auto afterCards = cfgLines(d);
  EXPECT_EQ(afterCards[19], "1998");
  EXPECT_EQ(afterCards[20], "Jun");
  EXPECT_EQ(afterCards[21], "21");
  EXPECT_EQ(afterCards[22], "23:59");
  // Putting the old values back into these four lines lets one comparison of the whole vector
  // prove that the other 44 are untouched.
  for (std::size_t k : {19, 20, 21, 22}) afterCards[k] = stored[k];
  EXPECT_EQ(afterCards, stored);

  // Compared as whole files, so the output may hold nothing that differs from run to run, such as
  // the time of printing. Equal cards also show that the stored last card does not shorten the
  // next run.
  const std::string before = readFile(d.file("morvak.cfg"));
  const RunResult again = runMorvak(d.path, {});
  ASSERT_EQ(again.status, 0) << again.out;
  EXPECT_EQ(readFile(d.file("morvak.cfg")), before);
  EXPECT_EQ(readFile(d.file("cards.ps")), ps);
}

TEST(Settings, FirstRunAnnouncesTheFileAndStoresTheDefaults) {
  TempDir d;
  const RunResult r = runMorvak(d.path, {"-shcfg"});
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(contains(r.out, "\nNo configuration file detected, creating: morvak.cfg "
                              "\nHint: Use command morvak -? to see how to set your own"
                              "\n      configuration. Check it with command morvak -shcfg\n"));
  const auto lines = cfgLines(d);
  ASSERT_EQ(lines.size(), 48u);
  EXPECT_EQ(lines[0], "K1EA.LOG");
  EXPECT_EQ(lines[47], "0");
  // The file now exists, so the notice must be gone although the switch is the same.
  const RunResult second = runMorvak(d.path, {"-shcfg"});
  EXPECT_FALSE(contains(second.out, "No configuration file detected"));
}

// Command lines with their output lines, exit status and what was stored.
TEST(Settings, SwitchMessagesAndTheirEffect) {
  // One command line in a fresh directory. cfgLine counts from 0 like cfgLines, and an empty
  // string in lines asks for an empty output line at that point.
  struct Case {
    std::vector<std::string> words;
    std::vector<std::string> lines;  // found in the output, in this order
    int status;
    int cfgLine;         // a line of morvak.cfg afterwards
    const char* stored;  // its text
  };
  // The 9 characters of "-logfile=" and 72 letters make 81, one more than the 80 allowed.
  const std::string longSwitch = "-logfile=" + std::string(72, 'f');
  // Two kinds of failure are told apart, both with status 1. An unknown or overlong switch stops
  // the rest: after -logf the call sign stays VALDRO, while a -myname before it is kept. A refused
  // value skips that switch alone: after -qsls=5 the call sign still becomes LA1XYZ. The other
  // rows show that the case of switch names is ignored, that -xoffset=r is stored as the number
  // 168, that -slog=ct also changes a position line (33), and that -setdef undoes a switch given
  // before it.
  const Case cases[] = {
      {{"-logf=my.log", "-mysig=LA1XYZ"},
       {"Unknown command: -logf Illegal switch: -logf=my.log"}, 1, 1, "VALDRO"},
      {{"-myname=Kari", "-logf=my.log", "-mysig=LA1XYZ"},
       {"Unknown command: -logf Illegal switch: -logf=my.log"}, 1, 2, "Kari"},
      {{"-qsls=5", "-mysig=LA1XYZ"},
       {"", "Switch error: -qsls. Illegal parameter: 5.", "", "Value: 5. Must be between 1 and 4"},
       1, 1, "LA1XYZ"},
      {{"-corners", "-frame=1"}, {"Switch error: -corners. Illegal parameter: .", ""}, 1, 17, "1"},
      {{"-slog=eqf"},
       {"Switch error: -slog. Illegal parameter: EQF.", "Illegal log prog value, legals found with switch"},
       1, 13, "K1EA"},
      {{"-slog=ct"}, {}, 0, 33, "A35A46"},
      {{"-xoffset=r", "-qsls=3"}, {}, 0, 12, "168"},
      {{longSwitch, "-mysig=LA1XYZ"},
       {" Max length of switch is 80 characters", "Illegal switch: " + longSwitch}, 1, 1, "VALDRO"},
      {{"-LogFile=my.log", "-MYSIG=LA1XYZ", "-myAddr=Ringen_2"}, {}, 0, 14, "Ringen 2"},
      {{"-blanks=40000"},
       {"Switch error: -blanks. Illegal parameter: 40000.", "Illegal value, expected integer greater than 0"},
       1, 1, "VALDRO"},
      {{"-mysig=LA1XYZ", "-setdef", "-myname=Kari"}, {"Done"}, 0, 1, "VALDRO"},
  };
  for (const Case& c : cases) {
    TempDir d;
    const RunResult r = runMorvak(d.path, c.words, "y\n");
    // Collects the command line for the failure messages, since the cases share the same checks
    // and could not be told apart otherwise.
    std::string shown;
    for (const auto& w : c.words) shown += w + " ";
    EXPECT_EQ(r.status, c.status) << shown << r.out;
    const auto out = splitLines(r.out);
    auto at = out.begin();
    for (const std::string& line : c.lines) {
      // The search goes on from the line last found, so the order is checked while other lines may
      // stand between. After a miss it stays at the end, and the remaining lines of that case are
      // reported missing too.
      at = std::find(at, out.end(), line);
      EXPECT_NE(at, out.end()) << shown << "missing: '" << line << "'\n" << r.out;
    }
    const auto stored = cfgLines(d);
    // A failure here leaves the whole test, so the cases after this one are not run.
    ASSERT_EQ(stored.size(), 48u) << shown;
    EXPECT_EQ(stored[static_cast<std::size_t>(c.cfgLine)], c.stored) << shown;
    EXPECT_FALSE(fileExists(d.file("LOG.PS"))) << shown;
  }
}

TEST(Settings, EveryHelpNameShowsTheManual) {
  // The names cover forms with and without the dash and in mixed case, each in a new directory so
  // that no earlier run has created the file.
  for (const char* name : {"-?", "?", "h", "HELP", "-h", "-Help", "man", "-MAN"}) {
    TempDir d;
    const RunResult r = runMorvak(d.path, {name});
    EXPECT_EQ(r.status, 0) << name;
    EXPECT_FALSE(contains(r.out, "Unknown command")) << name;
    EXPECT_TRUE(contains(r.out, "MANUAL MORVAK")) << name << r.out;
  }
}

// No log is put into the directory: blank cards must come out without one. In the second run -qsls
// and -dest stand before -blanks and already apply to it, so the cards go to one.ps.
TEST(Settings, BlankCards) {
  TempDir d;
  const RunResult r = runMorvak(d.path, {"-blanks=3"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  const RunResult one = runMorvak(d.path, {"-qsls=4", "-dest=one.ps", "-blanks=1"});
  EXPECT_EQ(one.status, 0) << one.out;
  EXPECT_TRUE(printsCleanly(d.file("one.ps"), 1));
}

TEST(Settings, PositionTestUsesThePositionsSetBeforeIt) {
  TempDir d;
  writeFile(d.file("ct.log"), readFile(examplePath("CT.LOG")));
  // The switches work from left to right: -slog=CT must have set the column positions before
  // -qptest reads the log with them.
  const RunResult r = runMorvak(d.path, {"-logfile=ct.log", "-slog=CT", "-qptest"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(contains(r.out, "\nPrinting elements from log. Only lines with data as\n"
                              "defined -QP... considered\n\n"));
  // Matched as a whole line, so the padding of the fields counts, including the blanks at the end.
  EXPECT_TRUE(hasLine(r.out, "Day: 25, Mon: Oct, Yr: 98, Wrk: OZ9QXA      , Hr: 00, Min: 02, "
                             "Frq: 20    , Mod: 59, Rpt: 59   "))
      << r.out;
  EXPECT_FALSE(fileExists(d.file("LOG.PS")));
}

TEST(Settings, DisplayIsPagedAfterEveryTwentyOneLines) {
  TempDir d;
  // Done in a run of its own so that the notice about a new file is not part of the listing
  // examined next.
  runMorvak(d.path, {"-shcfg"});  // creates the file
  // Input at its end gives a key that is not Q: the whole listing.
  const RunResult all = runMorvak(d.path, {"-shcfg"});
  const auto lines = splitLines(all.out);
  auto first = std::find(lines.begin(), lines.end(), "Log file             K1EA.LOG");
  ASSERT_NE(first, lines.end()) << all.out;
  // One page is 23 output lines: elements 0 to 20 are the listing, 21 is empty and 22 is the
  // prompt.
  const std::vector<std::string> page1(first, first + 23);
  EXPECT_EQ(page1[20], "Greeting             PSE QSL, 73");
  EXPECT_EQ(page1[21], "");
  EXPECT_EQ(page1[22], prompt);
  EXPECT_EQ(*(first - 1), "");
  // 65 lines: two of them after the third page's prompt.
  EXPECT_EQ(countOf(all.out, prompt), 3u);
  // These lines come after the first page, so finding them shows that the listing went on past the
  // prompt.
  for (const char* line : {"Expert status        NO", "AX.25 packet address NO", "Fixed mode           NO",
                           "Operating Sys. Call  NO", "Logo shade           0.86",
                           "        Report              A    38          A    41", "  "})
    EXPECT_TRUE(hasLine(all.out, line)) << line;
  EXPECT_EQ(lines.back(), "  ");
  // 65 lines are three pages of 21 and two left over, so the third prompt stands third from the
  // end.
  EXPECT_EQ(lines[lines.size() - 3], prompt);

  // Q ends the listing at the first prompt.
  const RunResult q = runMorvak(d.path, {"-shcfg"}, "q");
  EXPECT_TRUE(contains(q.out, "Greeting             PSE QSL, 73\n\n" + prompt + "\n"));
  EXPECT_FALSE(contains(q.out, "Expert status"));
  EXPECT_EQ(countOf(q.out, prompt), 1u);

  // Another key shows the second page; Q at its prompt ends there.
  const RunResult two = runMorvak(d.path, {"-shcfg"}, "xq");
  EXPECT_TRUE(contains(two.out, "Expert status"));
  EXPECT_TRUE(contains(two.out, "        Day                 A    00          A    01\n\n" + prompt));
  EXPECT_FALSE(contains(two.out, "        Hour "));

  // A second listing in the same run starts again with a full page.
  const RunResult twice = runMorvak(d.path, {"-x=1", "-shcfg", "-shcfg"}, "q");
  EXPECT_EQ(countOf(twice.out, "Log file "), 2u);
  EXPECT_EQ(countOf(twice.out, "Expert status        YES"), 1u);
  EXPECT_TRUE(contains(twice.out, "        Report "));
}

// The page prompt on a real terminal: one key, no Enter.
TEST(Settings, DisplayPagesOnATerminal) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  TempDir d;
  runMorvak(d.path, {"-shcfg"});
  // A socket named after the process id gives the test a tmux server of its own, apart from the
  // user's sessions and from other test runs at the same time.
  const std::string sock = "morvak-settings-" + std::to_string(getpid());
  const std::string tmux = "tmux -L " + sock + " ";
  // The echo marks the end of morvak on the screen. The sleep keeps the session alive after that,
  // because it would close with its command and leave nothing to capture.
  const std::string inner = "cd " + shellQuote(d.path) + " && " + shellQuote(MORVAK_BIN) +
                            " -shcfg; echo END-OF-RUN; sleep 60";
  // The empty configuration keeps the user's tmux settings out. Sixty rows hold two pages of 23
  // lines together, and the capture below also reaches 200 lines back into the history.
  ASSERT_EQ(std::system((tmux + "-f /dev/null new-session -d -s shcfg -x 80 -y 60 " + shellQuote(inner))
                            .c_str()),
            0);
  auto screen = [&]() {
    return runShell(d.path, tmux + "capture-pane -p -t shcfg -S -200").out;
  };
  // Polls instead of waiting a fixed time: up to 100 tries with 50 ms between them, about 5
  // seconds plus the captures. On timeout it returns the last screen rather than failing, so the
  // checks after each call must report what is missing.
  auto waitFor = [&](const std::string& text, std::size_t times) {
    for (int k = 0; k < 100; ++k) {
      const std::string s = screen();
      if (countOf(s, text) >= times) return s;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return screen();
  };
  std::string s = waitFor(prompt, 1);
  EXPECT_TRUE(contains(s, "Greeting             PSE QSL, 73"));
  EXPECT_FALSE(contains(s, "Expert status"));
  // Only x is sent, without Enter. A program waiting for a full line would never show the second
  // prompt.
  std::system((tmux + "send-keys -t shcfg x").c_str());
  s = waitFor(prompt, 2);
  EXPECT_TRUE(contains(s, "Expert status")) << s;
  EXPECT_TRUE(contains(s, "        Day  ")) << s;
  EXPECT_FALSE(contains(s, "        Hour ")) << s;
  std::system((tmux + "send-keys -t shcfg q").c_str());
  s = waitFor("END-OF-RUN", 1);
  EXPECT_TRUE(contains(s, "END-OF-RUN")) << s;
  EXPECT_FALSE(contains(s, "        Hour ")) << s;
  std::system((tmux + "kill-session -t shcfg 2>/dev/null").c_str());
  // The server normally ends with its last session, so this may find none; its message is dropped
  // for that reason.
  std::system((tmux + "kill-server 2>/dev/null").c_str());
}

// A write that fails, here through a file size limit that also binds the
// superuser, leaves the old file byte for byte and runs no stored command.
TEST(Settings, FailedConfigurationWriteKeepsTheOldFile) {
  TempDir d;
  ASSERT_EQ(runMorvak(d.path, {"-oscall=touch_ran.flag"}).status, 0);
  ASSERT_TRUE(fileExists(d.file("ran.flag")));
  // Removed so that a flag found later could only come from the failing run.
  std::remove(d.file("ran.flag").c_str());
  const std::string old = readFile(d.file("morvak.cfg"));
  // A write over the limit normally kills the process with SIGXFSZ. Ignoring the signal, which
  // exec passes on, makes the write return an error that morvak can report. With exec the status
  // is also that of morvak and not of the shell.
  const RunResult r = runShell(d.path, "trap '' XFSZ; ulimit -f 0; exec " +
                                             shellQuote(MORVAK_BIN) + " -mysig=LA1XYZ");
  EXPECT_NE(r.status, 0) << r.out;
  // The message is 40 characters long with its two line ends and must be the very last output. The
  // size is tested first because substr throws when the start lies beyond the end of a shorter
  // output.
  EXPECT_TRUE(r.out.size() >= 40 &&
              r.out.substr(r.out.size() - 40) == "\nError in writing to configuration file\n")
      << r.out;
  EXPECT_EQ(readFile(d.file("morvak.cfg")), old);
  EXPECT_FALSE(fileExists(d.file("ran.flag")));
  // Nothing but the old file may remain: no half-written copy and no cards.
  EXPECT_EQ(entries(d.path), std::vector<std::string>{"morvak.cfg"});
}

TEST(Settings, ReadOnlyDirectoryKeepsTheOldFile) {
  TempDir d;
  ASSERT_EQ(runMorvak(d.path, {"-mysig=LA1OLD"}).status, 0);
  const std::string old = readFile(d.file("morvak.cfg"));
  // Mode 0555 forbids creating, renaming or removing names in the directory; it does not forbid
  // writing into a file that already exists there.
  chmod(d.path.c_str(), 0555);
  const std::string probe = d.file("probe");
  std::FILE* f = std::fopen(probe.c_str(), "w");
  // The superuser is not held back by the mode, so a probe file tells whether the write can fail
  // at all. The rights are restored before the skip, since the skip leaves the test at once.
  if (f != nullptr) {
    std::fclose(f);
    std::remove(probe.c_str());
    chmod(d.path.c_str(), 0755);
    GTEST_SKIP() << "running with rights that write into read-only directories; "
                    "FailedConfigurationWriteKeepsTheOldFile covers a failing write";
  }
  const RunResult r = runMorvak(d.path, {"-mysig=LA1NEW"});
  // Restored before the checks, because files cannot be removed from a directory without write
  // permission.
  chmod(d.path.c_str(), 0755);
  EXPECT_NE(r.status, 0);
  EXPECT_TRUE(contains(r.out, "\nError in writing to configuration file\n"));
  EXPECT_EQ(readFile(d.file("morvak.cfg")), old);
  EXPECT_EQ(entries(d.path), std::vector<std::string>{"morvak.cfg"});
}

TEST(Settings, StoredCommandRunsOnlyFromTheUsersOwnFile) {
  TempDir d;
  // The underscore becomes a blank, so the command is "touch ran.flag". It runs already in the run
  // that stores it and again in the later -shcfg run; the flag is removed in between to tell the
  // two apart.
  ASSERT_EQ(runMorvak(d.path, {"-oscall=touch_ran.flag"}).status, 0);
  EXPECT_TRUE(fileExists(d.file("ran.flag")));
  std::remove(d.file("ran.flag").c_str());
  ASSERT_EQ(runMorvak(d.path, {"-shcfg"}).status, 0);
  EXPECT_TRUE(fileExists(d.file("ran.flag")));
  std::remove(d.file("ran.flag").c_str());

  // Set with chmod, which the umask does not affect, so the file really is writable by group and
  // others.
  chmod(d.file("morvak.cfg").c_str(), 0666);
  const RunResult open = runMorvak(d.path, {"-shcfg"});
  EXPECT_TRUE(hasLine(open.out, "Stored command not run: morvak.cfg can be written by group or others"))
      << open.out;
  EXPECT_FALSE(fileExists(d.file("ran.flag")));
  struct stat st {};
  ASSERT_EQ(stat(d.file("morvak.cfg").c_str(), &st), 0);
  // A save must not tighten or widen the rights of the file, even when they are the reason for the
  // refusal.
  EXPECT_EQ(st.st_mode & 0777, 0666u);  // the run keeps the file's rights

  // Giving a file to another user takes superuser rights, so this part runs only with them. The
  // mode goes back to 0644 first; otherwise the message about group or others could come instead
  // of the one about the owner.
  if (geteuid() == 0) {
    chmod(d.file("morvak.cfg").c_str(), 0644);
    ASSERT_EQ(chown(d.file("morvak.cfg").c_str(), 54321, 54321), 0);
    const RunResult foreign = runMorvak(d.path, {"-shcfg"});
    EXPECT_TRUE(hasLine(foreign.out, "Stored command not run: morvak.cfg belongs to another user"))
        << foreign.out;
    EXPECT_FALSE(fileExists(d.file("ran.flag")));
  }
}

TEST(Settings, UnreadableConfigurationIsLeftAlone) {
  TempDir d;
  writeFile(d.file("my.log"), readFile(examplePath("LOG-EQF.LOG")));
  // A directory in place of the file cannot be read as one even by the superuser, whom a mere
  // change of mode would not stop.
  ASSERT_EQ(mkdir(d.file("morvak.cfg").c_str(), 0755), 0);
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{}, std::vector<std::string>{"-logfile=my.log", "-blanks=2"}}) {
    const RunResult r = runMorvak(d.path, words);
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(contains(r.out, "\nThe configuration file morvak.cfg cannot be read: it is a directory\n"
                                "It is left as it is; no switch is applied and no cards are made.\n"))
        << r.out;
    // The run must end before it tries to save, so the write error may not follow the read error.
    EXPECT_FALSE(contains(r.out, "Error in writing"));
    EXPECT_TRUE(std::filesystem::is_directory(d.file("morvak.cfg")));
    EXPECT_FALSE(fileExists(d.file("LOG.PS")));
  }
}

// A refused line 47 is judged alike whether lines follow it or not: it is
// reported, the switches of the run apply, and the lines after it stay.
TEST(Settings, RefusedLastLineOfALongFileIsOneRefusedLine) {
  for (const bool more : {true, false}) {
    SCOPED_TRACE(more ? "with lines after it" : "as the last line");
    TempDir d;
    ASSERT_EQ(runMorvak(d.path, {"-shcfg"}).status, 0);
    auto lines = cfgLines(d);
    // The 81 characters take the place of the default "0", which is expected back in the file
    // after the run.
    lines[47] = std::string(81, 'x');
    if (more) {
      lines.push_back("a 49th line");
      lines.push_back("a 50th line");
    }
    std::string text;
    for (const auto& l : lines) text += l + "\n";
    writeFile(d.file("morvak.cfg"), text);
    const RunResult r = runMorvak(d.path, {"-mysig=LA1XYZ"});
    // A refused line of the file does not fail the run, unlike a refused value in a switch, which
    // gives status 1.
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(hasLine(r.out, "Illegal config file parameter " + lines[47] + ", No: 47")) << r.out;
    EXPECT_FALSE(contains(r.out, "Illegal switch"));
    const auto stored = cfgLines(d);
    // The two extra lines are no settings, yet they are written back: 48 and 2 make 50.
    ASSERT_EQ(stored.size(), more ? 50u : 48u);
    EXPECT_EQ(stored[1], "LA1XYZ");
    EXPECT_EQ(stored[47], "0");
  }
}

// The later settings: stored after the 48 lines as their switches while not
// at their default, shown by -shcfg after the position table.
TEST(Settings, LaterSettingsAreStoredAndShown) {
  TempDir d;
  const RunResult set = runMorvak(d.path, {"-sort=call", "-from=2026-12-01_14:30", "-rows=3"});
  ASSERT_EQ(set.status, 0) << set.out;
  auto stored = cfgLines(d);
  ASSERT_EQ(stored.size(), 51u);
  // The order is that of the program and not of the command line, where -sort came before -from.
  // Names and values are stored in capitals.
  EXPECT_EQ(std::vector<std::string>(stored.begin() + 48, stored.end()),
            (std::vector<std::string>{"-FROM=2026-12-01_14:30", "-SORT=CALL", "-ROWS=3"}));

  const RunResult shown = runMorvak(d.path, {"-shcfg"});
  ASSERT_EQ(shown.status, 0) << shown.out;
  const auto lines = splitLines(shown.out);
  const auto report = std::find(lines.begin(), lines.end(), "        Report              A    38          A    41");
  ASSERT_NE(report, lines.end()) << shown.out;
  const std::vector<std::string> later(report + 1, lines.end());
  // "Label sheet" is the 63rd line of the listing, the last of page three, which is why the prompt
  // stands in the middle of this list. A setting added above it moves the empty line and the
  // prompt up by one entry.
  const std::vector<std::string> expected = {
      " ",
      "New QSOs only        NO",
      "From date            2026-12-01 14:30",
      "To date              NO",
      "QSL_SENT letters     NO",
      "QSL_SENT_VIA         NO",
      "Sort order           CALL",
      "Sent log             NO",
      "QSOs per card        3",
      "Paper                A4",
      "Photo behind cards   NO",
      "Photo shade          0.35",
      "TNX greeting         NO",
      "QSL_RCVD             NO",
      "Station (own call)   NO",
      "Label sheet          NO",
      "",
      prompt,
      "First label          1",
      "  ",
  };
  EXPECT_EQ(later, expected) << shown.out;
  EXPECT_EQ(countOf(shown.out, prompt), 3u);

  // A refused value changes nothing and fails the run; back at the default,
  // the line goes.
  const RunResult refused = runMorvak(d.path, {"-rows=7", "-sort=LOG"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_TRUE(hasLine(refused.out, "Value: 7. Must be between 1 and 5")) << refused.out;
  stored = cfgLines(d);
  EXPECT_EQ(std::vector<std::string>(stored.begin() + 48, stored.end()),
            (std::vector<std::string>{"-FROM=2026-12-01_14:30", "-ROWS=3"}));
  // Stored lines in any other order or case are read all the same.
  std::string text;
  for (std::size_t k = 0; k < 48; ++k) text += stored[k] + "\n";
  // -From=0 sets the date back to its default, so of these three lines only the rows and the note
  // are expected afterwards.
  writeFile(d.file("morvak.cfg"), text + "-rows=2\n-From=0\nmy own note\n");
  ASSERT_EQ(runMorvak(d.path, {"-shcfg"}).status, 0);
  stored = cfgLines(d);
  // A line that is no setting stays, after the settings.
  EXPECT_EQ(std::vector<std::string>(stored.begin() + 48, stored.end()),
            (std::vector<std::string>{"-ROWS=2", "my own note"}));
}

// A hand-edited line 4 padded beyond 159 characters is one refused line:
// the lines after it keep their meaning, so the cards go where they went.
TEST(Settings, PaddedLineOfTheFileShiftsNothing) {
  TempDir d;
  // K1EA.LOG is the default log name, so no -logfile is needed.
  writeFile(d.file("K1EA.LOG"), readFile(examplePath("LOG-EQF.LOG")));
  ASSERT_EQ(runMorvak(d.path, {"-slog=LOG-EQF", "-dest=cards.ps"}).status, 0);
  auto lines = cfgLines(d);
  const std::string locator = lines[3];
  lines[3] += std::string(200, ' ');
  std::string text;
  for (const auto& l : lines) text += l + "\n";
  writeFile(d.file("morvak.cfg"), text);
  const RunResult r = runMorvak(d.path, {});
  EXPECT_EQ(r.status, 0) << r.out;
  // The message shows the line cut to its first 159 characters, so the expected text is cut in the
  // same way.
  EXPECT_TRUE(hasLine(r.out, "Illegal config file parameter " + lines[3].substr(0, 159) + ", No: 3")) << r.out;
  EXPECT_TRUE(hasLine(r.out, "Line longer than 159 characters")) << r.out;
  EXPECT_TRUE(fileExists(d.file("cards.ps")));
  EXPECT_FALSE(fileExists(d.file("0")));
  EXPECT_TRUE(contains(readFile(d.file("cards.ps")), "(PSE QSL, 73)"));
  const auto stored = cfgLines(d);
  ASSERT_EQ(stored.size(), 48u);
  // The locator was not set in this test, so the default written in place of the refused line
  // equals the text from before the padding.
  EXPECT_EQ(stored[3], locator);
  EXPECT_EQ(stored[18], "cards.ps");
  EXPECT_EQ(stored[25], "PSE QSL, 73");
}

}  // namespace
}  // namespace morvak::test
