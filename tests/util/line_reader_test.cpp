#include "util/line_reader.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string_view>
#include <vector>

#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using Lines = std::vector<std::pair<std::string, bool>>;

// Every line that a reader loop sees, with the fileEnd flag after each
// read; at most `most` of them.
Lines readAll(const std::string& bytes, std::size_t most = 100) {
  test::TempDir dir;
  test::writeFile(dir.file("f"), bytes);
  std::FILE* f = std::fopen(dir.file("f").c_str(), "r");
  Lines lines;
  fileEnd = false;
  std::string buf;
  while (!fileEnd && lines.size() < most) {
    readLine(buf, f);
    lines.emplace_back(buf, fileEnd);
  }
  std::fclose(f);
  return lines;
}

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

// A whole-line read gives each line once, however long, and says which ones
// were longer than 159 characters.
TEST(LineReader, WholeLinesAreOneLineEach) {
  struct Read {
    std::string text;
    bool overlong;
  };
  const auto readWhole = [](const std::string& bytes) {
    test::TempDir dir;
    test::writeFile(dir.file("f"), bytes);
    std::FILE* f = std::fopen(dir.file("f").c_str(), "r");
    std::vector<Read> lines;
    fileEnd = false;
    std::string buf;
    while (!fileEnd && lines.size() < 100) {
      const bool overlong = readWholeLine(buf, f);
      lines.push_back({buf, overlong});
    }
    std::fclose(f);
    return lines;
  };
  const std::string x159(159, 'x');
  const std::vector<Read> exact = readWhole(x159 + "\nb\n");
  ASSERT_EQ(exact.size(), 3u);
  EXPECT_EQ(exact[0].text, x159);
  EXPECT_FALSE(exact[0].overlong);
  EXPECT_EQ(exact[1].text, "b");
  const std::vector<Read> padded = readWhole(x159 + "   \r\nb\n");
  ASSERT_EQ(padded.size(), 3u);
  EXPECT_TRUE(padded[0].overlong);
  EXPECT_EQ(padded[0].text, x159);
  EXPECT_EQ(padded[1].text, "b");
  EXPECT_FALSE(padded[1].overlong);
  // CRs after the 159th character are no characters; a Ctrl-Z ends the file.
  EXPECT_FALSE(readWhole(x159 + "\r\r\nb\n")[0].overlong);
  const std::vector<Read> stopped = readWhole(x159 + "yy\x1a" "zz\n");
  ASSERT_EQ(stopped.size(), 1u);
  EXPECT_TRUE(stopped[0].overlong);
}

// The lines of a file whose lines each mean one thing: the last counts
// without its line end, and a long line comes whole.
TEST(LineReader, FileLinesKeepTheLastLineAndTheWholeText) {
  const auto readLines = [](const std::string& bytes) {
    test::TempDir dir;
    test::writeFile(dir.file("f"), bytes);
    std::FILE* f = std::fopen(dir.file("f").c_str(), "r");
    std::vector<std::string> lines;
    fileEnd = false;
    FileLine l;
    while (!fileEnd && lines.size() < 100 && readFileLine(l, f)) lines.push_back(l.text + l.rest);
    std::fclose(f);
    return lines;
  };
  using V = std::vector<std::string>;
  EXPECT_EQ(readLines(""), V{});
  EXPECT_EQ(readLines("a\nb\n"), (V{"a", "b"}));
  EXPECT_EQ(readLines("a\nb"), (V{"a", "b"}));
  EXPECT_EQ(readLines("a\r\nb\r"), (V{"a", "b"}));
  EXPECT_EQ(readLines("a\n\n"), (V{"a", ""}));
  EXPECT_EQ(readLines("a\nb\x1a" "c\n"), (V{"a", "b"}));
  EXPECT_EQ(readLines("a\n\x1a"), (V{"a"}));
  const std::string x300(300, 'x');
  EXPECT_EQ(readLines(x300 + "\nb"), (V{x300, "b"}));
  EXPECT_EQ(readLines(std::string(200, 'y') + std::string(1, '\0') + "zz\n"), V{std::string(200, 'y')});
}

