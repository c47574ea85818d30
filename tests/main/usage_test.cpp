// --help and --version: answered on standard output, exit status 0, and no
// file written, not even the configuration.
#include <dirent.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// Gives the names other than . and .. in whatever order readdir finds them. A directory that
// cannot be opened yields an empty list.
std::vector<std::string> entries(const std::string& dir) {
  std::vector<std::string> names;
  DIR* d = opendir(dir.c_str());
  if (d == nullptr) return names;
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  closedir(d);
  return names;
}

// The first of the two switches decides the answer: -qsls=4 --version --help gives the version
// line. A command run by -oscall=touch_ran would leave a file behind, which the check for an empty
// directory would show.
TEST(Usage, HelpAndVersionWriteNothing) {
  const struct {
    std::vector<std::string> words;
    std::string first;  // the first line of the answer
  } cases[] = {
      {{"--help"}, "Usage: morvak [-name=value ...]"},
      {{"--version"}, "morvak 1.0.0, compiled "},
      {{"-qsls=4", "--version", "--help"}, "morvak 1.0.0, compiled "},
      {{"--help", "-oscall=touch_ran"}, "Usage: morvak [-name=value ...]"},
  };
  for (const auto& c : cases) {
    test::TempDir dir;
    const test::RunResult r = test::runMorvak(dir.path, c.words);
    EXPECT_EQ(r.status, 0);
    // Only as many characters as the expected text has are compared, since the version line goes
    // on after "compiled ".
    EXPECT_EQ(r.out.substr(0, c.first.size()), c.first) << r.out;
    EXPECT_EQ(r.out.find("MORVAK,"), std::string::npos) << "no banner";
    EXPECT_TRUE(entries(dir.path).empty()) << c.words[0];
  }
  test::TempDir dir;
  const std::string help = test::runMorvak(dir.path, {"--help"}).out;
  for (const char* line : {"  morvak -qptest", "  morvak -?", "The manual page: man morvak"})
    EXPECT_NE(help.find(line), std::string::npos) << line;
}

// With a single dash, -version is taken as an unknown command of an ordinary run, which does write
// the configuration.
TEST(Usage, OtherSpellingsKeepTheirMeaning) {
  test::TempDir dir;
  const test::RunResult r = test::runMorvak(dir.path, {"-version"});
  EXPECT_NE(r.out.find("Unknown command"), std::string::npos) << r.out;
  EXPECT_TRUE(test::fileExists(dir.file("morvak.cfg")));
}

}  // namespace
}  // namespace morvak
