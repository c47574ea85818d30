#include "ps/run_files.hpp"
#include "ps/icons.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "util/line_reader.hpp"
#include "cfg/build_info.hpp"
#include "ps/pictures.hpp"
#include "ps/ps_file.hpp"
#include "support/ascii85_decode.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak {
namespace {

using test::decodeAscii85;

// What setIcons writes into a fresh icon definition file.
std::string header() {
  return "; \n"
         ";                      MORVAK\n"
         "; \n"
         "; Definition of image icons to be placed on your QSL card.\n"
         "; All definitions must be in the EPS format. If you have not yet\n"
         "; read the manual, this is the last chance before you may totally\n"
         "; ruin your cards. Good luck!\n"
         "; \n"
         "; File name          X    Y    Scale   Valid (Y/N) \n"
         "; ---------------------------------------------------\n";
}

std::string fixture(const std::string& name) {
  return std::string(MORVAK_SOURCE_DIR) + "/tests/ps/data/" + name;
}

// Every test runs in a fresh directory of its own, the icon definition file
// and the EPS files beside it.
class IconTest : public ::testing::Test {
 protected:
  test::TempDir dir;
  test::WorkingDir here{dir.path};
  Document doc;

  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }
};

struct Entry {
  std::string name;
  int x, y;
  float scale;
  bool operator==(const Entry&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Entry& e) {
  return os << e.name << " " << e.x << " " << e.y << " " << e.scale;
}

// All entries of the icon definition file.
std::vector<Entry> entries() {
  std::vector<IconEntry> read;
  readIconEntries(read, false);
  std::vector<Entry> all;
  for (const IconEntry& e : read) all.push_back({e.name, e.x, e.y, e.scale});
  return all;
}

// The icon lines written into the prolog (the procedures and the stored
// copies) and inside printcard, and what was printed on the console.
struct Written {
  std::string data;                           // after the two procedures
  std::string ps;                             // the brackets
  std::map<std::string, std::string> stored;  // the bytes of each stored copy
  std::string console;
};

constexpr std::size_t dataProcLines = 21;

// The stored copies of the data part: "/<name> <length> store_eps", then the
// bytes in ASCII85 up to "~>". The length must be the bytes' own.
std::map<std::string, std::string> storedCopies(const std::string& data) {
  std::map<std::string, std::string> copies;
  std::size_t at = 0;
  while (at < data.size()) {
    const std::size_t lineEnd = data.find('\n', at);
    const std::string head = data.substr(at, lineEnd - at);
    const std::size_t blank = head.find(' ');
    EXPECT_EQ(head.substr(0, 1), "/") << head;
    EXPECT_EQ(head.substr(head.size() - 10), " store_eps") << head;
    const std::size_t end = data.find("~>\n", lineEnd);
    EXPECT_NE(end, std::string::npos);
    if (blank == std::string::npos || end == std::string::npos) break;
    const std::string bytes = decodeAscii85(std::string_view(data).substr(lineEnd + 1, end + 2 - lineEnd - 1));
    EXPECT_EQ(head.substr(blank + 1, head.size() - 10 - blank - 1), std::to_string(bytes.size()));
    copies[head.substr(1, blank - 1)] = bytes;
    at = end + 3;
  }
  return copies;
}

Written iconLines() {
  Document doc;
  doc.file = std::fopen("icons.ps", "w");
  testing::internal::CaptureStdout();
  const PlacedIcons placed = PS_icon_data(doc, readIconFile(iconFile), DocumentPictures{});
  std::fflush(doc.file);
  const long dataEnd = std::ftell(doc.file);
  printIcons(doc, placed);
  Written w;
  w.console = testing::internal::GetCapturedStdout();
  PS_close(doc);
  const std::string all = test::readFile("icons.ps");
  w.ps = all.substr(static_cast<std::size_t>(dataEnd));
  std::string data = all.substr(0, static_cast<std::size_t>(dataEnd));
  for (std::size_t k = 0; k < dataProcLines; ++k) data.erase(0, data.find('\n') + 1);
  w.data = data;
  w.stored = storedCopies(data);
  return w;
}

using Stored = std::map<std::string, std::string>;

TEST_F(IconTest, EntriesAsRead) {
  struct Case {
    const char* what;
    std::string file;
    std::vector<Entry> expected;
  };
  const std::string long24 = "ABCDEFGHIJKLMNOPQRST.EPS";   // 24 characters
  const std::string long25 = "ABCDEFGHIJKLMNOPQRSTU.EPS";  // 25 characters
  const Case cases[] = {
      {"fresh header only", header(), {}},
      {"two entries in order", header() + "A.EPS 10 20 0.5\nB.EPS 30 40 2\n",
       {{"A.EPS", 10, 20, 0.5f}, {"B.EPS", 30, 40, 2.0f}}},
      {"names of 2, 3 and 4 characters", "XY 1 2 3\nX.E 1 2 3\nABCD 5 6 0.25\n",
       {{"ABCD", 5, 6, 0.25f}}},
      {"a blank before the semicolon", " ;X.EPS 7 8 1\n;Y.EPS 1 1 1\n", {{";X.EPS", 7, 8, 1.0f}}},
      {"no coordinates", "NOCOORD.EPS\n", {{"NOCOORD.EPS", 0, 0, 0.0f}}},
      {"the fifth column", "A.EPS 1 2 1 Y\nB.EPS 3 4 1 N\n",
       {{"A.EPS", 1, 2, 1.0f}, {"B.EPS", 3, 4, 1.0f}}},
      {"blank lines and many blanks", "\n   \n  C.EPS    -5   +7   1.5  \n\n",
       {{"C.EPS", -5, 7, 1.5f}}},
      {"no final line end", "A.EPS 1 2 3\nB.EPS 4 5 6", {{"A.EPS", 1, 2, 3.0f}, {"B.EPS", 4, 5, 6.0f}}},
      {"CR LF line ends", "A.EPS 1 2 3\r\nB.EPS 4 5 6\r\n",
       {{"A.EPS", 1, 2, 3.0f}, {"B.EPS", 4, 5, 6.0f}}},
      {"numbers out of range and not numbers", "A.EPS 99999 -99999 1e99\nB.EPS x1 2y inf\n",
       {{"A.EPS", 32767, -32768, 0.0f}, {"B.EPS", 0, 2, 0.0f}}},
      {"a name of 24 characters counts", long24 + " 1 2 1\n", {{long24, 1, 2, 1.0f}}},
      {"a name of 25 characters is skipped", "A.EPS 1 1 1\n" + long25 + " 2 2 2\nB.EPS 3 3 3\n",
       {{"A.EPS", 1, 1, 1.0f}, {"B.EPS", 3, 3, 3.0f}}},
      {"a number of 25 characters is skipped",
       "A.EPS 1 1 1\nL.EPS 1234567890123456789012345 2 2\nM.EPS 1 1 0.000000000000000000000001\n"
       "B.EPS 3 3 3\n",
       {{"A.EPS", 1, 1, 1.0f}, {"B.EPS", 3, 3, 3.0f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile(iconFile, c.file);
    EXPECT_EQ(entries(), c.expected);
  }
}

TEST_F(IconTest, MissingDefinitionFileGivesNoEntriesAndNoMessage) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(entries(), std::vector<Entry>{});
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const Written w = iconLines();
  EXPECT_EQ(w.ps, "");
  EXPECT_EQ(w.data, "");
  EXPECT_EQ(w.console, "");
}

// The log scan and the configuration reader share the end flag of the line
// reader; reading the icon file leaves it as they had it.
TEST_F(IconTest, LineReaderEndFlagIsKept) {
  test::writeFile(iconFile, "A.EPS 1 2 3");
  for (bool before : {false, true}) {
    fileEnd = before;
    std::vector<IconEntry> read;
    EXPECT_TRUE(readIconEntries(read, false));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[0].name, "A.EPS");
    EXPECT_EQ(fileEnd, before);
  }
  fileEnd = false;
}

TEST_F(IconTest, BracketsInEntryOrder) {
  test::writeFile(iconFile, header() + "A.EPS 10 20 0.5\nB.EPS 30 40 2\n");
  test::writeFile("A.EPS", "%!PS-Adobe-3.0 EPSF-3.0\n(a) pop\n");
  test::writeFile("B.EPS", "%!PS-Adobe-3.0 EPSF-3.0\n(b) pop\n");
  const Written w = iconLines();
  EXPECT_EQ(w.ps,
            "BeginEPSF 10 20 translate 0.5 dup scale \n"
            "eps_1 run_eps\n"
            "EndEPSF\n"
            "BeginEPSF 30 40 translate 2 dup scale \n"
            "eps_2 run_eps\n"
            "EndEPSF\n");
  EXPECT_EQ(w.stored, (Stored{{"eps_1", "%!PS-Adobe-3.0 EPSF-3.0\n(a) pop\n"},
                              {"eps_2", "%!PS-Adobe-3.0 EPSF-3.0\n(b) pop\n"}}));
  EXPECT_EQ(w.console, "");
}

// A file named by several entries is stored once; each entry runs it.
TEST_F(IconTest, OneStoredCopyPerFile) {
  test::writeFile(iconFile, "A.EPS 1 1 1\nB.EPS 2 2 1\nA.EPS 3 3 0\n./A.EPS 4 4 2\nA.EPS 5 5 1\n");
  test::writeFile("A.EPS", "(a) pop\n");
  test::writeFile("B.EPS", "(b) pop\n");
  const Written w = iconLines();
  EXPECT_EQ(w.ps,
            "BeginEPSF 1 1 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n"
            "BeginEPSF 2 2 translate 1 dup scale \neps_2 run_eps\nEndEPSF\n"
            "BeginEPSF 3 3 translate 0 dup scale \nEndEPSF\n"
            "BeginEPSF 4 4 translate 2 dup scale \neps_3 run_eps\nEndEPSF\n"
            "BeginEPSF 5 5 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n");
  // ./A.EPS is another name, so its own copy.
  EXPECT_EQ(w.stored, (Stored{{"eps_1", "(a) pop\n"}, {"eps_2", "(b) pop\n"}, {"eps_3", "(a) pop\n"}}));
  EXPECT_EQ(w.console, "");
}

TEST_F(IconTest, ScaleKeepsItsValue) {
  const std::pair<const char*, const char*> cases[] = {
      {"0.5", "0.5"},   {"0.25", "0.25"}, {"2", "2"},       {"0.1", "0.1"},
      {"+1.75", "1.75"}, {"-0.5", "-0.5"}, {"1.5e1", "15"},  {"1e-3", "0.001"},
      {"", "0"},        {"abc", "0"},     {"nan", "0"},     {"3x", "3"},
      // Too small to draw: as a scale of 0.
      {"1e-45", "0"},   {"-1e-7", "0"},   {"9.99e-7", "0"}, {"1e-6", "0.000001"},
      {"-1e-6", "-0.000001"},
  };
  test::writeFile("A.EPS", "");
  for (const auto& [given, written] : cases) {
    SCOPED_TRACE(given);
    test::writeFile(iconFile, std::string("A.EPS 1 2 ") + given + "\n");
    // An image of scale 0 is not run.
    const std::string run = std::string(written) == "0" ? "" : "eps_1 run_eps\n";
    EXPECT_EQ(iconLines().ps, "BeginEPSF 1 2 translate " + std::string(written) +
                                  " dup scale \n" + run + "EndEPSF\n");
  }
}

// The stored copy holds the file's bytes unchanged: CR bytes too, which
// PostScript takes as line ends where they stand and which binary image
// data holds as pixels.
TEST_F(IconTest, EpsBytesCopied) {
  std::string everyByte;
  for (int b = 0; b < 256; ++b) everyByte += static_cast<char>(b);
  struct Case {
    const char* what;
    std::string eps;
  };
  const Case cases[] = {
      {"CR LF line ends", "a\r\nb\r\n"},
      {"a CR standing alone", "%c\r1 pop\r"},
      {"no final line end", "1 pop"},
      {"bytes above 127 and NUL", std::string("(\xE5\xFF\0)\n", 6)},
      {"every byte, twice", everyByte + everyByte},
      {"NUL groups", std::string(9, '\0')},
      {"one to three bytes", "1"},
      {"two bytes", "12"},
      {"three bytes", "123"},
      {"an empty file", ""},
      {"more than a string holds", std::string(70000, '\r') + everyByte},
  };
  test::writeFile(iconFile, "X.EPS 0 0 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile("X.EPS", c.eps);
    const Written w = iconLines();
    EXPECT_EQ(w.ps, "BeginEPSF 0 0 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n");
    EXPECT_EQ(w.stored, (Stored{{"eps_1", c.eps}}));
    // The data is text of 7 bits in lines that begin with a blank.
    for (const std::string& line : test::splitLines(w.data.substr(w.data.find('\n') + 1))) {
      EXPECT_EQ(line.substr(0, 1), " ");
      EXPECT_LE(line.size(), 78u);
      for (char ch : line)
        EXPECT_TRUE((ch >= ' ' && ch <= 'u') || ch == 'z' || ch == '~') << static_cast<int>(ch);
    }
  }
}

TEST_F(IconTest, MissingEpsFileGivesAnEmptyBracket) {
  test::writeFile(iconFile, "NOPE.EPS 1 2 1\nsubdir 3 4 1\nB.EPS 5 6 1\n");
  ASSERT_EQ(mkdir("subdir", 0755), 0);
  test::writeFile("B.EPS", "1 pop\n");
  const Written w = iconLines();
  EXPECT_EQ(w.console, "File NOPE.EPS not availableFile subdir not available");
  EXPECT_EQ(w.ps,
            "BeginEPSF 1 2 translate 1 dup scale \nEndEPSF\n"
            "BeginEPSF 3 4 translate 1 dup scale \nEndEPSF\n"
            "BeginEPSF 5 6 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n");
  EXPECT_EQ(w.stored, (Stored{{"eps_1", "1 pop\n"}}));
}

// A preview header made for DOS: only the PostScript section it points to is
// copied; a header pointing outside the file is taken as an unreadable file.
TEST_F(IconTest, DosBinaryHeader) {
  const std::string ps = "%!PS-Adobe-3.0 EPSF-3.0\r\n1 pop\r\n";
  auto le32 = [](uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  auto dosFile = [&](uint32_t offset, uint32_t length, const std::string& rest) {
    std::string h = "\xC5\xD0\xD3\xC6" + le32(offset) + le32(length) + le32(0) + le32(0) +
                    le32(30 + static_cast<uint32_t>(ps.size())) + le32(4) + "\xFF\xFF";
    return h + rest;
  };
  struct Case {
    const char* what;
    std::string file;
    bool copied;
    std::string ps;
  };
  const std::string rest = ps + "\x01\x02}{)";
  const Case cases[] = {
      {"section inside", dosFile(30, static_cast<uint32_t>(ps.size()), rest), true, ps},
      {"section reaching the end", dosFile(30, static_cast<uint32_t>(rest.size()), rest), true,
       rest},
      {"empty section", dosFile(30, 0, rest), true, ""},
      {"length past the end", dosFile(30, static_cast<uint32_t>(rest.size() + 1), rest), false, ""},
      {"offset past the end", dosFile(4000, 2, rest), false, ""},
      {"offset and length wrapping around", dosFile(30, 0xFFFFFFF0u, rest), false, ""},
      {"header cut short", std::string("\xC5\xD0\xD3\xC6\x1E\0\0", 7), false, ""},
      {"magic alone is no header", "\xC5\xD0\xD3", true, "\xC5\xD0\xD3"},
  };
  test::writeFile(iconFile, "D.EPS 0 0 1\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::writeFile("D.EPS", c.file);
    const Written w = iconLines();
    EXPECT_EQ(w.ps, "BeginEPSF 0 0 translate 1 dup scale \n" +
                        std::string(c.copied ? "eps_1 run_eps\n" : "") + "EndEPSF\n");
    EXPECT_EQ(w.stored, (c.copied ? Stored{{"eps_1", c.ps}} : Stored{}));
    EXPECT_EQ(w.console, c.copied ? "" : "File D.EPS not available");
  }
}

// The document being written and the log are never copied into the
// document, whatever name leads to them.
TEST_F(IconTest, OutputFileAndLogAreNotCopied) {
  const std::string log = "15-Jan-98 12:34 N0CALL 14.025 CW 599\n";
  test::writeFile("K1EA.LOG", log);
  ASSERT_EQ(symlink("K1EA.LOG", "log.eps"), 0);
  cfg.dest.s = "OUT.PS";
  cfg.logFileName.s = "K1EA.LOG";
  const char* names[] = {"OUT.PS", "./OUT.PS", "K1EA.LOG", "log.eps"};
  for (const char* name : names) {
    SCOPED_TRACE(name);
    doc.file = std::fopen("OUT.PS", "w");
    oPS(doc, "%!PS");
    testing::internal::CaptureStdout();
    EXPECT_FALSE(readEps(doc, name, "eps_1"));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "File " + std::string(name) + " is the output file or the log, not copied\n");
    PS_close(doc);
    EXPECT_EQ(test::readFile("OUT.PS"), "%!PS\n");
    EXPECT_EQ(test::readFile("K1EA.LOG"), log);
  }
}

TEST_F(IconTest, SkippedLineReportedOnce) {
  test::writeFile(iconFile, "A.EPS 1 1 1\nABCDEFGHIJKLMNOPQRSTUVWXYZ.EPS 2 2 2\nB.EPS 3 3 3\n"
                            "C.EPS 1 1 12345678901234567890123456\n");
  test::writeFile("A.EPS", "");
  test::writeFile("B.EPS", "");
  testing::internal::CaptureStdout();
  entries();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const Written w = iconLines();
  EXPECT_EQ(w.console,
            "Icon entry ABCDEFGHIJKLMNOPQRSTUVWXYZ.EPS skipped: a column is longer than 24 "
            "characters\n"
            "Icon entry C.EPS skipped: a column is longer than 24 characters\n");
  EXPECT_EQ(w.ps,
            "BeginEPSF 1 1 translate 1 dup scale \neps_1 run_eps\nEndEPSF\n"
            "BeginEPSF 3 3 translate 3 dup scale \neps_2 run_eps\nEndEPSF\n");
}

TEST_F(IconTest, EpsfProcedures) {
  doc.file = std::fopen("procs.ps", "w");
  PS_epsf_procs(doc);
  PS_close(doc);
  const auto lines = test::splitLines(test::readFile("procs.ps"));
  ASSERT_EQ(lines.size(), 21u);
  EXPECT_EQ(lines.front(), "/BeginEPSF {");
  EXPECT_EQ(lines[15], "} bind def");
  EXPECT_EQ(lines[16], "/EndEPSF {");
  EXPECT_EQ(lines.back(), "} bind def");
}

// Whatever an image leaves behind (operands, dictionaries, a changed state,
// a showpage) ends with its bracket.
TEST_F(IconTest, BracketContainsAnUntidyImage) {
  doc.file = std::fopen("untidy.ps", "w");
  oPS(doc, "%!PS");
  PS_epsf_procs(doc);
  oPS(doc, "/keep 1 def /tx0 matrix currentmatrix 4 get def");
  oPS(doc, "BeginEPSF 100 100 translate 2 dup scale ");
  oPS(doc, "1 2 3 mark /keep 2 def 5 dict begin userdict begin 0 0 10 10 rectfill showpage");
  oPS(doc, "EndEPSF");
  oPS(doc, "keep 1 ne {(keep changed) = quit} if");
  oPS(doc, "matrix currentmatrix 4 get tx0 ne {(translation kept) = quit} if");
  oPS(doc, "showpage");
  PS_close(doc);
  EXPECT_TRUE(test::printsCleanly("untidy.ps", 1));
  EXPECT_EQ(test::runGhostscript("untidy.ps").output.find("kept"), std::string::npos);
  EXPECT_EQ(test::runGhostscript("untidy.ps").output.find("changed"), std::string::npos);
}

TEST_F(IconTest, FreshFileGivesTheProceduresAndNoBracket) {
  test::writeFile(iconFile, header());
  ASSERT_TRUE(selectCfg(cfg.icons, "1"));
  cfg.dest.s = "LOG.PS";
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  oPS(doc, "posCard1 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) print1card");
  ASSERT_TRUE(PS_close(doc));
  const std::string text = test::readFile("LOG.PS");
  EXPECT_NE(text.find("\n/BeginEPSF {\n"), std::string::npos);
  EXPECT_NE(text.find("\n/EndEPSF {\n"), std::string::npos);
  EXPECT_EQ(text.find("\nBeginEPSF "), std::string::npos);
  EXPECT_EQ(text.find("\nEndEPSF\n"), std::string::npos);
  EXPECT_TRUE(test::printsCleanly("LOG.PS", 1));
}

// Two images of their own on every card of a sheet: a black square with a
// white cross (it calls showpage, which the bracket neutralises), and a
// black disc behind a DOS preview header whose preview is no PostScript.
TEST_F(IconTest, DocumentWithTwoImages) {
  test::writeFile("SQUARE.EPS", test::readFile(fixture("square.eps")));
  test::writeFile("DISC.EPS", test::readFile(fixture("disc-dos.eps")));
  test::writeFile(iconFile, header() + "SQUARE.EPS 300 40 0.25\nDISC.EPS 330 180 0.4 Y\n");
  ASSERT_TRUE(selectCfg(cfg.icons, "1"));
  ASSERT_TRUE(selectCfg(cfg.logo, "0"));
  ASSERT_TRUE(selectCfg(cfg.banner, "0"));
  ASSERT_TRUE(selectCfg(cfg.cardsPerSheet, "3"));
  cfg.dest.s = "LOG.PS";
  testing::internal::CaptureStdout();
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  for (int card = 1; card <= 3; ++card) {
    oPS(doc, "posCard" + std::to_string(card) +
               " (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) " +
               (card == 3 ? "print1card" : "printcard"));
  }
  ASSERT_TRUE(PS_close(doc));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  const std::string text = test::readFile("LOG.PS");
  EXPECT_NE(text.find("BeginEPSF 300 40 translate 0.25 dup scale \neps_1 run_eps\nEndEPSF\n"),
            std::string::npos);
  EXPECT_NE(text.find("BeginEPSF 330 180 translate 0.4 dup scale \neps_2 run_eps\nEndEPSF\n"),
            std::string::npos);
  EXPECT_EQ(text.find("undefined-name"), std::string::npos);
  EXPECT_EQ(text.find('\r'), std::string::npos);
  ASSERT_TRUE(test::printsCleanly("LOG.PS", 1));

  constexpr int dpi = 150;
  const test::Raster page = test::renderGray("LOG.PS", dpi);
  ASSERT_GT(page.width, 0);
  // Card k of the three-card layout has its origin at page (43, 59 + 252 k).
  for (int card = 0; card < 3; ++card) {
    SCOPED_TRACE(card);
    auto at = [&](double x, double y) { return page.at(43 + x, 59 + 252 * card + y, dpi); };
    // The square: 25 points wide from (300, 40), the cross through its middle.
    EXPECT_LT(at(304, 44), 64);
    EXPECT_LT(at(321, 61), 64);
    EXPECT_GT(at(312.5, 56), 200);
    EXPECT_GT(at(297, 44), 200);
    EXPECT_GT(at(328, 61), 200);
    // The disc: radius 20 about (350, 200).
    EXPECT_LT(at(350, 200), 64);
    EXPECT_LT(at(350, 218), 64);
    EXPECT_GT(at(333, 183), 200);
    EXPECT_GT(at(350, 223), 200);
  }
}

// setIcons with an editor that only notes what it was asked to open.
class SetIconsTest : public IconTest {
 protected:
  test::SavedEditorVariables saved;

  void SetUp() override {
    IconTest::SetUp();
    test::writeFile("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$*\" >> " +
                                     test::shellQuote(dir.file("edited")) + "\n");
    ASSERT_EQ(chmod("editor.sh", 0755), 0);
    unsetenv("VISUAL");
    setenv("EDITOR", dir.file("editor.sh").c_str(), 1);
  }
  std::string edited() { return test::readFile(dir.file("edited")); }
};

TEST_F(SetIconsTest, FreshFileGetsTheHeaderAndIsEdited) {
  setIcons();
  EXPECT_EQ(test::readFile("MORVAK.ICS"), header());
  EXPECT_EQ(edited(), "MORVAK.ICS\n");
}

TEST_F(SetIconsTest, ExistingFileIsLeftAlone) {
  const std::string mine = "; mine\nA.EPS 1 2 3\n";
  test::writeFile("MORVAK.ICS", mine);
  setIcons();
  EXPECT_EQ(test::readFile("MORVAK.ICS"), mine);
  EXPECT_EQ(edited(), "MORVAK.ICS\n");
}

TEST_F(SetIconsTest, EditorStartsEvenWhenTheFileCannotBeCreated) {
  // A link into a directory that is not there: nothing can be made.
  ASSERT_EQ(symlink("no-such-dir/MORVAK.ICS", "MORVAK.ICS"), 0);
  setIcons();
  EXPECT_FALSE(test::fileExists("no-such-dir/MORVAK.ICS"));
  EXPECT_EQ(edited(), "MORVAK.ICS\n");
}


// A file the header copies or lists that cannot be read to its end is told
// when it is met and recorded on the document, which stays whole; the run
// notes it with the document's outcome, so the header itself notes nothing.
// /proc/self/mem is a regular file whose first read fails.
TEST_F(IconTest, UnreadableFilesOfTheHeaderFailTheDocumentNotTheHeader) {
  if (access("/proc/self/mem", R_OK) != 0) GTEST_SKIP() << "no /proc/self/mem";
  struct Case {
    const char* what;
    std::string icons;  // the icon file; empty: icons off
    const char* photo;
  };
  const Case cases[] = {
      {"an EPS file", header() + "/proc/self/mem 100 100 1.0\n", "0"},
      {"a picture of a printed width", header() + "/proc/self/mem 100 100 60mm\n", "0"},
      {"the picture behind the card", "", "/proc/self/mem"},
  };
  for (const Case& c : cases) {
    cfg_setDef();
    if (!c.icons.empty()) {
      test::writeFile(iconFile, c.icons);
      ASSERT_TRUE(selectCfg(cfg.icons, "1"));
    }
    if (std::string_view(c.photo) != "0") {
      cfg.photo.b = true;
      cfg.photo.s = c.photo;
    }
    cfg.dest.s = "LOG.PS";
    testing::internal::CaptureStdout();
    ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{}))) << c.what;
    oPS(doc, "posCard1 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) print1card");
    EXPECT_TRUE(PS_close(doc)) << c.what;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nError in reading /proc/self/mem: "), std::string::npos) << c.what;
    EXPECT_TRUE(doc.inputFailed) << c.what;
    EXPECT_TRUE(test::printsCleanly("LOG.PS", 1)) << c.what;
    std::remove(iconFile);
  }
  // The next document starts without the failure.
  cfg_setDef();
  cfg.dest.s = "LOG.PS";
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  EXPECT_FALSE(doc.inputFailed);
  PS_close(doc);
}

}  // namespace
}  // namespace morvak
