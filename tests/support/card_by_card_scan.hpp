// The scan of a text log line after line, every card made and stored at
// once through printCard: the reference that the scan in chunks must match.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

#include "card/cards.hpp"
#include "util/line_reader.hpp"
#include "log/log_scan.hpp"

namespace morvak::test {

inline void scanCardByCard(std::FILE* f) {
  BlockReader reader;
  openBlockReader(reader, f);
  fileEnd = false;
  while (!fileEnd) {
    const std::string_view line = readBlockLine(reader);
    if (line.size() < static_cast<std::size_t>(maxPos()) || !isQsoLine(line)) continue;
    logLine.assign(line);
    printCard(logLine);
  }
}

}  // namespace morvak::test
