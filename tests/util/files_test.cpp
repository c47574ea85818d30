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

// Names are the same file where their links finally lead, whether a file
// is there yet or not.
TEST(Files, NamesAreComparedWhereTheirLinksLead) {
  test::TempDir dir;
  const auto f = [&](const char* n) { return dir.file(n); };
  ASSERT_EQ(symlink("LOG.PS", f("s.adi").c_str()), 0);
  ASSERT_EQ(symlink("s.adi", f("twice.adi").c_str()), 0);
  ASSERT_EQ(symlink(".", f("here").c_str()), 0);
  ASSERT_EQ(mkdir(f("sub").c_str(), 0755), 0);
  ASSERT_EQ(symlink("../LOG.PS", f("sub/up.ps").c_str()), 0);
  EXPECT_EQ(whereNameLeads(f("s.adi")), whereNameLeads(f("LOG.PS")));
  EXPECT_TRUE(sameFileName(f("s.adi"), f("LOG.PS")));
  EXPECT_TRUE(sameFileName(f("twice.adi"), f("LOG.PS")));
  EXPECT_TRUE(sameFileName(f("here/LOG.PS"), f("LOG.PS")));
  EXPECT_TRUE(sameFileName(f("sub/up.ps"), f("here/s.adi")));
  EXPECT_TRUE(sameFileName(f("sub/../LOG.PS"), f("LOG.PS")));
  EXPECT_FALSE(sameFileName(f("here/../LOG.PS"), f("LOG.PS")));  // .. of the folder the link leads to
  EXPECT_FALSE(sameFileName(f("s.adi"), f("sent.adi")));
  EXPECT_FALSE(sameFileName(f("s.adi"), ""));
  // A loop of links leads nowhere in particular and names no other file.
  ASSERT_EQ(symlink("loop2", f("loop1").c_str()), 0);
  ASSERT_EQ(symlink("loop1", f("loop2").c_str()), 0);
  EXPECT_FALSE(sameFileName(f("loop1"), f("LOG.PS")));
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
