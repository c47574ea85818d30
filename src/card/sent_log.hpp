// The sent log: an ADIF file of the QSOs that got a card, for the logging
// program to mark them as sent. Records are written as the cards are made,
// through a small buffer, so memory stays the same for any log.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

#include "log/qso.hpp"
#include "util/dates.hpp"

namespace morvak {

// What a text log's frequency text gives in ADIF: a FREQ in MHz, a BAND
// ("20m"), or neither (the text then goes to the COMMENT).
struct FrequencyFields {
  std::string freq, band;
};
// A text with one decimal point is MHz as it stands; a whole number is a
// band in metres (160, 80, 60, 40, 30, 20, 17, 15, 12, 10, 6, 2, with or
// without "m" or "M") or, from 1000 on, kHz; any other text gives neither.
FrequencyFields frequencyFields(std::string_view text);

// Appends one ADIF field, "<NAME:n>value " with n the value's length in
// bytes. An empty value is left out.
void appendAdifField(std::string& out, std::string_view name, std::string_view value);
// The header of the file, up to and with <EOH> and its line end.
std::string sentLogHeader();
// Appends the record of one QSO with its line end. todayYmd is the day the
// cards were made ("YYYYMMDD", UTC), via the -sentvia letter or 0. An ADIF
// record keeps its BAND, FREQ, MODE and SUBMODE as they stood; a text
// line's texts are converted, and what does not convert goes to COMMENT.
void appendSentRecord(std::string& out, const Qso& q, std::string_view todayYmd, char via);
// "YYYYMMDD" of a moment.
std::string adifDate(const QsoMinute& m);

// A sent log being written to an open file: records gather in buf and go
// to the file in blocks. The caller opens the file (a temporary one, to be
// put in place after the run) and closes it.
struct SentLogWriter {
  std::FILE* file = nullptr;
  std::string buf;
  std::string today;  // "YYYYMMDD"
  char via = 0;
  bool failed = false;
  int error = 0;  // the system's error of the first write that failed
};

// Starts the file with its header. today is the UTC day of the run.
void startSentLog(SentLogWriter& w, std::FILE* file, const QsoMinute& today, char via);
// Adds the record of a QSO that got a card.
void addSentQso(SentLogWriter& w, const Qso& q);
// Writes what is left and flushes the file. False when any write failed.
bool finishSentLog(SentLogWriter& w);

}  // namespace morvak
