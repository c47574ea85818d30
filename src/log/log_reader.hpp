// One reader of logs: the kind of the log, told once by its start, chooses
// the reader, and every reader hands what it finds to the consumer it is
// given. The card run and the position test are two consumers of the same
// readers, so a new log format is added here alone.
#pragma once

#include <string>
#include <string_view>

#include "log/log_source.hpp"
#include "log/qso.hpp"

namespace morvak {

// Reads the opened log s from its head to its end with the reader of its
// kind and hands what it finds to `to`. False when a read failed (not yet
// reported: closeLog does that); what was read before has been handed on.
bool readLog(LogSource& s, const QsoConsumer& to, LogCounts& counts);

// Reads the log named by cfg.logFileName once, from its start to its end,
// and hands every QSO it holds to `to`. A missing log is an empty log,
// named on standard error, and so is a log that gives no QSO at all. False
// when the log cannot be opened or read: that is reported, and the QSOs
// read before a read error are handed on.
bool other_readLog(const QsoConsumer& to);

// The line under the card count that tells the records of an exchange log
// that gave no card, by reason ("Left out 9 of 8,219 records: 6 without
// TIME_ON, 3 without a call sign."); empty when every record gave one.
std::string leftOutRecordsLine(LogKind kind, const LogCounts& counts);
// Why a record of a log of that kind gives no card: "without TIME_ON".
std::string_view leftOutText(LogKind kind, LeftOut why);

// True when the frequency box is captioned "BAND" (in any letter case): an
// ADIF log then shows its BAND field.
bool adifBandWanted();

}  // namespace morvak
