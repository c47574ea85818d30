#include "log/line_reader.hpp"

#include "util/strings.hpp"

namespace morvak {

bool fileEnd = false;

static constexpr int ctrlZ = 26;

void readLine(std::string& buf, std::FILE* f) {
  buf.clear();
  while (buf.size() < maxText) {
    const int c = f != nullptr ? std::getc(f) : EOF;
    if (c == EOF || c == ctrlZ) {
      // Ctrl-Z ends the file: push it back so that every later read ends there too.
      if (c == ctrlZ) std::ungetc(c, f);
      fileEnd = true;
      break;
    }
    if (c == '\r') continue;
    buf += static_cast<char>(c);
    if (c == '\n') break;
  }
  if (buf.empty() && fileEnd) buf.push_back(' ');
  cutCR(buf);
  // A NUL byte ends the text, as it would end a C string.
  const auto nul = buf.find('\0');
  if (nul != std::string::npos) buf.resize(nul);
}

}  // namespace morvak
