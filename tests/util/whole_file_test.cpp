#include "util/whole_file.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "support/run_morvak.hpp"
#include "util/files.hpp"

namespace morvak {
namespace {

namespace fs = std::filesystem;
using test::dirEntries;
using test::readFile;
using test::TempDir;
using test::writeFile;

const std::string oldText = "old contents\n";
const std::string newText = "new contents\nin two lines\n";

bool isLink(const std::string& path) { return fs::is_symlink(fs::symlink_status(path)); }

// The user id of nobody, for files of another user; only the superuser can
// give a file away.
constexpr uid_t otherUser = 65534;

struct NameCase {
  const char* what;
  std::function<bool(const TempDir&)> make;  // false: cannot be made here (skipped)
  PlainKind kind;                            // what the name leads to
  const char* reason;                        // for a refused name
  // After a replacement, or after a refused one (then nothing changed).
  std::function<void(const TempDir&)> check;
};

bool asRoot() { return geteuid() == 0; }

// Every kind of thing a name of the program's own files can lead to.
std::vector<NameCase> nameCases() {
  return {
      {"missing file", [](const TempDir&) { return true; }, PlainKind::missing, "",
       [](const TempDir& d) { EXPECT_EQ(readFile(d.file("f")), newText); }},
      {"regular file", [](const TempDir& d) { writeFile(d.file("f"), oldText); return true; },
       PlainKind::regular, "", [](const TempDir& d) { EXPECT_EQ(readFile(d.file("f")), newText); }},
      {"link to a regular file",
       [](const TempDir& d) {
         writeFile(d.file("real"), oldText);
         return symlink("real", d.file("f").c_str()) == 0;
       },
       PlainKind::regular, "",
       [](const TempDir& d) {
         EXPECT_TRUE(isLink(d.file("f")));
         EXPECT_EQ(readFile(d.file("real")), newText);
       }},
      {"link to a link to a regular file in a folder",
       [](const TempDir& d) {
         fs::create_directory(d.file("sub"));
         writeFile(d.file("sub/real"), oldText);
         return symlink("real", d.file("sub/inner").c_str()) == 0 &&
                symlink("sub/inner", d.file("f").c_str()) == 0;
       },
       PlainKind::regular, "",
       [](const TempDir& d) {
         EXPECT_TRUE(isLink(d.file("f")));
         EXPECT_TRUE(isLink(d.file("sub/inner")));
         EXPECT_EQ(readFile(d.file("sub/real")), newText);
         EXPECT_EQ(dirEntries(d.file("sub")), (std::set<std::string>{"inner", "real"}));
       }},
      // The file is made where the link points; the link stays.
      {"link to nothing yet", [](const TempDir& d) { return symlink("real", d.file("f").c_str()) == 0; },
       PlainKind::missing, "",
       [](const TempDir& d) {
         EXPECT_TRUE(isLink(d.file("f")));
         EXPECT_EQ(readFile(d.file("real")), newText);
       }},
      {"directory", [](const TempDir& d) { return fs::create_directory(d.file("f")); }, PlainKind::refused,
       "it is a directory", [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d.file("f"))); }},
      {"named pipe", [](const TempDir& d) { return mkfifo(d.file("f").c_str(), 0600) == 0; },
       PlainKind::refused, "it is a named pipe",
       [](const TempDir& d) { EXPECT_TRUE(fs::is_fifo(d.file("f"))); }},
      {"device",
       [](const TempDir& d) {
         return asRoot() && mknod(d.file("f").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0;
       },
       PlainKind::refused, "it is a device",
       [](const TempDir& d) { EXPECT_TRUE(fs::is_character_file(d.file("f"))); }},
      {"link to a named pipe",
       [](const TempDir& d) {
         return mkfifo(d.file("pipe").c_str(), 0600) == 0 && symlink("pipe", d.file("f").c_str()) == 0;
       },
       PlainKind::refused, "it is a link to a named pipe",
       [](const TempDir& d) { EXPECT_TRUE(fs::is_fifo(d.file("pipe"))); }},
      {"link to a device",
       [](const TempDir& d) {
         return asRoot() && mknod(d.file("null").c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 &&
                symlink("null", d.file("f").c_str()) == 0;
       },
       PlainKind::refused, "it is a link to a device",
       [](const TempDir& d) { EXPECT_TRUE(fs::is_character_file(d.file("null"))); }},
      {"link to a folder",
       [](const TempDir& d) {
         return fs::create_directory(d.file("sub")) && symlink("sub", d.file("f").c_str()) == 0;
       },
       PlainKind::refused, "it is a link to a directory",
       [](const TempDir& d) { EXPECT_TRUE(fs::is_empty(d.file("sub"))); }},
      {"link of another user to a regular file",
       [](const TempDir& d) {
         writeFile(d.file("private"), oldText);
         return asRoot() && symlink("private", d.file("f").c_str()) == 0 &&
                lchown(d.file("f").c_str(), otherUser, otherUser) == 0;
       },
       PlainKind::refused, "it is a link that belongs to another user",
       [](const TempDir& d) { EXPECT_EQ(readFile(d.file("private")), oldText); }},
      {"link of another user to nothing yet",
       [](const TempDir& d) {
         return asRoot() && symlink("made", d.file("f").c_str()) == 0 &&
                lchown(d.file("f").c_str(), otherUser, otherUser) == 0;
       },
       PlainKind::refused, "it is a link that belongs to another user",
       [](const TempDir& d) { EXPECT_FALSE(test::fileExists(d.file("made"))); }},
      {"own link to a link of another user",
       [](const TempDir& d) {
         writeFile(d.file("private"), oldText);
         return asRoot() && symlink("private", d.file("theirs").c_str()) == 0 &&
                lchown(d.file("theirs").c_str(), otherUser, otherUser) == 0 &&
                symlink("theirs", d.file("f").c_str()) == 0;
       },
       PlainKind::refused, "it leads to a link that belongs to another user",
       [](const TempDir& d) { EXPECT_EQ(readFile(d.file("private")), oldText); }},
      {"links in a loop",
       [](const TempDir& d) {
         return symlink("g", d.file("f").c_str()) == 0 && symlink("f", d.file("g").c_str()) == 0;
       },
       PlainKind::refused, "it leads through too many links", [](const TempDir&) {}},
  };
}

TEST(WholeFile, NamesLeadWhereTheLinkRulesAllow) {
  for (const NameCase& c : nameCases()) {
    SCOPED_TRACE(c.what);
    TempDir d;
    if (!c.make(d)) {
      std::printf("[  SKIPPED ] %s: needs the superuser\n", c.what);
      continue;
    }
    const std::set<std::string> before = dirEntries(d.path);
    const PlainFile pf = lookUpPlainFile(d.file("f"));
    EXPECT_EQ(pf.kind, c.kind);
    EXPECT_EQ(pf.reason, c.reason);

    // Reading: only a regular file is opened.
    std::string why;
    std::FILE* f = openPlainFile(d.file("f"), why);
    EXPECT_EQ(f != nullptr, c.kind == PlainKind::regular);
    if (f != nullptr) std::fclose(f);
    EXPECT_EQ(why, c.reason);

    // Writing: a refused name is left as it is, and nothing is made beside it.
    const WholeFile result = replaceWholeFile(d.file("f"), newText, why);
    EXPECT_EQ(result, c.kind == PlainKind::refused ? WholeFile::refused : WholeFile::written);
    EXPECT_EQ(why, c.reason);
    if (c.kind == PlainKind::refused) {
      EXPECT_EQ(dirEntries(d.path), before);
    } else {
      // The new file, if any, and no temporary file.
      EXPECT_EQ(dirEntries(d.path).size(), before.size() + (c.kind == PlainKind::missing ? 1 : 0));
    }
    c.check(d);
  }
}

TEST(WholeFile, ReplacementKeepsTheRightsAndTheOwner) {
  TempDir d;
  const std::string name = d.file("f");
  struct stat st {};

  writeFile(name, oldText);
  chmod(name.c_str(), 0640);
  std::string why;
  ASSERT_EQ(replaceWholeFile(name, newText, why), WholeFile::written) << why;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // Through a link the rights are those of the file it leads to.
  writeFile(d.file("real"), oldText);
  chmod(d.file("real").c_str(), 0604);
  ASSERT_EQ(symlink("real", d.file("link").c_str()), 0);
  ASSERT_EQ(replaceWholeFile(d.file("link"), newText, why), WholeFile::written) << why;
  ASSERT_EQ(stat(d.file("real").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);

  // A new file: 0644 under the umask.
  std::remove(name.c_str());
  const mode_t old = umask(027);
  const WholeFile made = replaceWholeFile(name, newText, why);
  umask(old);
  ASSERT_EQ(made, WholeFile::written) << why;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  if (!asRoot()) return;
  // The superuser replacing another user's file leaves it theirs.
  ASSERT_EQ(chown(name.c_str(), otherUser, otherUser), 0);
  ASSERT_EQ(replaceWholeFile(name, oldText, why), WholeFile::written) << why;
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, otherUser);
  EXPECT_EQ(st.st_gid, otherUser);
}

// A write that fails part way (the file size limit cuts the temporary file
// after a few bytes) leaves the old file byte for byte and no temporary file.
TEST(WholeFile, FailedWriteLeavesTheOldFile) {
  TempDir d;
  writeFile(d.file("real"), oldText);
  ASSERT_EQ(symlink("real", d.file("f").c_str()), 0);
  const std::string big(100000, 'x');

  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{10, 10};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
    std::string why;
    const WholeFile r = replaceWholeFile(d.file("f"), big, why);
    _exit(r == WholeFile::failed && why == "File too large" ? 0 : 1);
  }
  int raw = 0;
  ASSERT_EQ(waitpid(pid, &raw, 0), pid);
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(readFile(d.file("real")), oldText);
  EXPECT_TRUE(isLink(d.file("f")));
  EXPECT_EQ(dirEntries(d.path), (std::set<std::string>{"f", "real"}));

