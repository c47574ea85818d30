#include "util/line_reader.hpp"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "util/strings.hpp"

namespace morvak {

bool fileEnd = false;

static constexpr char ctrlZ = '\x1a';

static bool holds(const char* text, std::size_t n, char c) {
  return n > 0 && std::memchr(text, c, n) != nullptr;
}

LinePiece cutPiece(const char* p, std::size_t n, std::size_t room, bool plain) {
  LinePiece c;
  // The common piece at once: a line that ends at a line feed (perhaps after
  // one carriage return) within its room, or a run of characters, with no
  // other carriage return and no Ctrl-Z among them.
  const auto* lf = static_cast<const char*>(n > 0 ? std::memchr(p, '\n', std::min(n, room + 1))
                                                  : nullptr);
  if (lf != nullptr) {
    std::size_t text = static_cast<std::size_t>(lf - p);
    if (text > 0 && p[text - 1] == '\r') --text;
    if (text < room && (plain || (!holds(p, text, '\r') && !holds(p, text, ctrlZ)))) {
      c.used = static_cast<std::size_t>(lf - p) + 1;
      c.chars = text;
      c.lineEnd = true;
      return c;
    }
  } else {
    const std::size_t text = std::min(n, room);
    if (plain || (!holds(p, text, '\r') && !holds(p, text, ctrlZ))) {
      c.used = text;
      c.chars = text;
      return c;
    }
  }
  // Byte by byte: the room is full at its last character, without taking
  // the byte after it.
  std::size_t k = 0;
  for (; k < n && c.chars < room; ++k) {
    const char b = p[k];
    if (b == ctrlZ) {
      c.stop = true;
      break;
    }
    if (b == '\r') {
      c.crs = true;
      continue;
    }
    if (b == '\n') {
      c.lineEnd = true;
      ++k;
      break;
    }
    ++c.chars;
  }
  c.used = k;
  return c;
}

// The characters of a piece, its carriage returns and line feed dropped, to
// out; gives their number.
static std::size_t copyPiece(char* out, const char* p, const LinePiece& c) {
  if (!c.crs) {
    if (c.chars > 0) std::memcpy(out, p, c.chars);
    return c.chars;
  }
  std::size_t n = 0;
  for (std::size_t k = 0; k < c.used && n < c.chars; ++k)
    if (p[k] != '\r') out[n++] = p[k];
  return n;
}

// The text of a line: up to its first NUL, as a C string would end.
static std::string_view upToNul(const char* text, std::size_t n) {
  const void* nul = std::memchr(text, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - text);
  return {text, n};
}

// The bytes of a stream for the rest of a line that may take `room` more
// characters: at most `room` of them, up to and including a line feed or a
// Ctrl-Z. Sets atEnd when the stream ended first.
static std::size_t fillWindow(char* window, std::size_t room, std::FILE* f, bool& atEnd) {
  std::size_t got = 0;
  while (got < room) {
    const int c = getc_unlocked(f);
    if (c == EOF) {
      atEnd = true;
      break;
    }
    window[got++] = static_cast<char>(c);
    if (c == '\n' || c == ctrlZ) break;
  }
  return got;
}

// Reads the next line of f into line (room for 159 characters); gives its
// length and sets fileEnd when the file's end was met. A window of the
// stream's bytes is cut under the rules as long as the line may take more:
// only carriage returns can leave it short of its end.
static std::size_t readText(char* line, std::FILE* f) {
  char window[maxText];
  std::size_t n = 0;
  for (;;) {
    const std::size_t room = maxText - n;
    bool atEnd = false;
    const std::size_t got = fillWindow(window, room, f, atEnd);
    const LinePiece c = cutPiece(window, got, room);
    n += copyPiece(line + n, window, c);
    if (c.stop) {
      // Ctrl-Z ends the file: pushed back, it ends every later read too.
      std::ungetc(ctrlZ, f);
      fileEnd = true;
      return n;
    }
    if (atEnd) {
      fileEnd = true;  // the end of the file (or a read error)
      return n;
    }
    if (complete(c, room)) return n;
  }
}

// Reads the next line into buf as readLine gives it; true when 159
// characters were read without the line's end. `got` tells whether the read
// met a line at all: a line end, or characters before the end of the file.
static bool readInto(std::string& buf, std::FILE* f, bool& got) {
  char line[maxText];
  std::size_t n = 0;
  if (f == nullptr)
    fileEnd = true;
  else
    n = readText(line, f);
  got = n > 0 || !fileEnd;
  if (n == 0 && fileEnd) {
    buf.assign(1, ' ');
    return false;
  }
  const bool full = n == maxText && !fileEnd;
  buf.assign(upToNul(line, n));
  return full;
}

void readLine(std::string& buf, std::FILE* f) {
  bool got = false;
  readInto(buf, f, got);
}

// The pieces after the first 159 characters, up to the line's end, to rest
// when it is given; true when any of them holds a character.
static bool readRest(std::FILE* f, std::string* rest) {
  bool overlong = false;
  char piece[maxText];
  for (;;) {
    const std::size_t n = readText(piece, f);
    if (n > 0) overlong = true;
    if (rest != nullptr) rest->append(piece, n);
    if (n < maxText || fileEnd) return overlong;
  }
}

bool readWholeLine(std::string& buf, std::FILE* f) {
  bool got = false;
  if (!readInto(buf, f, got)) return false;
  return readRest(f, nullptr);
}

bool readFileLine(FileLine& line, std::FILE* f) {
  line.overlong = false;
  line.rest.clear();
  bool got = false;
  if (readInto(line.text, f, got)) line.overlong = readRest(f, &line.rest);
  // A NUL ends the text, in the first 159 characters or after them.
  if (line.text.size() < maxText) line.rest.clear();
  const auto nul = line.rest.find('\0');
  if (nul != std::string::npos) line.rest.resize(nul);
  return got;
}

void openMemoryReader(BlockReader& r, std::string_view bytes, bool final) {
  static_assert(sizeof(BlockReader::line) > maxText, "a line must fit");
  r.data = bytes.data();
  r.pos = 0;
  r.end = bytes.size();
  r.final = final;
  r.stopped = false;
  r.ended = false;
  r.incomplete = false;
  // One look over the whole block spares two for every line.
  r.plain = !holds(r.data, r.end, '\r') && !holds(r.data, r.end, ctrlZ);
}

std::string_view nextBlockLine(BlockReader& r) {
  r.incomplete = false;
  if (r.stopped) {
    r.ended = true;
    return " ";
  }
  const char* const p = r.data + r.pos;
  const LinePiece c = cutPiece(p, r.end - r.pos, maxText, r.plain);
  if (!complete(c, maxText)) {
    if (!r.final) {
      r.incomplete = true;
      return {};
    }
    r.ended = true;  // the bytes, and the file, end within the line
  }
  r.pos += c.used;
  if (c.stop) {
    // Not taken: the file ends here, for every later read too.
    r.stopped = true;
    r.ended = true;
  }
  if (c.chars == 0 && r.ended) return " ";
  if (!c.crs) return upToNul(p, c.chars);
  return upToNul(r.line, copyPiece(r.line, p, c));
}

}  // namespace morvak
