#include "log/log_source.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>

#include "log/adx.hpp"
#include "util/files.hpp"

namespace morvak {

// The Cabrillo test comes first. It looks at the first line only, where a
// Cabrillo log names itself, while ADIF is told by tags anywhere in the
// head; a file that passed both (a START-OF-LOG: line, and tags in a
// SOAPBOX: line, say) is a Cabrillo log that mentions tags, since no ADIF
// writer starts its header with that tag. A Cabrillo log never holds ADIF
// tags of its own, so the order changes nothing for either kind of log. An
// ADX document begins with XML and its root element, which no ADI file does.
LogKind logKindOf(std::string_view head) {
  if (isCabrilloStart(head)) return LogKind::cabrillo;
  if (isAdxStart(head)) return LogKind::adx;
  return isAdifContent(head) ? LogKind::adif : LogKind::text;
}

// Tells why the log cannot be read, and records it on the source.
static void reportUnreadableLog(LogSource& s, const char* reason) {
  std::printf("\nCannot read log file %s: %s\n", s.name.c_str(), reason);
  s.failed = true;
}

// The first logHeadSize bytes of the stream, or all it has; false when a
// read failed (errno tells why).
static bool readHead(std::FILE* f, std::string& head) {
  head.resize(logHeadSize);
  std::size_t n = 0;
  while (n < head.size()) {
    const std::size_t got = std::fread(head.data() + n, 1, head.size() - n, f);
    if (got == 0) break;
    n += got;
  }
  head.resize(n);
  return std::ferror(f) == 0;
}

bool openLog(LogSource& s, const std::string& name) {
  s = LogSource{};
  s.name = name;
  if (is_directory(name)) {
    reportUnreadableLog(s, "it is a directory");
    return false;
  }
  errno = 0;
  s.f = name.empty() ? nullptr : std::fopen(name.c_str(), "rb");
  if (s.f == nullptr) {
    if (name.empty() || errno == ENOENT || errno == ENOTDIR)
      s.missing = true;
    else
      reportUnreadableLog(s, std::strerror(errno));
    return false;
  }
  errno = 0;
  if (!readHead(s.f, s.head)) {
    reportUnreadableLog(s, std::strerror(errno != 0 ? errno : EIO));
    std::fclose(s.f);
    s.f = nullptr;
    return false;
  }
  s.kind = logKindOf(s.head);
  return true;
}

bool closeLog(LogSource& s) {
  if (s.f == nullptr) return true;
  const bool failed = std::ferror(s.f) != 0;
  std::fclose(s.f);
  s.f = nullptr;
  if (failed) reportUnreadableLog(s, "read error");
  return !failed;
}

}  // namespace morvak
