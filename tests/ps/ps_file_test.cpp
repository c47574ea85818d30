/*
 * Checks what reaches the disk when a PostScript document is opened, filled and closed. The tests
 * share the document state doc and the settings cfg of their fixture: cfg.dest.s names the output
 * file, PS_print_header opens it and writes the header, oPS and sPS add text, and PS_close reports
 * whether the writing succeeded. To look at a document, a test closes it first and then reads the
 * file back. Failing outputs and output names that are also inputs are tried as well.
 */
#include "ps/run_files.hpp"
#include "ps/ps_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "support/ghostscript.hpp"
#include "support/ps_document_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

class PsFile : public test::PsDocumentTest {};

using test::cardRecord;

// Runs a function with the current directory set to `path`.
template <typename F>
void inDirectory(const std::string& path, F f) {
  // The guard has a name so that it lives until f returns; an unnamed temporary would be gone
  // before the call.
  const test::WorkingDir in(path);
  f();
}

TEST_F(PsFile, DocumentStartsWithTheHeaderCommentsAndNoticeBlocks) {
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  ASSERT_TRUE(PS_close(doc));
  const auto lines = test::splitLines(test::readFile(cfg.dest.s));
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[0], "%!PS-Adobe-3.0");
  EXPECT_EQ(lines[1], "%%Picture: QSL Card");
  EXPECT_EQ(lines[2], "%%Creator: VALDRO");
  EXPECT_EQ(lines[3], "%%Created by morvak, compilation: " + compile_date);
  const std::string separator = "%" + std::string(76, '=');
  EXPECT_EQ(lines[4], separator);

  // Notice block, then contributors block, each closed by a separator; all
  // comment lines up to the prolog.
  std::size_t n = 5;
  std::vector<std::size_t> separators;
  // The scan starts at 5, behind the separator at index 4, so only the two closing separators are
  // collected. It stops at the first empty line or line without a leading percent sign, which
  // leaves n on the first prolog line.
  for (; n < lines.size() && !lines[n].empty() && lines[n][0] == '%'; ++n)
    if (lines[n] == separator) separators.push_back(n);
  ASSERT_EQ(separators.size(), 2u);
  EXPECT_EQ(separators[1], n - 1);
  EXPECT_EQ(lines[n - 2], "%");
  EXPECT_EQ(lines[n], "/reencsmalldict 12 dict def");
  const std::vector<std::string> notice(lines.begin() + 5, lines.begin() + separators[0]);
  EXPECT_NE(std::find(notice.begin(), notice.end(), "%     " + morvak_url), notice.end());
  EXPECT_NE(std::find(notice.begin(), notice.end(), "%     " + morvak_mail), notice.end());
  EXPECT_NE(std::find(notice.begin(), notice.end(), "%"), notice.end());
}

TEST_F(PsFile, ContributorLineOnlyForTheLogoNamed) {
  struct Case {
    const char* logo;
    bool on;
    const char* credited;  // nullptr: no logo credit at all
  };
  // Names are matched with their case, so arrl earns no credit, and NRRL has no credit line.
  const Case cases[] = {
      {"ARRL", true, "ARRL"}, {"RSGB", true, "RSGB"}, {"DARC", true, "DARC"},
      {"DARC", false, "DARC"},  // the name counts, not the switch
      {"NRRL", true, nullptr},  {"arrl", true, nullptr}, {"0", false, nullptr},
  };
  for (const Case& c : cases) {
    cfg.logo.s = c.logo;
    cfg.logo.b = c.on;
    ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
    ASSERT_TRUE(PS_close(doc));
    // This string hides the fixture's doc for the rest of the loop body, so the document has to be
    // closed above.
    const std::string doc = test::readFile(cfg.dest.s);
    for (const char* society : {"ARRL", "RSGB", "DARC"}) {
      const bool credited = c.credited != nullptr && std::string(c.credited) == society;
      EXPECT_EQ(doc.find("%   the " + std::string(society) + " logo drawing") != std::string::npos,
                credited)
          << "logo " << c.logo << ", society " << society;
    }
  }
}

TEST_F(PsFile, PrimitivesWriteTextLiterallyAndReplaceTheOldFile) {
  // The old content is one long run of x; a piece of it left behind would show that the file was
  // not emptied on opening.
  test::writeFile(cfg.dest.s, std::string(100000, 'x'));
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  // The texts look like printf formats and escapes, and must arrive unchanged. sPS adds no line
  // end and oPS adds one, so these three pieces and the (100%) after them share a line.
  sPS(doc, "%d ");
  sPS(doc, "\\n ");
  sPS(doc, "%s");
  oPS(doc, "(100%)");
  oPS(doc, cardRecord(1, false));
  oPS(doc, cardRecord(2, true));
  ASSERT_TRUE(PS_close(doc));
  const std::string doc = test::readFile(cfg.dest.s);
  EXPECT_EQ(doc.rfind("%!PS-Adobe-3.0\n", 0), 0u);
  EXPECT_EQ(doc.find('x' + std::string(20, 'x')), std::string::npos);
  const auto lines = test::splitLines(doc);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[lines.size() - 3], "%d \\n %s(100%)");
  EXPECT_EQ(lines.back(), cardRecord(2, true));
  // The file ends right after the last record's line end.
  EXPECT_EQ(doc.substr(doc.size() - 11), "print1card\n");
}

