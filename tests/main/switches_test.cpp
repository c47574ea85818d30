/*
 * Applies command line switches one at a time to the global configuration and checks what each
 * stores, what it prints and how it changes the verdict of the run. The fixture puts the defaults
 * back before a test and catches the printed text, so a table row can hold a switch with its exact
 * outcome. Two kinds of failure are kept apart: a bad value is reported, marks the run as failed
 * and still gives true, while an unknown name or an overlong word gives false. Within a test the
 * switches build on each other unless the defaults are loaded again. The last test compares the
 * switch tables with the printed manual in both directions.
 */
#include "main/switches.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/positions.hpp"
#include "support/position_text.hpp"
#include "cfg/settings.hpp"
#include "cfg/build_info.hpp"
#include "man/console_io.hpp"
#include "man/manual.hpp"
#include "man/pager.hpp"
#include "man/switch_reference.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"
#include "util/strings.hpp"

namespace morvak {
namespace {

using test::positionText;

// The settings are globals, so SetUp loads the defaults before each test. The verdict is a member
// and starts fresh because googletest builds a new fixture for each test. Within one test neither
// is reset: a loop whose rows must not affect each other calls cfg_setDef and assigns a new
// RunVerdict itself.
struct Switches : ::testing::Test {
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
  }
  // The run the switches are applied to, with its verdict.
  RunState run;

