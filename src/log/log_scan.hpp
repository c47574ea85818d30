// The scan of the log and the recognition of QSO lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "cfg/positions.hpp"

namespace morvak {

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
