// Cabrillo logs end to end: told by their first line whatever the log
// program setting says, one card for each QSO line in file order, the
// position test without columns; and the Letter margin note of the
// position test and the configuration display.
#include <dirent.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

std::string record(int no, const char* texts, bool lastOnSheet) {
  return "posCard" + std::to_string(no) + " " + texts + (lastOnSheet ? " print1card" : " printcard");
}

// The QSO: lines of a log before its END-OF-LOG: line.
int qsoLines(const std::string& log) {
  int n = 0;
  for (const std::string& line : splitLines(log)) {
    if (line.rfind("END-OF-LOG:", 0) == 0) break;
    if (line.rfind("QSO:", 0) == 0) ++n;
  }
  return n;
}

std::vector<std::string> cabrilloExamples() {
  std::vector<std::string> names;
  const std::string dir = examplePath("");
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d)) {
      const std::string name = e->d_name;
      if (name.size() > 4 && name.ends_with(".cbr")) names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct CabrilloExample {
  const char* file;
  int cards;  // every QSO line of the samples gives a card
  // Some cards, numbered from 1 in the log, with their texts.
  std::vector<std::pair<int, const char*>> some;
  const char* lastCard;  // the four last-card lines of morvak.cfg, one text
};

const CabrilloExample examples[] = {
    {"cqww-cw.cbr", 12,
     {{1, "(DL4RMB) (599) (CW) (3.512) (00:05) (23) (Nov) (2024)"},
      {4, "(EA8/G4WFK) (599) (CW) (7.021) (01:50) (23) (Nov) (2024)"},
      {12, "(SM5EOZ) (599) (CW) (1.827) (22:48) (24) (Nov) (2024)"}},
     "2024 Nov 24 22:48"},
    {"vhf-contest.cbr", 12,
     {{1, "(OM3KRB) (599) (CW) (144) (14:02) (06) (Sep) (2025)"},
      {5, "(OK1FMJ) (59) (FM) (144) (15:47) (06) (Sep) (2025)"},
      {9, "(DL1GZX) (539) (CW) (144.310) (04:12) (07) (Sep) (2025)"},
      {12, "(I4ZRK/P) (599) (CW) (144) (11:47) (07) (Sep) (2025)"}},
     "2025 Sep 07 11:47"},
    {"wpx-ssb.cbr", 12,
     {{1, "(I2QDV) (59) (SSB) (14.215) (00:02) (29) (Mar) (2025)"},
      {12, "(5B4ALT) (59) (SSB) (14.262) (14:07) (30) (Mar) (2025)"}},
     "2025 Mar 30 14:07"},
};

TEST(CabrilloRun, EveryExamplePrintsOneCardPerQsoLine) {
  std::vector<std::string> tested;
  for (const CabrilloExample& e : examples) {
    tested.emplace_back(e.file);
    TempDir dir;
    const std::string log = readFile(examplePath(e.file));
    EXPECT_EQ(qsoLines(log), e.cards) << e.file;
    writeFile(dir.file("contest.cbr"), log);
    ASSERT_EQ(runMorvak(dir.path, {"-logfile=contest.cbr"}).status, 0);
    const RunResult r = runMorvak(dir.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("\nFinished, " + std::to_string(e.cards) + " cards generated.\n"),
              std::string::npos)
        << r.out;
    const auto records = cardRecords(readFile(dir.file("LOG.PS")));
    ASSERT_EQ(static_cast<int>(records.size()), e.cards) << e.file;
    for (const auto& [n, texts] : e.some)
      EXPECT_EQ(records[n - 1], record(2 - n % 2, texts, n % 2 == 0)) << e.file << " card " << n;
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), (e.cards + 1) / 2)) << e.file;
    // The last card reaches the configuration file as for a text log.
    const auto lines = splitLines(readFile(dir.file("morvak.cfg")));
    ASSERT_EQ(lines.size(), 48u);
    EXPECT_EQ(lines[19] + " " + lines[20] + " " + lines[21] + " " + lines[22], e.lastCard) << e.file;
  }
  EXPECT_EQ(tested, cabrilloExamples()) << "every sample in examples/ has its row";
}

// The log program setting and the positions play no part: the cards are
// those of the default setting, under another caption of the frequency box.
TEST(CabrilloRun, AnotherLogProgramSettingStillReadsCabrillo) {
  const std::string log = readFile(examplePath("wpx-ssb.cbr"));
  std::vector<std::string> expected;
  {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), log);
    ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
    ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
    expected = cardRecords(readFile(dir.file("LOG.PS")));
    ASSERT_EQ(expected.size(), 12u);
  }
  const std::vector<std::vector<std::string>> settings = {
      {"-slog=K1EA"}, {"-slog=LOG-EQF"}, {"-slog=OTHER", "-qpwrk=A00A05", "-qpyr=G02E02"}};
  for (const auto& words : settings) {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), log);
    ASSERT_EQ(runMorvak(dir.path, words).status, 0) << words[0];
    const RunResult r = runMorvak(dir.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(cardRecords(readFile(dir.file("LOG.PS"))), expected) << words[0];
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 6)) << words[0];
  }
}

