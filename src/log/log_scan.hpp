// The scan of the log and the recognition of QSO lines.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "log/positions.hpp"

namespace morvak {

extern std::string logLine;     // the current log line, line end removed
extern std::FILE* genLogFile;   // the log while it is being read

bool other_readLog();
int16_t maxPos();
bool isCallStr(std::string_view line, const tlpos& q);
bool isIntStr(std::string_view line, const tlpos& q);
bool isDayStr(std::string_view line, const tlpos& q);
bool isHrStr(std::string_view line, const tlpos& q);
bool isMinStr(std::string_view line, const tlpos& q);

}  // namespace morvak
