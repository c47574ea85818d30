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
#include <cstring>

#include "platform/signals.hpp"

namespace morvak {

namespace {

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

// Waits for the lock on fd, saying so once when another run holds it.
bool lockOrWait(int fd, bool& told) {
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
  if (errno != EWOULDBLOCK) return false;
  if (!told) {
    std::fprintf(stderr, "\nAnother run of morvak is at work here; waiting for it to end\n");
    told = true;
  }
  return lockWait(fd, LOCK_EX) == 0;
}

std::string directoryOfName(const std::string& name) {
  const auto slash = name.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : name.substr(0, slash);
}

// The lock on the directory of the lock file. A run takes it after the
// lock file, or alone when the file cannot be had, so that a run that meets
// another user's lock file still takes turns with every other run.
void lockDirectory(RunLock& lock, const std::string& name, bool& told) {
  const int fd = open(directoryOfName(name).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (!lockOrWait(fd, told)) {
    close(fd);
    return;
  }
  lock.dirFd = fd;
}

}  // namespace

std::string runLockFileName(const std::string& cfgFile) {
  const auto slash = cfgFile.rfind('/');
  const std::string name = "morvak.lck";
  return slash == std::string::npos ? name : cfgFile.substr(0, slash + 1) + name;
}

RunLock takeRunLock(const std::string& name) {
  RunLock lock;
  bool told = false;
  for (;;) {
    int fd = -1;
    // The ending signals wait from the making of the file until the signal
    // guard knows it: a run ended in between would leave it behind.
    EndingSignalsHeld held{};
    holdEndingSignals(held);
    const Opened o = openLockFile(name, fd);
    const int openErr = errno;
    if (o != Opened::file) letEndingSignals(held);
    if (o == Opened::notRegular) {
      // Left as it is; the directory keeps the runs apart.
      std::fprintf(stderr, "\nLock file %s is not a regular file; locking its directory instead\n",
                   name.c_str());
      lockDirectory(lock, name, told);
      return lock;
    }
    if (o == Opened::none) {
      // A file that is there but may not be opened is another user's.
      struct stat st {};
      if (lstat(name.c_str(), &st) == 0)
        std::fprintf(stderr, "\nLock file %s cannot be opened: %s; locking its directory instead\n",
                     name.c_str(), std::strerror(openErr));
      lockDirectory(lock, name, told);
      return lock;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
      // Another run holds the file: it is that run's to remove, and this
      // one may be ended while it waits.
      const int err = errno;
      letEndingSignals(held);
      if (err != EWOULDBLOCK) {
        close(fd);
        return lock;
      }
      if (!told) {
        std::fprintf(stderr, "\nAnother run of morvak is at work here; waiting for it to end\n");
        told = true;
      }
      if (lockWait(fd, LOCK_EX) != 0) {
        close(fd);
        return lock;
      }
      holdEndingSignals(held);
    }
    if (stillNamed(name, fd)) {
      // Named to the signal guard before it counts as held: a run ended by
      // a signal leaves no lock file behind.
      if (!guardLeftover(Leftover::lock, name.c_str())) {
        letEndingSignals(held);
        close(fd);
        return lock;
      }
      lock.fd = fd;
      lock.name = name;
      letEndingSignals(held);
      // A directory that may not be read leaves the lock file alone to it.
      lockDirectory(lock, name, told);
      return lock;
    }
    letEndingSignals(held);
    close(fd);
  }
}

void releaseRunLock(RunLock& lock) {
  if (lock.fd >= 0) {
    // Removed while still held: a run waiting on this file finds it gone.
    EndingSignalsHeld held{};
    holdEndingSignals(held);
    unlink(lock.name.c_str());
    releaseLeftover(Leftover::lock);
    letEndingSignals(held);
    close(lock.fd);
    lock.fd = -1;
  }
  if (lock.dirFd >= 0) {
    close(lock.dirFd);
    lock.dirFd = -1;
  }
}

}  // namespace morvak
