// The program's own files end to end: a morvak.cfg or MORVAK.ICS that is a
// pipe, a device, a folder or a link that is not the user's own is refused
// with a message, left as it is, and fails the run, without ever waiting on
// it; the user's own links are kept and written through; and a run ended by
// a signal while it replaces morvak.cfg leaves no temporary file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

namespace fs = std::filesystem;

// A run that gives up after 30 seconds (status 124) instead of hanging.
RunResult runWithTimeout(const std::string& dir, const std::vector<std::string>& words) {
  std::string script = "exec timeout 30 ";
  script += shellQuote(MORVAK_BIN);
  for (const std::string& w : words) {
    script += ' ';
    script += shellQuote(w);
  }
  return runShell(dir, script);
}

// A directory with the log and a configuration of a first run.
void prepare(const TempDir& d) {
  writeFile(d.file("K1EA.LOG"), threeQsoLog);
  ASSERT_EQ(runMorvak(d.path, {"-mysig=LA1OLD"}).status, 0);
}

bool asRoot() { return geteuid() == 0; }
bool makeDevice(const std::string& path) { return asRoot() && mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0; }

struct Refusal {
  const char* what;
  std::function<bool(const TempDir&)> make;  // false: cannot be made here
  const char* reason;
};

// morvak.cfg in the place of which something else stands is not read, not
// written, not waited on: the run stops with the message and status 1, and
// no cards are made.
TEST(FileSafety, ConfigurationThatIsNotARegularFileIsRefused) {
  const Refusal refusals[] = {
      {"named pipe", [](const TempDir& d) { return mkfifo(d.file("morvak.cfg").c_str(), 0600) == 0; },
       "it is a named pipe"},
      {"folder", [](const TempDir& d) { return fs::create_directory(d.file("morvak.cfg")); }, "it is a directory"},
      {"device node", [](const TempDir& d) { return makeDevice(d.file("morvak.cfg")); }, "it is a device"},
      {"link to a named pipe",
       [](const TempDir& d) {
         return mkfifo(d.file("pipe").c_str(), 0600) == 0 && symlink("pipe", d.file("morvak.cfg").c_str()) == 0;
       },
       "it is a link to a named pipe"},
      {"link to a device node",
       [](const TempDir& d) {
         return makeDevice(d.file("null")) && symlink("null", d.file("morvak.cfg").c_str()) == 0;
       },
       "it is a link to a device"},
      // Someone else's link to the user's private file: its lines are not
      // shown and the file is not replaced.
      {"link of another user",
       [](const TempDir& d) {
         writeFile(d.file("private"), "secret-line\n");
         return asRoot() && symlink("private", d.file("morvak.cfg").c_str()) == 0 &&
                lchown(d.file("morvak.cfg").c_str(), 65534, 65534) == 0;
       },
       "it is a link that belongs to another user"},
  };
  for (const Refusal& c : refusals) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{}, std::vector<std::string>{"-mysig=LA1NEW"}}) {
      SCOPED_TRACE(std::string(c.what) + (words.empty() ? ", card run" : ", switch run"));
      TempDir d;
      prepare(d);
      fs::remove(d.file("morvak.cfg"));
      if (!c.make(d)) {
        std::printf("[  SKIPPED ] %s: needs the superuser\n", c.what);
        break;
      }
      const std::set<std::string> before = dirEntries(d.path);
      const RunResult r = runWithTimeout(d.path, words);
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, std::string("\nThe configuration file morvak.cfg cannot be read: ") + c.reason +
                                      "\nIt is left as it is; no switch is applied and no cards are made.\n"))
          << r.out;
      EXPECT_FALSE(contains(r.out, "secret-line")) << r.out;
      EXPECT_FALSE(contains(r.out, "Error in writing")) << r.out;
      EXPECT_EQ(dirEntries(d.path), before);  // no LOG.PS, no temporary file, nothing made
      if (fs::exists(d.file("private"))) {
        EXPECT_EQ(readFile(d.file("private")), "secret-line\n");
      }
      EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(d.file("morvak.cfg"))));
    }
  }
}

