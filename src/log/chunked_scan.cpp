#include "log/chunked_scan.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "card/cards.hpp"
#include "log/line_reader.hpp"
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
// their cards. Chunk number n of the scan lives in place n % ring size.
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
  std::atomic<long> composed{-1};  // the number of the last chunk composed in this place
};

// What the threads of one scan share. The counters only grow; a thread
// that needs one to reach a value waits on it.
struct ScanPipeline {
  std::FILE* log = nullptr;
  std::size_t chunkBytes = 0;
  std::size_t shortest = 0;  // the shortest line that can hold a QSO
  int16_t startNo = 0;       // crdNo before the first card of the scan
  std::vector<ScanChunk> ring;
  // Twice the chunks read, plus one once the reader is done.
  std::atomic<long> filled{0};
  std::atomic<long> claimed{0};  // the next chunk for a worker
  // The chunks counted, in order; the worker whose chunk is next adds its
  // cards to cardsCounted and then moves the count on.
  std::atomic<long> counted{0};
  long cardsCounted = 0;
  std::atomic<long> stoppedAt{-1};  // the chunk with the Ctrl-Z that ends the log
  std::atomic<long> written{0};     // chunks done with, their places free for others
  // A plain file is written by the workers, each chunk's records at their
  // place, which the worker whose chunk is next takes from nextPlace.
  PsPlaces places;
  std::atomic<long> placed{0};
  off_t nextPlace = 0;
  std::atomic<bool> placeFailed{false};
};

static ScanChunk& chunkAt(ScanPipeline& p, long n) {
  return p.ring[static_cast<std::size_t>(n) % p.ring.size()];
}

static void waitForAtLeast(std::atomic<long>& counter, long value) {
  for (long now = counter.load(); now < value; now = counter.load()) counter.wait(now);
}

static void moveOn(std::atomic<long>& counter, long value) {
  counter.store(value);
  counter.notify_all();
}

// Waits until chunk n is read; false when the log ended before it.
static bool chunkRead(ScanPipeline& p, long n) {
  long now = p.filled.load();
  while (now / 2 <= n && now % 2 == 0) {
    p.filled.wait(now);
    now = p.filled.load();
  }
  return now / 2 > n;
}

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

