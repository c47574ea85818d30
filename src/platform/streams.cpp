#include "platform/streams.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace morvak {

void openClosedStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lower descriptors are open by now, so open gives this one.
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

namespace {

bool namesStandardOutput(const std::string& name) {
  return name == "/dev/stdout" || name == "/dev/fd/1" || name == "/proc/self/fd/1";
}

// True when the descriptor leads to the same file or pipe as standard
// output. A device such as the terminal or /dev/null opened twice keeps the
// two writers apart already, and the console stays where it was.
bool isStandardOutput(int fd) {
  struct stat a {};
  struct stat b {};
  return fstat(fd, &a) == 0 && fstat(STDOUT_FILENO, &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino && !S_ISCHR(a.st_mode);
}

// Points descriptor 1 at standard error. What the console stream still holds
// in its buffer is written there too, so none of it reaches the document.
void consoleToStandardError() { dup2(STDERR_FILENO, STDOUT_FILENO); }

}  // namespace

std::FILE* openOutputFile(const std::string& name) {
  std::FILE* f = nullptr;
  if (namesStandardOutput(name)) {
    const int fd = fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (fd < 0) return nullptr;
    f = fdopen(fd, "w");
    if (f == nullptr) {
      close(fd);
      return nullptr;
    }
  } else {
    f = std::fopen(name.c_str(), "w");
    if (f == nullptr) return nullptr;
  }
  if (isStandardOutput(fileno(f))) consoleToStandardError();
  return f;
}

}  // namespace morvak
