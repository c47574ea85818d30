#include "ps/run_files.hpp"

#include <gtest/gtest.h>

#include <string>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

TEST(RunFiles, TheIconEntriesAreReadOnceAndServeEveryCheck) {
  test::TempDir dir;
  const std::string ics = dir.file("MORVAK.ICS");
  test::writeFile(ics, "; icons\nlogo.eps 10 20 0.5\n" + std::string(30, 'x') + ".eps 1 1 1\n");
  RunFiles files;
  files.log = dir.file("LOG.TXT");
  files.config = dir.file("morvak.cfg");
  files.iconFile = ics;
  files.iconsOn = true;
  files.icons = readIconFile(ics);
  ASSERT_EQ(files.icons.entries.size(), 1u);
  EXPECT_FALSE(files.icons.failed);
  EXPECT_EQ(files.icons.report,
            "Icon entry " + std::string(30, 'x') +
                ".eps skipped: a column is longer than 24 characters\n");
  // The file is not read again: what it held when the run began counts.
  test::writeFile(ics, "; icons\nother.eps 10 20 0.5\n");
  for (const char* name : {"LOG.TXT", "morvak.cfg", "MORVAK.ICS"})
    EXPECT_TRUE(isRunInput(files, dir.file(name))) << name;
  EXPECT_TRUE(isRunInput(files, "logo.eps"));
  EXPECT_FALSE(isRunInput(files, "other.eps"));
  EXPECT_FALSE(isRunInput(files, dir.file("LOG.PS")));
  // With icons off the EPS files are no inputs of the run.
  files.iconsOn = false;
  EXPECT_FALSE(isRunInput(files, "logo.eps"));
}

TEST(RunFiles, AnIconFileThatCannotBeReadFailsTheRun) {
  test::TempDir dir;
  // A directory in the place of the file: not a file that can be read.
  const std::string ics = dir.file("MORVAK.ICS");
  ASSERT_EQ(test::runShell(dir.path, "mkdir MORVAK.ICS").status, 0);
  const IconFileRead r = readIconFile(ics);
  EXPECT_TRUE(r.failed);
  EXPECT_TRUE(r.entries.empty());
  EXPECT_TRUE(r.report.starts_with("\nCannot read icon file " + ics + ": ")) << r.report;
  // A missing file holds no entries and fails nothing.
  const IconFileRead none = readIconFile(dir.file("NONE.ICS"));
  EXPECT_FALSE(none.failed);
  EXPECT_TRUE(none.report.empty());
}

}  // namespace
}  // namespace morvak
