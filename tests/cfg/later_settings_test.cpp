// The settings stored after the 48 lines of morvak.cfg: written as their
// switches only when not at their default, read back through the switches'
// own setters, refused lines reported, any other line passed over.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "cfg/settings.hpp"
#include "support/config_file_test.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak {
namespace {

using test::readFile;
using test::splitLines;
using test::TempDir;
using test::writeFile;

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& l : lines) text += l + "\n";
  return text;
}

struct LaterSettings : test::ConfigFileTest {
  std::vector<std::string> defaults;  // the 48 lines of the defaults
  void SetUp() override {
    ConfigFileTest::SetUp();
    std::string out;
    load(out);  // no file yet: forgets what an earlier test left
    EXPECT_TRUE(writeCfgFile(cfgState));
    defaults = splitLines(readFile(name));
  }
  // The defaults, then the file's text read over them.
  bool loadOverDefaults(const std::string& text, std::string& out) {
    cfg_setDef();
    return loadText(text, out);
  }
};

TEST_F(LaterSettings, AtTheirDefaultsTheFileIsTheFortyEightLines) {
  ASSERT_EQ(defaults.size(), 48u);
  for (const Setting* s : laterSettings()) EXPECT_TRUE(atDefault(*s)) << s->member;
  // Values that the switches store in their own form count as the default.
  std::string v = "log";
  ASSERT_TRUE(applySetting(*laterSetting("-SORT"), v));
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(splitLines(readFile(name)), defaults);
}

TEST_F(LaterSettings, LinesAreWrittenAsSwitchesAndReadBack) {
  std::vector<std::string> lines = defaults;
  for (const char* l : {"-sort=call", "-FROM=2026-12-01_14:30", "-Rows=3", "-QSLSENT=rq",
                        "-LASTCALL=G4ABC", "-NEW=1", "-PAPER=letter", "-SENTVIA=b",
                        "-TO=2026-12-31", "-SENTLOG=sent.adi"})
    lines.emplace_back(l);
  std::string out;
  ASSERT_TRUE(loadOverDefaults(joined(lines), out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.sortOrder.s, "CALL");
  EXPECT_EQ(cfg.fromDate.s, "2026-12-01 14:30");
  EXPECT_TRUE(cfg.fromDate.b);
  EXPECT_EQ(cfg.rows.i, 3);
  EXPECT_EQ(cfg.qslSent.s, "RQ");
  EXPECT_EQ(cfg.lastCall.s, "G4ABC");
  EXPECT_TRUE(cfg.newOnly.b);
  EXPECT_EQ(cfg.paper.s, "LETTER");
  EXPECT_TRUE(cfg.sentLog.b);

  // Written back in the order of the table, blanks as underscores again.
  ASSERT_TRUE(writeCfgFile(cfgState));
  const auto written = splitLines(readFile(name));
  ASSERT_EQ(written.size(), 58u);
  EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 48), defaults);
  const std::vector<std::string> expected = {
      "-NEW=1",         "-FROM=2026-12-01_14:30", "-TO=2026-12-31",     "-QSLSENT=RQ",
      "-SENTVIA=B",     "-SORT=CALL",             "-SENTLOG=sent.adi",  "-ROWS=3",
      "-PAPER=LETTER",  "-LASTCALL=G4ABC"};
  EXPECT_EQ(std::vector<std::string>(written.begin() + 48, written.end()), expected);

  // Switched back to the defaults, the lines go again.
  const cfgType read = cfg;
  cfg_setDef();
  ASSERT_TRUE(load(out));
  EXPECT_EQ(cfg.toDate.s, read.toDate.s);
  EXPECT_EQ(cfg.sentVia.s, read.sentVia.s);
  std::string v = "LOG";
  ASSERT_TRUE(applySetting(*laterSetting("-SORT"), v));
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(splitLines(readFile(name)).size(), 57u);
}

