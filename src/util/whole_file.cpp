#include "util/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "util/files.hpp"

namespace morvak {

void (*wholeFileHeldHook)(const char* tempName) = nullptr;

namespace {

// The signals that end the program and after which a temporary file is
// removed. SIGKILL cannot be caught; nothing can be done for it.
constexpr int cleanupSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int signalCount = sizeof cleanupSignals / sizeof cleanupSignals[0];

// The one temporary file that exists at a time. Set and cleared only while
// the cleanup signals are blocked, so the handler never sees half a name.
char pendingTemp[PATH_MAX];
volatile std::sig_atomic_t tempPending = 0;

}  // namespace

extern "C" {
// Removes the pending temporary file, then ends the program by the signal's
// default action. Only async-signal-safe calls.
static void removePendingTemp(int sig) {
  if (tempPending != 0) unlink(pendingTemp);
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  raise(sig);
}
}

namespace {

// The handlers in force before a replacement, given back after it. A signal
// that was ignored (a run under nohup) stays ignored.
struct SavedHandlers {
  struct sigaction old[signalCount];
  bool installed[signalCount];
};

sigset_t cleanupSet() {
  sigset_t set;
  sigemptyset(&set);
  for (int sig : cleanupSignals) sigaddset(&set, sig);
  return set;
}

void blockCleanupSignals(sigset_t& before) {
  const sigset_t set = cleanupSet();
  sigprocmask(SIG_BLOCK, &set, &before);
}

void unblock(const sigset_t& before) { sigprocmask(SIG_SETMASK, &before, nullptr); }

void installCleanup(SavedHandlers& saved) {
  struct sigaction act {};
  act.sa_handler = removePendingTemp;
  act.sa_mask = cleanupSet();
  for (int i = 0; i < signalCount; ++i) {
    saved.installed[i] = false;
    if (sigaction(cleanupSignals[i], nullptr, &saved.old[i]) != 0) continue;
    if (saved.old[i].sa_handler == SIG_IGN) continue;
    saved.installed[i] = sigaction(cleanupSignals[i], &act, nullptr) == 0;
  }
}

void restoreHandlers(const SavedHandlers& saved) {
  for (int i = 0; i < signalCount; ++i)
    if (saved.installed[i]) sigaction(cleanupSignals[i], &saved.old[i], nullptr);
}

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

// Makes the temporary file and records its name for the signal handler.
int createTemp(std::string& tmp) {
  sigset_t before;
  blockCleanupSignals(before);
  const int fd = mkstemp(tmp.data());
  if (fd >= 0) {
    std::memcpy(pendingTemp, tmp.c_str(), tmp.size() + 1);
    tempPending = 1;
  }
  const int err = errno;
  unblock(before);
  errno = err;
  return fd;
}

// Renames the temporary file over the target, or removes it; either way no
// temporary file is pending afterwards.
bool finishTemp(const std::string& tmp, const std::string& target, bool keep, int& err) {
  sigset_t before;
  blockCleanupSignals(before);
  bool ok = keep;
  if (ok && std::rename(tmp.c_str(), target.c_str()) != 0) {
    err = errno;
    ok = false;
  }
  if (!ok) unlink(tmp.c_str());
  tempPending = 0;
  unblock(before);
  return ok;
}

// The handlers given back when the stream's temporary file is done.
SavedHandlers streamHandlers{};

// The temporary file's name beside the target; false when it is too long
// for the signal handler's copy.
bool tempNameFor(const std::string& target, std::string& tmp) {
  tmp = directoryOf(target) + "/" + baseOf(target) + ".XXXXXX";
  return tmp.size() < sizeof pendingTemp;
}

}  // namespace

namespace {

// The temporary file beside the file that `name` leads to, open as fd, with
// the cleanup handlers installed into `saved`; `written` when it is made.
WholeFile makeTemp(const std::string& name, SavedHandlers& saved, std::string& target,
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
  installCleanup(saved);
  fd = createTemp(tmp);
  if (fd < 0) {
    reason = std::strerror(errno);
    restoreHandlers(saved);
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
  const WholeFile made = makeTemp(name, streamHandlers, target, tmp, fd, reason);
  if (made != WholeFile::written) return made;
  std::FILE* f = takeOverRights(fd, target) ? fdopen(fd, "wb") : nullptr;
  if (f == nullptr) {
    int err = errno;
    close(fd);
    finishTemp(tmp, target, false, err);
    restoreHandlers(streamHandlers);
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
  restoreHandlers(streamHandlers);
  if (ok) return WholeFile::written;
  // Not kept by choice: the target stays, and nothing failed.
  if (!keep) return WholeFile::refused;
  reason = std::strerror(err != 0 ? err : EIO);
  return WholeFile::failed;
}

WholeFile replaceWholeFile(const std::string& name, std::string_view text, std::string& reason) {
  reason.clear();
  SavedHandlers saved{};
  std::string target, tmp;
  int fd = -1;
  const WholeFile made = makeTemp(name, saved, target, tmp, fd, reason);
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
  restoreHandlers(saved);
  if (!ok) reason = std::strerror(err);
  return ok ? WholeFile::written : WholeFile::failed;
}

}  // namespace morvak
