/*
 * Checks how the 48-line configuration file is read into the globals cfg and c_qp, written back
 * from them, and judged before a stored command may run. A typical test puts a file in the
 * fixture's directory, or none, calls load or loadText, and then looks at the report, the globals
 * and the bytes left by writeCfgFile. What a read learned about the file reaches the later
 * writeCfgFile and storedCommandAllowed calls through cfgState, so a load has to come before
 * either. As the settings are global, cfg_setDef is called between steps where values of an
 * earlier step would hide a result.
 */
#include "cfg/config_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "support/config_file_test.hpp"
#include "support/position_text.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak {
namespace {

using test::positionText;
using test::readFile;
using test::splitLines;
using test::TempDir;
using test::writeFile;

// The 48 lines a file written from the defaults holds.
std::vector<std::string> defaultLines() {
  // The index of a text is its line number in the file and in the reports, counted from 0: "2" at
  // index 11 is the cards per sheet, "A15A25" at 33 is the first position. Tests replace entries
  // by index, so an inserted entry would shift those after it.
  return {"K1EA.LOG", "VALDRO", "Tor Eksempel", "LOC-AA00AA,Zone:ITU-00,CQ-00", "Homebrew TX, RX",
          "Portable from the garden", "SAMPLE", morvak_url, "0", "NRRL", "0.86", "2", "0", "K1EA",
          "Eksempelveien 1, 1234 Byen, Norway", "19", "1", "0", "LOG.PS", "0", "0", "0", "0", "0",
          "MHz", "PSE QSL, 73", "0", "0", "I have the pleasure of confirming our QSO:", "0", "0",
          "NORWAY", "MODE", "A15A25", "A06A07", "A02A04", "A00A01", "A09A10", "A12A13", "A26A32",
          "A33A37", "A38A41", "0", "1", "0", "18", "0", "0"};
}

// With finalLineEnd false the last line stays open: {"a", "b"} gives "a\nb" instead of "a\nb\n".
// An empty list gives an empty text either way.
std::string joined(const std::vector<std::string>& lines, bool finalLineEnd = true) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    text += lines[k];
    if (k + 1 < lines.size() || finalLineEnd) text += '\n';
  }
  return text;
}

// True when the process can write into a directory whose write bits are
// cleared (the superuser can).
bool writesIgnorePermissions(const TempDir& d) {
  // The answer comes from trying to create a file, not from the user id, so it also holds for a
  // process that has such rights in another way.
  const std::string probeDir = d.file("probe");
  mkdir(probeDir.c_str(), 0555);
  const std::string probe = probeDir + "/x";
  std::FILE* f = std::fopen(probe.c_str(), "w");
  const bool wrote = f != nullptr;
  if (f != nullptr) std::fclose(f);
  // The file goes first because rmdir takes only an empty directory. Nothing may stay behind, as
  // the caller compares the whole directory listing later.
  std::remove(probe.c_str());
  rmdir(probeDir.c_str());
  return wrote;
}

// Adds one load to the shared set-up, so a test may call writeCfgFile without a load of its own.
struct ConfigFile : test::ConfigFileTest {
  void SetUp() override {
    ConfigFileTest::SetUp();
    // Starts from a directory without a file, which also forgets a file
    // that an earlier test could not read.
    std::string out;
    load(out);
  }
};

TEST_F(ConfigFile, MissingFileIsAnnouncedAndWrittenFromTheDefaults) {
  std::string out;
  EXPECT_TRUE(load(out));
  EXPECT_EQ(out, "\nNo configuration file detected, creating: " + name +
                     " \nHint: Use command morvak -? to see how to set your own"
                     "\n      configuration. Check it with command morvak -shcfg\n");
  ASSERT_TRUE(writeCfgFile(cfgState));
  const auto lines = splitLines(readFile(name));
  const auto expected = defaultLines();
  ASSERT_EQ(lines.size(), 48u);
  for (std::size_t k = 0; k < 48; ++k) EXPECT_EQ(lines[k], expected[k]) << "line " << k;
  EXPECT_EQ(readFile(name), joined(expected));
  EXPECT_EQ(test::dirEntries(dir.path), std::set<std::string>{"morvak.cfg"});
}

