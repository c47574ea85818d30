// The scan of a text log in chunks.
//
// The log is read in chunks of whole lines. The QSO lines of a chunk are
// found and handed on as one batch, so that the records of a chunk go to the
// document at once and the last-card settings are taken once a chunk. The
// memory used does not grow with the log.
#pragma once

#include <cstddef>
#include <cstdio>
#include <span>
#include <string_view>

#include "log/qso.hpp"

namespace morvak {

struct ScanShape {
  std::size_t chunkBytes = std::size_t{1} << 18;  // log bytes a chunk holds, at least
};

// Called with the lines of one chunk, in the order of the log; the views
// hold during the call only.
using ChunkLines = void (*)(std::span<const std::string_view> lines, void* ctx);

// Reads a text log line by line under the rules of the line reader: first
// the bytes `head` (what was read of its start already), then the stream f
// (which may be null: nothing follows) to its end or its Ctrl-Z. Hands the
// lines on chunk by chunk.
void readLogLines(std::string_view head, std::FILE* f, ScanShape shape, ChunkLines onChunk,
                  void* ctx);

// Reads the text log as readLogLines does and hands every QSO line to `to`,
// in batches; to a listing (to.list set) every line long enough to hold the
// fields, one by one. The QSOs are counted in `counts`.
void scanTextLog(std::FILE* f, ScanShape shape, std::string_view head, const QsoConsumer& to,
                 LogCounts& counts);

}  // namespace morvak
