#include "card/selection.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvak {
namespace {

// A text-log QSO on 7 Dec 2026 at the given time.
Qso textQso(std::string_view call, std::string_view time, std::string_view day = "7") {
  Qso q;
  q.texts = {day, "Dec", "2026", call, time, "14.025", "CW", "599"};
  return q;
}

Qso adifQso(std::string_view qslSent, std::string_view via) {
  Qso q = textQso("G9ABC", "12:00");
  q.extras.exchange = true;
  q.extras.queue = true;
  q.extras.qslSent = qslSent;
  q.extras.qslSentVia = via;
  return q;
}

SelectionRules newRules(std::string_view lastCall) {
  SelectionTexts t;
  t.newOnly = true;
  t.lastYr = "2026";
  t.lastMon = "Dec";
  t.lastDay = "7";
  t.lastTime = "12:00";
  t.lastCall = lastCall;
  SelectionRules r;
  EXPECT_TRUE(selectionRules(t, r));
  return r;
}

// Which QSOs of a log in order get a card.
std::vector<bool> printed(const SelectionRules& r, const std::vector<Qso>& log) {
  SelectionState state;
  std::vector<bool> out;
  for (const Qso& q : log) out.push_back(judgeQso(r, state, q) == Refusal::none);
  return out;
}

// A call sign of an exchange record with a control byte is refused first,
// with or without rules; a text log's columns are taken as they stand.
TEST(Selection, ControlBytesInAnExchangeCall) {
  using namespace std::string_literals;
  struct Case {
    std::string call;
    bool refused;
  };
  const Case cases[] = {{"OZ9QXA", false}, {"OY9/P", false}, {"OZ9\0QXA"s, true}, {"G9QZD\n-X", true},
                        {"G9\tQZD", true},  {"G9\x7fQZD", true}, {"\x1bG9", true}, {"LA\xc3\x98", false}};
  const SelectionRules none;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    Qso q = adifQso("", "");
    q.texts.wrk = c.call;
    SelectionState s;
    EXPECT_EQ(callHasControlBytes(q), c.refused);
    EXPECT_EQ(judgeQso(none, s, q), c.refused ? Refusal::controlCall : Refusal::none);
    EXPECT_EQ(judgeQso(newRules("X"), s, q), c.refused ? Refusal::controlCall : Refusal::beforeLastCard);
    const Qso text = textQso(c.call, "12:00");
    EXPECT_FALSE(callHasControlBytes(text));
  }
  SelectionCounts counts;
  countRefusal(counts, Refusal::controlCall);
  countRefusal(counts, Refusal::controlCall);
  countRefusal(counts, Refusal::outsideRange);
  EXPECT_EQ(leftOutLine(counts), "Left out 3 QSOs: 2 with control bytes in the call sign, 1 outside -from/-to.");
}

TEST(Selection, NewQsosAfterTheStoredCallInItsMinute) {
  // A contest log: three QSOs in the stored minute, the middle one was the
  // last card of the previous run.
  const std::vector<Qso> log = {textQso("K1AAA", "11:59"), textQso("DL1AA", "12:00"),
                                textQso("OK1BB", "12:00"), textQso("SP1CC", "12:00"),
                                textQso("F5DD", "12:01")};
  EXPECT_EQ(printed(newRules("OK1BB"), log), (std::vector<bool>{false, false, false, true, true}));
  EXPECT_EQ(printed(newRules("ok1bb"), log), (std::vector<bool>{false, false, false, true, true}));
  // The last QSO of the minute was the last card: only the next minute is new.
  EXPECT_EQ(printed(newRules("SP1CC"), log), (std::vector<bool>{false, false, false, false, true}));
  // No stored call: the whole stored minute counts as printed.
  EXPECT_EQ(printed(newRules(""), log), (std::vector<bool>{false, false, false, false, true}));
  // A stored call that the minute does not hold (the log was edited).
  EXPECT_EQ(printed(newRules("W1XYZ"), log), (std::vector<bool>{false, false, false, false, true}));
  // A QSO added later in the log in the stored minute is new too.
  std::vector<Qso> grown = log;
  grown.push_back(textQso("OH2EE", "12:00"));
  EXPECT_EQ(printed(newRules("OK1BB"), grown).back(), true);
  EXPECT_EQ(printed(newRules(""), grown).back(), false);
}

