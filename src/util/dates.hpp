// Dates and times of QSOs: read from the texts of a card or of a setting,
// and compared to the minute.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string_view>

namespace morvak {

// The names of the months, January first.
inline constexpr std::array<std::string_view, 12> monthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// The three-letter name of month 1 to 12: "Jan" to "Dec".
constexpr std::string_view shortMonthName(int month) {
  return monthNames[static_cast<std::size_t>(month - 1)].substr(0, 3);
}

// A moment to the minute. A zero year means no date at all.
struct QsoMinute {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// One number that orders moments as time does (0 for no date).
int64_t minuteKey(const QsoMinute& m);
// True for a day that the calendar has (Gregorian, leap years counted).
bool validDate(int year, int month, int day);
// The number 1 to 12 of a month text: Jan to Dec or the full English name,
// in any letter case, or the number itself ("1" to "12", "01"); 0 for any
// other text.
int monthNumber(std::string_view text);
// The moment of a card's texts: the year with its century ("2026"), the
// month text, the day ("7") and the time "hh:mm". False (m unchanged) when
// they name no valid moment.
bool cardMinute(std::string_view yr, std::string_view mon, std::string_view day,
                std::string_view time, QsoMinute& m);
// The date texts of the last card whose key was asked for, and what they
// gave: most QSOs of a log share their date with the QSO before. One for
// each reader of a stream of QSOs, made with it.
struct DayMemo {
  std::array<char, 24> texts{};  // year, month and day, one after another
  std::size_t yr = 0, mon = 0, day = 0;
  bool kept = false;
  int64_t dayKey = -1;  // (year * 13 + month) * 32 + day; -1: no valid day
};
// minuteKey of the moment cardMinute reads from a card's texts, 0 when they
// name none. The memo keeps the date of the texts before, so that the QSOs
// of one day cost a look at their time alone.
int64_t cardMinuteKey(DayMemo& memo, std::string_view yr, std::string_view mon,
                      std::string_view day, std::string_view time);
// The same for texts on their own.
int64_t cardMinuteKey(std::string_view yr, std::string_view mon, std::string_view day,
                      std::string_view time);
// A date setting: "YYYY-MM-DD" or "YYYY-MM-DD HH:MM". withTime tells which.
// False for any other text and for a day or time that does not exist.
bool settingMinute(std::string_view text, QsoMinute& m, bool& withTime);
// The moment of a system time in UTC, to the minute; no date (a zero year)
// for a time the calendar functions cannot take.
QsoMinute utcMinute(std::time_t t);

}  // namespace morvak