// A reader of the 48 lines alone gets the same 48 settings from a file with
// later lines as from the same file cut after its line 48.
TEST_F(LaterSettings, FileCutAtFortyEightLinesGivesTheSameSettings) {
  std::string out;
  ASSERT_TRUE(loadOverDefaults(joined(defaults) + "-SORT=DATE\n-ROWS=2\n-LASTCALL=OH2XX/P\n", out));
  ASSERT_TRUE(selectCfg(cfg.myRig, "0"));
  ASSERT_TRUE(loadCfg(cfg.mySig, "LA1XYZ"));
  ASSERT_TRUE(writeCfgFile(cfgState));
  const auto full = splitLines(readFile(name));
  ASSERT_EQ(full.size(), 51u);
  const cfgType withLater = cfg;
  const tlogtbl positions = c_qp;

  ASSERT_TRUE(loadOverDefaults(joined(std::vector<std::string>(full.begin(), full.begin() + 48)), out));
  EXPECT_EQ(out, "");
  for (int n = 0; n < 48; ++n) {
    const Setting& s = fileLine(n);
    if (s.element == nullptr) continue;
    EXPECT_EQ((cfg.*s.element).s, (withLater.*s.element).s) << s.member;
    EXPECT_EQ((cfg.*s.element).b, (withLater.*s.element).b) << s.member;
  }
  EXPECT_EQ(c_qp.wrk.hd, positions.wrk.hd);
  EXPECT_EQ(cfg.sortOrder.s, "LOG");
  EXPECT_EQ(cfg.lastCall.s, "");
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(splitLines(readFile(name)), std::vector<std::string>(full.begin(), full.begin() + 48));
}

TEST_F(LaterSettings, RefusedLaterLinesAreReportedAndTheReadGoesOn) {
  struct Case {
    const char* line;
    const char* reason;
  };
  const Case cases[] = {
      {"-ROWS=9", "\nValue: 9. Must be between 1 and 5"},
      {"-FROM=2026-02-30", "\nDate is YYYY-MM-DD or YYYY-MM-DD_HH:MM, 0 is off"},
      {"-sort=size", "\nOne of LOG, CALL, DATE"},
      {"-QSLSENT=RX", "\nLetters among Y N R Q I, 0 is off"},
      {"-LASTCALL=G4ABCDEFGHIJKLMNOP", "\nString length: G4ABCDEFGHIJKLMNOP. Must be between 0 and 15"},
      {"-NEW=", ""},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(loadOverDefaults(joined(defaults) + "-PAPER=LETTER\n" + c.line + "\n-SENTVIA=M\n", out));
    EXPECT_EQ(out, "\nIllegal config file parameter " + std::string(c.line) + ", No: 49\n --> " +
                       c.reason + "\n")
        << c.line;
    EXPECT_EQ(cfg.paper.s, "LETTER");
    EXPECT_EQ(cfg.sentVia.s, "M");
    for (const Setting* s : laterSettings()) {
      if (s->element != &cfgType::paper && s->element != &cfgType::sentVia) {
        EXPECT_TRUE(atDefault(*s)) << c.line << " " << s->member;
      }
    }
  }
  EXPECT_EQ(verdict.exitStatus, 0);
}

