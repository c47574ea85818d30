// The scan of the log and the recognition of QSO lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "cfg/positions.hpp"

namespace morvak {

// Reads the log named by cfg.logFileName once, from its start to its end,
// and hands every QSO it holds to the cards. A missing log is an empty log,
// named on standard error; a log that cannot be opened or read is reported
// and marks the run failed (the QSOs read before a read error keep their
// cards).
bool other_readLog();
// True when the frequency box is captioned "BAND" (in any letter case): an
// ADIF log then shows its BAND field.
bool adifBandWanted();
// The shortest line that can hold every field: the largest tail number.
int16_t maxPos();
// The recognisers look at the columns hd to tl of the line, whatever the
// kinds of the position.
bool isCallStr(std::string_view line, const tlpos& q);
bool isIntStr(std::string_view line, const tlpos& q);
bool isDayStr(std::string_view line, const tlpos& q);
bool isHrStr(std::string_view line, const tlpos& q);
bool isMinStr(std::string_view line, const tlpos& q);
// All five recognisers in their order: the line describes a QSO.
bool isQsoLine(std::string_view line);

}  // namespace morvak