TEST(Selection, NothingStoredMeansEveryQsoIsNew) {
  SelectionTexts t;  // the last-card settings at their default "0"
  t.newOnly = true;
  t.lastYr = t.lastMon = t.lastDay = t.lastTime = "0";
  SelectionRules r;
  ASSERT_TRUE(selectionRules(t, r));
  EXPECT_EQ(r.lastCard, 0);
  const std::vector<Qso> log = {textQso("K1AAA", "11:59"), textQso("DL1AA", "bad")};
  EXPECT_EQ(printed(r, log), (std::vector<bool>{true, true}));
  // -new off: the stored card changes nothing.
  SelectionRules off = newRules("OK1BB");
  off.newOnly = false;
  EXPECT_EQ(printed(off, log), (std::vector<bool>{true, true}));
}

TEST(Selection, DateRangeToTheMinute) {
  const struct {
    const char *from, *to, *day, *time;
    bool in;
  } cases[] = {
      {"2026-12-07", "0", "7", "00:00", true},           {"2026-12-07", "0", "6", "23:59", false},
      {"0", "2026-12-07", "7", "23:59", true},           {"0", "2026-12-07", "8", "00:00", false},
      {"2026-12-07 12:00", "0", "7", "11:59", false},    {"2026-12-07 12:00", "0", "7", "12:00", true},
      {"0", "2026-12-07 12:00", "7", "12:00", true},     {"0", "2026-12-07 12:00", "7", "12:01", false},
      {"2026-12-07", "2026-12-07", "7", "13:30", true},  {"2026-12-01", "2026-12-06", "7", "00:00", false},
      {"2026-12-07 12:00", "2026-12-07 12:00", "7", "12:00", true},
  };
  for (const auto& c : cases) {
    SelectionTexts t;
    t.from = c.from;
    t.to = c.to;
    SelectionRules r;
    ASSERT_TRUE(selectionRules(t, r)) << c.from << " " << c.to;
    SelectionState s;
    const Qso q = textQso("G9ABC", c.time, c.day);
    EXPECT_EQ(judgeQso(r, s, q), c.in ? Refusal::none : Refusal::outsideRange)
        << c.from << " .. " << c.to << " at " << c.day << " " << c.time;
  }
}

TEST(Selection, RefusedSettingTexts) {
  for (const auto& [from, to] : std::vector<std::pair<const char*, const char*>>{
           {"2026-13-01", "0"}, {"0", "2026-02-30"}, {"07.12.2026", "0"}, {"2026-12-07 24:00", "0"},
           {"2026-12-08", "2026-12-07"}}) {
    SelectionTexts t;
    t.from = from;
    t.to = to;
    SelectionRules r;
    r.fromKey = 42;
    EXPECT_FALSE(selectionRules(t, r)) << from << " " << to;
    EXPECT_EQ(r.fromKey, 42);  // unchanged
  }
}

TEST(Selection, QsoWithoutDateIsLeftOutOnlyWhenDatesMatter) {
  const Qso q = textQso("G9ABC", "12:00", "31 ");  // 31 Dec exists
  Qso bad = textQso("G9ABC", "12:00");
  bad.texts.mon = "Dez";
  SelectionState s;
  SelectionRules none;
  EXPECT_EQ(judgeQso(none, s, bad), Refusal::none);
  EXPECT_EQ(judgeQso(newRules("X"), s, bad), Refusal::noDate);
  SelectionRules range;
  ASSERT_TRUE(rangeStart("2026-01-01", range.fromKey));
  EXPECT_EQ(judgeQso(range, s, bad), Refusal::noDate);
  EXPECT_EQ(judgeQso(range, s, q), Refusal::none);
}

