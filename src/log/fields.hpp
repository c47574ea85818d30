// The fields of a log line, cut by the positions in force.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "log/qso.hpp"
#include "cfg/positions.hpp"

namespace morvak {

// The columns first to last of the line, both included, as far as the line
// goes (a first column below 0 is 0): the one cut of a field from a line.
// Inline: the recognisers and the card texts cut every line of the log.
inline std::string_view lineColumns(std::string_view line, int first, int last) {
  first = std::max(first, 0);
  if (last < first || static_cast<std::size_t>(first) >= line.size()) return {};
  const auto end = std::min<std::size_t>(static_cast<std::size_t>(last), line.size() - 1);
  // In bounds by the test above: no second test of substr.
  return {line.data() + first, end + 1 - static_cast<std::size_t>(first)};
}

void getChunk(std::string& dest, std::string_view line, const tlpos& q);
// The text getChunk gives, as a view into the line.
std::string_view chunkView(std::string_view line, const tlpos& q);

// The nine field texts of a log line, cut with the positions in force.
struct QsoFields {
  std::string wrk, yr, mon, day, hr, min, frq, mod, rpt;
};
QsoFields cutQsoFields(std::string_view line);

// The card texts of a QSO line, cut by the positions in force: views into
// the line, but for the year with its century and the time "hr:min", which
// are put together at `room` (lineJoinedRoom bytes); `room` then points past them.
CardTexts lineCardTexts(std::string_view line, char*& room);
// The room the joined texts of one line may take.
std::size_t lineJoinedRoom(std::string_view line);

}  // namespace morvak
