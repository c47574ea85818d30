// The run as a whole meets a fault, end to end: the stored command after a
// failed run or from a file others could change, standard streams that are
// closed or that carry the document, and a second run in the same directory.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <random>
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

const std::string finished = "\nFinished, 4 cards generated.\n";
const std::string waitLine = "Another run of morvak is at work here; waiting for it to end";

bool hasLine(const std::string& out, const std::string& line) {
  const auto lines = splitLines(out);
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Starts build/morvak in `dir` with standard output and standard error to
// files of their own and standard input from /dev/null; a descriptor listed
// in `closed` is closed instead.
pid_t startMorvak(const std::string& dir, const std::vector<std::string>& args, const std::string& outPath,
                  const std::string& errPath, const std::vector<int>& closed = {}) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  if (chdir(dir.c_str()) != 0) _exit(127);
  const int in = open("/dev/null", O_RDONLY);
  const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || out < 0 || err < 0) _exit(127);
  dup2(in, 0);
  dup2(out, 1);
  dup2(err, 2);
  for (int fd : {in, out, err})
    if (fd > 2) close(fd);
  for (int fd : closed) close(fd);
  std::vector<std::string> words = args;
  std::string bin = MORVAK_BIN;
  std::vector<char*> argv{bin.data()};
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);
  execv(bin.c_str(), argv.data());
  _exit(127);
}

int waitFor(pid_t pid) {
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
}

// A directory with the log and the settings of `words` stored.
struct RunDir {
  TempDir d;
  explicit RunDir(const std::vector<std::string>& words) {
    writeFile(d.file("K1EA.LOG"), threeQsoLog);
    const RunResult set = runMorvak(d.path, words);
    EXPECT_EQ(set.status, 0) << set.out;
  }
};

TEST(RunFaults, StoredCommandRunsOnlyAfterARunWithoutFailure) {
  struct Case {
    const char* what;
    std::vector<std::string> settings;  // stored in a run of their own
    std::vector<std::string> words;     // the run that follows
    int status;
    bool ran;
  };
  const Case cases[] = {
      {"cards made", {}, {}, 0, true},
      {"document cut short on a full device", {"-dest=/dev/full"}, {}, 1, false},
      {"blank cards on a full device", {"-dest=/dev/full"}, {"-blanks=2"}, 1, false},
      {"refused switch", {}, {"-mysig=X"}, 1, true},
      {"unknown switch", {}, {"-nosuch=1"}, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> settings = c.settings;
    settings.push_back("-oscall=touch_ran.flag");
    RunDir r(settings);
    std::remove(r.d.file("ran.flag").c_str());
    const RunResult run = runMorvak(r.d.path, c.words);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_EQ(fileExists(r.d.file("ran.flag")), c.ran) << run.out;
    EXPECT_EQ(hasLine(run.out, "Stored command not run: the run failed"), !c.ran) << run.out;
  }
}

// The command stored in a configuration that someone else could have put
// there: through a link, or in a directory others may write in.
TEST(RunFaults, StoredCommandOnlyFromAFileNoOneElseCanReplace) {
  struct Case {
    const char* what;
    std::function<void(const TempDir&)> prepare;
    const char* refusal;  // nullptr: the command runs
    bool asSuperuser;     // needs the rights to give a link to another user
  };
  const auto moveBehindLink = [](const TempDir& d, mode_t folderMode) {
    fs::create_directory(d.file("sub"));
    chmod(d.file("sub").c_str(), folderMode);
    fs::rename(d.file("morvak.cfg"), d.file("sub/real.cfg"));
    ASSERT_EQ(symlink("sub/real.cfg", d.file("morvak.cfg").c_str()), 0);
  };
  const Case cases[] = {
      {"own file in a closed directory", nullptr, nullptr, false},
      {"directory writable by the group", [](const TempDir& d) { chmod(d.path.c_str(), 0770); },
       "is in a directory that group or others can write", false},
      {"directory writable by others, sticky", [](const TempDir& d) { chmod(d.path.c_str(), 01777); },
       "is in a directory that group or others can write", false},
      {"own link to a file in a closed directory", [&](const TempDir& d) { moveBehindLink(d, 0700); }, nullptr,
       false},
      {"own link into a directory writable by the group", [&](const TempDir& d) { moveBehindLink(d, 0770); },
       "is a link into a directory that group or others can write", false},
      {"link of another user",
       [&](const TempDir& d) {
         moveBehindLink(d, 0700);
         ASSERT_EQ(lchown(d.file("morvak.cfg").c_str(), 54321, 54321), 0);
       },
       "is a link that belongs to another user", true},
  };
  // A link of another user is not even read: the run fails before it could
  // come to the stored command.
  const std::string foreignLink = "is a link that belongs to another user";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.asSuperuser && geteuid() != 0) continue;  // only the superuser can give a link away
    RunDir r({"-oscall=touch_ran.flag"});
    std::remove(r.d.file("ran.flag").c_str());
    if (c.prepare) c.prepare(r.d);
    const RunResult run = runMorvak(r.d.path, {"-shcfg"});
    chmod(r.d.path.c_str(), 0700);
    EXPECT_EQ(fileExists(r.d.file("ran.flag")), c.refusal == nullptr) << run.out;
    if (c.refusal != nullptr && c.refusal == foreignLink) {
      EXPECT_EQ(run.status, 1) << run.out;
      EXPECT_TRUE(contains(run.out, "The configuration file morvak.cfg cannot be read: it " + foreignLink))
          << run.out;
      continue;
    }
    EXPECT_EQ(run.status, 0) << run.out;
    if (c.refusal != nullptr)
      EXPECT_TRUE(hasLine(run.out, std::string("Stored command not run: morvak.cfg ") + c.refusal)) << run.out;
    else
      EXPECT_FALSE(contains(run.out, "Stored command not run")) << run.out;
  }
}

