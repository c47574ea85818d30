#include "platform/signals.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using test::TempDir;

// Forks a child that names `files` to their slots, tells the parent over a
// pipe, and waits; the parent sends `sig`. The child's raw wait status.
int namedAndSignalled(const std::string& temp, const std::string& lock, int sig) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t pid = fork();
  if (pid == 0) {
    close(ready[0]);
    if (!guardLeftover(Leftover::temp, temp.c_str()) || !guardLeftover(Leftover::lock, lock.c_str())) _exit(2);
    const char c = 'r';
    if (write(ready[1], &c, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(ready[1]);
  char c = 0;
  if (read(ready[0], &c, 1) == 1) kill(pid, sig);
  close(ready[0]);
  int raw = 0;
  while (waitpid(pid, &raw, 0) < 0 && errno == EINTR) {
  }
  return raw;
}

TEST(Signals, EndingSignalRemovesTheNamedFilesAndEndsTheRun) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(sig);
    TempDir d;
    test::writeFile(d.file("sent.adi.AbC123"), "half");
    test::writeFile(d.file("morvak.lck"), "");
    test::writeFile(d.file("other"), "kept");
    const int raw = namedAndSignalled(d.file("sent.adi.AbC123"), d.file("morvak.lck"), sig);
    ASSERT_TRUE(WIFSIGNALED(raw)) << raw;
    EXPECT_EQ(WTERMSIG(raw), sig);
    EXPECT_FALSE(test::fileExists(d.file("sent.adi.AbC123")));
    EXPECT_FALSE(test::fileExists(d.file("morvak.lck")));
    EXPECT_EQ(test::readFile(d.file("other")), "kept");
  }
}

// A slot cleared is not removed, and with no slot named the handlers before
// are back.
TEST(Signals, ClearedSlotsGiveTheHandlersBack) {
  TempDir d;
  test::writeFile(d.file("kept.lck"), "");
  ASSERT_TRUE(guardLeftover(Leftover::lock, d.file("kept.lck").c_str()));
  struct sigaction now {};
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_NE(now.sa_handler, SIG_DFL);
  releaseLeftover(Leftover::lock);
  sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
  EXPECT_TRUE(test::fileExists(d.file("kept.lck")));
  EXPECT_FALSE(guardLeftover(Leftover::temp, std::string(5000, 'x').c_str()));
}

// With SIGPIPE ignored a write into a pipe without reader fails with EPIPE;
// a command started afterwards gets SIGPIPE as the program got it.
TEST(Signals, WriteSignalsMakeTheWriteFail) {
  const pid_t pid = fork();
  if (pid == 0) {
    signal(SIGPIPE, SIG_DFL);
    ignoreWriteSignals();
    int p[2];
    if (pipe(p) != 0) _exit(2);
    close(p[0]);
    const bool failed = write(p[1], "x", 1) < 0 && errno == EPIPE;
    restoreWriteSignals();
    struct sigaction now {};
    sigaction(SIGPIPE, nullptr, &now);
    _exit(failed && now.sa_handler == SIG_DFL ? 0 : 1);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  ASSERT_TRUE(WIFEXITED(raw)) << raw;
  EXPECT_EQ(WEXITSTATUS(raw), 0);
}

}  // namespace
}  // namespace morvak
