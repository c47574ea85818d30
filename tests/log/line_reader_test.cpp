#include "log/line_reader.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// Every line that a reader loop sees, with the fileEnd flag after each read.
std::vector<std::pair<std::string, bool>> readAll(const std::string& bytes) {
  test::TempDir dir;
  test::writeFile(dir.file("f"), bytes);
  std::FILE* f = std::fopen(dir.file("f").c_str(), "r");
  std::vector<std::pair<std::string, bool>> lines;
  fileEnd = false;
  std::string buf;
  while (!fileEnd && lines.size() < 100) {
    readLine(buf, f);
    lines.emplace_back(buf, fileEnd);
  }
  std::fclose(f);
  return lines;
}

using Lines = std::vector<std::pair<std::string, bool>>;

TEST(LineReader, TextModeReading) {
  EXPECT_EQ(readAll("a\nb\n"), (Lines{{"a", false}, {"b", false}, {" ", true}}));
  EXPECT_EQ(readAll("a\nb"), (Lines{{"a", false}, {"b", true}}));
  EXPECT_EQ(readAll(""), (Lines{{" ", true}}));
  EXPECT_EQ(readAll("a\r\nb\r\n"), (Lines{{"a", false}, {"b", false}, {" ", true}}));
  EXPECT_EQ(readAll("x\ry\n"), (Lines{{"xy", false}, {" ", true}}));
  EXPECT_EQ(readAll("\n\n"), (Lines{{"", false}, {"", false}, {" ", true}}));
  // Ctrl-Z ends the file, also for every later read.
  EXPECT_EQ(readAll("a\n\x1a" "b\nc\n"), (Lines{{"a", false}, {" ", true}}));
  EXPECT_EQ(readAll("ab\x1a" "cd"), (Lines{{"ab", true}}));
  // A NUL byte ends the text of its line.
  EXPECT_EQ(readAll(std::string("ab\0cd\nef\n", 9)), (Lines{{"ab", false}, {"ef", false}, {" ", true}}));
}

TEST(LineReader, LongLinesComeInPiecesOf159) {
  const Lines lines = readAll(std::string(200, 'x') + "\n");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].first, std::string(159, 'x'));
  EXPECT_EQ(lines[1].first, std::string(41, 'x'));
  // Carriage returns do not count toward the 159 characters.
  std::string crs;
  for (int n = 0; n < 159; ++n) crs += "y\r";
  EXPECT_EQ(readAll(crs + "\n")[0].first, std::string(159, 'y'));
}

}  // namespace
}  // namespace morvak