// Started without some of its standard streams, the run still writes a
// document of PostScript alone: no console text lands in it. The icon file
// names many images that are not there, so that the console text of the run
// fills the console buffer while the document is open.
TEST(RunFaults, ClosedStandardStreams) {
  const QuietEditorGuard quiet;
  std::string icons;
  for (int k = 0; k < 600; ++k) icons += "gone" + std::to_string(k) + ".eps 10 20 0.5\n";
  const std::vector<std::vector<int>> closedSets = {{1}, {0, 1, 2}, {0}, {2}, {1, 2}};
  for (const std::vector<int>& closed : closedSets) {
    std::string what = "closed:";
    for (int fd : closed) {
      what += ' ';
      what += std::to_string(fd);
    }
    SCOPED_TRACE(what);
    RunDir r({"-icons=1"});
    writeFile(r.d.file("MORVAK.ICS"), icons);
    const std::string out = r.d.path + ".out", err = r.d.path + ".err";
    const int status = waitFor(startMorvak(r.d.path, {}, out, err, closed));
    const std::string console = readFile(out) + readFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    EXPECT_EQ(status, 0) << console;
    const std::string doc = readFile(r.d.file("LOG.PS"));
    EXPECT_EQ(doc.rfind("%!PS-Adobe-3.0\n", 0), 0u) << doc.substr(0, 200);
    EXPECT_FALSE(contains(doc, "MORVAK, ")) << "console text in the document";
    EXPECT_FALSE(contains(doc, "Finished")) << "console text in the document";
    EXPECT_TRUE(printsCleanly(r.d.file("LOG.PS"), 2));
    // A console stream that is open still gets the text.
    const bool stdoutOpen = std::find(closed.begin(), closed.end(), 1) == closed.end();
    EXPECT_EQ(contains(console, finished), stdoutOpen) << console;
  }
}

