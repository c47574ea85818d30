/*
 * Checks the conversions between date texts, QsoMinute values and the integer keys that order
 * them. Card texts are read leniently and setting texts strictly, and both kinds of reader report
 * refusal by their result. The key tests rest on cardMinute and minuteKey as the reference for
 * cardMinuteKey, so a change in how cards are read has to reach both paths.
 */
#include "util/dates.hpp"

#include <gtest/gtest.h>

#include <string>

namespace morvak {
namespace {

// A result of 0 means no month. Names count in any case, but only as three letters or in full, so
// "Janu" is refused. Blanks may follow a number ("1  ") but not a name ("May ").
TEST(Dates, MonthTexts) {
  const struct {
    const char* text;
    int month;
  } cases[] = {{"Jan", 1},  {"jan", 1},   {"JANUARY", 1}, {"february", 2}, {"Sep", 9},
               {"12", 12},  {"01", 1},    {"1", 1},       {"0", 0},        {"13", 0},
               {"", 0},     {"Janu", 0},  {"Ja", 0},      {"123", 0},      {"May ", 0},
               {"1  ", 1},  {"01 ", 1},   {"12 ", 12},    {"13 ", 0},      {"   ", 0}};
  for (const auto& c : cases) EXPECT_EQ(monthNumber(c.text), c.month) << c.text;
  // The short names the readers put on the cards read back as their month.
  const char* shortNames[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  // Months count from 1 and both arrays from 0, hence m - 1. The short and the full name must each
  // lead back to the same number.
  for (int m = 1; m <= 12; ++m) {
    EXPECT_EQ(shortMonthName(m), shortNames[m - 1]);
    EXPECT_EQ(monthNumber(shortMonthName(m)), m);
    EXPECT_EQ(monthNumber(monthNames[static_cast<std::size_t>(m - 1)]), m);
  }
}

TEST(Dates, CardTextsNameAMoment) {
  QsoMinute m;
  // The day may carry a trailing blank, as in "7 ".
  ASSERT_TRUE(cardMinute("2026", "Dec", "7 ", "14:05", m));
  EXPECT_EQ(m.year, 2026);
  EXPECT_EQ(m.month, 12);
  EXPECT_EQ(m.day, 7);
  EXPECT_EQ(m.hour, 14);
  EXPECT_EQ(m.minute, 5);
  EXPECT_TRUE(cardMinute("2024", "feb", "29", "0:0", m));
  EXPECT_FALSE(cardMinute("2023", "feb", "29", "00:00", m));  // no leap year
  // 1900 is divisible by 100 but not by 400, so it has no 29 February.
  EXPECT_FALSE(cardMinute("1900", "2", "29", "00:00", m));
  EXPECT_FALSE(cardMinute("2026", "Dec", "7", "24:00", m));
  EXPECT_FALSE(cardMinute("2026", "Dec", "7", "1200", m));
  EXPECT_FALSE(cardMinute("20x6", "Dec", "7", "12:00", m));
  EXPECT_FALSE(cardMinute("2026", "Dez", "7", "12:00", m));
  // The last accepted text was 29 February 2024; the refusals since then must not have written to
  // m, not even the parts that could be read.
  EXPECT_EQ(m.year, 2024);  // a refused text leaves the moment alone
}

// The key of card texts is the key of the moment cardMinute reads, whatever
// came before: the day kept from the texts before must never leak into the
// next QSO's.
TEST(Dates, KeyOfCardTextsInAnyOrder) {
  const struct {
    const char *yr, *mon, *day, *time;
  } cases[] = {{"2026", "Dec", "7 ", "14:05"},  {"2026", "Dec", "7", "14:06"},
               {"2026", "Dec", "7", "24:00"},   {"2026", "dec", "7", "14:07"},
               {"2023", "feb", "29", "00:00"},  {"2024", "feb", "29", "00:00"},
               {"2024", "feb", "29", "0:1"},    {"2024", "FEBRUARY", "29", "00:02"},
               {"20x6", "Dec", "7", "12:00"},   {"2026", "Dec", "7", "12:00"},
               {"2026", "12", "07", "12:00"},   {"2026", "Dez", "7", "12:00"},
               {"2026", "September", "30", "23:59"},
               {"2026", "Sep", "31", "23:59"}};
  // The second pass starts with whatever the last case, the refused 31 September, left behind, and
  // meets each text again after all the others.
  for (int pass = 0; pass < 2; ++pass)
    for (const auto& c : cases) {
      QsoMinute m;
      // The expected key is worked out afresh from the texts, with 0 for those that cardMinute
      // refuses.
      const int64_t expected = cardMinute(c.yr, c.mon, c.day, c.time, m) ? minuteKey(m) : 0;
      EXPECT_EQ(cardMinuteKey(c.yr, c.mon, c.day, c.time), expected)
          << c.yr << " " << c.mon << " " << c.day << " " << c.time;
    }
  // Texts too long to keep are read each time.
  const std::string longMonth(40, 'x');
  // The same call is made twice so that a repeat of an overlong text is tested as well as its
  // first reading.
  EXPECT_EQ(cardMinuteKey("2026", longMonth, "7", "12:00"), 0);
  EXPECT_EQ(cardMinuteKey("2026", longMonth, "7", "12:00"), 0);
}

TEST(Dates, SettingTexts) {
  QsoMinute m;
  // Starts as true so that the false expected below must have been written by settingMinute.
  bool timed = true;
  ASSERT_TRUE(settingMinute("2026-12-24", m, timed));
  EXPECT_FALSE(timed);
  ASSERT_TRUE(settingMinute("2026-12-24 23:59", m, timed));
  EXPECT_TRUE(timed);
  EXPECT_EQ(m.minute, 59);
  // Widths and separators are fixed: a one-digit month, a two-digit year, an underscore or a
  // trailing blank is refused. "+026" has the right width, but a sign is no digit.
  for (const char* bad : {"2026-13-01", "2026-02-30", "2026-1-01", "26-12-24", "2026-12-24_12:00",
                          "2026-12-24 12:60", "2026-12-24 1200", "2026/12/24", "", "0",
                          "2026-12-24 12:00 ", "+026-12-24"})
    EXPECT_FALSE(settingMinute(bad, m, timed)) << bad;
}

// From a to b the year rises while every other field falls, so the year must weigh most. The
// default moment has key 0, the value that cardMinuteKey gives for refused texts.
TEST(Dates, KeysOrderLikeTime) {
  const QsoMinute a{2025, 12, 31, 23, 59}, b{2026, 1, 1, 0, 0}, c{2026, 1, 1, 0, 1};
  EXPECT_LT(minuteKey(a), minuteKey(b));
  EXPECT_LT(minuteKey(b), minuteKey(c));
  EXPECT_EQ(minuteKey(QsoMinute{}), 0);
}

TEST(Dates, UtcMinuteOfSystemTime) {
  // 2026-12-31 23:59:30 UTC, and the minute after it in the next year.
  const QsoMinute m = utcMinute(std::time_t{1798761570});
  EXPECT_EQ(minuteKey(m), minuteKey(QsoMinute{2026, 12, 31, 23, 59}));
  // Thirty seconds later the minute, hour, day, month and year all turn over. In the first time
  // the 30 seconds past 23:59 are dropped, not rounded up.
  EXPECT_EQ(minuteKey(utcMinute(std::time_t{1798761600})), minuteKey(QsoMinute{2027, 1, 1, 0, 0}));
  EXPECT_EQ(minuteKey(utcMinute(std::time_t{0})), minuteKey(QsoMinute{1970, 1, 1, 0, 0}));
}

}  // namespace
}  // namespace morvak
