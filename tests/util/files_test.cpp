#include "util/files.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

TEST(Files, ExistenceTestCreatesNothing) {
  test::TempDir dir;
  const std::string there = dir.file("there");
  test::writeFile(there, "x");
  EXPECT_TRUE(file_exist(there));
  EXPECT_FALSE(file_exist(dir.file("missing")));
  EXPECT_FALSE(test::fileExists(dir.file("missing")));
}

TEST(Files, SameFileComparesTheFilesNotTheNames) {
  test::TempDir dir;
  test::writeFile(dir.file("log"), "x");
  test::writeFile(dir.file("other"), "x");
  ASSERT_EQ(symlink("log", dir.file("link").c_str()), 0);
  EXPECT_TRUE(same_file(dir.file("log"), dir.file("link")));
  EXPECT_TRUE(same_file(dir.file("log"), dir.path + "/./log"));
  EXPECT_FALSE(same_file(dir.file("log"), dir.file("other")));
  EXPECT_FALSE(same_file(dir.file("log"), dir.file("missing")));
  EXPECT_TRUE(is_directory(dir.path));
  EXPECT_FALSE(is_directory(dir.file("log")));
}

// A named pipe without a writer is there, and asking does not wait for one.
TEST(Files, ExistenceTestDoesNotWaitOnAPipe) {
  test::TempDir dir;
  ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0600), 0);
  alarm(20);  // a wait would end the test program here
  EXPECT_TRUE(file_exist(dir.file("pipe")));
  alarm(0);
}

}  // namespace
}  // namespace morvak