  // Applies one switch; gives its result and what it printed.
  bool apply(const std::string& word, std::string& out) {
    ::testing::internal::CaptureStdout();
    // The result is held in a variable because the capture must be ended before returning. A
    // capture left open would swallow later output, and googletest aborts when a second one is
    // started on top of it.
    const bool r = redefCfg(run, word);
    out = ::testing::internal::GetCapturedStdout();
    return r;
  }
};

// Accepted switches: the text each stores, and nothing printed.
TEST_F(Switches, AcceptedValuesAndTheirConversions) {
  struct Case {
    const char* word;
    // A pointer to member lets a row name the element it expects to change; the loop reads it from
    // the global cfg with .*.
    cfgElType cfgType::*element;
    const char* stored;
  };
  // Switch names match in capitals, small or mixed letters, while the case of a file name is kept:
  // my.log and MY.LOG are stored as written. In free text an underscore stands for a blank, so
  // Storgata_1,_0155_Oslo is stored as "Storgata 1, 0155 Oslo".
  const Case cases[] = {
      {"-TITLE=Tnx_for_QSO", &cfgType::title, "Tnx for QSO"},
      {"-fixmod=2_WAY", &cfgType::fixmod, "2_WAY"},  // no underscore conversion here
      {"-logfile=my.log", &cfgType::logFileName, "my.log"},
      {"-LOGFILE=MY.LOG", &cfgType::logFileName, "MY.LOG"},
      {"-LogFile=x.log", &cfgType::logFileName, "x.log"},
      {"-myaddr=Storgata_1,_0155_Oslo", &cfgType::myAddress, "Storgata 1, 0155 Oslo"},
      {"-MYADDR=Ringen_2", &cfgType::myAddress, "Ringen 2"},
      {"-myAddr=Ringen_3", &cfgType::myAddress, "Ringen 3"},
      {"-mysig=LA1XYZ", &cfgType::mySig, "LA1XYZ"},
      {"-myname=Kari_Nordmann", &cfgType::myName, "Kari Nordmann"},
      {"-myloc=JO59JW", &cfgType::myQTH, "JO59JW"},
      {"-myrig=IC-706_dipole", &cfgType::myRig, "IC-706 dipole"},
      {"-pqth=Hytta", &cfgType::pQTH, "Hytta"},
      {"-country=NORWAY_(LA)", &cfgType::country, "NORWAY (LA)"},
      {"-greeting=73_de_LA1XYZ", &cfgType::greeting, "73 de LA1XYZ"},
      {"-modlbl=2X", &cfgType::modlbl, "2X"},
      {"-oscall=lpr_LOG.PS", &cfgType::oscall, "lpr LOG.PS"},
      {"-mymail=la1xyz@example.net", &cfgType::myMail, "la1xyz@example.net"},
      {"-mybbs=LA1XYZ@LA2BBS", &cfgType::myBBS, "LA1XYZ@LA2BBS"},
      {"-bandfrq=BAND", &cfgType::bandFrq, "BAND"},
      {"-dest=cards.ps", &cfgType::dest, "cards.ps"},
      {"-logo=ARRL", &cfgType::logo, "ARRL"},
      {"-lshade=0.5", &cfgType::lshade, "0.5"},
      {"-qsls=4", &cfgType::cardsPerSheet, "4"},
      {"-century=20", &cfgType::century, "20"},
      {"-margin=-20", &cfgType::margin, "-20"},
      {"-yoffset=12", &cfgType::y_offset, "12"},
      {"-fixrpt=599", &cfgType::fixrpt, "599"},
      {"-corners=0", &cfgType::corners, "0"},
      {"-frame=1", &cfgType::frame, "1"},
      {"-edge=1", &cfgType::edge, "1"},
      {"-ptitle=0", &cfgType::ptitle, "0"},
      {"-xchar=1", &cfgType::xchar, "1"},
      {"-x=1", &cfgType::expert, "1"},
      {"-dupl=1", &cfgType::dupl, "1"},
      {"-icons=0", &cfgType::icons, "0"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(apply(c.word, out)) << c.word;
    EXPECT_EQ(out, "") << c.word;
    EXPECT_EQ((cfg.*c.element).s, c.stored) << c.word;
  }
  // The loop does not reset cfg, so the values of its rows are still in force here. Besides the
  // text, the converted forms must agree: "-20" is also the integer -20, and a command such as
  // "lpr LOG.PS" turns on the flag of oscall. The verdict has gone through all the rows as well,
  // so one refusal among them would show.
  EXPECT_EQ(cfg.cardsPerSheet.i, 4);
  EXPECT_EQ(cfg.margin.i, -20);
  EXPECT_FLOAT_EQ(cfg.lshade.f, 0.5f);
  EXPECT_TRUE(cfg.expert.b);
  EXPECT_TRUE(cfg.xchar.b);
  EXPECT_FALSE(cfg.corners.b);
  EXPECT_TRUE(cfg.oscall.b);
  EXPECT_EQ(run.verdict.exitStatus, 0);
}

TEST_F(Switches, OnOffElements) {
  std::string out;
  ASSERT_TRUE(apply("-banner=0", out));
  EXPECT_FALSE(cfg.banner.b);
  // An empty value differs from 0: it leaves no text but turns the flag on. The -banner=0 before
  // it is needed, as it makes the flag false first, so that only the empty value can have set it
  // again.
  ASSERT_TRUE(apply("-banner=", out));
  EXPECT_TRUE(cfg.banner.b);
  EXPECT_EQ(cfg.banner.s, "");
  ASSERT_TRUE(apply("-oscall=0", out));
  EXPECT_FALSE(cfg.oscall.b);
}

// Refused values: the exact report, the element unchanged, the next switch
// still applied (the result is true) and the run marked as failed.
TEST_F(Switches, RefusedValuesAreReported) {
  struct Case {
    const char* word;
    const char* output;
  };
  // The report repeats the switch name as typed and the value as far as it was converted. So eqf
  // comes back as EQF, the underscores of the banner as blanks, and a30a20 as A30A20, but a5a15
  // stays in small letters: with five characters it fails the six-character form. A switch without
  // an equals sign, like -corners, is reported with an empty parameter.
  const Case cases[] = {
      {"-qsls=5", "\nSwitch error: -qsls. Illegal parameter: 5.\n\nValue: 5. Must be between 1 and 4\n"},
      {"-corners", "\nSwitch error: -corners. Illegal parameter: .\n\n"},
      {"-frame=yes", "\nSwitch error: -frame. Illegal parameter: yes.\n\n"},
      {"-slog=eqf",
       "\nSwitch error: -slog. Illegal parameter: EQF.\nIllegal log prog value, legals found with switch\n"},
      {"-xoffset=x", "\nSwitch error: -xoffset. Illegal parameter: X.\n\n"},
      {"-xoffset=1000",
       "\nSwitch error: -xoffset. Illegal parameter: 1000.\n\nValue: 1000. Must be between -999 and 999\n"},
      {"-mysig=K", "\nSwitch error: -mysig. Illegal parameter: K.\n\nString length: K. Must be between 2 and 15\n"},
      {"-banner=A_very_long_banner_text_too",
       "\nSwitch error: -banner. Illegal parameter: A very long banner text too.\n"
       "\nString length: A very long banner text too. Must be between 0 and 25\n"},
      {"-qpday=a30a20",
       "\nSwitch error: -qpday. Illegal parameter: A30A20.\n\nQSL pos. betw. 0 and 80 and in sequence\n"},
      {"-QPWRK=a5a15",
       "\nSwitch error: -QPWRK. Illegal parameter: a5a15.\n\nQSL position element is 6 chars eg 'A09A11'\n"},
      {"-blanks=0", "\nSwitch error: -blanks. Illegal parameter: 0.\nIllegal value, expected integer greater than 0\n"},
      {"-blanks=-2", "\nSwitch error: -blanks. Illegal parameter: -2.\nIllegal value, expected integer greater than 0\n"},
      {"-blanks=", "\nSwitch error: -blanks. Illegal parameter: .\nIllegal value, expected integer greater than 0\n"},
      {"-blanks=32769",
       "\nSwitch error: -blanks. Illegal parameter: 32769.\nIllegal value, expected integer greater than 0\n"},
      {"-blanks=3x", "\nSwitch error: -blanks. Illegal parameter: 3x.\nIllegal value, expected integer greater than 0\n"},
      {"-lshade=0,5",
       "\nSwitch error: -lshade. Illegal parameter: 0,5.\n\nString: 0,5. Must be real with at least 1 decimal\n"},
  };
  for (const Case& c : cases) {
    // Defaults and verdict are renewed for each row, so the exit status of 1 must come from this
    // switch and not from an earlier one.
    cfg_setDef();
    run.verdict = RunVerdict{};
    std::string out;
    EXPECT_TRUE(apply(c.word, out)) << c.word;
    EXPECT_EQ(out, c.output) << c.word;
    EXPECT_EQ(run.verdict.exitStatus, 1) << c.word;
  }
  // A refused value must leave its element alone. K has one character where two are the least, and
  // A30A20 ends before it starts, so both elements still hold their defaults afterwards.
  cfg_setDef();
  std::string out;
  apply("-mysig=K", out);
  EXPECT_EQ(cfg.mySig.s, "VALDRO");
  apply("-qpday=a30a20", out);
  EXPECT_EQ(positionText(c_qp.day), "A00A01");
}

// A line end or Ctrl-Z in a value would break the configuration file into
// extra lines; every kind of switch refuses it.
TEST_F(Switches, ValuesWithLineBreaksAreRefused) {
  // The rows take one switch or more of each kind: plain text, positions, log program, numbers and
  // the system command. In -qsls=2 and -xoffset=1 the number itself is in range, so only the line
  // end after it can be the reason for the refusal.
  for (const char* word : {"-mysig=LA1\nXYZ", "-title=Hello\rWorld", "-greeting=73\x1a", "-qpwrk=A1\nA25",
                           "-slog=CT\n", "-xoffset=1\n", "-oscall=ls\nrm_x", "-qsls=2\n"}) {
    cfg_setDef();
    run.verdict = RunVerdict{};
    std::string out;
    EXPECT_TRUE(apply(word, out));
    // Only the start of the report is compared, because the rest differs from switch to switch.
    EXPECT_EQ(out.rfind("\nSwitch error: ", 0), 0u) << out;
    EXPECT_EQ(run.verdict.exitStatus, 1);
  }
  EXPECT_EQ(cfg.mySig.s, "VALDRO");
  EXPECT_FALSE(cfg.oscall.b);
}

TEST_F(Switches, UnknownNamesAndOverlongSwitchesStop) {
  std::string out;
  // A name must match in full: -logf is a shortened -logfile, -mysigx a lengthened -mysig, and the
  // third word lacks its dash. The result is false here, unlike for a bad value, and the report
  // has no line end.
  EXPECT_FALSE(apply("-logf=my.log", out));
  EXPECT_EQ(out, "Unknown command: -logf ");
  EXPECT_FALSE(apply("-mysigx=LA1XYZ", out));
  EXPECT_EQ(out, "Unknown command: -mysigx ");
  EXPECT_FALSE(apply("mysig=LA1XYZ", out));
  EXPECT_EQ(out, "Unknown command: mysig ");

  // 80 characters are applied, 81 are not looked at.
  const std::string eighty = "-title=" + std::string(73, 'x');
  ASSERT_EQ(eighty.size(), 80u);
  EXPECT_TRUE(apply(eighty, out));  // looked at, but a title holds at most 60
  EXPECT_EQ(out.rfind("\nSwitch error: -title.", 0), 0u);
  // The value is 40 letters and 30 underscores. The underscores become blanks at its end and still
  // count towards the length; if they were trimmed first, 40 characters would be left.
  const std::string greeting = "-greeting=" + std::string(40, 'g') + std::string(30, '_');
  ASSERT_EQ(greeting.size(), 80u);
  EXPECT_TRUE(apply(greeting, out));
  EXPECT_EQ(out.rfind("\nSwitch error: -greeting.", 0), 0u);  // 70 characters: too long
  // The name with its dash and equals sign takes 9 characters, so 71 are left for the value: 9 +
  // 71 = 80. This value is accepted, which shows that the limit itself is allowed.
  const std::string logfile = "-logfile=" + std::string(71, 'f');
  ASSERT_EQ(logfile.size(), 80u);
  EXPECT_TRUE(apply(logfile, out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.logFileName.s, std::string(71, 'f'));
  // One character more makes 81. The name is valid, yet the report is the one for the length and
  // not a switch error, and the file name stored by the call before must survive.
  EXPECT_FALSE(apply(logfile + "f", out));
  EXPECT_EQ(out, " Max length of switch is 80 characters\n");
  EXPECT_EQ(cfg.logFileName.s, std::string(71, 'f'));
}

TEST_F(Switches, LogProgramSelectsItsPreset) {
  std::string out;
  // Choosing a log program loads a whole preset: besides the program name it sets the column
  // positions, the fixed mode and the band or frequency choice.
  ASSERT_TRUE(apply("-slog=ct", out));
  EXPECT_EQ(out, "");
  EXPECT_EQ(cfg.logProg.s, "CT");
  EXPECT_EQ(positionText(c_qp.wrk), "A35A46");
  EXPECT_EQ(cfg.fixmod.s, "SSB");
  EXPECT_TRUE(cfg.fixmod.b);
  EXPECT_EQ(cfg.bandFrq.s, "BAND");
  // OTHER brings no positions of its own, so those of CT stay in force. This can be seen only
  // because CT was applied just before. The two programs after it must replace them: A35A46
  // becomes A15A25 and then A38A49.
  ASSERT_TRUE(apply("-SLOG=other", out));
  EXPECT_EQ(cfg.logProg.s, "OTHER");
  EXPECT_EQ(positionText(c_qp.wrk), "A35A46");
  ASSERT_TRUE(apply("-slog=Log-Eqf", out));
  EXPECT_EQ(cfg.logProg.s, "LOG-EQF");
  EXPECT_EQ(positionText(c_qp.wrk), "A15A25");
  ASSERT_TRUE(apply("-slog=k1ea", out));
  EXPECT_EQ(positionText(c_qp.wrk), "A38A49");
}

TEST_F(Switches, PositionSwitches) {
  struct Case {
    const char* word;
    tlpos tlogtbl::*position;
    const char* stored;
  };
  // The rows reach the edges of what is accepted: A00 as the lowest start, A80 as the highest end,
  // and A12A12 with start and end the same. G02E02 passes although G comes after E, so the letters
  // take no part in the rule that positions be in sequence. Small letters are stored as capitals.
  const Case cases[] = {
      {"-qpwrk=a05a15", &tlogtbl::wrk, "A05A15"}, {"-qpyr=A06A07", &tlogtbl::yr, "A06A07"},
      {"-qpmon=g02e02", &tlogtbl::mon, "G02E02"}, {"-qpday=A00A01", &tlogtbl::day, "A00A01"},
      {"-qphr=A09A10", &tlogtbl::hr, "A09A10"},   {"-qpmin=A12A12", &tlogtbl::min, "A12A12"},
      {"-qpfrq=A26A32", &tlogtbl::frq, "A26A32"}, {"-qpmod=A33A37", &tlogtbl::mod, "A33A37"},
      {"-qprpt=A38A80", &tlogtbl::rpt, "A38A80"},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_TRUE(apply(c.word, out)) << c.word;
    EXPECT_EQ(out, "") << c.word;
    EXPECT_EQ(positionText(c_qp.*c.position), c.stored) << c.word;
  }
}

TEST_F(Switches, RelativeHorizontalOffset) {
  struct Case {
    const char* cards;
    const char* value;
    int16_t offset;
  };
  // L and R stand for offsets that depend on the cards per sheet. One and two cards share -157 and
  // 168, three cards have -104 and 105, and with four the signs turn round to 42 and -45. C gives
  // 0 for one card as for four, and a plain number is taken as it is.
  const Case cases[] = {
      {"1", "l", -157}, {"2", "L", -157}, {"3", "l", -104}, {"4", "l", 42},
      {"1", "r", 168},  {"2", "R", 168},  {"3", "r", 105},  {"4", "r", -45},
      {"1", "c", 0},    {"4", "C", 0},    {"2", "-30", -30}, {"3", "999", 999},
  };
  for (const Case& c : cases) {
    // The card count is loaded directly, so that -xoffset is the only switch under test here. The
    // offsets below mean nothing without the right count, hence the ASSERT.
    ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, c.cards));
    std::string out;
    EXPECT_TRUE(apply(std::string("-xoffset=") + c.value, out));
    EXPECT_EQ(out, "") << c.cards << c.value;
    EXPECT_EQ(cfg.x_offset.i, c.offset) << c.cards << c.value;
    // The text holds the number worked out and not the letter: for one card and l it is "-157".
    // What is stored therefore no longer depends on the card count.
    EXPECT_EQ(cfg.x_offset.s, std::to_string(c.offset)) << c.cards << c.value;
  }
  // The number of cards in force when the switch is applied counts.
  cfg_setDef();
  std::string out;
  apply("-qsls=4", out);
  apply("-xoffset=L", out);
  EXPECT_EQ(cfg.x_offset.i, 42);
  cfg_setDef();
  // The same two switches in the other order. With the default count L gives -157, and the later
  // -qsls=4 does not work it out again as 42.
  apply("-xoffset=L", out);
  apply("-qsls=4", out);
  EXPECT_EQ(cfg.x_offset.i, -157);
}

TEST_F(Switches, RelativeOffsetNeedsAKnownCardCount) {
  cfg.cardsPerSheet.i = 0;  // beyond what the setter lets in
  // The check is called directly, on a copy of the element, because -qsls refuses a count of 0 and
  // so cannot bring about this state.
  cfgElType el = cfg.x_offset;
  std::string p = "r";
  // The message is a global that outlives the call, so it is emptied first; otherwise a text from
  // an earlier check could pass for the one expected here.
  errType.clear();
  EXPECT_FALSE(chk_x_offset(el, p));
  EXPECT_EQ(errType, "Cannot define relative X, unknown parameter");
  // The centre is 0 for whatever number of cards, so it must be accepted even while the count is
  // unknown.
  p = "c";
  EXPECT_TRUE(chk_x_offset(el, p));
  EXPECT_EQ(el.s, "0");
}

}  // namespace
}  // namespace morvak

