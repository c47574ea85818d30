// The configuration file morvak.cfg: read at the start of a run, written
// back at its end. 48 lines, one value text each, meaning by position.
#include "cfg/config_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "cfg/config.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

// A short literal fits the string's inline buffer: this construction cannot throw.
std::string defCfgFile = "morvak.cfg";  // NOLINT(cert-err58-cpp)
std::FILE* cfgFile = nullptr;

namespace {

constexpr int cfgLines = 48;

// What one line of the file holds: an element (read with selectCfg when
// `onOff`, else with loadCfg) or one of the nine positions.
struct CfgLine {
  cfgElType cfgType::*element;
  bool onOff;
  tlpos tlogtbl::*position;
};

constexpr tlpos tlogtbl::*noPos = nullptr;
constexpr cfgElType cfgType::*noEl = nullptr;

constexpr CfgLine cfgLayout[cfgLines] = {
    {&cfgType::logFileName, false, noPos},  // 0
    {&cfgType::mySig, false, noPos},
    {&cfgType::myName, false, noPos},
    {&cfgType::myQTH, false, noPos},
    {&cfgType::myRig, true, noPos},
    {&cfgType::pQTH, true, noPos},  // 5
    {&cfgType::banner, true, noPos},
    {&cfgType::myMail, true, noPos},
    {&cfgType::myBBS, true, noPos},
    {&cfgType::logo, true, noPos},
    {&cfgType::lshade, true, noPos},  // 10
    {&cfgType::cardsPerSheet, false, noPos},
    {&cfgType::x_offset, false, noPos},
    {&cfgType::logProg, false, noPos},
    {&cfgType::myAddress, false, noPos},
    {&cfgType::century, false, noPos},  // 15
    {&cfgType::corners, false, noPos},
    {&cfgType::frame, false, noPos},
    {&cfgType::dest, false, noPos},
    {&cfgType::last_yr, false, noPos},
    {&cfgType::last_mon, false, noPos},  // 20
    {&cfgType::last_day, false, noPos},
    {&cfgType::last_time, false, noPos},
    {&cfgType::dupl, false, noPos},
    {&cfgType::bandFrq, false, noPos},
    {&cfgType::greeting, false, noPos},  // 25
    {&cfgType::expert, false, noPos},
    {&cfgType::y_offset, false, noPos},
    {&cfgType::title, false, noPos},
    {&cfgType::xchar, false, noPos},
    {&cfgType::edge, false, noPos},  // 30
    {&cfgType::country, false, noPos},
    {&cfgType::modlbl, false, noPos},
    {noEl, false, &tlogtbl::wrk},
    {noEl, false, &tlogtbl::yr},
    {noEl, false, &tlogtbl::mon},  // 35
    {noEl, false, &tlogtbl::day},
    {noEl, false, &tlogtbl::hr},
    {noEl, false, &tlogtbl::min},
    {noEl, false, &tlogtbl::frq},
    {noEl, false, &tlogtbl::mod},  // 40
    {noEl, false, &tlogtbl::rpt},
    {&cfgType::fixmod, true, noPos},
    {&cfgType::ptitle, false, noPos},
    {&cfgType::fixrpt, true, noPos},
    {&cfgType::margin, false, noPos},  // 45
    {&cfgType::icons, false, noPos},
    {&cfgType::oscall, true, noPos},
};

// The positions in the order of write_a_qslPos' numbers 1 to 9.
constexpr tlpos tlogtbl::*positionOrder[] = {&tlogtbl::wrk, &tlogtbl::yr,  &tlogtbl::mon,
                                             &tlogtbl::day, &tlogtbl::hr,  &tlogtbl::min,
                                             &tlogtbl::frq, &tlogtbl::mod, &tlogtbl::rpt};

// Set when the file exists but could not be read: then nothing of it was
// loaded, and the file must not be overwritten with the defaults at the end
// of the run.
bool cfgUnreadable = false;

// The owner and rights of the file as it was read; the stored command is
// judged by the file it came from, not by the one this run writes.
bool cfgLoaded = false;
struct stat loadedStat {};

// Gives one line of the file to its element or position.
bool handleLine(int n, std::string& line) {
  const CfgLine& l = cfgLayout[n];
  if (l.position != nullptr) return getQPosElement(line, c_qp.*l.position);
  return l.onOff ? selectCfg(cfg.*l.element, line) : loadCfg(cfg.*l.element, line);
}

void reportUnreadable(const char* reason) {
  std::printf("\nThe configuration file %s cannot be read: %s\n", defCfgFile.c_str(), reason);
  std::printf("It is left as it is; no switch is applied and no cards are made.\n");
  cfgUnreadable = true;
  noteFailure();
}

// The name the configuration is written under: the file a symbolic link
// points to, so that the link stays; otherwise the name itself.
std::string targetName() {
  struct stat st {};
  if (lstat(defCfgFile.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(defCfgFile.c_str(), resolved) != nullptr) return resolved;
  }
  return defCfgFile;
}

std::string directoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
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

// The 48 lines of the configuration in memory, in file order.
std::string cfgText() {
  std::string text;
  std::string pos;
  int posNo = 1;
  for (const CfgLine& l : cfgLayout) {
    if (l.position != nullptr) {
      write_a_qslPos(pos, static_cast<int16_t>(posNo++));
      text += pos;
    } else {
      text += (cfg.*l.element).s;
    }
    text += '\n';
  }
  return text;
}

// Writes the text to a new file beside the target and renames it over the
// target, so that the target is replaced whole or not at all.
bool replaceFile(const std::string& target, const std::string& text) {
  std::string tmp = directoryOf(target) + "/" + baseOf(target) + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  bool ok = takeOverRights(fd, target);
  std::FILE* f = fdopen(fd, "w");
  if (f == nullptr) {
    close(fd);
    unlink(tmp.c_str());
    return false;
  }
  ok = ok && std::fwrite(text.data(), 1, text.size(), f) == text.size();
  ok = ok && std::fflush(f) == 0;
  ok = ok && fsync(fileno(f)) == 0;
  ok = std::fclose(f) == 0 && ok;
  ok = ok && std::rename(tmp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

}  // namespace

bool confFile() {
  fileEnd = false;
  cfgUnreadable = false;
  cfgLoaded = false;
  struct stat st {};
  if (stat(defCfgFile.c_str(), &st) != 0 && errno == ENOENT) {
    std::printf("\nNo configuration file detected, creating: %s ", defCfgFile.c_str());
    std::printf("\nHint: Use command morvak -? to see how to set your own");
    std::printf("\n      configuration. Check it with command morvak -shcfg");
    std::printf("\n");
    return true;
  }
  if (is_directory(defCfgFile)) {
    reportUnreadable("it is a directory");
    return false;
  }
  cfgFile = std::fopen(defCfgFile.c_str(), "r");
  if (cfgFile == nullptr) {
    reportUnreadable(std::strerror(errno));
    return false;
  }
  cfgLoaded = fstat(fileno(cfgFile), &loadedStat) == 0;
  const bool verdict = readCfgFile();
  // A refused last line of an overlong file stops the run's switches.
  if (!verdict) noteFailure();
  return verdict && !cfgUnreadable;
}

bool readCfgFile() {
  if (cfgFile == nullptr) return false;
  errType.clear();
  int lineNo = 0;
  bool verdict = true;
  bool lastRefused = false;
  std::rewind(cfgFile);
  std::string line;
  while (!fileEnd) {
    readLine(line, cfgFile);
    if (fileEnd) break;
    if (lineNo == cfgLines) {
      fileEnd = true;
      if (lastRefused) verdict = false;
      break;
    }
    const bool ok = handleLine(lineNo, line);
    if (!ok) {
      std::printf("\nIllegal config file parameter %s, No: %d\n", line.c_str(), lineNo);
      std::printf(" --> %s\n", errType.c_str());
      errType.clear();
    }
    if (lineNo == cfgLines - 1) lastRefused = !ok;
    ++lineNo;
  }
  if (std::ferror(cfgFile)) reportUnreadable(std::strerror(errno != 0 ? errno : EIO));
  std::fclose(cfgFile);
  cfgFile = nullptr;
  return verdict;
}

bool writeCfgFile() {
  // Nothing was loaded from an unreadable file: keep it as it is.
  if (cfgUnreadable) return true;
  if (cfg.myMail.b && cfg.myBBS.b) selectCfg(cfg.myMail, "0");
  return replaceFile(targetName(), cfgText());
}

bool storedCommandAllowed() {
  if (cfgUnreadable) return false;
  // Without a file to read, the command came from this run's own switches.
  if (!cfgLoaded) return true;
  const char* name = defCfgFile.c_str();
  const auto refuse = [name](const char* why) {
    std::printf("\nStored command not run: %s %s\n", name, why);
    return false;
  };
  // Whoever may write in a directory may put a file of their own in the place
  // of one that is there.
  const auto openDirectory = [](const std::string& file) {
    struct stat dir {};
    return stat(directoryOf(file).c_str(), &dir) != 0 || (dir.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  };
  // The file as it was read: the target, when the name is a symbolic link.
  const struct stat& st = loadedStat;
  if (st.st_uid != geteuid()) return refuse("belongs to another user");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return refuse("can be written by group or others");
  struct stat named {};
  if (lstat(name, &named) != 0) return refuse("is gone");
  if (S_ISLNK(named.st_mode)) {
    if (named.st_uid != geteuid()) return refuse("is a link that belongs to another user");
    const std::string target = targetName();
    if (target == defCfgFile || openDirectory(target))
      return refuse("is a link into a directory that group or others can write");
  }
  if (openDirectory(defCfgFile)) return refuse("is in a directory that group or others can write");
  return true;
}

void write_a_qslPos(std::string& s, int16_t n) {
  if (n < 1 || n > 9) return;
  write_qslPos(s, c_qp.*positionOrder[n - 1]);
}

}  // namespace morvak