// Round trip: set, write, reset, load, then compare text, integer, real and flag of each element
// with a copy. Without the reset the values in memory would match even if the load stored nothing.
TEST_F(ConfigFile, WrittenConfigurationReadsBackTheSame) {
  struct Setting {
    // A pointer to member is not tied to one object, so the same table first sets cfg and later
    // picks the matching elements of cfg and of the copy.
    cfgElType cfgType::*element;
    const char* text;
  };
  const Setting settings[] = {
      {&cfgType::logFileName, "my.log"}, {&cfgType::mySig, "LA1XYZ"},
      {&cfgType::myName, "Kari Nordmann"}, {&cfgType::myQTH, "JO59JW"},
      {&cfgType::myRig, "0"}, {&cfgType::pQTH, ""}, {&cfgType::banner, "TEST"},
      {&cfgType::myMail, "0"}, {&cfgType::myBBS, "LA1XYZ@LA2BBS"}, {&cfgType::logo, "ARRL"},
      {&cfgType::lshade, "0.5"}, {&cfgType::cardsPerSheet, "04"}, {&cfgType::x_offset, "-157"},
      {&cfgType::myAddress, "Storgata 1"}, {&cfgType::logProg, "CT"}, {&cfgType::century, "20"},
      {&cfgType::corners, "0"}, {&cfgType::frame, "1"}, {&cfgType::dest, "x.ps"},
      {&cfgType::last_yr, "1998"}, {&cfgType::last_mon, "Jan"}, {&cfgType::last_day, "7"},
      {&cfgType::last_time, "12:34"}, {&cfgType::dupl, "1"}, {&cfgType::bandFrq, "BAND"},
      {&cfgType::greeting, "73"}, {&cfgType::expert, "1"}, {&cfgType::y_offset, "-12"},
      {&cfgType::title, "Tnx (QSO) \\o/"}, {&cfgType::xchar, "1"}, {&cfgType::edge, "1"},
      {&cfgType::country, "NORWAY"}, {&cfgType::modlbl, "2X"}, {&cfgType::fixmod, "SSB"},
      {&cfgType::ptitle, "0"}, {&cfgType::fixrpt, "59"}, {&cfgType::margin, "-400"},
      {&cfgType::icons, "1"}, {&cfgType::oscall, "lpr LOG.PS"},
  };
  // The on/off elements go through selectCfg, as the file reader does.
  const cfgElType cfgType::*onOff[] = {&cfgType::myRig,  &cfgType::pQTH,   &cfgType::banner,
                                       &cfgType::myMail, &cfgType::myBBS,  &cfgType::logo,
                                       &cfgType::lshade, &cfgType::fixmod, &cfgType::fixrpt,
                                       &cfgType::oscall};
  for (const Setting& s : settings) {
    bool isOnOff = false;
    for (auto el : onOff) isOnOff = isOnOff || el == s.element;
    cfgElType& e = cfg.*s.element;
    // selectCfg also derives the flag b from the text, off for "0" and on otherwise: myRig set to
    // "0" ends up off, pQTH set to "" ends up on.
    ASSERT_TRUE(isOnOff ? selectCfg(e, s.text) : loadCfg(e, s.text)) << s.text;
  }
  std::string q = "g03e03";
  ASSERT_TRUE(getQPosElement(q, c_qp.wrk));
  q = "A79A80";
  ASSERT_TRUE(getQPosElement(q, c_qp.rpt));
  // Taken before the write and the reset, so it holds what was set. The table has "0" for myMail
  // because writeCfgFile switches mail off when a packet address is set; a mail address would come
  // back different.
  const cfgType written = cfg;
  ASSERT_TRUE(writeCfgFile(cfgState));

  cfg_setDef();
  std::string out;
  ASSERT_TRUE(load(out));
  EXPECT_EQ(out, "");
  for (const Setting& s : settings) {
    const cfgElType& now = cfg.*s.element;
    const cfgElType& then = written.*s.element;
    EXPECT_EQ(now.s, then.s) << s.text;
    EXPECT_EQ(now.i, then.i) << s.text;
    EXPECT_EQ(now.f, then.f) << s.text;
    EXPECT_EQ(now.b, then.b) << s.text;
  }
  EXPECT_TRUE(cfg.oscall.b);
  EXPECT_FALSE(cfg.myRig.b);
  EXPECT_TRUE(cfg.pQTH.b);
  // The text and the number are kept side by side: s is still "04" while i is 4.
  EXPECT_EQ(cfg.cardsPerSheet.i, 4);
  EXPECT_EQ(positionText(c_qp.wrk), "G03E03");
  EXPECT_EQ(positionText(c_qp.rpt), "A79A80");
  EXPECT_EQ(positionText(c_qp.yr), "A06A07");

  // A second write of what was read changes nothing.
  const std::string first = readFile(name);
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(readFile(name), first);
}

