// End to end: which QSOs of a log are owed a card and in which order they
// come, as the card-run settings choose them (-new, -from, -to, -qslsent,
// -sentvia, -sort), the sent log of the cards made, the line of the QSOs
// left out, the position test's verdicts, and the later settings kept in the
// configuration file. Cards of several rows are in shared_cards_test.cpp.
#include <gtest/gtest.h>

#include <cctype>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

namespace fs = std::filesystem;

using Fields = std::vector<std::pair<std::string, std::string>>;
using Record = std::map<std::string, std::string>;

std::vector<std::string> cfgLines(const TempDir& d) { return splitLines(readFile(d.file("morvak.cfg"))); }

// The station of each QSO card of a document, in card order; the empty
// cards that complete the last sheet are left out.
std::vector<std::string> cardCalls(const TempDir& d) {
  std::vector<std::string> calls;
  for (const std::string& r : cardRecords(readFile(d.file("LOG.PS")))) {
    const auto open = r.find('('), close = r.find(')');
    const std::string call = r.substr(open + 1, close - open - 1);
    if (call != "____________") calls.push_back(call);
  }
  return calls;
}

// The four stored last-card lines of the configuration file (year, month,
// day, time) and the -LASTCALL line, empty when there is none.
std::vector<std::string> storedLastCard(const TempDir& d) {
  const auto lines = cfgLines(d);
  std::vector<std::string> last(lines.begin() + 19, lines.begin() + 23);
  std::string call;
  for (std::size_t k = 48; k < lines.size(); ++k)
    if (lines[k].rfind("-LASTCALL=", 0) == 0) call = lines[k];
  last.push_back(call);
  return last;
}

std::set<std::string> entries(const TempDir& d) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(d.path)) names.insert(e.path().filename().string());
  return names;
}

// Makes the cards and checks the document in Ghostscript, one page for
// each sheet of `perSheet` cards.
RunResult makeCards(const TempDir& d, std::size_t perSheet = 2) {
  const RunResult r = runMorvak(d.path, {});
  const auto records = cardRecords(readFile(d.file("LOG.PS")));
  EXPECT_TRUE(contains(r.out, "\nFinished, " + std::to_string(records.size()) + " cards generated.\n")) << r.out;
  EXPECT_EQ(records.size() % perSheet, 0u) << "the last sheet is full";
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), static_cast<int>(records.size() / perSheet)));
  return r;
}

// The log K1EA.LOG with the settings stored, then a card run: the calls of
// its cards and the line after its Finished line.
void expectChoice(const std::string& log, const std::vector<std::string>& settings,
                  const std::vector<std::string>& calls, const std::string& leftOut) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), log);
  ASSERT_EQ(runMorvak(d.path, settings).status, 0);
  const RunResult r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardCalls(d), calls);
  EXPECT_EQ(lineAfter(r.out, "Finished, "), leftOut) << r.out;
}

// ---------------------------------------------------------------- -new

// A QSO of the -new logs; all of them on one day.
struct LogQso {
  const char* call;
  const char* time;  // hh:mm
};

// The first run's QSOs. Two share the minute 10:05; the last one was logged
// late and is earlier than the others, so the last card written is not the
// latest card.
const LogQso firstQsos[] = {{"OZ9QXA", "10:00"}, {"SM9ZQB", "10:05"}, {"w9qxu", "10:05"}, {"JA9XQP", "09:00"}};
// Logged after the first run: one in the minute of the latest card, after
// its QSO in the log.
const LogQso laterQsos[] = {{"DL9XQC", "10:05"}, {"G9QZD", "10:07"}};

enum class Kind { k1ea, adif };

std::string logOf(Kind kind, const std::vector<LogQso>& qsos) {
  std::string log = kind == Kind::adif ? "ADIF export\n<ADIF_VER:5>3.1.4 <EOH>\n"
                                       : "K1EA CT ver 9  CQ WW DX CW 1998  LA9XYZ\n\n";
  int nr = 1;
  for (const LogQso& q : qsos) {
    std::string hhmm = q.time;
    hhmm.erase(2, 1);
    if (kind == Kind::adif)
      log += adifRecord({{"CALL", q.call}, {"QSO_DATE", "20241128"}, {"TIME_ON", hhmm},
                         {"BAND", "20m"}, {"MODE", "CW"}, {"RST_SENT", "599"}});
    else
      log += k1eaLine(nr++, "28-Nov-98", hhmm, "CW", "20", q.call, "599");
  }
  return log;
}

TEST(OwedCards, NewPrintsOnlyTheQsosLoggedSinceTheLastCard) {
  struct Case {
    Kind kind;
    const char* year;  // of the stored last card
  };
  for (const Case c : {Case{Kind::k1ea, "1998"}, Case{Kind::adif, "2024"}}) {
    SCOPED_TRACE(c.kind == Kind::adif ? "ADIF log" : "K1EA log");
    TempDir d;
    std::vector<LogQso> qsos(std::begin(firstQsos), std::end(firstQsos));
    writeFile(d.file("K1EA.LOG"), logOf(c.kind, qsos));
    ASSERT_EQ(runMorvak(d.path, {"-slog=K1EA", "-new=1"}).status, 0);

    // Nothing stored yet: every QSO is new. The stored card is the latest
    // by date and time, then by log order, with its call sign.
    RunResult r = makeCards(d);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(cardCalls(d), (std::vector<std::string>{"OZ9QXA", "SM9ZQB", c.kind == Kind::adif ? "W9QXU" : "w9qxu", "JA9XQP"}));
    EXPECT_FALSE(contains(r.out, "Left out")) << r.out;
    EXPECT_EQ(storedLastCard(d),
              (std::vector<std::string>{c.year, "Nov", "28", "10:05",
                                        c.kind == Kind::adif ? "-LASTCALL=W9QXU" : "-LASTCALL=w9qxu"}));

    // The second run prints exactly the QSOs appended: SM9ZQB of the
    // stored minute, before the stored call sign, does not come again.
    qsos.insert(qsos.end(), std::begin(laterQsos), std::end(laterQsos));
    writeFile(d.file("K1EA.LOG"), logOf(c.kind, qsos));
    r = makeCards(d);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(cardCalls(d), (std::vector<std::string>{"DL9XQC", "G9QZD"}));
    EXPECT_EQ(lineAfter(r.out, "Finished, "), "Left out 4 QSOs: 4 before the last card.") << r.out;
    EXPECT_EQ(storedLastCard(d),
              (std::vector<std::string>{c.year, "Nov", "28", "10:07", "-LASTCALL=G9QZD"}));

    // With nothing new the run makes a sheet of empty cards and keeps the
    // stored card as it was.
    const std::string stored = readFile(d.file("morvak.cfg"));
    r = makeCards(d);
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_TRUE(cardCalls(d).empty());
    EXPECT_EQ(lineAfter(r.out, "Finished, "), "Left out 6 QSOs: 6 before the last card.") << r.out;
    EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
  }
}