// Chunk n's turn, after every chunk before it: it learns how many cards
// come before it. After a Ctrl-Z the log has ended, and a chunk read past
// it has no cards.
static void countCards(ScanPipeline& p, long n, ScanChunk& c) {
  waitForAtLeast(p.counted, n);
  const long stop = p.stoppedAt.load();
  if (stop >= 0) c.qsoLines.clear();
  c.firstCard = p.cardsCounted;
  p.cardsCounted += static_cast<long>(c.qsoLines.size());
  if (stop < 0 && c.stopped) p.stoppedAt.store(n);
  moveOn(p.counted, n + 1);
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

// Everything a chunk needs before it can be written.
static void composeChunk(ScanPipeline& p, long n, ScanChunk& c) {
  findQsoLines(c, p.shortest);
  countCards(p, n, c);
  writeRecords(c, p.startNo);
}

// Writes the records of chunk n at their place in the document, after
// those of every chunk before it.
static void placeChunk(ScanPipeline& p, long n, const ScanChunk& c) {
  waitForAtLeast(p.placed, n);
  const off_t at = p.nextPlace;
  p.nextPlace += static_cast<off_t>(c.recordBytes);
  moveOn(p.placed, n + 1);
  const std::string_view records(c.records.data.get(), c.recordBytes);
  if (!PS_writeAt(p.places.fd, records, at)) p.placeFailed.store(true);
}

// A worker: the next chunk not taken, as long as there is one.
static void composeChunks(ScanPipeline* p) {
  for (;;) {
    const long n = p->claimed.fetch_add(1);
    if (!chunkRead(*p, n)) return;
    ScanChunk& c = chunkAt(*p, n);
    composeChunk(*p, n, c);
    if (p->places.fd >= 0) placeChunk(*p, n, c);
    moveOn(c.composed, n);
  }
}

// The reader: chunk after chunk into the ring, each into a place whose
// chunk has been written, until the log ends.
static void readChunks(ScanPipeline* p) {
  if (!chunkRead(*p, 0)) return;  // the scan went on without threads
  for (long n = 1; !chunkAt(*p, n - 1).lastChunk && p->stoppedAt.load() < 0; ++n) {
    waitForAtLeast(p->written, n - static_cast<long>(p->ring.size()) + 1);
    fillChunk(chunkAt(*p, n), p->log, &chunkAt(*p, n - 1), p->chunkBytes);
    p->filled.fetch_add(2);
    p->filled.notify_all();
  }
  p->filled.fetch_add(1);
  p->filled.notify_all();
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

// Writes a composed chunk and takes over what its cards leave: the counts,
// the last-card settings and the last QSO line.
static void writeChunk(const ScanPipeline& p, const ScanChunk& c) {
  if (p.places.fd < 0) sPS(std::string_view(c.records.data.get(), c.recordBytes));
  if (c.qsoLines.empty()) return;
  const long cards = static_cast<long>(c.qsoLines.size());
  crdCntTot += cards;
  crdNo = sheetNumber(p.startNo, c.firstCard + cards - 1);
  rememberLastCards(c);
  logLine.assign(c.qsoLines.back());
}

// The whole scan in this thread, from chunk 0, which is read already.
static void scanAlone(ScanPipeline& p) {
  for (long n = 0;; ++n) {
    ScanChunk& c = chunkAt(p, n);
    composeChunk(p, n, c);
    writeChunk(p, c);
    if (c.lastChunk || p.stoppedAt.load() >= 0) return;
    fillChunk(chunkAt(p, n + 1), p.log, &c, p.chunkBytes);
  }
}

// This thread's part when the others run: the chunks in order as they are
// composed, written here unless the workers wrote them.
static void writeChunks(ScanPipeline& p) {
  for (long n = 0; chunkRead(p, n); ++n) {
    ScanChunk& c = chunkAt(p, n);
    waitForAtLeast(c.composed, n);
    writeChunk(p, c);
    moveOn(p.written, n + 1);
  }
}

static unsigned workerCount(unsigned asked) {
  if (asked > 0) return asked;
  const unsigned cores = std::thread::hardware_concurrency();
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 16u);
}

void scanTextLog(std::FILE* f, ScanShape shape) {
  const unsigned workers = workerCount(shape.workers);
  ScanPipeline p;
  p.log = f;
  // A chunk holds at least one line of 159 characters and its line end.
  p.chunkBytes = std::max(shape.chunkBytes, maxText + 1);
  p.shortest = static_cast<std::size_t>(std::max<int16_t>(maxPos(), 0));
  p.startNo = crdNo;
  // Room for every worker's chunk and as many read ahead or waiting to be
  // written.
  p.ring = std::vector<ScanChunk>(2 * std::size_t{workers} + 2);
  fillChunk(p.ring[0], f, nullptr, p.chunkBytes);
  if (p.ring[0].lastChunk) {
    scanAlone(p);
    return;
  }
  // The records of a plain file are written by the workers, at their places.
  p.places = PS_openPlaces();
  p.nextPlace = p.places.at;
  std::vector<std::thread> threads;
  bool allStarted = true;
  try {
    threads.emplace_back(readChunks, &p);
    for (unsigned k = 0; k < workers; ++k) threads.emplace_back(composeChunks, &p);
  } catch (const std::system_error&) {
    allStarted = false;
  }
  // Chunk 0 is there: the threads begin. Should the system have refused
  // one, those started end at once, and the scan goes on in this thread.
  p.filled.fetch_add(allStarted ? 2 : 1);
  p.filled.notify_all();
  if (allStarted) writeChunks(p);
  for (std::thread& t : threads) t.join();
  PS_closePlaces(p.places, p.nextPlace, p.placeFailed.load());
  if (allStarted) return;
  p.places.fd = -1;
  scanAlone(p);
}

}  // namespace morvak