// Edges of the 159-character pieces and of the line end.
TEST(LineReader, EdgesOfPiecesAndLineEnds) {
  const std::string x158(158, 'x');
  const std::string x159(159, 'x');
  // The carriage return of a 158-character line does not count: the line
  // feed after it still ends the line.
  EXPECT_EQ(readAll(x158 + "\r\nab\n"), (Lines{{x158, false}, {"ab", false}, {" ", true}}));
  // 159 characters are a whole piece: the line feed after them ends an empty line.
  EXPECT_EQ(readAll(x159 + "\nab\n"),
            (Lines{{x159, false}, {"", false}, {"ab", false}, {" ", true}}));
  EXPECT_EQ(readAll(x159), (Lines{{x159, false}, {" ", true}}));
  // A carriage return before a Ctrl-Z in the same line is dropped as always.
  EXPECT_EQ(readAll("ab\r\x1a" "cd\n"), (Lines{{"ab", true}}));
  EXPECT_EQ(readAll("\r\x1a\n"), (Lines{{" ", true}}));
  // A NUL in a last line without a line end: the text ends at the NUL, and
  // the line is not taken for the empty read at the end.
  EXPECT_EQ(readAll(std::string("ab\nc\0d", 6)), (Lines{{"ab", false}, {"c", true}}));
  EXPECT_EQ(readAll(std::string("ab\n\0d", 5)), (Lines{{"ab", false}, {"", true}}));
}

// Every line that the block reader gives, with fileEnd as it stands after
// each, for bytes that come in chunks of blockSize bytes: a line that goes
// on past a chunk begins the next one, which grows when it holds no whole line.
Lines readAllInBlocks(const std::string& bytes, std::size_t blockSize) {
  Lines lines;
  std::string chunk;
  std::size_t next = 0;  // the bytes not yet in a chunk
  std::size_t size = blockSize;
  BlockReader reader;
  for (;;) {
    const std::size_t take = std::min(size - chunk.size(), bytes.size() - next);
    chunk.append(bytes, next, take);
    next += take;
    openMemoryReader(reader, chunk, next == bytes.size());
    for (;;) {
      const std::string_view line = nextBlockLine(reader);
      if (reader.incomplete) break;
      lines.emplace_back(std::string(line), reader.ended);
      if (reader.ended) return lines;
    }
    if (reader.pos == 0) size *= 2;
    chunk.erase(0, reader.pos);
  }
}

Lines readAllByLines(const std::string& bytes) { return readAll(bytes, 100000); }

TEST(LineReader, BlockReaderGivesWhatReadLineGives) {
  const std::vector<std::string> fixed = {
      "", "a", "a\n", "a\r\nb\r\n", std::string(158, 'x') + "\r\n",
      std::string(159, 'x') + "\n", std::string(159, 'x') + "\r\n", std::string(160, 'x'),
      "ab\r\x1a" "cd\n", std::string("c\0d", 4), "\r\r\r", "\x1a", "\n\n\x1a\n"};
  for (const std::string& bytes : fixed)
    for (std::size_t blockSize : {160u, 1u << 18})
      EXPECT_EQ(readAllInBlocks(bytes, blockSize), readAllByLines(bytes))
          << "block " << blockSize << ", bytes " << ::testing::PrintToString(bytes);

  // Random files of lines around the piece length, with carriage returns
  // (also in long runs), NULs, a rare Ctrl-Z, and blocks so small that lines
  // cross their borders.
  std::mt19937 random(20261222);
  const std::string_view alphabet("abc   \r\r\n\0", 11);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    const int lines = static_cast<int>(random() % 40);
    for (int k = 0; k < lines; ++k) {
      const std::size_t length = random() % 4 == 0 ? 150 + random() % 20 : random() % 100;
      for (std::size_t c = 0; c < length; ++c) bytes += alphabet[random() % alphabet.size()];
      if (random() % 8 == 0) bytes.append(random() % 300, '\r');
      if (random() % 300 == 0) bytes += '\x1a';
      bytes += random() % 3 == 0 ? "\r\n" : "\n";
    }
    if (random() % 2 == 0) bytes.resize(bytes.size() - random() % std::min<std::size_t>(bytes.size() + 1, 5));
    const std::size_t blockSize = random() % 2 == 0 ? 160 + random() % 200 : 1u << 18;
    ASSERT_EQ(readAllInBlocks(bytes, blockSize), readAllByLines(bytes))
        << "round " << round << ", block " << blockSize;
  }
}

}  // namespace
}  // namespace morvak