// From line 48 on, a line that is not a later setting means nothing, as in
// a file of the 48 lines alone.
TEST_F(LaterSettings, OtherLinesAfterTheFortyEightArePassedOver) {
  const std::string junk = "a note of my own\n-LOGFILE=other.log\n-SORT\n-NOSUCH=1\n=CALL\n"
                           " -SORT=CALL\n\n" + std::string(300, 'x') + "\n-ROWS=2\n";
  std::string out;
  EXPECT_TRUE(loadOverDefaults(joined(defaults) + junk, out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.logFileName.s, "K1EA.LOG");
  EXPECT_EQ(cfg.sortOrder.s, "LOG");
  EXPECT_EQ(cfg.rows.i, 2);
  // They are written back as they stand and in their order, after the
  // settings, so that a file of a later version keeps what this one does
  // not know.
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(readFile(name), joined(defaults) + "-ROWS=2\n" + junk.substr(0, junk.rfind("-ROWS=2\n")));
  EXPECT_TRUE(loadOverDefaults(readFile(name), out));
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(readFile(name), joined(defaults) + "-ROWS=2\n" + junk.substr(0, junk.rfind("-ROWS=2\n")));
  // A last line without its line end is a line, as within the 48.
  EXPECT_TRUE(loadOverDefaults(joined(defaults) + "-ROWS=4", out));
  EXPECT_EQ(cfg.rows.i, 4);
}

// A line longer than 159 characters is one refused line: its element keeps
// its value and every line after it keeps its meaning.
TEST_F(LaterSettings, OverlongLineIsOneRefusedLine) {
  std::vector<std::string> lines = defaults;
  const std::string padded = lines[3] + std::string(200, ' ');
  lines[3] = padded;
  lines[18] = "cards.ps";
  lines.push_back("-SENTLOG=" + std::string(160, 'a'));
  lines.push_back("-ROWS=5");
  std::string out;
  ASSERT_TRUE(loadOverDefaults(joined(lines), out));
  EXPECT_EQ(out, "\nIllegal config file parameter " + padded.substr(0, 159) +
                     ", No: 3\n --> \nLine longer than 159 characters\n"
                     "\nIllegal config file parameter -SENTLOG=" + std::string(150, 'a') +
                     ", No: 48\n --> \nLine longer than 159 characters\n");
  EXPECT_EQ(cfg.myQTH.s, defaults[3]);
  EXPECT_EQ(cfg.myRig.s, defaults[4]);
  EXPECT_EQ(cfg.dest.s, "cards.ps");
  EXPECT_EQ(cfg.greeting.s, "PSE QSL, 73");
  EXPECT_EQ(cfg.sentLog.s, "0");
  EXPECT_EQ(cfg.rows.i, 5);

  // An overlong line 47 is one refused line, whatever follows it: the lines
  // after it are read.
  lines.resize(48);
  lines[3] = defaults[3];
  lines[47] = std::string(170, 'x');
  lines.push_back("-ROWS=2");
  EXPECT_TRUE(loadOverDefaults(joined(lines), out));
  EXPECT_EQ(cfg.oscall.s, "0");
  EXPECT_EQ(cfg.rows.i, 2);
}

// A read that fails half-way: reported with the file and the error, the run
// fails, and the file is not written over with what was read of it.
TEST_F(LaterSettings, ReadErrorFailsTheRunAndKeepsTheFile) {
  writeFile(name, "an old configuration\n");
  cfgState.file = std::fopen(dir.path.c_str(), "r");  // reading a directory fails with EISDIR
  ASSERT_NE(cfgState.file, nullptr);
  ::testing::internal::CaptureStdout();
  readCfgFile(cfgState);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  // The read tells the run sequence, which prints it and fails the run.
  EXPECT_EQ(cfgState.failure, "\nThe configuration file " + name + " cannot be read: Is a directory\n"
                              "It is left as it is; no switch is applied and no cards are made.\n");
  EXPECT_EQ(cfgState.file, nullptr);
  EXPECT_TRUE(cfgState.unreadable);
  EXPECT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(readFile(name), "an old configuration\n");
  std::remove(name.c_str());

  // As a run reads it: a file whose first read fails (/proc/self/mem, by a
  // link of the user's own) is told once and fails the run.
  if (access("/proc/self/mem", R_OK) == 0) {
    ASSERT_EQ(symlink("/proc/self/mem", name.c_str()), 0);
    std::string out;
    EXPECT_FALSE(load(out));
    EXPECT_EQ(out, "\nThe configuration file " + name + " cannot be read: Input/output error\n"
                   "It is left as it is; no switch is applied and no cards are made.\n");
    EXPECT_EQ(verdict.exitStatus, 1);
    EXPECT_TRUE(writeCfgFile(cfgState));
    EXPECT_EQ(std::filesystem::read_symlink(name), "/proc/self/mem");
    std::remove(name.c_str());
  }
  std::string ignored;
  load(ignored);  // forgets the failed read
}

TEST(SettingsTable, RowsAreWhole) {
  for (const Setting& s : settings()) {
    ASSERT_NE(s.member, nullptr);
    EXPECT_NE(s.element == nullptr, s.position == nullptr) << s.member;
    if (s.label != nullptr) {
      EXPECT_LT(std::string(s.label).size(), 21u) << s.member;
    }
    if (s.line == afterLines) {
      ASSERT_NE(s.name, nullptr) << s.member;
      EXPECT_EQ(laterSetting(s.name), &s) << s.member;
      EXPECT_EQ(switchSetting(s.name), s.fromCommandLine ? &s : nullptr) << s.member;
    }
  }
  EXPECT_EQ(switchSetting("-lastcall"), nullptr);
  EXPECT_NE(laterSetting("-lastcall"), nullptr);
  EXPECT_EQ(laterSetting("-LOGFILE"), nullptr);
  EXPECT_EQ(&fileLine(13), switchSetting("-slog"));
  EXPECT_EQ(&fileLine(14), switchSetting("-MYADDR"));
  EXPECT_EQ(&fileLine(33), switchSetting("-qpwrk"));
}

}  // namespace
}  // namespace morvak
