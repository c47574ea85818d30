#include "log/line_reader.hpp"

#include <algorithm>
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

void readLine(std::string& buf, std::FILE* f) {
  char line[maxText + 1];
  std::size_t n = 0;
  if (f == nullptr)
    fileEnd = true;
  else
    n = readText(line, f);
  if (n == 0 && fileEnd) {
    buf.assign(1, ' ');
    return;
  }
  // A NUL byte ends the text, as it would end a C string.
  const void* nul = std::memchr(line, '\0', n);
  if (nul != nullptr) n = static_cast<std::size_t>(static_cast<const char*>(nul) - line);
  buf.assign(line, n);
}

}  // namespace morvak
