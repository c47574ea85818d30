// The lock file is removed at the end of every run. A run that waited for
// the lock therefore checks, once it holds it, that its file is still the one
// under the name; if not, the holder before it removed the file, and it
// starts again with the file now there.
#include "platform/run_lock.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace morvak {

namespace {

int lockFd = -1;
std::string lockName;  // NOLINT(cert-err58-cpp): empty, cannot throw

enum class Opened { file, none, notRegular };

// Opens the lock file without following a link and without waiting on a
// FIFO; only a regular file is kept.
Opened openLockFile(const std::string& name, int& fd) {
  struct stat st {};
  if (lstat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Opened::notRegular;
  fd = open(name.c_str(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
            0644);
  if (fd < 0) return errno == ELOOP ? Opened::notRegular : Opened::none;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    fd = -1;
    return Opened::notRegular;
  }
  return Opened::file;
}

int lockWait(int fd, int how) {
  int r;
  do {
    r = flock(fd, how);
  } while (r != 0 && errno == EINTR);
  return r;
}

// True when the name still leads to the file behind the descriptor.
bool stillNamed(const std::string& name, int fd) {
  struct stat a {};
  struct stat b {};
  return fstat(fd, &a) == 0 && stat(name.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
         a.st_ino == b.st_ino;
}

}  // namespace

bool takeRunLock(const std::string& name) {
  bool told = false;
  for (;;) {
    int fd = -1;
    const Opened o = openLockFile(name, fd);
    if (o == Opened::notRegular) {
      std::fprintf(stderr, "\nLock file %s is not a regular file; running without the lock\n",
                   name.c_str());
      return false;
    }
    if (o == Opened::none) return false;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK) {
        close(fd);
        return false;
      }
      if (!told) {
        std::fprintf(stderr, "\nAnother run of morvak is at work here; waiting for it to end\n");
        told = true;
      }
      if (lockWait(fd, LOCK_EX) != 0) {
        close(fd);
        return false;
      }
    }
    if (stillNamed(name, fd)) {
      lockFd = fd;
      lockName = name;
      return true;
    }
    close(fd);
  }
}

void releaseRunLock() {
  if (lockFd < 0) return;
  // Removed while still held: a run waiting on this file finds it gone.
  unlink(lockName.c_str());
  close(lockFd);
  lockFd = -1;
}

}  // namespace morvak