TEST_F(PsFile, NothingIsWrittenWhenTheFileCannotBeCreated) {
  cfg.dest.s = dir.file("no-such-dir/LOG.PS");
  testing::internal::CaptureStdout();
  EXPECT_FALSE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  EXPECT_FALSE(PS_isOpen(doc));
  // With no document open, the output calls must do nothing and must not create the file.
  oPS(doc, "dropped");
  sPS(doc, "dropped");
  oPS(doc, "dropped");
  EXPECT_FALSE(PS_close(doc));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Creating " + cfg.dest.s + " From empty.\n");
  EXPECT_FALSE(test::fileExists(cfg.dest.s));
}

TEST_F(PsFile, WriteErrorsMakeTheCloseFail) {
  // On Linux this device can be opened but refuses written data with a no-space error. The header
  // call still succeeds, so the failure has to be remembered until the close.
  cfg.dest.s = "/dev/full";
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  oPS(doc, cardRecord(1, false));
  EXPECT_FALSE(PS_close(doc));
  EXPECT_FALSE(PS_isOpen(doc));
  // The next document starts with a clean record of errors.
  cfg.dest.s = dir.file("LOG.PS");
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  EXPECT_TRUE(PS_close(doc));
}

TEST_F(PsFile, RefusesToOverwriteAnInputFile) {
  const std::string precious = "QSO data and settings\n";
  inDirectory(dir.path, [&] {
    test::writeFile("K1EA.LOG", precious);
    test::writeFile("morvak.cfg", precious);
    test::writeFile("MORVAK.ICS", precious);
    // A symbolic and a hard link give input files a second name, so comparing the names as text
    // would not find them.
    ASSERT_EQ(symlink("K1EA.LOG", "link.log"), 0);
    ASSERT_EQ(link("morvak.cfg", "hard.cfg"), 0);
    struct Case {
      const char* log;
      const char* dest;
    };
    // No file stands behind NEW.LOG, and this test makes no directory sub, so those two cases
    // cannot be settled by looking up files on disk alone.
    const Case cases[] = {
        {"K1EA.LOG", "K1EA.LOG"},  {"K1EA.LOG", "./K1EA.LOG"}, {"K1EA.LOG", "link.log"},
        {"./link.log", "K1EA.LOG"}, {"NEW.LOG", "NEW.LOG"},     // the log need not exist yet
        {"K1EA.LOG", "morvak.cfg"}, {"K1EA.LOG", "hard.cfg"},  {"K1EA.LOG", "MORVAK.ICS"},
        {"K1EA.LOG", "sub/../morvak.cfg"},
    };
    for (const Case& c : cases) {
      cfg.logFileName.s = c.log;
      cfg.dest.s = c.dest;
      testing::internal::CaptureStdout();
      EXPECT_FALSE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{}))) << c.dest;
      EXPECT_EQ(testing::internal::GetCapturedStdout(),
                "Output file " + std::string(c.dest) + " is an input file of morvak; nothing written.\n");
      EXPECT_FALSE(PS_isOpen(doc));
    }
    // The refusal must come before the output is opened for writing, as that would empty an input
    // or create NEW.LOG.
    EXPECT_EQ(test::readFile("K1EA.LOG"), precious);
    EXPECT_EQ(test::readFile("morvak.cfg"), precious);
    EXPECT_EQ(test::readFile("MORVAK.ICS"), precious);
    EXPECT_FALSE(test::fileExists("NEW.LOG"));

    // With icons on, the EPS files listed are read while the prolog is
    // written: they are input files too.
    test::writeFile("A.EPS", precious);
    test::writeFile("MORVAK.ICS", "; icons\nA.EPS 10 20 0.5\n");
    ASSERT_TRUE(loadCfg(cfg.icons, "1"));
    cfg.dest.s = "A.EPS";
    testing::internal::CaptureStdout();
    EXPECT_FALSE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(test::readFile("A.EPS"), precious);
    ASSERT_TRUE(loadCfg(cfg.icons, "0"));
    cfg.dest.s = "A.EPS";  // not read with icons off
    EXPECT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
    EXPECT_TRUE(PS_close(doc));

    // Other names are fine.
    cfg.logFileName.s = "K1EA.LOG";
    cfg.dest.s = "LOG.PS";
    EXPECT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
    EXPECT_TRUE(PS_close(doc));
  });
}

TEST_F(PsFile, WholeDocumentsPrintTheirSheets) {
  for (int perSheet = 1; perSheet <= 4; ++perSheet) {
    ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
    const int sheets = 3;
    // A failed ASSERT inside the helper only leaves the helper; this wrapper ends the test before
    // a broken file is rendered.
    ASSERT_NO_FATAL_FAILURE(test::writeSheets(doc, sheets));
    EXPECT_TRUE(test::printsCleanly(cfg.dest.s, sheets)) << perSheet << " cards per sheet";
  }
}

}  // namespace
}  // namespace morvak
