// The manual paged in a real terminal: tmux runs the program in a pane,
// the test types the keys and reads the screen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "man/console_io.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

const std::string promptLine = "..........Press Q to quit, any key to continue";

struct Tmux {
  std::string socket = "morvak-paging-" + std::to_string(getpid());
  bool started = false;

  // Runs one tmux command on the test's own server (no user configuration);
  // false when it fails. Its output goes to `out`.
  bool run(const std::string& args, std::string* out = nullptr) const {
    const std::string path = "/tmp/" + socket + ".capture";
    const std::string cmd =
        "tmux -f /dev/null -L " + socket + " " + args + " > " + path + " 2>/dev/null";
    const int rc = std::system(cmd.c_str());
    if (out != nullptr) *out = readFile(path);
    std::remove(path.c_str());
    return rc == 0;
  }
  std::string screen() const {
    std::string s;
    run("capture-pane -p -t morvak", &s);
    return s;
  }
  void keys(const std::string& k) const { run("send-keys -t morvak " + k); }
  ~Tmux() {
    if (started) run("kill-server");
  }
};

bool waitFor(const std::function<bool()>& ready) {
  for (int n = 0; n < 200; ++n) {
    if (ready()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The last line of the screen that holds more than blanks.
std::string lastLine(const std::string& screen) {
  std::string last;
  for (const std::string& l : splitLines(screen))
    if (l.find_first_not_of(' ') != std::string::npos) last = l;
  return last;
}

TEST(TerminalPaging, KeysTurnThePagesAndTheTerminalComesBackAsItWas) {
  if (!haveTool("tmux")) GTEST_SKIP() << "tmux is missing";
  TempDir dir;
  const std::string bin = MORVAK_BIN;
  // A page, one key, Q; then a second run left by Ctrl-C at its first prompt.
  writeFile(dir.file("pane.sh"),
            "cd " + shellQuote(dir.path) + "\n" +
                "stty -g > before.txt\n" + shellQuote(bin) + " -?\n" +
                "stty -g > after-q.txt\n"
                "trap 'echo interrupted' INT\n" +
                shellQuote(bin) + " -?\n" +
                "stty -g > after-interrupt.txt\n"
                "echo pane-done\n"
                "sleep 600\n");
  Tmux t;
  t.started = true;
  ASSERT_TRUE(t.run("new-session -d -s morvak -x 100 -y 40 " +
                    shellQuote("bash " + shellQuote(dir.file("pane.sh")))));
  ASSERT_TRUE(waitFor([&] { return lastLine(t.screen()) == promptLine; })) << t.screen();
  const std::string firstPage = t.screen();
  EXPECT_NE(firstPage.find("------------------------- MANUAL MORVAK"), std::string::npos);
  EXPECT_NE(firstPage.find("configuration file unless otherwise instructed"), std::string::npos);
  EXPECT_EQ(firstPage.find("The program will be aborted"), std::string::npos);

  t.keys("x");  // no Enter: the key alone turns the page, and is echoed
  ASSERT_TRUE(waitFor([&] { return t.screen().find("The program will be aborted") != std::string::npos; }))
      << t.screen();
  EXPECT_NE(t.screen().find(promptLine + "xThe program will be aborted"), std::string::npos);

  ASSERT_TRUE(waitFor([&] { return lastLine(t.screen()) == promptLine; })) << t.screen();
  t.keys("q");
  ASSERT_TRUE(waitFor([&] { return fileExists(dir.file("after-q.txt")); })) << t.screen();

  // The second run stops at its first prompt; Ctrl-C ends it there.
  ASSERT_TRUE(waitFor([&] { return lastLine(t.screen()) == promptLine; })) << t.screen();
  t.keys("C-c");
  ASSERT_TRUE(waitFor([&] { return fileExists(dir.file("after-interrupt.txt")); })) << t.screen();
  ASSERT_TRUE(waitFor([&] { return t.screen().find("pane-done") != std::string::npos; }));
  EXPECT_NE(t.screen().find("interrupted"), std::string::npos);

  const std::string before = readFile(dir.file("before.txt"));
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(readFile(dir.file("after-q.txt")), before);
  EXPECT_EQ(readFile(dir.file("after-interrupt.txt")), before);
  EXPECT_EQ(splitLines(readFile(dir.file("man.doc"))).size(), 193 + moreSettingsLines().size());
}

}  // namespace
}  // namespace morvak::test
