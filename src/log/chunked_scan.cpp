#include "log/chunked_scan.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "card/cards.hpp"
#include "util/line_reader.hpp"
#include "log/log_scan.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

namespace morvak {

// Room for bytes that are always written before they are read: it is not
// cleared when it is made, which would cost as much as filling it.
struct ByteRoom {
  std::unique_ptr<char[]> data;
  std::size_t size = 0;
};

// Gives b room for at least `size` bytes, keeping the first `keep`.
static void makeRoom(ByteRoom& b, std::size_t size, std::size_t keep) {
  if (b.size >= size) return;
  auto bigger = std::make_unique_for_overwrite<char[]>(size);
  if (keep > 0) std::copy_n(b.data.get(), keep, bigger.get());
  b.data = std::move(bigger);
  b.size = size;
}

// One chunk of the log: whole lines, its QSO lines, and the records of
// their cards.
struct ScanChunk {
  ByteRoom bytes;           // room for the log bytes of one chunk
  std::size_t filled = 0;   // bytes read into it
  std::size_t whole = 0;    // of these, whole lines; the rest begins the next chunk
  bool lastChunk = false;   // the log has no bytes after it
  std::vector<std::string_view> qsoLines;  // its QSO lines, in the order of the log
  std::deque<std::string> keptLines;       // QSO lines the reader put together (they held CRs)
  bool stopped = false;                    // a Ctrl-Z in it ends the log
  long firstCard = 0;                      // cards of the scan before its first one
  ByteRoom records;                        // the records of its cards,
  std::size_t recordBytes = 0;             // of which this much is written
  CardBuffers buffers;
};

static bool inside(std::string_view part, std::string_view whole) {
  const std::less<const char*> below;
  return !below(part.data(), whole.data()) && below(part.data(), whole.data() + whole.size());
}

// The bytes of the chunk that are whole lines. A line ends at a line feed,
// or after 159 characters, carriage returns not counted.
static std::size_t wholeLines(ScanChunk& c) {
  if (c.lastChunk) return c.filled;
  const std::string_view bytes(c.bytes.data.get(), c.filled);
  const std::size_t lf = bytes.rfind('\n');
  if (lf != std::string_view::npos) return lf + 1;
  // No line feed at all: the chunk is part of one line, in pieces of 159
  // characters. The line reader drops every carriage return and counts none,
  // so they can go here, and the pieces are counted in what is left.
  char* const begin = c.bytes.data.get();
  c.filled = static_cast<std::size_t>(std::remove(begin, begin + c.filled, '\r') - begin);
  if (std::string_view(begin, c.filled).find('\x1a') != std::string_view::npos)
    return c.filled;  // a Ctrl-Z ends the log within these bytes
  return c.filled / maxText * maxText;
}

// Reads the next chunk: the bytes after the whole lines of the chunk before,
// then what the log gives, until the chunk is full or the log ends.
static void fillChunk(ScanChunk& c, std::FILE* f, const ScanChunk* prev, std::size_t size) {
  makeRoom(c.bytes, size, 0);
  c.filled = 0;
  c.lastChunk = false;
  if (prev != nullptr) {
    c.filled = prev->filled - prev->whole;
    std::copy_n(prev->bytes.data.get() + prev->whole, c.filled, c.bytes.data.get());
  }
  for (;;) {
    while (c.filled < size) {
      const std::size_t got = std::fread(c.bytes.data.get() + c.filled, 1, size - c.filled, f);
      if (got == 0) {
        c.lastChunk = true;  // the end of the log, or a read error
        break;
      }
      c.filled += got;
    }
    c.whole = wholeLines(c);
    // Fewer than 159 characters once the carriage returns are gone: read on.
    if (c.whole > 0 || c.lastChunk) return;
  }
}

// The QSO lines of a chunk, found under the rules of the line reader.
static void findQsoLines(ScanChunk& c, std::size_t shortest) {
  const std::string_view text(c.bytes.data.get(), c.whole);
  c.qsoLines.clear();
  c.keptLines.clear();
  BlockReader reader;
  openMemoryReader(reader, text);
  while (!reader.ended) {
    std::string_view line = nextBlockLine(reader);
    if (line.size() < shortest || !isQsoLine(line)) continue;
    // A line put together in the reader's own room is gone with the next one.
    if (!inside(line, text)) line = c.keptLines.emplace_back(line);
    c.qsoLines.push_back(line);
  }
  c.stopped = reader.stopped;
}

// The records of the chunk's cards, numbered on their sheets as they
// follow the cards before them.
static void writeRecords(ScanChunk& c, int16_t startNo) {
  c.recordBytes = 0;
  // A record is seldom much longer than its line: room for a fifth more
  // than the chunk's bytes is nearly always enough.
  makeRoom(c.records, c.whole + c.whole / 5 + recordRoom, 0);
  for (std::size_t k = 0; k < c.qsoLines.size(); ++k) {
    const std::size_t needed = c.recordBytes + recordRoom;
    if (c.records.size < needed) makeRoom(c.records, 2 * needed, c.recordBytes);
    char* const at = c.records.data.get() + c.recordBytes;
    const int16_t no = sheetNumber(startNo, c.firstCard + static_cast<long>(k));
    char* const end = putCardRecord(at, lineCardTexts(c.qsoLines[k], c.buffers), no, c.buffers);
    c.recordBytes += static_cast<std::size_t>(end - at);
  }
}

// The last-card settings as the chunk's cards, one after the other, would
// leave them: for each setting the text of the last card whose text its
// rule accepts, looked for from the last card back.
static void rememberLastCards(const ScanChunk& c) {
  static CardBuffers buffers;
  const std::array<cfgElType*, 4> elements = lastCardElements();
  std::array<bool, 4> found{};
  std::size_t left = elements.size();
  for (std::size_t j = c.qsoLines.size(); j-- > 0 && left > 0;) {
    const LastCardTexts last = lastCardTexts(lineCardTexts(c.qsoLines[j], buffers));
    for (std::size_t e = 0; e < elements.size(); ++e) {
      if (found[e] || !takeLastText(*elements[e], last.texts[e])) continue;
      found[e] = true;
      --left;
    }
  }
}

// Writes the chunk's records and takes over what its cards leave: the
// counts, the last-card settings and the last QSO line.
static void writeChunk(const ScanChunk& c, int16_t startNo) {
  sPS(std::string_view(c.records.data.get(), c.recordBytes));
  if (c.qsoLines.empty()) return;
  const long cards = static_cast<long>(c.qsoLines.size());
  crdCntTot += cards;
  crdNo = sheetNumber(startNo, c.firstCard + cards - 1);
  rememberLastCards(c);
  logLine.assign(c.qsoLines.back());
}

void scanTextLog(std::FILE* f, ScanShape shape) {
  // A chunk holds at least one line of 159 characters and its line end.
  const std::size_t chunkBytes = std::max(shape.chunkBytes, maxText + 1);
  const std::size_t shortest = static_cast<std::size_t>(std::max<int16_t>(maxPos(), 0));
  const int16_t startNo = crdNo;
  long cards = 0;
  // Two chunks in turn: the bytes after the whole lines of one begin the next.
  ScanChunk chunks[2];
  const ScanChunk* prev = nullptr;
  for (std::size_t k = 0;; k ^= 1) {
    ScanChunk& c = chunks[k];
    fillChunk(c, f, prev, chunkBytes);
    findQsoLines(c, shortest);
    c.firstCard = cards;
    cards += static_cast<long>(c.qsoLines.size());
    writeRecords(c, startNo);
    writeChunk(c, startNo);
    // A Ctrl-Z ends the log in the chunk that holds it.
    if (c.lastChunk || c.stopped) return;
    prev = &c;
  }
}

}  // namespace morvak