// Only the first line that is not blank tells a Cabrillo log: QSO: lines
// without it, or after another first line, are read by the columns.
TEST(CabrilloRun, LogWithoutStartOfLogIsReadAsBefore) {
  const std::string blankCard = "(____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19)";
  const struct {
    const char* what;
    const char* log;
    std::vector<std::string> records;
  } cases[] = {
      {"QSO: lines without the tag",
       "CALLSIGN: DL1ABC\nQSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\n",
       {"posCard1 " + blankCard + " printcard", "posCard2 " + blankCard + " print1card"}},
      {"a LOG-EQF log that names the tag on its second line",
       "LOG-EQF of LA9XYZ\nSTART-OF-LOG: 3.0\n01Jan 98 12:34 N0CALL     14.025 CW   599\n",
       {"posCard1 (N0CALL) (599) (CW) (14.025) (12:34) (01) (Jan) (1998) printcard",
        "posCard2 " + blankCard + " print1card"}},
  };
  for (const auto& c : cases) {
    TempDir dir;
    writeFile(dir.file("K1EA.LOG"), c.log);
    ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
    const RunResult r = runMorvak(dir.path, {"-qptest"});
    EXPECT_EQ(r.out.find("is read as Cabrillo"), std::string::npos) << c.what;
    ASSERT_EQ(runMorvak(dir.path, {}).status, 0);
    EXPECT_EQ(cardRecords(readFile(dir.file("LOG.PS"))), c.records) << c.what;
    EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 1)) << c.what;
  }
}

TEST(CabrilloRun, PositionTestListsTheQsoLinesWithoutColumns) {
  TempDir dir;
  writeFile(dir.file("K1EA.LOG"),
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: OH6KTV\n"
            "QSO: 21017 CW 2024-11-23 1204 OH6KTV 5NN 15 EA8/G4WFK 599 33 1\n"
            "QSO:   144 DG 2025-09-06 1402 OH6KTV 599 001 KP20 OM3KRB 599 014\n"
            "QSO: 14025 CW 2024-11-23 OH6KTV 599 15 K1XYZ 599 05\n"
            "END-OF-LOG:\n"
            "QSO: 14025 CW 2024-11-23 1300 OH6KTV 599 15 K4AAA 599 05\n");
  const RunResult r = runMorvak(dir.path, {"-qptest"});
  EXPECT_EQ(r.status, 0);
  const std::string listing =
      "The log K1EA.LOG is read as Cabrillo: its fields are found by their order and form, not "
      "by the positions.\n\n"
      "QSO: 21017 CW 2024-11-23 1204 OH6KTV 5NN 15 EA8/G4WFK 599 33 1\n"
      "Day: 23, Mon: Nov, Yr: 2024, Wrk: EA8/G4WFK, Hr: 12, Min: 04, Frq: 21.017, Mod: CW, "
      "Rpt: 599\n\n"
      "QSO:   144 DG 2025-09-06 1402 OH6KTV 599 001 KP20 OM3KRB 599 014\n"
      "Day: 06, Mon: Sep, Yr: 2025, Wrk: OM3KRB, Hr: 14, Min: 02, Frq: 144, Mod: DIGI, "
      "Rpt: 599\n\n"
      "QSO: 14025 CW 2024-11-23 OH6KTV 599 15 K1XYZ 599 05\n"
      "No card, without a time.\n\n";
  EXPECT_NE(r.out.find("defined -QP... considered\n\n" + listing), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("K4AAA"), std::string::npos) << "nothing after END-OF-LOG:";
  EXPECT_EQ(r.out.find("0000000000"), std::string::npos) << "no rulers for Cabrillo";
  EXPECT_FALSE(fileExists(dir.file("LOG.PS")));
}

