// The rulers of -qptest in a real terminal: as two lines in a window that is
// not 80 columns wide, and as today (no line ends) on 80 columns.
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using test::runShell;
using test::shellQuote;

const std::string tens = [] {
  std::string s;
  for (char d = '0'; d <= '7'; ++d) s.append(10, d);
  return s;
}();
const std::string units = [] {
  std::string s;
  for (int k = 0; k < 8; ++k) s += "0123456789";
  return s;
}();

// The screen of `morvak -qptest` in a tmux window `width` columns wide,
// wrapped lines joined as the program wrote them.
std::string qptestScreen(const test::TempDir& d, int width) {
  const std::string sock = "morvak-qptest-" + std::to_string(getpid()) + "-" + std::to_string(width);
  const std::string tmux = "tmux -L " + sock + " -f /dev/null ";
  const std::string inner = "cd " + shellQuote(d.path) + " && " + shellQuote(MORVAK_BIN) +
                            " -qptest; echo END-OF-RUN; sleep 60";
  std::system((tmux + "new-session -d -s q -x " + std::to_string(width) + " -y 80 " +
               shellQuote(inner))
                  .c_str());
  std::string screen;
  for (int k = 0; k < 100; ++k) {
    screen = runShell(d.path, tmux + "capture-pane -p -J -t q -S -200").out;
    if (screen.find("END-OF-RUN") != std::string::npos) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  std::system((tmux + "kill-server 2>/dev/null").c_str());
  return screen;
}

TEST(PositionTestTerminal, RulersStandAsTwoLinesInAWideWindow) {
  if (!test::haveTool("tmux")) GTEST_SKIP() << "tmux is not installed";
  test::TempDir d;
  const std::string line = " 1 28-Nov-98  0001  CW             20 OZ9QXA       599  14";
  test::writeFile(d.file("K1EA.LOG"), line + "\n");

  const std::string wide = qptestScreen(d, 120);
  EXPECT_NE(wide.find("\n" + tens + "\n" + units + "\n" + line + "\n"), std::string::npos) << wide;

  // On 80 columns the console wraps the rulers itself; the program writes
  // them as it writes them into a pipe.
  const std::string narrow = qptestScreen(d, 80);
  EXPECT_NE(narrow.find(tens + units + line + "\n"), std::string::npos) << narrow;

  const test::RunResult piped = test::runMorvak(d.path, {"-qptest"});
  EXPECT_NE(piped.out.find(tens + units + line + "\n"), std::string::npos) << piped.out;
}

}  // namespace
}  // namespace morvak
