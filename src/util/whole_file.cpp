#include "util/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/signals.hpp"
#include "util/files.hpp"

namespace morvak {

void (*wholeFileHeldHook)(const char* tempName) = nullptr;

namespace {

std::string baseOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Gives the new file the permission bits of the file it replaces, or 0644
// under the umask when there is none. The owner is kept too where the
// process may set it (a run by the superuser in someone's directory).
bool takeOverRights(int fd, const std::string& target) {
  struct stat st {};
  if (stat(target.c_str(), &st) == 0) {
    if (st.st_uid != geteuid() || st.st_gid != getegid()) {
      const int kept = fchown(fd, st.st_uid, st.st_gid);
      static_cast<void>(kept);  // not allowed for an ordinary user: the file becomes theirs
    }
    return fchmod(fd, st.st_mode & 07777) == 0;
  }
  const mode_t mask = umask(0);
  umask(mask);
  return fchmod(fd, 0644 & ~mask) == 0;
}

bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Makes the temporary file and names it to the signal guard, which removes
// it when a signal ends the program while it exists.
int createTemp(std::string& tmp) {
  EndingSignalsHeld held{};
  holdEndingSignals(held);
  const int fd = mkstemp(tmp.data());
  const int err = errno;
  if (fd >= 0) guardLeftover(Leftover::temp, tmp.c_str());
  letEndingSignals(held);
  errno = err;
  return fd;
}

// Renames the temporary file over the target, or removes it; either way no
// temporary file is pending afterwards.
bool finishTemp(const std::string& tmp, const std::string& target, bool keep, int& err) {
  EndingSignalsHeld held{};
  holdEndingSignals(held);
  bool ok = keep;
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) unlink(tmp.c_str());
  releaseLeftover(Leftover::temp);
  letEndingSignals(held);
  return ok;
}

// The temporary file's name beside the target; false when it is too long
// for the signal handler's copy.
bool tempNameFor(const std::string& target, std::string& tmp) {
  tmp = directoryOf(target) + "/" + baseOf(target) + ".XXXXXX";
  return tmp.size() < PATH_MAX;
}

}  // namespace

namespace {

// The temporary file beside the file that `name` leads to, open as fd;
// `written` when it is made.
WholeFile makeTemp(const std::string& name, std::string& target,
                   std::string& tmp, int& fd, std::string& reason) {
  const PlainFile plain = lookUpPlainFile(name);
  if (plain.kind == PlainKind::refused) {
    reason = plain.reason;
    return WholeFile::refused;
  }
  if (!tempNameFor(plain.path, tmp)) {
    reason = std::strerror(ENAMETOOLONG);
    return WholeFile::failed;
  }
  fd = createTemp(tmp);
  if (fd < 0) {
    reason = std::strerror(errno);
    return WholeFile::failed;
  }
  target = plain.path;
  return WholeFile::written;
}

}  // namespace

WholeFile openWholeFile(const std::string& name, WholeFileStream& s, std::string& reason) {
  reason.clear();
  s = WholeFileStream{};
  std::string target, tmp;
  int fd = -1;
  const WholeFile made = makeTemp(name, target, tmp, fd, reason);
  if (made != WholeFile::written) return made;
  std::FILE* f = takeOverRights(fd, target) ? fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    int err = errno;
    close(fd);
    finishTemp(tmp, target, false, err);
    reason = std::strerror(err);
    return WholeFile::failed;
  }
  s.f = f;
  s.target = target;
  s.temp = tmp;
  return WholeFile::written;
}

WholeFile closeWholeFile(WholeFileStream& s, bool keep, std::string& reason) {
  reason.clear();
  if (s.f == nullptr) return WholeFile::failed;
  int err = 0;
  bool ok = keep;
  if (ok && (std::fflush(s.f) != 0 || std::ferror(s.f) != 0 || fsync(fileno(s.f)) != 0)) {
    err = errno != 0 ? errno : EIO;
    ok = false;
  }
  if (std::fclose(s.f) != 0 && ok) {
    err = errno;
    ok = false;
  }
  s.f = nullptr;
  if (ok && wholeFileHeldHook != nullptr) wholeFileHeldHook(s.temp.c_str());
  ok = finishTemp(s.temp, s.target, ok, err);
  if (ok) return WholeFile::written;
  // Not kept by choice: the target stays, and nothing failed.
  if (!keep) return WholeFile::refused;
  reason = std::strerror(err != 0 ? err : EIO);
  return WholeFile::failed;
}

WholeFile replaceWholeFile(const std::string& name, std::string_view text, std::string& reason) {
  reason.clear();
  std::string target, tmp;
  int fd = -1;
  const WholeFile made = makeTemp(name, target, tmp, fd, reason);
  if (made != WholeFile::written) return made;
  int err = 0;
  bool ok = takeOverRights(fd, target) && writeAll(fd, text) && fsync(fd) == 0;
  if (!ok) err = errno;
  if (close(fd) != 0 && ok) {
    err = errno;
    ok = false;
  }
  if (ok && wholeFileHeldHook != nullptr) wholeFileHeldHook(tmp.c_str());
  ok = finishTemp(tmp, target, ok, err);
  if (!ok) reason = std::strerror(err);
  return ok ? WholeFile::written : WholeFile::failed;
}

}  // namespace morvak
