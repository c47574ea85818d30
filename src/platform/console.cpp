// The console key of the page prompts and the answer of the -setdef question.
//
// On a terminal a key is read in non-canonical mode (echo kept, no Enter
// needed, one byte is enough). The terminal's own settings are put back
// after the read, and also when a signal ends the program while it waits for
// the key: the handler restores the terminal and raises the signal again
// with its default action.
#include "platform/console.hpp"

#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace morvak {

namespace {

// The terminal settings in force before the key was asked for; only valid
// while keyModeOn is set.
termios savedMode;
volatile sig_atomic_t keyModeOn = 0;

constexpr int endSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction oldActions[3];
bool ourHandler[3];

void restoreAndRaise(int sig) {
  if (keyModeOn != 0) tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  keyModeOn = 0;
  signal(sig, SIG_DFL);
  raise(sig);  // delivered with the default action once the handler returns
}

void installHandlers() {
  for (int k = 0; k < 3; ++k) {
    ourHandler[k] = false;
    if (sigaction(endSignals[k], nullptr, &oldActions[k]) != 0) continue;
    // A signal the program was told to ignore stays ignored.
    if (oldActions[k].sa_handler == SIG_IGN) continue;
    struct sigaction act {};
    act.sa_handler = restoreAndRaise;
    sigemptyset(&act.sa_mask);
    for (int s : endSignals) sigaddset(&act.sa_mask, s);
    act.sa_flags = 0;
    ourHandler[k] = sigaction(endSignals[k], &act, nullptr) == 0;
  }
}

void removeHandlers() {
  for (int k = 0; k < 3; ++k)
    if (ourHandler[k]) sigaction(endSignals[k], &oldActions[k], nullptr);
}

// True when a byte can be read from standard input within `ms` milliseconds.
bool pending(int ms) {
  pollfd p{STDIN_FILENO, POLLIN, 0};
  int r;
  do {
    r = poll(&p, 1, ms);
  } while (r < 0 && errno == EINTR);
  return r > 0 && (p.revents & POLLIN) != 0;
}

// One byte from the terminal; -1 at the end of input or on an error.
int readByte() {
  unsigned char c = 0;
  ssize_t n;
  do {
    n = read(STDIN_FILENO, &c, 1);
  } while (n < 0 && errno == EINTR);
  return n == 1 ? c : -1;
}

// A cursor or function key sends an escape sequence, a national letter in
// UTF-8 two bytes: what follows at once belongs to the same key.
void drainKey(int first) {
  const int waitMs = first == 0x1b ? 30 : 0;  // the rest of a sequence may lag a little
  for (int n = 0; n < 16 && pending(waitMs); ++n)
    if (readByte() < 0) break;
}

char terminalKey() {
  termios mode;
  if (tcgetattr(STDIN_FILENO, &mode) != 0) return ' ';
  savedMode = mode;
  installHandlers();
  keyModeOn = 1;
  termios raw = mode;
  raw.c_lflag &= static_cast<tcflag_t>(~ICANON);
  raw.c_lflag |= ECHO;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  int key = -1;
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0) {
    key = readByte();
    if (key >= 0) drainKey(key);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &savedMode);
  keyModeOn = 0;
  removeHandlers();
  return key < 0 ? ' ' : static_cast<char>(key);
}

}  // namespace

char readKey() {
  std::fflush(stdout);
  if (isatty(STDIN_FILENO) != 0) return terminalKey();
  // Not a terminal: the next byte, read through the same buffer as the
  // answers of readAnswer; at the end of input a key that is not Q.
  const int c = std::getc(stdin);
  return c == EOF ? ' ' : static_cast<char>(c);
}

char readAnswer() {
  std::fflush(stdout);
  const int c = std::getc(stdin);
  if (c == EOF) return '\n';
  if (c != '\n') {
    int rest;
    do {
      rest = std::getc(stdin);
    } while (rest != EOF && rest != '\n');
  }
  return static_cast<char>(c);
}

int terminalColumns() {
  if (isatty(STDOUT_FILENO) == 0) return 0;
  winsize w{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0) return 0;
  return w.ws_col;
}

}  // namespace morvak
