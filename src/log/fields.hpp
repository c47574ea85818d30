// The fields of a log line, cut by the positions in force.
#pragma once

#include <string>
#include <string_view>

#include "cfg/positions.hpp"

namespace morvak {

void getChunk(std::string& dest, std::string_view line, const tlpos& q);
// The text getChunk gives, as a view into the line.
std::string_view chunkView(std::string_view line, const tlpos& q);

// The nine field texts of a log line, cut with the positions in force.
struct QsoFields {
  std::string wrk, yr, mon, day, hr, min, frq, mod, rpt;
};
QsoFields cutQsoFields(std::string_view line);

}  // namespace morvak