// The user's own link is kept: the file it leads to is read and replaced,
// or made when it is not there yet.
TEST(FileSafety, OwnLinkIsWrittenThroughAndKept) {
  {
    TempDir d;
    prepare(d);
    fs::create_directory(d.file("settings"));
    fs::rename(d.file("morvak.cfg"), d.file("settings/real.cfg"));
    ASSERT_EQ(symlink("settings/real.cfg", d.file("morvak.cfg").c_str()), 0);
    const RunResult r = runWithTimeout(d.path, {"-mysig=LA1NEW"});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(fs::is_symlink(d.file("morvak.cfg")));
    const auto lines = splitLines(readFile(d.file("settings/real.cfg")));
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[1], "LA1NEW");
    EXPECT_EQ(dirEntries(d.file("settings")), std::set<std::string>{"real.cfg"});
  }
  {
    TempDir d;
    writeFile(d.file("K1EA.LOG"), threeQsoLog);
    ASSERT_EQ(symlink("made.cfg", d.file("morvak.cfg").c_str()), 0);
    const RunResult r = runWithTimeout(d.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "\nNo configuration file detected, creating: morvak.cfg ")) << r.out;
    EXPECT_TRUE(fs::is_symlink(d.file("morvak.cfg")));
    EXPECT_EQ(splitLines(readFile(d.file("made.cfg"))).size(), 48u);
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  }
}

// An icon definition file that is not a regular file is not waited on: the
// cards are made without icons, the run says why and fails.
TEST(FileSafety, IconFileThatIsNotARegularFileIsRefused) {
  QuietEditorGuard quiet;
  const Refusal refusals[] = {
      {"named pipe", [](const TempDir& d) { return mkfifo(d.file("MORVAK.ICS").c_str(), 0600) == 0; },
       "it is a named pipe"},
      {"folder", [](const TempDir& d) { return fs::create_directory(d.file("MORVAK.ICS")); }, "it is a directory"},
      {"device node", [](const TempDir& d) { return makeDevice(d.file("MORVAK.ICS")); }, "it is a device"},
  };
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.what);
    TempDir d;
    prepare(d);
    ASSERT_EQ(runMorvak(d.path, {"-icons=1"}).status, 0);
    fs::remove(d.file("MORVAK.ICS"));
    if (!c.make(d)) {
      std::printf("[  SKIPPED ] %s: needs the superuser\n", c.what);
      continue;
    }
    // Switching icons on again opens the editor on it, without waiting on it.
    EXPECT_NE(runWithTimeout(d.path, {"-icons=1"}).status, 124);
    const RunResult r = runWithTimeout(d.path, {});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, std::string("\nCannot read icon file MORVAK.ICS: ") + c.reason + "\n")) << r.out;
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
    EXPECT_TRUE(fs::exists(fs::symlink_status(d.file("MORVAK.ICS"))));
    EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(d.file("MORVAK.ICS"))));
  }
}

// True when strace can trace a program here (it needs the right to trace).
bool canTrace() { return runShell(".", "strace -o /dev/null true").status == 0; }

// The run is held by strace right after its temporary configuration file is
// written (on the way back from fsync) and is sent SIGTERM there; it must
// end by the signal, leave the old morvak.cfg byte for byte and no
// morvak.cfg.XXXXXX.
TEST(FileSafety, TerminatedRunLeavesNoTemporaryConfiguration) {
  if (!canTrace()) GTEST_SKIP() << "strace is missing or may not trace here";
  TempDir d;
  prepare(d);
  const std::string old = readFile(d.file("morvak.cfg"));
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(d.path.c_str()) != 0) _exit(127);
    const std::string run = "echo $$ >run.pid; exec " + shellQuote(MORVAK_BIN) + " -mysig=LA1NEW >/dev/null";
    execlp("strace", "strace", "-f", "-o", "/dev/null", "-e", "trace=fsync", "-e",
           "inject=fsync:delay_exit=2000000", "sh", "-c", run.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Wait until the temporary file is there, then end the run.
  bool held = false;
  for (int k = 0; k < 200 && !held; ++k) {
    for (const std::string& n : dirEntries(d.path))
      if (n.rfind("morvak.cfg.", 0) == 0) held = true;
    if (!held) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(held) << "the run never reached its temporary file";
  const pid_t run = static_cast<pid_t>(std::stol(readFile(d.file("run.pid"))));
  if (held) kill(run, SIGTERM);
  int raw = 0;
  waitpid(pid, &raw, 0);
  // strace ends as its program ended: by the signal.
  EXPECT_TRUE((WIFSIGNALED(raw) && WTERMSIG(raw) == SIGTERM) || (WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGTERM))
      << raw;
  // The run's lock file may stay behind: the next run takes it over.
  std::set<std::string> left = dirEntries(d.path);
  left.erase("morvak.lck");
  EXPECT_EQ(left, (std::set<std::string>{"K1EA.LOG", "morvak.cfg", "run.pid"}));
  EXPECT_EQ(readFile(d.file("morvak.cfg")), old);
}

}  // namespace
}  // namespace morvak::test
