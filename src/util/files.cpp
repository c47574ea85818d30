#include "util/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace morvak {

bool file_exist(const std::string& fn) {
  const int fd = open(fn.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool sameFileName(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  if (same_file(a, b)) return true;
  return whereNameLeads(a) == whereNameLeads(b);
}

bool is_directory(const std::string& fn) {
  struct stat st {};
  return stat(fn.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

namespace {

// More links than this in a row are taken as a loop, as the system does.
constexpr int maxLinks = 40;

// The kind of a file that is neither regular nor a link, as a noun.
const char* kindNoun(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a named pipe";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "a special file";
}

PlainFile refused(std::string reason) { return {PlainKind::refused, "", std::move(reason)}; }

// The name a link's text stands for: relative to the folder of the link.
std::string linkTarget(const std::string& link, const std::string& text) {
  if (!text.empty() && text.front() == '/') return text;
  const auto slash = link.rfind('/');
  if (slash == std::string::npos) return text;
  return link.substr(0, slash + 1) + text;
}

bool readLinkText(const std::string& link, std::string& text) {
  std::string buf(4096, '\0');
  const ssize_t n = readlink(link.c_str(), buf.data(), buf.size());
  if (n < 0) return false;
  if (static_cast<std::size_t>(n) >= buf.size()) {
    errno = ENAMETOOLONG;
    return false;
  }
  buf.resize(static_cast<std::size_t>(n));
  text = buf;
  return true;
}

}  // namespace

std::string whereNameLeads(const std::string& name) {
  namespace fs = std::filesystem;
  std::string path = name;
  for (int links = 0; links <= maxLinks; ++links) {
    struct stat st {};
    std::string text;
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode) || !readLinkText(path, text)) break;
    path = linkTarget(path, text);
  }
  std::error_code ec;
  fs::path full = fs::absolute(path, ec);
  if (ec) return fs::path(path).lexically_normal().string();
  // The folders on the way that exist are taken as the system finds them,
  // their links followed; the rest as written.
  const fs::path found = fs::weakly_canonical(full, ec);
  return (ec ? full : found).lexically_normal().string();
}

PlainFile lookUpPlainFile(const std::string& name) {
  std::string path = name;
  for (int links = 0; links <= maxLinks; ++links) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0) {
      if (errno == ENOENT) return {PlainKind::missing, path, ""};
      return refused(std::strerror(errno));
    }
    if (S_ISREG(st.st_mode)) return {PlainKind::regular, path, ""};
    if (!S_ISLNK(st.st_mode)) {
      const char* noun = kindNoun(st.st_mode);
      return refused(std::string(links == 0 ? "it is " : "it is a link to ") + noun);
    }
    if (st.st_uid != geteuid())
      return refused(links == 0 ? "it is a link that belongs to another user"
                                : "it leads to a link that belongs to another user");
    std::string text;
    if (!readLinkText(path, text)) return refused(std::strerror(errno));
    path = linkTarget(path, text);
  }
  return refused("it leads through too many links");
}

std::FILE* openPlainFile(const std::string& name, std::string& reason) {
  reason.clear();
  const PlainFile pf = lookUpPlainFile(name);
  if (pf.kind == PlainKind::missing) return nullptr;
  if (pf.kind == PlainKind::refused) {
    reason = pf.reason;
    return nullptr;
  }
  // Whatever was put in its place since the look-up: a link is not
  // followed, a pipe or a device does not keep the open waiting, and
  // anything but a regular file is closed again unread.
  const int fd = open(pf.path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return nullptr;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    reason = std::string("it is ") + kindNoun(st.st_mode);
  }
  if (!reason.empty()) {
    close(fd);
    return nullptr;
  }
  std::FILE* f = fdopen(fd, "r");
  if (f == nullptr) {
    reason = std::strerror(errno);
    close(fd);
  }
  return f;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace morvak
