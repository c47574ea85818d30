#include "platform/console.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "man/console_io.hpp"

namespace morvak {
namespace {

using test::KeysFrom;

TEST(ConsoleKey, FromAFileEveryByteIsAKeyAndTheEndIsABlank) {
  KeysFrom keys("aQ\x1b[A");
  for (char expected : {'a', 'Q', '\x1b', '[', 'A', ' ', ' ', ' '}) EXPECT_EQ(readKey(), expected);
}

TEST(ConsoleAnswer, TakesTheFirstCharacterOfALineAndNeverWaitsAtTheEnd) {
  {
    KeysFrom keys("yes please\nN\n\nlast");
    EXPECT_EQ(readAnswer(), 'y');
    EXPECT_EQ(readAnswer(), 'N');
    EXPECT_EQ(readAnswer(), '\n');  // an empty line
    EXPECT_EQ(readAnswer(), 'l');   // a last line without its line end
    EXPECT_EQ(readAnswer(), '\n');  // the end of input
    EXPECT_EQ(readAnswer(), '\n');
  }
  {
    // An answer and then keys from the same input.
    KeysFrom keys("y\nxq");
    EXPECT_EQ(readAnswer(), 'y');
    EXPECT_EQ(readKey(), 'x');
    EXPECT_EQ(readKey(), 'q');
    EXPECT_EQ(readKey(), ' ');
  }
}

// A pseudo-terminal whose slave side is the standard input of a child that
// reads keys and reports each one over a pipe, with 'S' when the terminal
// mode was the same after the read as before it.
struct KeyChild {
  int master = -1;
  int slave = -1;
  int report[2] = {-1, -1};
  pid_t pid = -1;
  termios before{};

  bool start(int ignoredSignal = 0) {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return false;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    if (slave < 0 || tcgetattr(slave, &before) != 0 || pipe(report) != 0) return false;
    std::fflush(stdout);
    pid = fork();
    if (pid == 0) {
      if (ignoredSignal != 0) std::signal(ignoredSignal, SIG_IGN);
      dup2(slave, 0);
      const int quiet = open("/dev/null", O_WRONLY);
      dup2(quiet, 1);
      for (;;) {
        termios was{};
        tcgetattr(0, &was);
        const char key = readKey();
        termios now{};
        tcgetattr(0, &now);
        const bool same = now.c_lflag == was.c_lflag && now.c_cc[VMIN] == was.c_cc[VMIN];
        const char msg[2] = {key, same ? 'S' : 'D'};
        if (write(report[1], msg, 2) != 2) _exit(3);
      }
    }
    return pid > 0;
  }
  // The next report, or "" after five seconds.
  std::string next() {
    std::string got;
    while (got.size() < 2) {
      pollfd p{report[0], POLLIN, 0};
      if (poll(&p, 1, 5000) <= 0) return got;
      char c;
      if (read(report[0], &c, 1) != 1) return got;
      got += c;
    }
    return got;
  }
  void type(const std::string& bytes) const {
    ASSERT_EQ(write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits until the child has put the terminal into its key mode.
  bool waitingForKey() const {
    for (int n = 0; n < 500; ++n) {
      termios now{};
      tcgetattr(slave, &now);
      if ((now.c_lflag & ICANON) == 0) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }
  std::string echoed() const {
    std::string s;
    pollfd p{master, POLLIN, 0};
    while (poll(&p, 1, 200) > 0) {
      char buf[64];
      const ssize_t n = read(master, buf, sizeof buf);
      if (n <= 0) break;
      s.append(buf, static_cast<std::size_t>(n));
    }
    return s;
  }
  ~KeyChild() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    for (int fd : {master, slave, report[0], report[1]})
      if (fd >= 0) close(fd);
  }
};

TEST(ConsoleKey, OnATerminalOneKeyWithoutEnterAndTheModeRestored) {
  KeyChild c;
  if (!c.start()) GTEST_SKIP() << "no pseudo-terminal to be had";
  // A cursor key is one key; the bytes of a UTF-8 letter too.
  c.type("\x1b[A");
  EXPECT_EQ(c.next(), "\x1bS");
  c.type("x");
  EXPECT_EQ(c.next(), "xS");
  c.type("\xc3\xb8");
  EXPECT_EQ(c.next(), "\xc3S");
  c.type("q");
  EXPECT_EQ(c.next(), "qS");
  EXPECT_NE(c.echoed().find('x'), std::string::npos);  // keys are echoed
}

TEST(ConsoleKey, ASignalWhileWaitingRestoresTheTerminal) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    KeyChild c;
    if (!c.start()) GTEST_SKIP() << "no pseudo-terminal to be had";
    ASSERT_TRUE(c.waitingForKey()) << sig;
    kill(c.pid, sig);
    int status = 0;
    ASSERT_EQ(waitpid(c.pid, &status, 0), c.pid);
    c.pid = -1;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == sig) << sig;
    termios after{};
    tcgetattr(c.slave, &after);
    EXPECT_EQ(after.c_lflag, c.before.c_lflag) << sig;
    EXPECT_EQ(after.c_cc[VMIN], c.before.c_cc[VMIN]) << sig;
  }
}

TEST(ConsoleKey, AnIgnoredSignalStaysIgnored) {
  KeyChild c;
  if (!c.start(SIGHUP)) GTEST_SKIP() << "no pseudo-terminal to be had";
  ASSERT_TRUE(c.waitingForKey());
  kill(c.pid, SIGHUP);
  c.type("k");
  EXPECT_EQ(c.next(), "kS");
}

}  // namespace
}  // namespace morvak
