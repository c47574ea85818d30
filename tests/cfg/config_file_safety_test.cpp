// The configuration file is read and replaced only as a regular file: a
// pipe, a device, a folder or a link of another user in its place is
// reported, left as it is, and fails the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "support/config_file_test.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::writeFile;

struct ConfigFileSafety : test::ConfigFileTest {};

// A link of another user that leads to a private file: its lines are not
// shown (they would be refused lines), and the file is not replaced.
TEST_F(ConfigFileSafety, ForeignLinkIsNeitherReadNorWritten) {
  if (geteuid() != 0) GTEST_SKIP() << "only the superuser can make a link of another user";
  const std::string secret = "secret-line-one\nsecret-line-two\n";
  writeFile(dir.file("private"), secret);
  ASSERT_EQ(symlink("private", name.c_str()), 0);
  ASSERT_EQ(lchown(name.c_str(), 65534, 65534), 0);
  std::string out;
  EXPECT_FALSE(load(out));
  EXPECT_EQ(out, "\nThe configuration file " + name +
                     " cannot be read: it is a link that belongs to another user\n"
                     "It is left as it is; no switch is applied and no cards are made.\n");
  EXPECT_EQ(verdict.exitStatus, 1);
  EXPECT_TRUE(write(out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(readFile(dir.file("private")), secret);
  EXPECT_TRUE(fs::is_symlink(name));
}

// What is put in the file's place during the run is refused at the end:
// nothing is written, and writeCfgFile fails.
TEST_F(ConfigFileSafety, PipeMadeDuringTheRunIsNotWritten) {
  std::string out;
  ASSERT_TRUE(load(out));  // no file yet
  ASSERT_EQ(mkfifo(name.c_str(), 0600), 0);
  EXPECT_FALSE(write(out));
  EXPECT_EQ(out, "\nThe configuration file " + name + " is not written: it is a named pipe\n");
  EXPECT_TRUE(fs::is_fifo(name));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path), fs::directory_iterator()), 1);
}

// The user's own link that leads nowhere yet: the file is made where it
// points, and read back through the link by the next run.
TEST_F(ConfigFileSafety, OwnLinkToNothingYetMakesItsFile) {
  fs::create_directory(dir.file("keep"));
  ASSERT_EQ(symlink("keep/real.cfg", name.c_str()), 0);
  std::string out;
  ASSERT_TRUE(load(out));
  EXPECT_NE(out.find("No configuration file detected"), std::string::npos) << out;
  ASSERT_TRUE(selectCfg(cfg.banner, "LINKED"));
  ASSERT_TRUE(write(out));
  EXPECT_TRUE(fs::is_symlink(name));
  EXPECT_EQ(test::splitLines(readFile(dir.file("keep/real.cfg"))).size(), 48u);
  cfg_setDef();
  ASSERT_TRUE(load(out));
  EXPECT_EQ(cfg.banner.s, "LINKED");
}

}  // namespace
}  // namespace morvak