// The document on standard output, into a file or a pipe: PostScript alone
// there, the console text on standard error.
TEST(RunFaults, DocumentOnStandardOutputLeavesTheConsoleOnStandardError) {
  struct Case {
    const char* dest;
    const char* script;  // runs morvak as "$M"
  };
  const Case cases[] = {
      {"/dev/stdout", "\"$M\" >doc.ps 2>console.txt"},
      {"/dev/stdout", "\"$M\" 2>console.txt | cat >doc.ps"},
      {"/dev/fd/1", "\"$M\" 2>console.txt | cat >doc.ps"},
      {"/proc/self/fd/1", "\"$M\" >doc.ps 2>console.txt"},
      // The same file by another name.
      {"doc.ps", "\"$M\" >doc.ps 2>console.txt"},
      {"doc.ps", "\"$M\" >>doc.ps 2>console.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.dest) + ": " + c.script);
    RunDir r({std::string("-dest=") + c.dest});
    const RunResult run = runShell(r.d.path, "M=" + shellQuote(MORVAK_BIN) + "; " + c.script);
    EXPECT_EQ(run.status, 0) << run.out;
    const std::string doc = readFile(r.d.file("doc.ps"));
    const std::string console = readFile(r.d.file("console.txt"));
    EXPECT_EQ(doc.rfind("%!PS-Adobe-3.0\n", 0), 0u) << doc.substr(0, 300);
    EXPECT_TRUE(doc.ends_with("print1card\n")) << doc.substr(doc.size() > 300 ? doc.size() - 300 : 0);
    EXPECT_TRUE(printsCleanly(r.d.file("doc.ps"), 2));
    EXPECT_EQ(console.rfind("\nMORVAK, ", 0), 0u) << console;
    EXPECT_TRUE(console.ends_with(finished)) << console;
  }
}

// Waits up to ten seconds for `part` to show in the file.
bool showsWithin(const std::string& path, const std::string& part) {
  for (int k = 0; k < 200; ++k) {
    if (contains(readFile(path), part)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// A second run waits while the lock is held, says so once, and does its work
// once the lock is given back.
TEST(RunFaults, SecondRunWaitsForTheLock) {
  for (const bool cards : {false, true}) {
    SCOPED_TRACE(cards ? "card run" : "switch run");
    RunDir r({"-mysig=LA1OLD"});
    const std::string lock = r.d.file("morvak.lck");
    // Close-on-exec: the run started below must not hold the lock through it.
    const int held = open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX), 0);
    const std::string out = r.d.path + ".out", err = r.d.path + ".err";
    const std::vector<std::string> words = cards ? std::vector<std::string>{} : std::vector<std::string>{"-mysig=LA1NEW"};
    const pid_t pid = startMorvak(r.d.path, words, out, err);
    const bool saidSo = showsWithin(err, waitLine);
    EXPECT_TRUE(saidSo);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    int raw = 0;
    EXPECT_EQ(waitpid(pid, &raw, WNOHANG), 0) << "the run did not wait";
    EXPECT_EQ(splitLines(readFile(r.d.file("morvak.cfg")))[1], "LA1OLD");
    EXPECT_FALSE(fileExists(r.d.file("LOG.PS")));
    close(held);
    const int status = waitFor(pid);
    const std::string console = readFile(out), errText = readFile(err);
    std::remove(out.c_str());
    std::remove(err.c_str());
    EXPECT_EQ(status, 0) << console << errText;
    EXPECT_EQ(errText, "\n" + waitLine + "\n");
    EXPECT_EQ(splitLines(readFile(r.d.file("morvak.cfg")))[1], cards ? "LA1OLD" : "LA1NEW");
    EXPECT_EQ(fileExists(r.d.file("LOG.PS")), cards);
    if (cards) {
      EXPECT_TRUE(console.ends_with(finished)) << console;
    }
    // The lock file goes with the run that held it last.
    EXPECT_FALSE(fs::exists(fs::symlink_status(lock)));
  }
}

// Starts `runs` runs in `d` together, each storing one of two settings
// (-mysig and -myname by turns): every run ends well, and morvak.cfg holds
// the 48 lines with both settings, as each run read what the run before it
// stored.
void expectRunsTakeTurns(const TempDir& d, int runs) {
  std::vector<pid_t> pids;
  std::vector<std::string> files;
  for (int k = 0; k < runs; ++k) {
    files.push_back(d.path + ".out" + std::to_string(k));
    files.push_back(d.path + ".err" + std::to_string(k));
    pids.push_back(startMorvak(d.path, {k % 2 == 0 ? "-mysig=LA1EVN" : "-myname=Odd"}, files[files.size() - 2],
                               files.back()));
  }
  for (pid_t pid : pids) EXPECT_EQ(waitFor(pid), 0);
  for (const std::string& f : files) std::remove(f.c_str());
  const auto lines = splitLines(readFile(d.file("morvak.cfg")));
  ASSERT_EQ(lines.size(), 48u);
  // No update is lost.
  EXPECT_EQ(lines[1], "LA1EVN");
  EXPECT_EQ(lines[2], "Odd");
}

// Many runs started together hand the lock file on from one to the next
// (each removes it at its end): every run finishes, none loses the update of
// another, and no lock file is left.
TEST(RunFaults, RunsStartedTogetherTakeTurns) {
  RunDir r({});
  ASSERT_NO_FATAL_FAILURE(expectRunsTakeTurns(r.d, 16));
  EXPECT_FALSE(fs::exists(fs::symlink_status(r.d.file("morvak.lck"))));
}

// A run that holds the directory keeps the next one (-mysig=LA1NEW)
// waiting, until it lets the directory go; the waiting run told `told`.
void expectWaitForTheDirectory(const TempDir& d, const std::string& told) {
  const int dir = open(d.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(dir, 0);
  ASSERT_EQ(flock(dir, LOCK_EX), 0);
  const std::string out = d.path + ".out", err = d.path + ".err";
  const pid_t waiting = startMorvak(d.path, {"-mysig=LA1NEW"}, out, err);
  EXPECT_TRUE(showsWithin(err, waitLine));
  EXPECT_EQ(splitLines(readFile(d.file("morvak.cfg")))[1], "VALDRO");
  close(dir);
  EXPECT_EQ(waitFor(waiting), 0);
  EXPECT_TRUE(contains(readFile(err), told)) << readFile(err);
  std::remove(out.c_str());
  std::remove(err.c_str());
  EXPECT_EQ(splitLines(readFile(d.file("morvak.cfg")))[1], "LA1NEW");
}

// A lock file that is no regular file is neither opened for waiting nor
// changed: the run says so and locks the directory instead, so that it
// still waits for a run that holds it.
TEST(RunFaults, LockFileThatIsNoRegularFile) {
  const std::function<void(const TempDir&)> makers[] = {
      [](const TempDir& d) { ASSERT_EQ(mkfifo(d.file("morvak.lck").c_str(), 0644), 0); },
      [](const TempDir& d) { ASSERT_EQ(symlink("target.txt", d.file("morvak.lck").c_str()), 0); },
      [](const TempDir& d) { ASSERT_EQ(symlink("nowhere.txt", d.file("morvak.lck").c_str()), 0); },
      [](const TempDir& d) { fs::create_directory(d.file("morvak.lck")); },
  };
  for (const auto& make : makers) {
    RunDir r({});
    writeFile(r.d.file("target.txt"), "my own notes\n");
    make(r.d);
    const auto before = fs::symlink_status(r.d.file("morvak.lck")).type();
    ASSERT_NO_FATAL_FAILURE(expectWaitForTheDirectory(r.d, "\nLock file morvak.lck is not a regular file; "
                                                           "locking its directory instead\n"));
    EXPECT_EQ(fs::symlink_status(r.d.file("morvak.lck")).type(), before);
    EXPECT_EQ(readFile(r.d.file("target.txt")), "my own notes\n");
    EXPECT_FALSE(fileExists(r.d.file("nowhere.txt")));
  }
}

// A lock file the run may not open (another user's, here one without
// rights) is reported, and the runs lock the directory instead: they still
// take turns and lose no update, and the file is left as it was.
TEST(RunFaults, LockFileWithoutRightsStillKeepsRunsApart) {
  RunDir r({});
  const std::string lock = r.d.file("morvak.lck");
  writeFile(lock, "");
  ASSERT_EQ(chmod(lock.c_str(), 0), 0);
  if (const int fd = open(lock.c_str(), O_RDONLY); fd >= 0) {
    close(fd);
    GTEST_SKIP() << "file modes do not bind this user (the superuser); tests/run_all runs this as nobody";
  }
  ASSERT_NO_FATAL_FAILURE(expectWaitForTheDirectory(r.d, "\nLock file morvak.lck cannot be opened: "
                                                         "Permission denied; locking its directory instead\n"));
  // Runs started together lose no update of one another.
  ASSERT_NO_FATAL_FAILURE(expectRunsTakeTurns(r.d, 8));
  struct stat st {};
  ASSERT_EQ(stat(lock.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0u);
  chmod(lock.c_str(), 0644);
}

// SIGTERM, SIGINT and SIGHUP at random moments of a large card run with a
// sent log: whatever the moment, no temporary file and no lock file is
// left, the configuration is the one before or the one after the run, and
// the sent log is the one before or the whole new one.
TEST(RunFaults, EndingSignalsAtRandomMomentsLeaveWholeFiles) {
  RunDir r({"-new=0", "-sentlog=sent.adi", "-logfile=BIG.LOG"});
  std::string log = threeQsoLog.substr(0, threeQsoLog.find('\n') + 1);
  constexpr int qsos = 200000;
  for (int k = 0; k < qsos; ++k) {
    char date[16], time[8];
    std::snprintf(date, sizeof date, "%02dMar 98", k % 28 + 1);
    std::snprintf(time, sizeof time, "%02d:%02d", k / 60 % 24, k % 60);
    log += eqfLine(date, time, "OZ9QXA", "14.025", "CW", "599");
  }
  writeFile(r.d.file("BIG.LOG"), log);
  writeFile(r.d.file("sent.adi"), "not yet imported\n");
  const std::string cfgBefore = readFile(r.d.file("morvak.cfg"));
  // One whole run, in a directory of its own, gives the files after and the run's length.
  std::string cfgAfter, sentAfter;
  long long runMicros = 0;
  {
    TempDir w;
    fs::copy_file(r.d.file("BIG.LOG"), w.file("BIG.LOG"));
    fs::copy_file(r.d.file("morvak.cfg"), w.file("morvak.cfg"));
    const auto start = std::chrono::steady_clock::now();
    const RunResult whole = runMorvak(w.path, {});
    runMicros = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
    ASSERT_EQ(whole.status, 0) << whole.out;
    cfgAfter = readFile(w.file("morvak.cfg"));
    sentAfter = readFile(w.file("sent.adi"));
  }
  const std::string sentBefore = readFile(r.d.file("sent.adi"));
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const int signals[] = {SIGTERM, SIGINT, SIGHUP};
  std::set<int> seen;
  for (int k = 0; k < 9; ++k) {
    const int sig = signals[k % 3];
    const auto delay = std::uniform_int_distribution<long long>(0, runMicros)(random);
    SCOPED_TRACE("signal " + std::to_string(sig) + " after " + std::to_string(delay) + " us");
    const std::string out = r.d.path + ".out", err = r.d.path + ".err";
    const pid_t pid = startMorvak(r.d.path, {}, out, err);
    std::this_thread::sleep_for(std::chrono::microseconds(delay));
    kill(pid, sig);
    int raw = 0;
    while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
    }
    seen.insert(WIFSIGNALED(raw) ? WTERMSIG(raw) : -1);
    std::remove(out.c_str());
    std::remove(err.c_str());
    for (const auto& e : fs::directory_iterator(r.d.path)) {
      const std::string n = e.path().filename().string();
      EXPECT_TRUE(n == "BIG.LOG" || n == "K1EA.LOG" || n == "morvak.cfg" || n == "sent.adi" || n == "LOG.PS") << n;
    }
    const std::string cfg = readFile(r.d.file("morvak.cfg")), sent = readFile(r.d.file("sent.adi"));
    EXPECT_TRUE(cfg == cfgBefore || cfg == cfgAfter) << cfg;
    EXPECT_TRUE(sent == sentBefore || sent == sentAfter) << sent.size();
    // The stored card never runs ahead of the sent log: the sent log is put
    // in place first, so a run ended between the two makes those cards and
    // their records again, and no QSO is lost under -new.
    if (cfg == cfgAfter) {
      EXPECT_EQ(sent, sentAfter) << "stored card without its sent log";
    }
    // Back to the files before, for the next signal.
    writeFile(r.d.file("morvak.cfg"), cfgBefore);
    writeFile(r.d.file("sent.adi"), sentBefore);
  }
  EXPECT_TRUE(seen.size() > 1 || !seen.contains(-1)) << "no run was ended by its signal";
}

}  // namespace
}  // namespace morvak::test