// The call sign of the last card is kept for -new only: a run without -new
// stores a last card of its own, and the call sign stored before it must
// not make the QSOs of that card's minute new again.
TEST(OwedCards, RunWithoutNewDropsTheStoredCallSign) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), logOf(Kind::adif, {{"OZ9QXA", "10:05"}}));
  ASSERT_EQ(runMorvak(d.path, {"-new=1"}).status, 0);
  ASSERT_EQ(makeCards(d).status, 0);
  ASSERT_EQ(storedLastCard(d).back(), "-LASTCALL=OZ9QXA");

  const std::vector<LogQso> log = {{"OZ9QXA", "10:05"}, {"OZ9QXA", "10:10"}, {"SM9ZQB", "10:10"}, {"W9QXU", "10:10"}};
  writeFile(d.file("K1EA.LOG"), logOf(Kind::adif, log));
  ASSERT_EQ(runMorvak(d.path, {"-new=0"}).status, 0);
  RunResult r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardCalls(d).size(), 4u);
  EXPECT_EQ(storedLastCard(d), (std::vector<std::string>{"2024", "Nov", "28", "10:10", ""}));

  // Every QSO of the log got its card: with the stored minute and no call
  // sign, the whole minute counts as printed.
  ASSERT_EQ(runMorvak(d.path, {"-new=1"}).status, 0);
  r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(cardCalls(d).empty()) << r.out;
  EXPECT_EQ(lineAfter(r.out, "Finished, "), "Left out 4 QSOs: 4 before the last card.") << r.out;
}

// The stored call sign is not a switch: the command line refuses it and
// the run changes nothing.
TEST(OwedCards, LastCallIsNoSwitch) {
  for (const char* word : {"-lastcall=XX9XX", "-LASTCALL=XX9XX", "-LastCall=0"}) {
    SCOPED_TRACE(word);
    TempDir d;
    writeFile(d.file("K1EA.LOG"), logOf(Kind::adif, {{"OZ9QXA", "10:05"}}));
    ASSERT_EQ(runMorvak(d.path, {"-new=1"}).status, 0);
    ASSERT_EQ(makeCards(d).status, 0);
    const std::string cfgBefore = readFile(d.file("morvak.cfg"));
    const std::string docBefore = readFile(d.file("LOG.PS"));
    const std::string name = std::string(word).substr(0, std::string(word).find('='));
    const RunResult r = runMorvak(d.path, {word});
    EXPECT_NE(r.status, 0) << r.out;
    EXPECT_TRUE(contains(r.out, "Unknown command: " + name + " Illegal switch: " + word)) << r.out;
    EXPECT_EQ(readFile(d.file("morvak.cfg")), cfgBefore);
    EXPECT_EQ(readFile(d.file("LOG.PS")), docBefore);
  }
}

// ---------------------------------------------------------------- -from, -to

// A text log around the day 2024-03-10 (century 20).
const std::string rangeLog = eqfLine("09Mar 24", "23:59", "AA9AAA", "14.025", "CW", "599") +
                             eqfLine("10Mar 24", "00:00", "BB9BBB", "14.025", "CW", "599") +
                             eqfLine("10Mar 24", "12:30", "CC9CCC", "14.025", "CW", "599") +
                             eqfLine("10Mar 24", "12:31", "DD9DDD", "14.025", "CW", "599") +
                             eqfLine("10Mar 24", "23:59", "EE9EEE", "14.025", "CW", "599") +
                             eqfLine("11Mar 24", "00:00", "FF9FFF", "14.025", "CW", "599");

TEST(OwedCards, DateRangeHoldsBothEndsToTheMinute) {
  struct Case {
    const char* from;
    const char* to;
    std::vector<std::string> calls;
    const char* leftOut;  // the line after the Finished line
  };
  const Case cases[] = {
      // A date alone is the whole day: 23:59 is in, 00:00 of the next day out.
      {"2024-03-10", "2024-03-10", {"BB9BBB", "CC9CCC", "DD9DDD", "EE9EEE"}, "Left out 2 QSOs: 2 outside -from/-to."},
      {"2024-03-11", "0", {"FF9FFF"}, "Left out 5 QSOs: 5 outside -from/-to."},
      {"0", "2024-03-09", {"AA9AAA"}, "Left out 5 QSOs: 5 outside -from/-to."},
      // A time given is inclusive, at either end.
      {"2024-03-10_12:30", "0", {"CC9CCC", "DD9DDD", "EE9EEE", "FF9FFF"}, "Left out 2 QSOs: 2 outside -from/-to."},
      {"0", "2024-03-10_12:30", {"AA9AAA", "BB9BBB", "CC9CCC"}, "Left out 3 QSOs: 3 outside -from/-to."},
      {"2024-03-10_12:31", "2024-03-10_12:31", {"DD9DDD"}, "Left out 5 QSOs: 5 outside -from/-to."},
      {"2024-03-09_23:59", "2024-03-10_00:00", {"AA9AAA", "BB9BBB"}, "Left out 4 QSOs: 4 outside -from/-to."},
      {"2024-03-10", "2024-03-11_00:00", {"BB9BBB", "CC9CCC", "DD9DDD", "EE9EEE", "FF9FFF"},
       "Left out 1 QSO: 1 outside -from/-to."},
      {"2024-03-12", "0", {}, "Left out 6 QSOs: 6 outside -from/-to."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("-from=") + c.from + " -to=" + c.to);
    expectChoice(rangeLog, {"-century=20", std::string("-from=") + c.from, std::string("-to=") + c.to},
                 c.calls, c.leftOut);
  }
}

