#include "util/line_reader.hpp"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <string_view>

#include "util/strings.hpp"

namespace morvak {

bool fileEnd = false;

static constexpr int ctrlZ = 26;

// Removes the carriage returns from the first n characters of text; gives
// the new length. The pieces between them move down in whole runs.
static std::size_t dropCRs(char* text, std::size_t n) {
  const std::string_view in(text, n);
  std::size_t at = in.find('\r');
  if (at == std::string_view::npos) return n;
  std::size_t out = at;
  while (at < n) {
    const std::size_t next = std::min(in.find('\r', at + 1), n);
    // Only characters before `next` are written, so the search ahead of it
    // still sees the text as it was read.
    std::memmove(text + out, text + at + 1, next - at - 1);
    out += next - at - 1;
    at = next;
  }
  return out;
}

// Goes on reading a line character by character until it holds 159
// characters or its line end. Gives the new length.
static std::size_t readRest(char* line, std::size_t n, std::FILE* f) {
  while (n < maxText) {
    const int c = getc_unlocked(f);
    if (c == EOF || c == ctrlZ) {
      // Ctrl-Z ends the file: push it back so that every later read ends there too.
      if (c == ctrlZ) std::ungetc(c, f);
      fileEnd = true;
      break;
    }
    if (c == '\r') continue;
    if (c == '\n') break;
    line[n++] = static_cast<char>(c);
  }
  return n;
}

// Reads the next line into line (room for 160 characters); gives its length.
// One fgets takes up to 159 bytes or a whole line at once; only a line that
// holds carriage returns and is longer than that is finished byte by byte.
static std::size_t readText(char* line, std::FILE* f) {
  // Every byte that fgets does not write stays non-zero, so the last NUL in
  // the buffer is the end of what it read, whatever NUL bytes the line holds.
  std::memset(line, 1, maxText + 1);
  if (std::fgets(line, static_cast<int>(maxText) + 1, f) == nullptr) {
    fileEnd = true;  // the end of the file (or a read error) before any byte
    return 0;
  }
  std::size_t got = std::strlen(line);
  if ((got == 0 || line[got - 1] != '\n') && got < maxText) {
    got = maxText;
    while (line[got] != '\0') --got;
  }
  const bool lineEnd = got > 0 && line[got - 1] == '\n';
  if (lineEnd) --got;

  const std::size_t z = std::string_view(line, got).find(static_cast<char>(ctrlZ));
  if (z != std::string_view::npos) {
    // Ctrl-Z ends the file. What fgets read after it is never seen: the
    // pushed-back Ctrl-Z ends every later read at once.
    std::ungetc(ctrlZ, f);
    fileEnd = true;
    return dropCRs(line, z);
  }
  const std::size_t n = dropCRs(line, got);
  if (lineEnd) return n;
  if (got < maxText) {
    fileEnd = true;  // a last line without a line end
    return n;
  }
  // 159 bytes without a line end: the carriage returns among them do not
  // count, so the line may take more.
  return readRest(line, n, f);
}

// Reads the next line into buf as readLine gives it; true when 159
// characters were read without the line's end.
static bool readInto(std::string& buf, std::FILE* f) {
  char line[maxText + 1];
  std::size_t n = 0;
  if (f == nullptr)
    fileEnd = true;
  else
    n = readText(line, f);
  if (n == 0 && fileEnd) {
    buf.assign(1, ' ');
    return false;
  }
  const bool full = n == maxText && !fileEnd;
  // A NUL byte ends the text, as it would end a C string.
  const void* nul = std::memchr(line, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - line);
  buf.assign(line, n);
  return full;
}

void readLine(std::string& buf, std::FILE* f) { readInto(buf, f); }

bool readWholeLine(std::string& buf, std::FILE* f) {
  if (!readInto(buf, f)) return false;
  // 159 characters were read: the line goes on unless its line end (or the
  // file's end) follows now.
  bool overlong = false;
  for (;;) {
    const int c = getc_unlocked(f);
    if (c == EOF || c == ctrlZ) {
      if (c == ctrlZ) std::ungetc(c, f);
      fileEnd = true;
      return overlong;
    }
    if (c == '\n') return overlong;
    if (c != '\r') overlong = true;
  }
}

// The rules of readLine, byte by byte: carriage returns are dropped and do
// not count, a line feed ends the line, the 159th character ends it without
// taking the next byte, Ctrl-Z or the file's end ends the file; an empty
// read at the end gives a blank, and a NUL byte ends the text.

static constexpr std::size_t lineRoom = maxText + 1;  // 159 characters and the line feed

void openBlockReader(BlockReader& r, std::FILE* f, std::size_t blockSize) {
  static_assert(sizeof(BlockReader::line) > maxText, "a line must fit");
  r.f = f;
  r.block.assign(std::max(blockSize, lineRoom), '\0');
  r.data = r.block.data();
  r.pos = 0;
  r.end = 0;
  r.drained = f == nullptr;
  r.stopped = false;
  r.ended = false;
}

void openMemoryReader(BlockReader& r, std::string_view bytes) {
  r.f = nullptr;
  r.block.clear();
  r.data = bytes.data();
  r.pos = 0;
  r.end = bytes.size();
  r.drained = true;
  r.stopped = false;
  r.ended = false;
}

// Moves the bytes not yet handed out to the front of the block and fills
// the rest from the file: afterwards at least lineRoom bytes are there, or
// the file has no more.
static void refill(BlockReader& r) {
  if (r.drained) return;
  std::memmove(r.block.data(), r.block.data() + r.pos, r.end - r.pos);
  r.end -= r.pos;
  r.pos = 0;
  while (r.end < r.block.size()) {
    const std::size_t got = std::fread(r.block.data() + r.end, 1, r.block.size() - r.end, r.f);
    if (got == 0) {
      r.drained = true;
      break;
    }
    r.end += got;
  }
}

// The text of a line of n characters: a blank for an empty read at the end
// of the file, else the characters up to a NUL.
static std::string_view lineText(const BlockReader& r, const char* text, std::size_t n) {
  if (n == 0 && r.ended) return " ";
  const void* nul = std::memchr(text, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  return {text, n};
}

static bool holds(const char* text, std::size_t n, int c) {
  return std::memchr(text, c, n) != nullptr;
}

// Any line, byte by byte, put together in r.line.
static std::string_view slowLine(BlockReader& r) {
  std::size_t n = 0;
  while (n < maxText) {
    if (r.pos == r.end) refill(r);
    if (r.pos == r.end) {
      r.ended = true;
      break;
    }
    const char c = r.data[r.pos];
    if (c == ctrlZ) {
      // Not taken: the file ends here, for every later read too.
      r.stopped = true;
      r.ended = true;
      break;
    }
    ++r.pos;
    if (c == '\r') continue;
    if (c == '\n') break;
    r.line[n++] = c;
  }
  return lineText(r, r.line, n);
}

std::string_view readBlockLine(BlockReader& r) {
  const std::string_view line = nextBlockLine(r);
  if (r.ended) fileEnd = true;
  return line;
}

std::string_view nextBlockLine(BlockReader& r) {
  if (r.stopped) {
    r.ended = true;
    return " ";
  }
  if (r.end - r.pos < lineRoom) refill(r);
  const char* p = r.data + r.pos;
  const std::size_t avail = r.end - r.pos;
  // The common lines go without a copy: a line that ends in a line feed
  // (perhaps after one carriage return) within the first 159 characters,
  // or 159 characters without a line end, and without any other carriage
  // return or a Ctrl-Z.
  const auto* lf = static_cast<const char*>(std::memchr(p, '\n', std::min(avail, lineRoom)));
  if (lf != nullptr) {
    std::size_t n = static_cast<std::size_t>(lf - p);
    if (n > 0 && p[n - 1] == '\r') --n;
    if (n < maxText && !holds(p, n, '\r') && !holds(p, n, ctrlZ)) {
      r.pos += static_cast<std::size_t>(lf - p) + 1;
      return lineText(r, p, n);
    }
  } else {
    const std::size_t n = std::min(avail, maxText);
    // Fewer than 159 characters are left only at the end of the file.
    assert(n == maxText || r.drained);
    if (!holds(p, n, '\r') && !holds(p, n, ctrlZ)) {
      r.pos += n;
      if (n < maxText) r.ended = true;
      return lineText(r, p, n);
    }
  }
  return slowLine(r);
}

}  // namespace morvak