// Each bad line is first tried alone for its exact report, then several are mixed with good ones
// to see which values remain. A refused line does not make the load fail.
TEST_F(ConfigFile, RefusedLinesAreReportedAndKeepTheirDefault) {
  struct Case {
    int line;
    const char* text;
    const char* report;
  };
  // A reason follows the arrow only where the setter gives one: "7 " and "yes" are refused without
  // a message, so their reports end at the arrow. The position a15a99 is reported in upper case.
  const Case cases[] = {
      {11, "7", "\nIllegal config file parameter 7, No: 11\n --> \nValue: 7. Must be between 1 and 4\n"},
      {21, "7 ", "\nIllegal config file parameter 7 , No: 21\n --> \n"},
      {33, "a15a99",
       "\nIllegal config file parameter A15A99, No: 33\n --> \nQSL pos. betw. 0 and 80 and in sequence\n"},
      {1, "K", "\nIllegal config file parameter K, No: 1\n --> \nString length: K. Must be between 2 and 15\n"},
      {16, "yes", "\nIllegal config file parameter yes, No: 16\n --> \n"},
  };
  for (const Case& c : cases) {
    cfg_setDef();
    auto lines = defaultLines();
    lines[static_cast<std::size_t>(c.line)] = c.text;
    std::string out;
    EXPECT_TRUE(loadText(joined(lines), out)) << c.line;
    EXPECT_EQ(out, c.report) << c.line;
    // The reason has moved into the report. Left in errType, it could turn up again with a later
    // refusal that sets no message of its own, such as "yes".
    EXPECT_EQ(errType, "");
  }
  // Each refused element or position keeps its default, and the lines after
  // a refused one are still read.
  cfg_setDef();
  auto lines = defaultLines();
  lines[11] = "7";
  lines[21] = "7 ";
  lines[33] = "A15A99";
  lines[12] = "-30";
  lines[34] = "A05A06";
  lines[1] = "LA1XYZ";
  std::string out;
  ASSERT_TRUE(loadText(joined(lines), out));
  EXPECT_EQ(cfg.cardsPerSheet.i, 2);
  EXPECT_EQ(cfg.last_day.s, "0");
  EXPECT_EQ(positionText(c_qp.wrk), "A15A25");
  EXPECT_EQ(cfg.x_offset.i, -30);
  EXPECT_EQ(positionText(c_qp.yr), "A05A06");
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
  // The run stores the values actually in use.
  ASSERT_TRUE(writeCfgFile(cfgState));
  const auto stored = splitLines(readFile(name));
  EXPECT_EQ(stored[11], "2");
  EXPECT_EQ(stored[21], "0");
  EXPECT_EQ(stored[33], "A15A25");
}