TEST(OwedCards, RangeThatHoldsNoMinuteMakesNoCards) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-century=20"}).status, 0);
  ASSERT_EQ(makeCards(d).status, 0);
  const std::string doc = readFile(d.file("LOG.PS"));
  // Each end alone is a date the switch takes; together they hold nothing.
  ASSERT_EQ(runMorvak(d.path, {"-from=2024-03-10_12:31", "-to=2024-03-10_12:30"}).status, 0);
  const std::string stored = readFile(d.file("morvak.cfg"));
  const RunResult r = runMorvak(d.path, {});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\nNo QSO can get a card: -from 2024-03-10 12:31 is after -to 2024-03-10 12:30\n"))
      << r.out;
  EXPECT_FALSE(contains(r.out, "Finished")) << r.out;
  EXPECT_EQ(readFile(d.file("LOG.PS")), doc);
  EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
}

TEST(OwedCards, InvalidDateIsRefusedWithTheExpectedForm) {
  TempDir d;
  ASSERT_EQ(runMorvak(d.path, {"-from=2024-01-01"}).status, 0);
  const std::string stored = readFile(d.file("morvak.cfg"));
  const char* bad[] = {"2024-02-30",       "2023-02-29",       "2024-13-01",          "24-03-10",
                       "2024-3-10",        "2024/03/10",       "2024-03-10_24:00",    "2024-03-10_12:60",
                       "2024-03-10_1230",  "2024-03-10T12:30", "2024-03-10_12:30:00", "2024-03-10_",
                       "10-03-2024",       "yesterday",        "-1"};
  for (const char* text : bad) {
    for (const std::string name : {"-from", "-to"}) {
      SCOPED_TRACE(name + "=" + text);
      const RunResult r = runMorvak(d.path, {name + "=" + text});
      std::string shown = text;
      std::replace(shown.begin(), shown.end(), '_', ' ');
      EXPECT_EQ(r.status, 1) << r.out;
      EXPECT_TRUE(contains(r.out, "Switch error: " + name + ". Illegal parameter: " + shown + ".\n")) << r.out;
      EXPECT_TRUE(contains(r.out, "\nDate is YYYY-MM-DD or YYYY-MM-DD_HH:MM, 0 is off\n")) << r.out;
      EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
    }
  }
  // The forms taken, as the file keeps them; 0 is off and leaves no line.
  struct Good {
    const char* word;
    std::vector<std::string> later;  // the lines after the 48
  };
  const Good good[] = {{"-to=2024-02-29", {"-FROM=2024-01-01", "-TO=2024-02-29"}},
                       {"-to=2024-12-31_23:59", {"-FROM=2024-01-01", "-TO=2024-12-31_23:59"}},
                       {"-from=2000-02-29_00:00", {"-FROM=2000-02-29_00:00", "-TO=2024-12-31_23:59"}},
                       {"-from=0", {"-TO=2024-12-31_23:59"}}};
  for (const Good& g : good) {
    SCOPED_TRACE(g.word);
    const RunResult r = runMorvak(d.path, {g.word});
    EXPECT_EQ(r.status, 0) << r.out;
    const auto lines = cfgLines(d);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 48, lines.end()), g.later);
  }
}

// ---------------------------------------------------------------- the ADIF queue