  // A folder that cannot take the temporary file.
  std::string why;
  EXPECT_EQ(replaceWholeFile(d.file("gone/f"), newText, why), WholeFile::failed);
  EXPECT_EQ(why, "No such file or directory");
}

// The replacement is held after its temporary file is written and before
// the rename; the hook tells the parent through a pipe, then waits.
int heldPipe[2] = {-1, -1};
int goPipe[2] = {-1, -1};

void holdHere(const char* /*tempName*/) {
  const char c = 'h';
  if (write(heldPipe[1], &c, 1) != 1) _exit(3);
  char go = 0;
  if (read(goPipe[0], &go, 1) != 1) _exit(4);
}

// Forks a child that replaces `f` in `dir` and is held before the rename;
// the parent sends `sig`, then lets the child go on. The raw wait status.
int replaceHeldAndSignalled(const TempDir& d, int sig, bool childIgnores) {
  if (pipe(heldPipe) != 0 || pipe(goPipe) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    if (childIgnores) std::signal(sig, SIG_IGN);
    wholeFileHeldHook = holdHere;
    std::string why;
    const WholeFile r = replaceWholeFile(d.file("f"), newText, why);
    // Afterwards the earlier handlers are back.
    struct sigaction now {};
    sigaction(SIGTERM, nullptr, &now);
    _exit(r == WholeFile::written && now.sa_handler == SIG_DFL ? 0 : 1);
  }
  close(heldPipe[1]);
  close(goPipe[0]);
  char c = 0;
  const bool held = read(heldPipe[0], &c, 1) == 1;
  if (held) {
    EXPECT_EQ(dirEntries(d.path).size(), 2u) << "the temporary file exists while held";
    kill(pid, sig);
  }
  // Let a child that is still there go on.
  usleep(100000);
  const char go = 'g';
  static_cast<void>(write(goPipe[1], &go, 1));
  close(goPipe[1]);
  close(heldPipe[0]);
  int raw = 0;
  waitpid(pid, &raw, 0);
  return raw;
}

TEST(WholeFile, EndingSignalRemovesTheTemporaryFile) {
  std::signal(SIGPIPE, SIG_IGN);  // the pipe to a child that is gone
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir d;
    writeFile(d.file("f"), oldText);
    const int raw = replaceHeldAndSignalled(d, sig, false);
    ASSERT_TRUE(WIFSIGNALED(raw)) << raw;
    EXPECT_EQ(WTERMSIG(raw), sig);
    EXPECT_EQ(dirEntries(d.path), std::set<std::string>{"f"});
    EXPECT_EQ(readFile(d.file("f")), oldText);
  }
}

// A signal the run was started to ignore (nohup) stays ignored: the
// replacement goes on to the end.
TEST(WholeFile, IgnoredSignalStaysIgnored) {
  std::signal(SIGPIPE, SIG_IGN);
  TempDir d;
  writeFile(d.file("f"), oldText);
  const int raw = replaceHeldAndSignalled(d, SIGHUP, true);
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  EXPECT_EQ(dirEntries(d.path), std::set<std::string>{"f"});
  EXPECT_EQ(readFile(d.file("f")), newText);
}

}  // namespace
}  // namespace morvak