// The cases differ in how the text ends: nothing at all, too few lines, no final line end, Ctrl-Z,
// or CR LF. Lines that are not there leave their elements as they were.
TEST_F(ConfigFile, ShortAndUnfinishedFiles) {
  std::string out;
  // An empty file: nothing reported, defaults kept.
  EXPECT_TRUE(loadText("", out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.mySig.s, "VALDRO");

  // Fewer lines: the rest keep their defaults.
  EXPECT_TRUE(loadText("my.log\nLA1XYZ\n", out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.logFileName.s, "my.log");
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
  EXPECT_EQ(cfg.myName.s, "Tor Eksempel");

  // A last line without a line end is a line like the others, also when a
  // Ctrl-Z ends it; a file that ends in a line end has no line after it.
  cfg_setDef();
  EXPECT_TRUE(loadText("my.log\nLA1XYZ", out));
  EXPECT_EQ(cfg.logFileName.s, "my.log");
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
  cfg_setDef();
  // Ctrl-Z ends the read: LA1XYZ before it is taken, and LA2XYZ after it does not reach myName.
  EXPECT_TRUE(loadText("my.log\nLA1XYZ\x1a\nLA2XYZ\n", out));
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
  EXPECT_EQ(cfg.myName.s, "Tor Eksempel");
  cfg_setDef();
  auto lines = defaultLines();
  lines[47] = "lpr LOG.PS";
  EXPECT_TRUE(loadText(joined(lines, false), out));
  EXPECT_TRUE(cfg.oscall.b);
  EXPECT_EQ(cfg.oscall.s, "lpr LOG.PS");
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(readFile(name), joined(lines));

  // Line ends of the single-tasking system read the same.
  cfg_setDef();
  // The CR has to go together with the LF: the setters refuse a text that holds one, and mySig
  // would stay VALDRO.
  EXPECT_TRUE(loadText("my.log\r\nLA1XYZ\r\n", out));
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
}

TEST_F(ConfigFile, LinesAfterTheFortyEightLeaveTheVerdictOfTheFortyEight) {
  auto lines = defaultLines();
  lines[1] = "LA1XYZ";
  lines[47] = "lpr LOG.PS";
  lines.push_back("extra line 48");
  lines.push_back("extra line 49");
  std::string out;
  EXPECT_TRUE(loadText(joined(lines), out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
  EXPECT_EQ(cfg.oscall.s, "lpr LOG.PS");
  EXPECT_TRUE(fileEnd);

  // Line 47 refused is reported and the read goes on, with lines after it
  // or without them.
  lines[47] = std::string(81, 'x');
  const std::string report = "\nIllegal config file parameter " + lines[47] +
                             ", No: 47\n --> \nString length: " + lines[47] + ". Must be between 0 and 80\n";
  // 50 comes before 48 because resize can only cut here; growing from 48 would add empty lines.
  // The string out is not cleared between the rounds, so the second match also shows that loadText
  // starts it afresh.
  for (const std::size_t kept : {std::size_t{50}, std::size_t{48}}) {
    lines.resize(kept);
    cfg_setDef();
    EXPECT_TRUE(loadText(joined(lines), out));
    EXPECT_EQ(out, report);
    EXPECT_EQ(cfg.mySig.s, "LA1XYZ");
    EXPECT_EQ(cfg.oscall.s, "0");
  }
}

TEST_F(ConfigFile, PacketAddressWinsOverMail) {
  ASSERT_TRUE(selectCfg(cfg.myBBS, "LA1XYZ@LA2BBS"));
  ASSERT_TRUE(cfg.myMail.b);
  ASSERT_TRUE(writeCfgFile(cfgState));
  const auto lines = splitLines(readFile(name));
  EXPECT_EQ(lines[7], "0");
  EXPECT_EQ(lines[8], "LA1XYZ@LA2BBS");
  EXPECT_FALSE(cfg.myMail.b);
  EXPECT_EQ(cfg.myMail.s, "0");
  // Mail alone is kept.
  cfg_setDef();
  ASSERT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(splitLines(readFile(name))[7], morvak_url);
}

TEST_F(ConfigFile, PositionTexts) {
  const char* expected[] = {"A15A25", "A06A07", "A02A04", "A00A01", "A09A10",
                            "A12A13", "A26A32", "A33A37", "A38A41"};
  std::string s;
  for (std::size_t n = 0; n < 9; ++n) {
    write_qslPos(s, c_qp.*qsoPositions[n].field);
    EXPECT_EQ(s, expected[n]);
  }
}

TEST_F(ConfigFile, ReplacementKeepsPermissionsAndLinks) {
  // An existing file keeps its permission bits.
  writeFile(name, "old\n");
  chmod(name.c_str(), 0600);
  ASSERT_TRUE(writeCfgFile(cfgState));
  struct stat st {};
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  // The mask drops the file type bits of st_mode and leaves the permissions.
  EXPECT_EQ(st.st_mode & 07777, 0600u);

  // A new file gets 0644 under the umask.
  std::remove(name.c_str());
  // The umask belongs to the whole process, so the old one is put back before an ASSERT can leave
  // the test. With 027 the bits for others go: 0644 & ~0027 = 0640.
  const mode_t old = umask(027);
  const bool written = writeCfgFile(cfgState);
  umask(old);
  ASSERT_TRUE(written);
  ASSERT_EQ(stat(name.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // A symbolic link stays a link; the file it names is replaced.
  std::remove(name.c_str());
  const std::string real = dir.file("real.cfg");
  writeFile(real, "old\n");
  // The target is relative and is resolved from the link's own directory, not from the working
  // directory.
  ASSERT_EQ(symlink("real.cfg", name.c_str()), 0);
  ASSERT_TRUE(writeCfgFile(cfgState));
  // lstat looks at the link itself; stat would follow it and report the regular file.
  ASSERT_EQ(lstat(name.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(splitLines(readFile(real)).size(), 48u);
}

// Mode 0555 on the directory forbids new entries but not writing into the existing file. The
// expected failure therefore rests on writeCfgFile making its replacement as a new entry.
TEST_F(ConfigFile, FailedWriteLeavesTheOldFileAsItWas) {
  if (writesIgnorePermissions(dir))
    GTEST_SKIP() << "running with rights that write into read-only directories; "
                    "the end-to-end test with a file size limit covers a failing write";
  const std::string old = "an old configuration\nkept byte for byte\n";
  writeFile(name, old);
  chmod(dir.path.c_str(), 0555);
  const bool written = writeCfgFile(cfgState);
  // Put back before the checks, since a directory without write permission cannot be emptied
  // afterwards.
  chmod(dir.path.c_str(), 0755);
  EXPECT_FALSE(written);
  EXPECT_EQ(readFile(name), old);
  EXPECT_EQ(test::dirEntries(dir.path), std::set<std::string>{"morvak.cfg"});
}

// After a failed load writeCfgFile returns true without touching the path, so true does not mean
// that a file was written. The failure itself shows in verdict.exitStatus.
TEST_F(ConfigFile, UnreadableFileIsLeftAlone) {
  // A directory in the place of the file.
  ASSERT_EQ(mkdir(name.c_str(), 0755), 0);
  std::string out;
  EXPECT_FALSE(load(out));
  EXPECT_EQ(out, "\nThe configuration file " + name + " cannot be read: it is a directory\n"
                 "It is left as it is; no switch is applied and no cards are made.\n");
  EXPECT_EQ(verdict.exitStatus, 1);
  // The command is set by this run and not read from a file, and it is refused all the same once
  // the load has failed.
  ASSERT_TRUE(selectCfg(cfg.oscall, "echo should not run"));
  EXPECT_TRUE(writeCfgFile(cfgState));
  EXPECT_TRUE(std::filesystem::is_directory(name));
  EXPECT_EQ(test::dirEntries(dir.path), std::set<std::string>{"morvak.cfg"});
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(storedCommandAllowed(cfgState));
  ::testing::internal::GetCapturedStdout();

  // A later run that can read its file writes it again.
  rmdir(name.c_str());
  // With the directory gone this load finds no file, which counts as a good read and lets the next
  // write go through.
  EXPECT_TRUE(load(out));
  EXPECT_TRUE(writeCfgFile(cfgState));
  EXPECT_EQ(splitLines(readFile(name)).size(), 48u);
}

// Mode 0200 permits writing but not reading, so the unchanged content shows that the failed read,
// not the mode, holds the write back.
TEST_F(ConfigFile, FileWithoutReadPermission) {
  writeFile(name, "my.log\n");
  chmod(name.c_str(), 0200);
  std::FILE* probe = std::fopen(name.c_str(), "r");
  if (probe != nullptr) {
    std::fclose(probe);
    GTEST_SKIP() << "running with rights that read any file";
  }
  std::string out;
  EXPECT_FALSE(load(out));
  EXPECT_NE(out.find("cannot be read: Permission denied"), std::string::npos) << out;
  EXPECT_TRUE(writeCfgFile(cfgState));
  chmod(name.c_str(), 0600);
  EXPECT_EQ(readFile(name), "my.log\n");
}

TEST_F(ConfigFile, StoredCommandOnlyFromTheUsersOwnFile) {
  std::string out;
  // Judged by the file as it was read.
  auto allowedAfterLoad = [this, &out]() {
    load(out);
    ::testing::internal::CaptureStdout();
    const bool ok = storedCommandAllowed(cfgState);
    // Replaces what load put into out, so the checks below see only the output of
    // storedCommandAllowed.
    out = ::testing::internal::GetCapturedStdout();
    return ok;
  };
  // No file yet: the command can only come from this run's own switches.
  EXPECT_TRUE(allowedAfterLoad());
  ASSERT_TRUE(writeCfgFile(cfgState));
  chmod(name.c_str(), 0644);
  EXPECT_TRUE(allowedAfterLoad());
  EXPECT_EQ(out, "");
  // 0664 lets the group write, 0646 the others, 0666 both; either right is enough for a refusal.
  for (mode_t mode : {0664, 0646, 0666}) {
    chmod(name.c_str(), mode);
    EXPECT_FALSE(allowedAfterLoad()) << std::oct << mode;
    EXPECT_EQ(out, "\nStored command not run: " + name + " can be written by group or others\n");
    // Writing the file back keeps its rights, and does not make it trusted.
    ASSERT_TRUE(writeCfgFile(cfgState));
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(storedCommandAllowed(cfgState));
    ::testing::internal::GetCapturedStdout();
  }
  chmod(name.c_str(), 0644);
  // Giving a file to another user takes the superuser's rights. The mode is 0644 again by now, so
  // the owner is the only reason left to refuse.
  if (geteuid() == 0) {
    ASSERT_EQ(chown(name.c_str(), 54321, 54321), 0);
    EXPECT_FALSE(allowedAfterLoad());
    EXPECT_EQ(out, "\nStored command not run: " + name + " belongs to another user\n");
    // The superuser's write keeps the owner.
    ASSERT_TRUE(writeCfgFile(cfgState));
    struct stat st {};
    ASSERT_EQ(stat(name.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 54321u);
    EXPECT_EQ(st.st_gid, 54321u);
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(storedCommandAllowed(cfgState));
    ::testing::internal::GetCapturedStdout();
  }
}

}  // namespace
}  // namespace morvak