// The line of -qptest and -shcfg on Letter paper where the layout leaves
// less than a printer's margin; nothing else of the output changes, and
// nothing at all with A4.
TEST(CabrilloRun, LetterMarginNoteInPositionTestAndDisplay) {
  const struct {
    std::vector<std::string> layout;
    const char* note;  // on Letter; empty where the margin is kept
  } cases[] = {
      {{"-qsls=2"}, "Letter paper: cards take 788 of 792 points, 2 from the top and bottom edges."},
      {{"-qsls=4", "-edge=1"},
       "Letter paper: cards take 806 of 792 points, 7 past the top and bottom edges."},
      {{"-qsls=3", "-edge=1"},
       "Letter paper: cards take 792 of 792 points, up to the top and bottom edges."},
      {{"-qsls=3", "-edge=0"}, ""},
      {{"-qsls=1"}, ""},
  };
  for (const auto& c : cases) {
    std::string outputs[2][2];  // [letter][shcfg]
    for (const bool letter : {false, true}) {
      TempDir dir;
      writeFile(dir.file("K1EA.LOG"), readFile(examplePath("cqww-cw.cbr")));
      std::vector<std::string> words = c.layout;
      words.emplace_back(letter ? "-paper=LETTER" : "-paper=A4");
      ASSERT_EQ(runMorvak(dir.path, words).status, 0);
      outputs[letter][0] = runMorvak(dir.path, {"-qptest"}).out;
      outputs[letter][1] = runMorvak(dir.path, {"-shcfg"}).out;
    }
    const std::string what = c.layout[0] + (c.layout.size() > 1 ? " " + c.layout[1] : "");
    for (int shcfg = 0; shcfg < 2; ++shcfg) {
      const std::string& a4 = outputs[0][shcfg];
      const std::string& letter = outputs[1][shcfg];
      EXPECT_EQ(a4.find("Letter paper:"), std::string::npos) << what;
      std::string expected = a4;
      if (shcfg == 1) {
        const std::size_t at = expected.find("Paper                A4\n");
        ASSERT_NE(at, std::string::npos) << a4;
        expected.replace(at, 24, "Paper                LETTER\n");
      }
      if (*c.note != '\0') expected += std::string(c.note) + "\n";
      EXPECT_EQ(letter, expected) << what << (shcfg == 1 ? " -shcfg" : " -qptest");
    }
  }

  // The manual says so in its section on the more settings.
  TempDir dir;
  ASSERT_EQ(runMorvak(dir.path, {"-?"}).status, 0);
  const std::string manual = readFile(dir.file("man.doc"));
  const std::size_t paper = manual.find("-paper");
  const std::size_t note = manual.find("With -paper=LETTER the cards stand centred");
  ASSERT_NE(note, std::string::npos);
  EXPECT_LT(manual.find("MORE SETTINGS"), paper);
  EXPECT_LT(paper, note);
}

}  // namespace
}  // namespace morvak::test

namespace morvak::test {
namespace {

// The card-run settings work on a Cabrillo log as on a text log: the range
// and the order choose the cards, the queue settings pass every QSO, and
// the sent log takes its band or frequency and its mode from the QSO line.
TEST(CabrilloRun, SettingsOfTheCardRunChooseOrderAndRecordTheCards) {
  TempDir dir;
  writeFile(dir.file("contest.log"),
            "START-OF-LOG: 3.0\n"
            "CALLSIGN: OH6KTV\n"
            "QSO: 14025 CW 2024-11-23 0005 OH6KTV 599 15 PA3ABC 599 14\n"
            "QSO:   144 PH 2024-11-23 0100 OH6KTV 59 001 KP20 G4XYZ 59 014\n"
            "QSO:  7010 RY 2024-11-24 0200 OH6KTV 599 15 DL1AA 599 14\n"
            "QSO:  3510 DG 2024-11-25 0000 OH6KTV 599 15 K1ZZ 599 05\n"
            "END-OF-LOG:\n");
  ASSERT_EQ(runMorvak(dir.path, {"-logfile=contest.log", "-to=2024-11-24", "-sort=CALL",
                                 "-qslsent=R", "-sentlog=sent.adi"}).status, 0);
  const RunResult r = runMorvak(dir.path, {});
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardRecords(readFile(dir.file("LOG.PS"))),
            (std::vector<std::string>{
                record(1, "(DL1AA) (599) (RTTY) (7.010) (02:00) (24) (Nov) (2024)", false),
                record(2, "(G4XYZ) (59) (SSB) (144) (01:00) (23) (Nov) (2024)", true),
                record(1, "(PA3ABC) (599) (CW) (14.025) (00:05) (23) (Nov) (2024)", false),
                "posCard2 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print1card"}));
  EXPECT_NE(r.out.find("Left out 1 QSO: 1 outside -from/-to."), std::string::npos) << r.out;
  const std::vector<std::string> sent = splitLines(readFile(dir.file("sent.adi")));
  std::vector<std::string> records;
  for (const std::string& line : sent)
    if (line.rfind("<CALL:", 0) == 0) records.push_back(line.substr(0, line.find("<QSL_SENT:")));
  EXPECT_EQ(records,
            (std::vector<std::string>{
                "<CALL:5>DL1AA <QSO_DATE:8>20241124 <TIME_ON:4>0200 <BAND:3>40m "
                "<FREQ:5>7.010 <MODE:4>RTTY <RST_SENT:3>599 ",
                "<CALL:5>G4XYZ <QSO_DATE:8>20241123 <TIME_ON:4>0100 <BAND:2>2m <MODE:3>SSB "
                "<RST_SENT:2>59 ",
                "<CALL:6>PA3ABC <QSO_DATE:8>20241123 <TIME_ON:4>0005 <BAND:3>20m "
                "<FREQ:6>14.025 <MODE:2>CW <RST_SENT:3>599 "}));
  EXPECT_TRUE(printsCleanly(dir.file("LOG.PS"), 2));

  // The position test says the same of each QSO line.
  const RunResult t = runMorvak(dir.path, {"-qptest"});
  for (const char* line : {"QSO 1: card\n", "QSO 3: card\n", "QSO 4: no card, outside -from/-to\n"})
    EXPECT_NE(t.out.find(line), std::string::npos) << line << t.out;
}

}  // namespace
}  // namespace morvak::test
