#include "log/chunked_scan.hpp"

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "log/qso.hpp"
#include "log/fields.hpp"
#include "log/log_scan.hpp"
#include "util/line_reader.hpp"
#include "util/strings.hpp"

namespace morvak {

// The bytes of one chunk of the log. The room is not cleared when it is
// made, which would cost as much as filling it.
struct Chunk {
  std::unique_ptr<char[]> bytes;
  std::size_t room = 0;
  std::size_t filled = 0;
  bool last = false;  // the log has no bytes after these
};

// Gives c room for at least `size` bytes, keeping what it holds.
static void makeRoom(Chunk& c, std::size_t size) {
  if (c.room >= size) return;
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  if (c.filled > 0) std::copy_n(c.bytes.get(), c.filled, bigger.get());
  c.bytes = std::move(bigger);
  c.room = size;
}

// Fills the chunk from f up to its room, or until the log ends (or fails to
// read, which the caller asks ferror about).
static void fill(Chunk& c, std::FILE* f) {
  while (!c.last && c.filled < c.room) {
    const std::size_t got =
        f == nullptr ? 0 : std::fread(c.bytes.get() + c.filled, 1, c.room - c.filled, f);
    if (got == 0) c.last = true;
    c.filled += got;
  }
}

static bool inside(std::string_view part, const Chunk& c) {
  const std::less<const char*> below;
  return !below(part.data(), c.bytes.get()) && below(part.data(), c.bytes.get() + c.filled);
}

void readLogLines(std::string_view head, std::FILE* f, ScanShape shape, ChunkLines onChunk,
                  void* ctx) {
  Chunk c;
  makeRoom(c, std::max({shape.chunkBytes, head.size(), maxText + 1}));
  if (!head.empty()) std::memcpy(c.bytes.get(), head.data(), head.size());
  c.filled = head.size();
  std::vector<std::string_view> lines;
  std::deque<std::string> kept;  // lines the reader put together in its own room
  BlockReader reader;
  for (;;) {
    fill(c, f);
    openMemoryReader(reader, std::string_view(c.bytes.get(), c.filled), c.last);
    lines.clear();
    kept.clear();
    for (;;) {
      std::string_view line = nextBlockLine(reader);
      if (reader.incomplete) break;
      // A line put together in the reader's room is gone with the next one.
      if (!inside(line, c) && !line.empty()) line = kept.emplace_back(line);
      lines.push_back(line);
      if (reader.ended) break;
    }
    onChunk(lines, ctx);
    if (reader.ended) return;
    // The line the chunk ends in begins the next one; a chunk too small
    // for a single line (a long run of carriage returns) grows.
    const std::size_t rest = c.filled - reader.pos;
    std::memmove(c.bytes.get(), c.bytes.get() + reader.pos, rest);
    c.filled = rest;
    if (reader.pos == 0) makeRoom(c, 2 * c.room);
  }
}

// The QSOs of a chunk and the room for the texts they put together.
struct QsoBatch {
  const QsoConsumer* to = nullptr;
  LogCounts* counts = nullptr;
  std::size_t shortest = 0;
  std::vector<std::string_view> qsoLines;
  std::vector<Qso> qsos;
  std::string joined;
};

// The QSOs of lines [from, to) of the chunk's QSO lines go to the sink as
// one batch.
static void sinkBatch(QsoBatch& b, std::size_t from, std::size_t to) {
  std::size_t room = 0;
  for (std::size_t k = from; k < to; ++k) room += lineJoinedRoom(b.qsoLines[k]);
  // The year and time texts of the batch stay where they are put.
  if (b.joined.size() < room) b.joined.resize(std::max(room, 2 * b.joined.size()));
  char* at = b.joined.data();
  b.qsos.resize(to - from);
  for (std::size_t k = from; k < to; ++k) b.qsos[k - from].texts = lineCardTexts(b.qsoLines[k], at);
  b.counts->qsos += static_cast<long>(b.qsos.size());
  b.to->take(b.qsos, b.to->ctx);
}

static void sinkChunk(std::span<const std::string_view> lines, void* ctx) {
  QsoBatch& b = *static_cast<QsoBatch*>(ctx);
  b.qsoLines.clear();
  for (const std::string_view line : lines)
    if (line.size() >= b.shortest && isQsoLine(line)) b.qsoLines.push_back(line);
  // Batches of a thousand QSOs keep the card texts and their records small
  // enough to stay in the processor's caches.
  constexpr std::size_t batchSize = 1024;
  for (std::size_t from = 0; from < b.qsoLines.size(); from += batchSize)
    sinkBatch(b, from, std::min(from + batchSize, b.qsoLines.size()));
}

// A listing takes every line long enough to hold the fields, one by one,
// with the QSO of each QSO line.
static void listChunk(std::span<const std::string_view> lines, void* ctx) {
  QsoBatch& b = *static_cast<QsoBatch*>(ctx);
  for (const std::string_view line : lines) {
    if (line.size() < b.shortest) continue;
    LogRecord record;
    record.line = line;
    Qso q;
    if (isQsoLine(line)) {
      if (b.joined.size() < lineJoinedRoom(line)) b.joined.resize(lineJoinedRoom(line));
      char* room = b.joined.data();
      q.texts = lineCardTexts(line, room);
      record.qso = &q;
      ++b.counts->qsos;
    }
    b.to->list(record, b.to->ctx);
  }
}

void scanTextLog(std::FILE* f, ScanShape shape, std::string_view head, const QsoConsumer& to,
                 LogCounts& counts) {
  QsoBatch batch;
  batch.to = &to;
  batch.counts = &counts;
  batch.shortest = static_cast<std::size_t>(std::max<int16_t>(maxPos(), 0));
  readLogLines(head, f, shape, to.list != nullptr ? listChunk : sinkChunk, &batch);
}

}  // namespace morvak