namespace morvak {
namespace {

// The switches of the later settings: each accepted form and what it
// stores, each refusal with its exact report, the element unchanged.
TEST_F(Switches, LaterSettings) {
  struct Accepted {
    const char* word;
    cfgElType cfgType::*element;
    const char* stored;
    bool flag;
  };
  // The flag is on when a date, letters or a file name is given and off for 0. For -sort, -rows
  // and -paper it stays false even when a value is stored. The order of the rows matters: -to and
  // -sentvia are first switched on and then set to 0, so the 0 must really clear the flag. Letter
  // codes and names of choices are stored in capitals, the file name as typed.
  const Accepted accepted[] = {
      {"-new=1", &cfgType::newOnly, "1", true},
      {"-FROM=2026-12-01", &cfgType::fromDate, "2026-12-01", true},
      {"-from=2026-12-01_14:30", &cfgType::fromDate, "2026-12-01 14:30", true},
      {"-to=2028-02-29_23:59", &cfgType::toDate, "2028-02-29 23:59", true},
      {"-to=0", &cfgType::toDate, "0", false},
      {"-qslsent=rq", &cfgType::qslSent, "RQ", true},
      {"-QslSent=YNRQI", &cfgType::qslSent, "YNRQI", true},
      {"-sentvia=b", &cfgType::sentVia, "B", true},
      {"-sentvia=0", &cfgType::sentVia, "0", false},
      {"-sort=call", &cfgType::sortOrder, "CALL", false},
      {"-SORT=Date", &cfgType::sortOrder, "DATE", false},
      {"-sentlog=sent_cards.adi", &cfgType::sentLog, "sent_cards.adi", true},
      {"-rows=5", &cfgType::rows, "5", false},
      {"-paper=letter", &cfgType::paper, "LETTER", false},
  };
  for (const Accepted& c : accepted) {
    std::string out;
    EXPECT_TRUE(apply(c.word, out)) << c.word;
    EXPECT_EQ(out, "") << c.word;
    EXPECT_EQ((cfg.*c.element).s, c.stored) << c.word;
    EXPECT_EQ((cfg.*c.element).b, c.flag) << c.word;
  }
  EXPECT_EQ(cfg.rows.i, 5);
  EXPECT_EQ(run.verdict.exitStatus, 0);

  const std::string date = "\nDate is YYYY-MM-DD or YYYY-MM-DD_HH:MM, 0 is off\n";
  struct Refused {
    const char* word;
    cfgElType cfgType::*element;
    std::string output;
  };
  // Dates are checked against the calendar: 29 February is refused for 2027 but accepted above for
  // 2028, a leap year. The last minute of a day is 23:59, so 24:00 is refused. An empty value does
  // not switch a date, -qslsent or -sentvia off; only 0 does. For -rows both neighbours of the
  // range 1 to 5 are tried.
  const Refused refused[] = {
      {"-new=2", &cfgType::newOnly, "\nSwitch error: -new. Illegal parameter: 2.\n\n"},
      {"-from=2026-13-01", &cfgType::fromDate, "\nSwitch error: -from. Illegal parameter: 2026-13-01.\n" + date},
      {"-from=2027-02-29", &cfgType::fromDate, "\nSwitch error: -from. Illegal parameter: 2027-02-29.\n" + date},
      {"-to=2026-12-01_24:00", &cfgType::toDate,
       "\nSwitch error: -to. Illegal parameter: 2026-12-01 24:00.\n" + date},
      {"-to=1.12.2026", &cfgType::toDate, "\nSwitch error: -to. Illegal parameter: 1.12.2026.\n" + date},
      {"-from=", &cfgType::fromDate, "\nSwitch error: -from. Illegal parameter: .\n" + date},
      {"-qslsent=rx", &cfgType::qslSent,
       "\nSwitch error: -qslsent. Illegal parameter: RX.\n\nLetters among Y N R Q I, 0 is off\n"},
      {"-qslsent=", &cfgType::qslSent,
       "\nSwitch error: -qslsent. Illegal parameter: .\n\nLetters among Y N R Q I, 0 is off\n"},
      {"-sentvia=bd", &cfgType::sentVia,
       "\nSwitch error: -sentvia. Illegal parameter: BD.\n\nOne of B D E M, 0 is off\n"},
      {"-sentvia=x", &cfgType::sentVia,
       "\nSwitch error: -sentvia. Illegal parameter: X.\n\nOne of B D E M, 0 is off\n"},
      {"-sort=prefix", &cfgType::sortOrder,
       "\nSwitch error: -sort. Illegal parameter: PREFIX.\n\nOne of LOG, CALL, DATE\n"},
      {"-sort=", &cfgType::sortOrder, "\nSwitch error: -sort. Illegal parameter: .\n\nOne of LOG, CALL, DATE\n"},
      {"-sentlog=", &cfgType::sentLog,
       "\nSwitch error: -sentlog. Illegal parameter: .\n\nString length: . Must be between 1 and 80\n"},
      {"-rows=6", &cfgType::rows, "\nSwitch error: -rows. Illegal parameter: 6.\n\nValue: 6. Must be between 1 and 5\n"},
      {"-rows=0", &cfgType::rows, "\nSwitch error: -rows. Illegal parameter: 0.\n\nValue: 0. Must be between 1 and 5\n"},
      {"-paper=A5", &cfgType::paper, "\nSwitch error: -paper. Illegal parameter: A5.\n\nOne of A4, LETTER\n"},
  };
  for (const Refused& c : refused) {
    cfg_setDef();
    run.verdict = RunVerdict{};
    // The copy is taken after the reset and before the switch, so the comparison below shows an
    // unchanged element without naming its default.
    const cfgElType before = cfg.*c.element;
    std::string out;
    EXPECT_TRUE(apply(c.word, out)) << c.word;
    EXPECT_EQ(out, c.output) << c.word;
    EXPECT_EQ((cfg.*c.element).s, before.s) << c.word;
    EXPECT_EQ((cfg.*c.element).b, before.b) << c.word;
    EXPECT_EQ(run.verdict.exitStatus, 1) << c.word;
  }

  // The call sign of the last card is stored, never set from the command line.
  std::string out;
  EXPECT_FALSE(apply("-LASTCALL=G4ABC", out));
  EXPECT_EQ(out, "Unknown command: -LASTCALL ");
  EXPECT_EQ(cfg.lastCall.s, "");
}


// The full manual as written to man.doc.
std::string manualText() {
  // The expert flag is off while the manual is produced and gets its old value back afterwards.
  // The text then does not depend on the setting in force, and the caller's configuration is left
  // as it was.
  const bool savedExpert = cfg.expert.b;
  cfg.expert.b = false;
  const std::string text = test::manualFileText(man_show);
  cfg.expert.b = savedExpert;
  return text;
}

std::string upper(std::string s) { return upperCase(s); }

// The switches of the tables and those the manual describes are the same:
// a row without its description, or a description of a switch that no row
// takes, fails here.
TEST_F(Switches, TheTablesAndTheManualNameTheSameSwitches) {
  // Switches that the manual leaves out on purpose: the other spellings of
  // -?, and -DUPL, a stored flag that nothing reads.
  const std::set<std::string> unlisted = {"?", "H", "HELP", "-H", "MAN", "-MAN", "-DUPL"};
  // Names go into both sets in capitals, so a difference in letter case between tables and manual
  // does not count as a missing switch.
  std::set<std::string> table;
  for (const ActionSwitch& a : actionSwitches()) table.insert(upper(a.name));
  for (const Setting& s : settings())
    if (s.name != nullptr && s.fromCommandLine && s.set != nullptr) {
      // Rows without a name, without a setter or closed to the command line are left out: they
      // cannot be typed as switches, so the manual owes them no description.
      table.insert(upper(s.name));
    }
  // Each exception must itself be in the tables. When a switch is removed, its entry in the list
  // fails here instead of staying behind unnoticed.
  for (const std::string& name : unlisted) EXPECT_TRUE(table.count(name)) << name;

  // The manual's switches: every line that starts with a switch, as the
  // reference and the section on the later settings print their rows.
  std::set<std::string> described;
  for (const std::string& line : test::splitLines(manualText())) {
    // The length is tested first, so that line[1] exists. A question mark or small letter must
    // follow the dash, which keeps out ruled lines of dashes and negative numbers at the start of
    // a line.
    if (line.size() < 2 || line[0] != '-' || !(line[1] == '?' || (line[1] >= 'a' && line[1] <= 'z')))
      continue;
    // The name ends at the first blank. On a line without one, find gives npos and substr takes
    // the whole line.
    described.insert(upper(line.substr(0, line.find(' '))));
  }
  // This also guards the line filter above: if the manual printed its rows in another form, the
  // reference rows would be missing from the set and the test would fail here.
  for (const switchRow& r : switchReference())
    EXPECT_TRUE(described.count(upper(std::string(r.sw)))) << r.sw;

  // The exceptions are needed in this direction only. The loop after it compares with the full
  // table, which holds them too, so a manual line about one of them would pass.
  for (const std::string& name : table)
    if (unlisted.count(name) == 0) {
      EXPECT_TRUE(described.count(name)) << name << " is not in the manual";
    }
  for (const std::string& name : described)
    EXPECT_TRUE(table.count(name)) << name << " is in the manual but no row takes it";
}

}  // namespace
}  // namespace morvak