// QSL_SENT and QSL_SENT_VIA in both letter cases, and missing.
const std::string queueLog =
    "<ADIF_VER:5>3.1.4 <EOH>\n" +
    adifRecord({{"CALL", "G9AAA"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1000"}, {"BAND", "20m"},
                {"QSL_SENT", "R"}, {"QSL_SENT_VIA", "B"}}) +
    adifRecord({{"call", "G9AAB"}, {"qso_date", "20240105"}, {"time_on", "1001"}, {"band", "20m"},
                {"qsl_sent", "q"}, {"qsl_sent_via", "d"}}) +
    adifRecord({{"CALL", "G9AAC"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1002"}, {"BAND", "20m"}}) +
    adifRecord({{"CALL", "G9AAD"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1003"}, {"BAND", "20m"},
                {"QSL_SENT", "Y"}, {"QSL_SENT_VIA", "b"}}) +
    adifRecord({{"CALL", "G9AAE"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1004"}, {"BAND", "20m"},
                {"QSL_SENT", "r"}}) +
    adifRecord({{"CALL", "G9AAF"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1005"}, {"BAND", "20m"},
                {"QSL_SENT", "N"}, {"QSL_SENT_VIA", "M"}}) +
    adifRecord({{"CALL", "G9AAG"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1006"}, {"BAND", "20m"},
                {"QSL_SENT", "I"}, {"QSL_SENT_VIA", "E"}});

TEST(OwedCards, AdifQueueChoosesByQslSentAndVia) {
  struct Case {
    std::vector<std::string> settings;
    std::vector<std::string> calls;
    const char* leftOut;
  };
  const Case cases[] = {
      {{"-qslsent=RQ"}, {"G9AAA", "G9AAB", "G9AAE"}, "Left out 4 QSOs: 4 by -qslsent."},
      {{"-qslsent=qr"}, {"G9AAA", "G9AAB", "G9AAE"}, "Left out 4 QSOs: 4 by -qslsent."},
      // A record without QSL_SENT counts as N.
      {{"-qslsent=N"}, {"G9AAC", "G9AAF"}, "Left out 5 QSOs: 5 by -qslsent."},
      {{"-qslsent=YI"}, {"G9AAD", "G9AAG"}, "Left out 5 QSOs: 5 by -qslsent."},
      {{"-sentvia=b"}, {"G9AAA", "G9AAD"}, "Left out 5 QSOs: 5 by -sentvia."},
      {{"-qslsent=RQ", "-sentvia=B"}, {"G9AAA"}, "Left out 6 QSOs: 4 by -qslsent, 2 by -sentvia."},
      {{"-qslsent=NQ", "-sentvia=M"}, {"G9AAF"}, "Left out 6 QSOs: 4 by -qslsent, 2 by -sentvia."},
      {{"-qslsent=0", "-sentvia=0"},
       {"G9AAA", "G9AAB", "G9AAC", "G9AAD", "G9AAE", "G9AAF", "G9AAG"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.settings[0] + (c.settings.size() > 1 ? " " + c.settings[1] : ""));
    expectChoice(queueLog, c.settings, c.calls, c.leftOut);
  }
}

// For a text log the queue settings choose nothing.
TEST(OwedCards, QueueSettingsLeaveATextLogWhole) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-qslsent=Q", "-sentvia=D"}).status, 0);
  const RunResult r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardCalls(d).size(), 6u);
  EXPECT_FALSE(contains(r.out, "Left out")) << r.out;
}

// ---------------------------------------------------------------- -sort

// Seven QSOs of one month; the call signs show the bureau prefixes.
const Fields sortQsos[] = {
    {{"CALL", "G9ABC"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1200"}, {"BAND", "20m"}},
    {{"CALL", "PA/G9ABC"}, {"QSO_DATE", "20240103"}, {"TIME_ON", "1000"}, {"BAND", "20m"}},
    {{"CALL", "G9ABC/P"}, {"QSO_DATE", "20240104"}, {"TIME_ON", "1000"}, {"BAND", "20m"}},
    {{"CALL", "g9abc"}, {"QSO_DATE", "20240102"}, {"TIME_ON", "1000"}, {"BAND", "40m"}},
    {{"CALL", "DL9XY"}, {"QSO_DATE", "20240106"}, {"TIME_ON", "1000"}, {"BAND", "20m"}},
    {{"CALL", "PA9ZZZ"}, {"QSO_DATE", "20240101"}, {"TIME_ON", "0900"}, {"BAND", "20m"}},
    {{"CALL", "G9ABC"}, {"QSO_DATE", "20240102"}, {"TIME_ON", "1000"}, {"BAND", "15m"}},
};

// The card record of sortQsos[i] as the k-th card (from 0) of a run.
std::string sortRecord(std::size_t k, std::size_t i) {
  const Fields& f = sortQsos[i];
  const std::string& date = f[1].second;
  const std::string& time = f[2].second;
  std::string call = f[0].second;  // printed in capitals
  for (char& ch : call) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return "posCard" + std::to_string(k % 2 + 1) + " (" + call + ") (599) (CW) (" + f[3].second + ") (" +
         time.substr(0, 2) + ":" + time.substr(2) + ") (" + date.substr(6) + ") (Jan) (2024) " +
         (k % 2 == 1 ? "print1card" : "printcard");
}

TEST(OwedCards, SortOrdersNumberTheCardsAsTheyArePrinted) {
  std::string log = "<EOH>\n";
  for (Fields f : sortQsos) {
    f.insert(f.end(), {{"MODE", "CW"}, {"RST_SENT", "599"}});
    log += adifRecord(f);
  }
  struct Case {
    const char* sort;
    std::vector<std::size_t> order;
    std::vector<std::string> last;  // the stored last card
  };
  const Case cases[] = {
      // As in the log; the stored card is the last one written.
      {"LOG", {0, 1, 2, 3, 4, 5, 6}, {"2024", "Jan", "02", "10:00"}},
      // By prefix (PA/G9ABC under PA, G9ABC/P under G9), call in any case,
      // date and time, then log order; the stored card is the latest.
      {"CALL", {4, 3, 6, 0, 2, 1, 5}, {"2024", "Jan", "06", "10:00"}},
      {"call", {4, 3, 6, 0, 2, 1, 5}, {"2024", "Jan", "06", "10:00"}},
      {"DATE", {5, 3, 6, 1, 2, 0, 4}, {"2024", "Jan", "06", "10:00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sort);
    TempDir d;
    writeFile(d.file("K1EA.LOG"), log);
    ASSERT_EQ(runMorvak(d.path, {"-bandfrq=band", std::string("-sort=") + c.sort}).status, 0);
    const RunResult r = makeCards(d);
    ASSERT_EQ(r.status, 0) << r.out;
    std::vector<std::string> expected;
    for (std::size_t k = 0; k < c.order.size(); ++k) expected.push_back(sortRecord(k, c.order[k]));
    expected.push_back("posCard2 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print1card");
    EXPECT_EQ(cardRecords(readFile(d.file("LOG.PS"))), expected);
    auto last = storedLastCard(d);
    EXPECT_EQ(last.back(), "");  // a call sign is stored for -new only
    last.pop_back();
    EXPECT_EQ(last, c.last);
  }
}

// -new with the cards in call order: the stored card is the latest by date,
// so the next run prints the QSOs logged since.
TEST(OwedCards, NewWithSortedCardsStartsAfterTheLatestCard) {
  TempDir d;
  std::vector<LogQso> qsos = {{"SM9ZQB", "10:09"}, {"OZ9QXA", "10:05"}, {"DL9XQC", "10:07"}};
  writeFile(d.file("K1EA.LOG"), logOf(Kind::adif, qsos));
  ASSERT_EQ(runMorvak(d.path, {"-new=1", "-sort=CALL"}).status, 0);
  ASSERT_EQ(makeCards(d).status, 0);
  EXPECT_EQ(cardCalls(d), (std::vector<std::string>{"DL9XQC", "OZ9QXA", "SM9ZQB"}));
  EXPECT_EQ(storedLastCard(d), (std::vector<std::string>{"2024", "Nov", "28", "10:09", "-LASTCALL=SM9ZQB"}));
  qsos.insert(qsos.end(), {{"W9QXU", "10:09"}, {"G9QZD", "10:08"}, {"AA9AAA", "10:10"}});
  writeFile(d.file("K1EA.LOG"), logOf(Kind::adif, qsos));
  const RunResult r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardCalls(d), (std::vector<std::string>{"AA9AAA", "W9QXU"}));
  EXPECT_EQ(lineAfter(r.out, "Finished, "), "Left out 4 QSOs: 4 before the last card.") << r.out;
  EXPECT_EQ(storedLastCard(d), (std::vector<std::string>{"2024", "Nov", "28", "10:10", "-LASTCALL=AA9AAA"}));
}

// ---------------------------------------------------------------- the sent log

Record sent(Record fields, const std::string& today) {
  fields["QSL_SENT"] = "Y";
  fields["QSLSDATE"] = today;
  return fields;
}

// Runs the cards with a sent log and reads it back: header and records.
AdifFile runWithSentLog(const TempDir& d, std::string& today, int qsos) {
  const std::string before = utcToday();
  const RunResult r = makeCards(d);
  const std::string after = utcToday();
  EXPECT_EQ(r.status, 0) << r.out;
  const std::string written = std::to_string(qsos) + (qsos == 1 ? " QSO.\n" : " QSOs.\n");
  EXPECT_TRUE(contains(r.out, "\nSent log sent.adi written, " + written)) << r.out;
  const AdifFile f = parseAdif(readFile(d.file("sent.adi")));
  EXPECT_TRUE(f.ok) << readFile(d.file("sent.adi"));
  // A run across midnight may give either day.
  today = before;
  if (!f.records.empty() && f.records[0].count("QSLSDATE") != 0 && f.records[0].at("QSLSDATE") == after)
    today = after;
  return f;
}

TEST(OwedCards, SentLogOfATextLogFieldByField) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "Date     UTC   Call       Freq   Mode Rpt  Remarks\n" +
                eqfLine("03Mar 98", "07:12", "OZ9QXA", "14.025", "CW", "579") +
                eqfLine("03Mar 98", "07:31", "SM9ZQB", "14025", "CW", "599") +
                eqfLine("14Mar 98", "18:05", "DL9XQC", "20", "SSB", "57") +
                eqfLine("14Mar 98", "18:06", "G9QZD", "20m", "SSB", "59") +
                eqfLine("14Mar 98", "18:07", "ES9QQF", "xyz", "RTTY", "599") +
                eqfLine("31Dec 98", "23:59", "OH9XZE", "1815", "CW", "") +
                eqfLine("01Jan 99", "00:00", "LA9QQA", "", "", ""));
  ASSERT_EQ(runMorvak(d.path, {"-sentlog=sent.adi"}).status, 0);
  std::string today;
  const AdifFile f = runWithSentLog(d, today, 7);
  EXPECT_TRUE(contains(f.header, "<ADIF_VER:5>3.1.4")) << f.header;
  EXPECT_TRUE(contains(f.header, "<PROGRAMID:6>morvak")) << f.header;
  const std::vector<Record> expected = {
      sent({{"CALL", "OZ9QXA"}, {"QSO_DATE", "19980303"}, {"TIME_ON", "0712"}, {"FREQ", "14.025"},
            {"MODE", "CW"}, {"RST_SENT", "579"}}, today),
      // A whole number of four digits or more is kHz.
      sent({{"CALL", "SM9ZQB"}, {"QSO_DATE", "19980303"}, {"TIME_ON", "0731"}, {"FREQ", "14.025"},
            {"MODE", "CW"}, {"RST_SENT", "599"}}, today),
      // A band in metres, with or without its m.
      sent({{"CALL", "DL9XQC"}, {"QSO_DATE", "19980314"}, {"TIME_ON", "1805"}, {"BAND", "20m"},
            {"MODE", "SSB"}, {"RST_SENT", "57"}}, today),
      sent({{"CALL", "G9QZD"}, {"QSO_DATE", "19980314"}, {"TIME_ON", "1806"}, {"BAND", "20m"},
            {"MODE", "SSB"}, {"RST_SENT", "59"}}, today),
      // Any other text is kept as a comment.
      sent({{"CALL", "ES9QQF"}, {"QSO_DATE", "19980314"}, {"TIME_ON", "1807"}, {"COMMENT", "xyz"},
            {"MODE", "RTTY"}, {"RST_SENT", "599"}}, today),
      sent({{"CALL", "OH9XZE"}, {"QSO_DATE", "19981231"}, {"TIME_ON", "2359"}, {"FREQ", "1.815"},
            {"MODE", "CW"}}, today),
      // Empty fields are left out.
      sent({{"CALL", "LA9QQA"}, {"QSO_DATE", "19990101"}, {"TIME_ON", "0000"}}, today),
  };
  EXPECT_EQ(f.records, expected);
}

TEST(OwedCards, SentLogOfAnAdifLogFollowsTheCards) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" +
                adifRecord({{"CALL", "G9AAA"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1000"}, {"BAND", "20m"},
                            {"FREQ", "14.025"}, {"MODE", "CW"}, {"RST_SENT", "579"}, {"QSL_SENT", "R"},
                            {"QSL_SENT_VIA", "B"}}) +
                adifRecord({{"CALL", "G9AAB"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1001"}, {"BAND", "20m"},
                            {"QSL_SENT", "R"}, {"QSL_SENT_VIA", "D"}}) +
                adifRecord({{"call", "G9AAE"}, {"qso_date", "20240106"}, {"time_on", "235959"},
                            {"freq", "7.074"}, {"mode", "MFSK"}, {"submode", "FT8"}, {"rst_sent", "-10"},
                            {"qsl_sent", "q"}, {"qsl_sent_via", "b"}, {"comment", "tnx"}}) +
                adifRecord({{"CALL", "DL9XY"}, {"QSO_DATE", "20240107"}, {"TIME_ON", "0815"}, {"BAND", "40M"},
                            {"MODE", "SSB"}, {"QSL_SENT", "Q"}, {"QSL_SENT_VIA", "b"}}));
  ASSERT_EQ(runMorvak(d.path, {"-sentlog=sent.adi", "-sentvia=B", "-sort=CALL"}).status, 0);
  std::string today;
  const AdifFile f = runWithSentLog(d, today, 3);
  EXPECT_EQ(cardCalls(d), (std::vector<std::string>{"DL9XY", "G9AAA", "G9AAE"}));
  auto via = [&](Record r) {
    r = sent(r, today);
    r["QSL_SENT_VIA"] = "B";
    return r;
  };
  const std::vector<Record> expected = {
      via({{"CALL", "DL9XY"}, {"QSO_DATE", "20240107"}, {"TIME_ON", "0815"}, {"BAND", "40M"}, {"MODE", "SSB"}}),
      via({{"CALL", "G9AAA"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1000"}, {"BAND", "20m"}, {"FREQ", "14.025"},
           {"MODE", "CW"}, {"RST_SENT", "579"}}),
      via({{"CALL", "G9AAE"}, {"QSO_DATE", "20240106"}, {"TIME_ON", "2359"}, {"FREQ", "7.074"}, {"MODE", "MFSK"},
           {"SUBMODE", "FT8"}, {"RST_SENT", "-10"}}),
  };
  EXPECT_EQ(f.records, expected);
}

// The sent log may not name the log, the document or another input; a
// device cannot be written whole. Nothing is made and nothing changes.
TEST(OwedCards, SentLogThatMayNotBeWrittenStopsTheRun) {
  struct Case {
    std::string name;
    std::string message;
  };
  const std::string inputs = " is the PostScript file or an input file of morvak; no cards made\n";
  const Case cases[] = {
      {"K1EA.LOG", "\nSent log file K1EA.LOG" + inputs},
      {"./K1EA.LOG", "\nSent log file ./K1EA.LOG" + inputs},
      {"{dir}/K1EA.LOG", "\nSent log file {dir}/K1EA.LOG" + inputs},
      {"link.log", "\nSent log file link.log" + inputs},
      {"LOG.PS", "\nSent log file LOG.PS" + inputs},
      {"./LOG.PS", "\nSent log file ./LOG.PS" + inputs},
      {"morvak.cfg", "\nSent log file morvak.cfg" + inputs},
      {"/dev/full", "\nCannot write sent log file /dev/full: "},
      {"folder", "\nCannot write sent log file folder: "},
  };
  for (const Case& c : cases) {
    TempDir d;
    auto expand = [&](std::string s) {
      const auto at = s.find("{dir}");
      return at == std::string::npos ? s : s.replace(at, 5, d.path);
    };
    SCOPED_TRACE(c.name);
    writeFile(d.file("K1EA.LOG"), rangeLog);
    fs::create_symlink("K1EA.LOG", d.file("link.log"));
    fs::create_directory(d.file("folder"));
    ASSERT_EQ(runMorvak(d.path, {"-new=1"}).status, 0);
    ASSERT_EQ(makeCards(d).status, 0);
    ASSERT_EQ(runMorvak(d.path, {"-sentlog=" + expand(c.name)}).status, 0);
    const std::string log = readFile(d.file("K1EA.LOG")), doc = readFile(d.file("LOG.PS")),
                      stored = readFile(d.file("morvak.cfg"));
    const auto files = entries(d);
    const RunResult r = runMorvak(d.path, {});
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_TRUE(contains(r.out, expand(c.message))) << r.out;
    EXPECT_FALSE(contains(r.out, "Finished")) << r.out;
    EXPECT_EQ(readFile(d.file("K1EA.LOG")), log);
    EXPECT_EQ(readFile(d.file("LOG.PS")), doc);
    EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
    EXPECT_EQ(entries(d), files);
    EXPECT_TRUE(fs::is_empty(d.file("folder")));
  }
}

// Runs the program through /bin/sh with a limit on the size of the files
// it writes; its output goes through a pipe, which the limit does not bind.
RunResult runWithFileLimit(const TempDir& d, long bytes) {
  // The unit of "ulimit -f" is 512 bytes in some shells, 1024 in others.
  const RunResult probe =
      runShell(d.path, "trap '' XFSZ; ulimit -f 2; head -c 4096 /dev/zero > probe 2>/dev/null; wc -c < probe");
  const long unit = std::stol(probe.out) / 2;
  fs::remove(d.file("probe"));
  return runShell(d.path,
                  "trap '' XFSZ; ulimit -f " + std::to_string(bytes / unit) + "; exec " + shellQuote(MORVAK_BIN));
}

// A sent log that fails while it is written fails the run and is not left
// behind; the cards are made, but the run does not count as the last card
// run, so that the next one makes them again with their sent log.
TEST(OwedCards, SentLogWriteFailureFailsTheRun) {
  TempDir d;
  std::string log;
  for (int k = 0; k < 1000; ++k) {
    char date[16], time[8];
    std::snprintf(date, sizeof date, "%02dMar 98", k % 28 + 1);
    std::snprintf(time, sizeof time, "%02d:%02d", k / 60 % 24, k % 60);
    log += eqfLine(date, time, "OZ9QXA", "14.025", "CW", "599");
  }
  writeFile(d.file("K1EA.LOG"), log);
  // One station on cards of five rows: few pages, and a sent log larger
  // than the document.
  ASSERT_EQ(runMorvak(d.path, {"-new=1", "-sentlog=sent.adi", "-qsls=4", "-rows=5"}).status, 0);
  // The sizes of a run that succeeds, in a directory of its own.
  long docSize = 0, sentSize = 0;
  {
    TempDir w;
    fs::copy_file(d.file("K1EA.LOG"), w.file("K1EA.LOG"));
    fs::copy_file(d.file("morvak.cfg"), w.file("morvak.cfg"));
    ASSERT_EQ(runMorvak(w.path, {}).status, 0);
    docSize = static_cast<long>(fs::file_size(w.file("LOG.PS")));
    sentSize = static_cast<long>(fs::file_size(w.file("sent.adi")));
    ASSERT_LT(docSize + 8192, sentSize) << "the sent log of this log should be the larger file";
  }
  const std::string stored = readFile(d.file("morvak.cfg"));
  const RunResult r = runWithFileLimit(d, (docSize + sentSize) / 2);
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\nFinished, 200 cards generated.\n")) << r.out;
  // The system's reason, as for the configuration file.
  EXPECT_TRUE(contains(r.out, "\nError in writing to sent log file sent.adi: File too large\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Sent log sent.adi written")) << r.out;
  EXPECT_EQ(entries(d), (std::set<std::string>{"K1EA.LOG", "LOG.PS", "morvak.cfg"}));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 50));
  EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);

  const RunResult again = runMorvak(d.path, {});
  EXPECT_EQ(again.status, 0) << again.out;
  EXPECT_TRUE(contains(again.out, "\nSent log sent.adi written, 1000 QSOs.\n")) << again.out;
}

// A document that cannot be written takes its sent log with it.
TEST(OwedCards, FailedDocumentLeavesNoSentLog) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-century=20", "-sentlog=sent.adi", "-dest=/dev/full"}).status, 0);
  const std::string stored = readFile(d.file("morvak.cfg"));
  const RunResult r = runMorvak(d.path, {});
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(contains(r.out, "\nError in writing to PostScript file /dev/full\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "Sent log")) << r.out;
  EXPECT_EQ(entries(d), (std::set<std::string>{"K1EA.LOG", "morvak.cfg"}));
  EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
}

TEST(OwedCards, BlankCardsWriteNoSentLog) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-sentlog=sent.adi", "-new=1"}).status, 0);
  const std::string stored = readFile(d.file("morvak.cfg"));
  RunResult r = runMorvak(d.path, {"-blanks=3"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "Sent log")) << r.out;
  EXPECT_EQ(entries(d), (std::set<std::string>{"K1EA.LOG", "LOG.PS", "morvak.cfg"}));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
  // A sent log of an earlier run stays as it was.
  writeFile(d.file("sent.adi"), "an earlier sent log\n");
  r = runMorvak(d.path, {"-blanks=1"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(d.file("sent.adi")), "an earlier sent log\n");
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
}

// ---------------------------------------------------------------- the left-out line

TEST(OwedCards, LeftOutLineFollowsTheFinishedLine) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" + adifRecord({{"CALL", "AA9AAA"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1000"}}));
  ASSERT_EQ(runMorvak(d.path, {"-new=1", "-sentlog=sent.adi"}).status, 0);
  RunResult r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_FALSE(contains(r.out, "Left out")) << r.out;

  // One QSO left out for each reason, each for its first reason.
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" +
                adifRecord({{"CALL", "AA9AAA"}, {"QSO_DATE", "20240105"}, {"TIME_ON", "1000"}}) +
                adifRecord({{"CALL", "BB9BBB"}, {"QSO_DATE", "20240230"}, {"TIME_ON", "1000"}, {"QSL_SENT", "R"},
                            {"QSL_SENT_VIA", "B"}}) +
                adifRecord({{"CALL", "CC9CCC"}, {"QSO_DATE", "20240106"}, {"TIME_ON", "1000"}, {"QSL_SENT", "Y"}}) +
                adifRecord({{"CALL", "DD9DDD"}, {"QSO_DATE", "20240107"}, {"TIME_ON", "1000"}, {"QSL_SENT", "Y"},
                            {"QSL_SENT_VIA", "B"}}) +
                adifRecord({{"CALL", "EE9EEE"}, {"QSO_DATE", "20240107"}, {"TIME_ON", "1100"}, {"QSL_SENT", "R"},
                            {"QSL_SENT_VIA", "D"}}) +
                adifRecord({{"CALL", "FF9FFF"}, {"QSO_DATE", "20240107"}, {"TIME_ON", "1200"}, {"QSL_SENT", "R"},
                            {"QSL_SENT_VIA", "B"}}));
  ASSERT_EQ(runMorvak(d.path, {"-from=2024-01-07", "-qslsent=R", "-sentvia=B"}).status, 0);
  r = makeCards(d);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(cardCalls(d), std::vector<std::string>{"FF9FFF"});
  EXPECT_EQ(lineAfter(r.out, "Finished, "),
            "Left out 5 QSOs: 1 before the last card, 1 without a valid date, 1 outside -from/-to, "
            "1 by -qslsent, 1 by -sentvia.")
      << r.out;
  EXPECT_TRUE(contains(r.out, "\nSent log sent.adi written, 1 QSO.\n")) << r.out;
}

// ---------------------------------------------------------------- -qptest

// The lines of a -qptest listing that tell about cards.
std::vector<std::string> verdicts(const std::string& out) {
  std::vector<std::string> lines;
  for (const std::string& line : splitLines(out))
    for (const char* start : {"QSO ", "Not a QSO line", "-qslsent and -sentvia", "Card ", "No two QSOs"})
      if (line.rfind(start, 0) == 0) lines.push_back(line);
  return lines;
}

TEST(OwedCards, PositionTestTellsWhichQsosGetACard) {
  struct Case {
    const char* what;
    const std::string* log;
    std::vector<std::string> words;
    std::vector<std::string> lines;
  };
  const std::string textLog = "Date     UTC   Call       Freq   Mode Rpt  Remarks\n" + rangeLog;
  const Case cases[] = {
      {"ADIF queue", &queueLog, {"-qslsent=RQ", "-sentvia=B", "-qptest"},
       {"QSO 1: card", "QSO 2: no card, QSL_SENT_VIA d", "QSO 3: no card, QSL_SENT N",
        "QSO 4: no card, QSL_SENT Y", "QSO 5: no card, no QSL_SENT_VIA", "QSO 6: no card, QSL_SENT N",
        "QSO 7: no card, QSL_SENT I"}},
      {"text log and the queue", &textLog, {"-century=20", "-qslsent=Q", "-to=2024-03-10_12:30", "-qptest"},
       {"-qslsent and -sentvia judge ADIF records only: every QSO of this text log passes them.",
        "Not a QSO line: no card", "QSO 1: card", "QSO 2: card", "QSO 3: card",
        "QSO 4: no card, outside -from/-to", "QSO 5: no card, outside -from/-to",
        "QSO 6: no card, outside -from/-to"}},
      // Nothing stored yet: every QSO is new.
      {"new", &textLog, {"-century=20", "-new=1", "-qptest"},
       {"Not a QSO line: no card", "QSO 1: card", "QSO 2: card", "QSO 3: card", "QSO 4: card", "QSO 5: card",
        "QSO 6: card"}},
      // Switches after -qptest are not yet in force, and without a
      // choice the listing has no verdicts.
      {"settings after the listing", &textLog, {"-qptest", "-new=1", "-rows=2"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir d;
    writeFile(d.file("K1EA.LOG"), *c.log);
    const RunResult r = runMorvak(d.path, c.words);
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(verdicts(r.out), c.lines) << r.out;
    EXPECT_EQ(entries(d), (std::set<std::string>{"K1EA.LOG", "morvak.cfg"}));
  }
}

TEST(OwedCards, PositionTestJudgesByTheStoredLastCard) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), "Date     UTC   Call       Freq   Mode Rpt  Remarks\n" + rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-century=20", "-to=2024-03-10_12:30", "-new=1", "-sentlog=sent.adi"}).status, 0);
  ASSERT_EQ(makeCards(d).status, 0);
  ASSERT_EQ(runMorvak(d.path, {"-to=0"}).status, 0);
  // A line the columns read as a QSO without a date.
  std::string log = readFile(d.file("K1EA.LOG"));
  log += eqfLine("00Apr 24", "12:00", "GG9GGG", "14.025", "CW", "599");
  writeFile(d.file("K1EA.LOG"), log);
  const std::string stored = readFile(d.file("morvak.cfg"));
  const std::string sentLog = readFile(d.file("sent.adi"));
  const RunResult r = runMorvak(d.path, {"-qptest"});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(verdicts(r.out),
            (std::vector<std::string>{"Not a QSO line: no card", "QSO 1: no card, before the last card",
                                      "QSO 2: no card, before the last card", "QSO 3: no card, before the last card",
                                      "QSO 4: card", "QSO 5: card", "QSO 6: card", "QSO 7: no card, no valid date"}))
      << r.out;
  // The listing makes no cards and keeps the stored card and the sent log.
  EXPECT_EQ(readFile(d.file("morvak.cfg")), stored);
  EXPECT_EQ(readFile(d.file("sent.adi")), sentLog);
}

// ---------------------------------------------------------------- the configuration file

// The later settings stand after the 48 lines. Cut there, the file gives
// the same 48 settings, and the later ones back at their defaults make the
// cards of a file that never had them.
TEST(OwedCards, ConfigurationCutAfterItsFortyEightLines) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), rangeLog);
  ASSERT_EQ(runMorvak(d.path, {"-mysig=LA1XYZ", "-qsls=4", "-frame=1", "-century=20", "-greeting=73_es_GL"}).status,
            0);
  ASSERT_EQ(makeCards(d, 4).status, 0);
  const std::string plain = readFile(d.file("morvak.cfg"));
  const std::string plainDoc = readFile(d.file("LOG.PS"));
  ASSERT_EQ(splitLines(plain).size(), 48u);

  ASSERT_EQ(runMorvak(d.path, {"-new=1", "-from=2024-01-01", "-to=2024-12-31_23:00", "-qslsent=RQ", "-sentvia=B",
                               "-sort=CALL", "-sentlog=sent.adi", "-rows=3", "-paper=LETTER"})
                .status,
            0);
  const std::string full = readFile(d.file("morvak.cfg")) + "-LASTCALL=EE9EEE\n";
  writeFile(d.file("morvak.cfg"), full);
  const auto fullLines = splitLines(full);
  ASSERT_EQ(fullLines.size(), 58u);
  EXPECT_EQ(fullLines[48], "-NEW=1");
  // Read and written back whole.
  const RunResult fullShown = runMorvak(d.path, {"-shcfg"});
  ASSERT_EQ(fullShown.status, 0) << fullShown.out;
  EXPECT_EQ(readFile(d.file("morvak.cfg")), full);

  std::string cut;
  for (std::size_t k = 0; k < 48; ++k) cut += fullLines[k] + "\n";
  EXPECT_EQ(cut, plain);
  writeFile(d.file("morvak.cfg"), cut);
  const RunResult cutShown = runMorvak(d.path, {"-shcfg"});
  ASSERT_EQ(cutShown.status, 0) << cutShown.out;
  EXPECT_EQ(readFile(d.file("morvak.cfg")), cut);
  // The display is the same up to the later settings.
  const std::string laterStart = "New QSOs only";
  const std::string fullHead = fullShown.out.substr(0, fullShown.out.find(laterStart));
  const std::string cutHead = cutShown.out.substr(0, cutShown.out.find(laterStart));
  EXPECT_NE(fullHead.find("LA1XYZ"), std::string::npos);
  EXPECT_EQ(cutHead, fullHead);
  EXPECT_TRUE(contains(cutShown.out, "New QSOs only        NO\n")) << cutShown.out;
  EXPECT_TRUE(contains(cutShown.out, "QSOs per card        1\n")) << cutShown.out;

  // The later settings written at their defaults change nothing.
  writeFile(d.file("morvak.cfg"), cut +
                                      "-NEW=0\n-FROM=0\n-TO=0\n-QSLSENT=0\n-SENTVIA=0\n-SORT=LOG\n-SENTLOG=0\n"
                                      "-ROWS=1\n-PAPER=A4\n");
  const RunResult r = makeCards(d, 4);
  ASSERT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(readFile(d.file("LOG.PS")), plainDoc);
  EXPECT_EQ(readFile(d.file("morvak.cfg")), plain);
}

}  // namespace
}  // namespace morvak::test