TEST(Selection, AdifQueueLetters) {
  const struct {
    const char *qslsent, *sentvia, *recSent, *recVia;
    Refusal why;
    const char* text;
  } cases[] = {
      {"RQ", "0", "R", "", Refusal::none, ""},
      {"rq", "0", "q", "", Refusal::none, ""},
      {"RQ", "0", "Y", "", Refusal::qslSent, "QSL_SENT Y"},
      {"RQ", "0", "", "", Refusal::qslSent, "QSL_SENT N"},          // missing counts as N
      {"N", "0", "", "", Refusal::none, ""},
      {"RQ", "0", "RQ", "", Refusal::qslSent, "QSL_SENT RQ"},       // not one letter
      {"0", "B", "Y", "b", Refusal::none, ""},
      {"0", "b", "Y", "D", Refusal::sentVia, "QSL_SENT_VIA D"},
      {"0", "B", "Y", "", Refusal::sentVia, "no QSL_SENT_VIA"},
      {"R", "B", "N", "D", Refusal::qslSent, "QSL_SENT N"},         // the first reason
      {"R", "B", "R", "B", Refusal::none, ""},
  };
  for (const auto& c : cases) {
    SelectionTexts t;
    t.qslSent = c.qslsent;
    t.sentVia = c.sentvia;
    SelectionRules r;
    ASSERT_TRUE(selectionRules(t, r));
    SelectionState s;
    const Qso q = adifQso(c.recSent, c.recVia);
    const Refusal why = judgeQso(r, s, q);
    EXPECT_EQ(why, c.why) << c.qslsent << "/" << c.sentvia << " record " << c.recSent << "/" << c.recVia;
    EXPECT_EQ(refusalText(why, q), c.text);
    // A text log, or a Cabrillo log (an exchange without a queue), is never
    // judged by the queue.
    Qso text = q;
    text.extras.queue = false;
    EXPECT_EQ(judgeQso(r, s, text), Refusal::none);
    text.extras.exchange = false;
    EXPECT_EQ(judgeQso(r, s, text), Refusal::none);
  }
  SelectionRules queue;
  queue.qslSent = "RQ";
  EXPECT_NE(textLogQueueNote(queue), "");
  EXPECT_EQ(textLogQueueNote(SelectionRules{}), "");
}

TEST(Selection, LeftOutLine) {
  SelectionCounts c;
  EXPECT_EQ(leftOutLine(c), "");
  countRefusal(c, Refusal::qslSent);
  EXPECT_EQ(leftOutLine(c), "Left out 1 QSO: 1 by -qslsent.");
  for (int k = 0; k < 12; ++k) countRefusal(c, Refusal::beforeLastCard);
  countRefusal(c, Refusal::outsideRange);
  countRefusal(c, Refusal::none);
  countRefusal(c, Refusal::noDate);
  countRefusal(c, Refusal::sentVia);
  EXPECT_EQ(leftOutLine(c),
            "Left out 16 QSOs: 12 before the last card, 1 without a valid date, 1 outside -from/-to, "
            "1 by -qslsent, 1 by -sentvia.");
  EXPECT_EQ(refusalText(Refusal::beforeLastCard, Qso{}), "before the last card");
  EXPECT_EQ(refusalText(Refusal::outsideRange, Qso{}), "outside -from/-to");
}

TEST(Selection, LatestCardByMomentThenLogOrder) {
  // Cards in a sorted order: the latest moment wins, and of equal moments
  // the one later in the log.
  const Qso a = textQso("DL1AA", "12:00"), b = textQso("OK1BB", "12:00"), c = textQso("K1CC", "11:00");
  LatestCard latest;
  noteCard(latest, b.texts, qsoMinuteKey(b.texts), 5);
  noteCard(latest, a.texts, qsoMinuteKey(a.texts), 2);
  noteCard(latest, c.texts, qsoMinuteKey(c.texts), 9);
  ASSERT_TRUE(latest.any);
  EXPECT_EQ(latest.call, "OK1BB");
  EXPECT_EQ(latest.time, "12:00");
  EXPECT_EQ(latest.yr, "2026");
  EXPECT_EQ(latest.mon, "Dec");
  EXPECT_EQ(latest.day, "7");
  noteCard(latest, a.texts, qsoMinuteKey(a.texts), 6);
  EXPECT_EQ(latest.call, "DL1AA");
}

}  // namespace
}  // namespace morvak
