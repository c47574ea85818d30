// The scan of a text log line after line through readLine, every card made
// and stored at once: the reference that the scan in chunks must match.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "card/card_sink.hpp"
#include "log/fields.hpp"
#include "log/log_scan.hpp"
#include "util/line_reader.hpp"

namespace morvak::test {

// The card of one log line, cut by the positions in force.
inline void printCard(CardSink& sink, std::string_view line) {
  std::string joined(lineJoinedRoom(line), '\0');
  char* room = joined.data();
  const Qso qso{lineCardTexts(line, room), {}};
  sinkQsos(sink, {&qso, 1});
}

inline void scanCardByCard(std::FILE* f, CardSink& sink) {
  std::string line;
  fileEnd = false;
  while (!fileEnd) {
    readLine(line, f);
    if (line.size() < static_cast<std::size_t>(maxPos()) || !isQsoLine(line)) continue;
    printCard(sink, line);
  }
}

}  // namespace morvak::test
