/*
 * Reads dates and times from text, checks them against the calendar and packs them into one
 * integer that sorts as time does. The digit reader gives -1 for text it cannot take, and the
 * range checks after it turn that into a refusal. Card keys are built in two steps, a day key held
 * in the caller's memo and then the time, and must come out equal to minuteKey of the same moment.
 */
#include "util/dates.hpp"

#include <algorithm>
#include <array>

#include "util/strings.hpp"

namespace morvak {

namespace {

// The value of a text of 1 to `most` digits; -1 for any other text.
int digitsValue(std::string_view s, std::size_t most) {
  // The limit on length also keeps the value within an int; callers here ask for 4 digits at most.
  if (s.empty() || s.size() > most) return -1;
  int v = 0;
  for (const char c : s) {
    if (!isdigitChar(c)) return -1;
    v = v * 10 + (c - '0');
  }
  return v;
}

// "hh:mm", each part one or two digits.
bool readTime(std::string_view s, int& hour, int& minute) {
  const std::size_t colon = s.find(':');
  if (colon == std::string_view::npos) return false;
  hour = digitsValue(s.substr(0, colon), 2);
  minute = digitsValue(s.substr(colon + 1), 2);
  // The hour and minute may already be overwritten when this gives false, so callers pass
  // variables of their own and copy them out on success.
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59;
}

}  // namespace

int64_t minuteKey(const QsoMinute& m) {
  if (m.year == 0) return 0;
  // Each factor is larger than the greatest value added after it, so different valid moments get
  // different keys. 2026-01-07 12:30 gives 26339, 842855, 20228532 and then 1213711950. Year 9999
  // goes past 32 bits, hence int64_t.
  return ((((int64_t{m.year} * 13 + m.month) * 32 + m.day) * 24 + m.hour) * 60) + m.minute;
}

bool validDate(int year, int month, int day) {
  // The month has to be checked before it indexes the table below.
  if (year < 1 || month < 1 || month > 12 || day < 1) return false;
  constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  const int last = days[static_cast<std::size_t>(month - 1)] + (month == 2 && leap ? 1 : 0);
  return day <= last;
}

// The three letters of a month's short name in upper case, as one number.
constexpr uint32_t shortMonthKey(char a, char b, char c) {
  return static_cast<uint32_t>(static_cast<unsigned char>(upperChar(a))) << 16 |
         static_cast<uint32_t>(static_cast<unsigned char>(upperChar(b))) << 8 |
         static_cast<uint32_t>(static_cast<unsigned char>(upperChar(c)));
}

int monthNumber(std::string_view text) {
  // Most logs write the short name: one comparison of numbers a month.
  if (text.size() == 3) {
    const uint32_t key = shortMonthKey(text[0], text[1], text[2]);
    for (std::size_t k = 0; k < monthNames.size(); ++k)
      if (key == shortMonthKey(monthNames[k][0], monthNames[k][1], monthNames[k][2]))
        return static_cast<int>(k) + 1;
  }
  // A number may stand in a wider column: "1  " and "01 " are January.
  std::string_view number = text;
  while (!number.empty() && number.back() == ' ') number.remove_suffix(1);
  const int n = digitsValue(number, 2);
  if (n >= 1 && n <= 12) return n;
  // A number outside the range, such as "0" or "13", is refused here; only text that is no number
  // of one or two digits goes on to the names.
  if (n >= 0) return 0;
  for (std::size_t k = 0; k < monthNames.size(); ++k)
    if (sameLetters(text, monthNames[k]) || sameLetters(text, monthNames[k].substr(0, 3)))
      return static_cast<int>(k) + 1;
  return 0;
}

bool cardMinute(std::string_view yr, std::string_view mon, std::string_view day,
                std::string_view time, QsoMinute& m) {
  while (!day.empty() && day.back() == ' ') day.remove_suffix(1);
  QsoMinute r;
  r.year = digitsValue(yr, 4);
  r.month = monthNumber(mon);
  r.day = digitsValue(day, 2);
  if (!validDate(r.year, r.month, r.day) || !readTime(time, r.hour, r.minute)) return false;
  m = r;
  return true;
}

namespace {

bool sameDay(const DayMemo& m, std::string_view yr, std::string_view mon, std::string_view day) {
  // The texts lie in the memo without separators, so the lengths must match too: "1" and "12" give
  // the same bytes as "11" and "2".
  if (!m.kept || yr.size() != m.yr || mon.size() != m.mon || day.size() != m.day) return false;
  const char* at = m.texts.data();
  return yr.compare(0, yr.size(), at, m.yr) == 0 &&
         mon.compare(0, mon.size(), at + m.yr, m.mon) == 0 &&
         day.compare(0, day.size(), at + m.yr + m.mon, m.day) == 0;
}

int64_t dayKeyOf(std::string_view yr, std::string_view mon, std::string_view day) {
  const int year = digitsValue(yr, 4);
  const int month = monthNumber(mon);
  const int d = digitsValue(day, 2);
  if (!validDate(year, month, d)) return -1;
  return (int64_t{year} * 13 + month) * 32 + d;
}

}  // namespace

int64_t cardMinuteKey(DayMemo& dayMemo, std::string_view yr, std::string_view mon,
                      std::string_view day, std::string_view time) {
  while (!day.empty() && day.back() == ' ') day.remove_suffix(1);
  if (!sameDay(dayMemo, yr, mon, day)) {
    // An invalid date is remembered as -1, so its repeats are refused without being parsed again.
    dayMemo.dayKey = dayKeyOf(yr, mon, day);
    // Texts too long for the array are not kept: the day key serves this call, and the next call
    // parses afresh.
    dayMemo.kept = yr.size() + mon.size() + day.size() <= dayMemo.texts.size();
    if (dayMemo.kept) {
      dayMemo.yr = yr.size();
      dayMemo.mon = mon.size();
      dayMemo.day = day.size();
      char* at = dayMemo.texts.data();
      at = std::copy(yr.begin(), yr.end(), at);
      at = std::copy(mon.begin(), mon.end(), at);
      std::copy(day.begin(), day.end(), at);
    }
  }
  int hour = 0, minute = 0;
  if (dayMemo.dayKey < 0 || !readTime(time, hour, minute)) return 0;
  // These are the last two steps of minuteKey; a change to the factors there must be made here and
  // in dayKeyOf as well.
  return (dayMemo.dayKey * 24 + hour) * 60 + minute;
}

int64_t cardMinuteKey(std::string_view yr, std::string_view mon, std::string_view day,
                      std::string_view time) {
  DayMemo once;
  return cardMinuteKey(once, yr, mon, day, time);
}

bool settingMinute(std::string_view text, QsoMinute& m, bool& withTime) {
  // YYYY-MM-DD, then nothing or a blank and HH:MM.
  if (text.size() < 10 || text[4] != '-' || text[7] != '-') return false;
  QsoMinute r;
  r.year = text.substr(0, 4).find_first_not_of("0123456789") == std::string_view::npos
               ? digitsValue(text.substr(0, 4), 4)
               : -1;
  r.month = digitsValue(text.substr(5, 2), 2);
  r.day = digitsValue(text.substr(8, 2), 2);
  if (!validDate(r.year, r.month, r.day)) return false;
  const std::string_view rest = text.substr(10);
  bool timed = false;
  if (!rest.empty()) {
    // The fixed size and colon position demand two digits for the hour and for the minute, which
    // readTime alone does not: " 7:30" is refused.
    if (rest.size() != 6 || rest[0] != ' ' || rest[3] != ':' ||
        !readTime(rest.substr(1), r.hour, r.minute))
      return false;
    timed = true;
  }
  m = r;
  withTime = timed;
  return true;
}

QsoMinute utcMinute(std::time_t t) {
  std::tm tm{};
  QsoMinute m;
  if (gmtime_r(&t, &tm) == nullptr) return m;
  // tm_year counts from 1900 and tm_mon from 0.
  m.year = tm.tm_year + 1900;
  m.month = tm.tm_mon + 1;
  m.day = tm.tm_mday;
  m.hour = tm.tm_hour;
  m.minute = tm.tm_min;
  return m;
}

}  // namespace morvak
