// The configuration file morvak.cfg: read at the start of a run, written
// back at its end. 48 lines, one value text each, meaning by position; then
// one line for each later setting that is not at its default, written as
// the switch that sets it.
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
#include "cfg/settings.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

// A short literal fits the string's inline buffer: this construction cannot throw.
std::string defCfgFile = "morvak.cfg";  // NOLINT(cert-err58-cpp)
std::FILE* cfgFile = nullptr;

namespace {

constexpr int cfgLines = 48;

// The reason given for a line too long for the file.
constexpr const char* overlongLine = "\nLine longer than 159 characters";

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

// Gives one of the 48 lines to its element or position: an on/off element
// through selectCfg, any other through loadCfg.
bool handleLine(int n, std::string& line) {
  const Setting& l = fileLine(n);
  if (l.position != nullptr) return getQPosElement(line, c_qp.*l.position);
  return l.onOff ? selectCfg(cfg.*l.element, line) : loadCfg(cfg.*l.element, line);
}

// A line after the 48: a later setting written as its switch ("-SORT=CALL")
// goes through the switch's own setter; any other line means nothing and is
// passed over. False only for a refused setting line.
bool handleLaterLine(const std::string& line, bool overlong) {
  if (line.find('=') == std::string::npos) return true;
  std::string name;
  std::string value;
  hdtostr(name, line, '=');
  tailtostr(value, line, '=');
  const Setting* s = laterSetting(name);
  if (s == nullptr) return true;
  if (overlong) {
    setErr(overlongLine);
    return false;
  }
  if (s->blanks) replus(value);
  return applySetting(*s, value);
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

// The 48 lines of the configuration in memory, in file order, then a line
// for each later setting that is not at its default.
std::string cfgText() {
  std::string text;
  std::string pos;
  for (int n = 0; n < cfgLines; ++n) {
    const Setting& l = fileLine(n);
    if (l.position != nullptr) {
      write_qslPos(pos, c_qp.*l.position);
      text += pos;
    } else {
      text += (cfg.*l.element).s;
    }
    text += '\n';
  }
  for (const Setting* s : laterSettings())
    if (!atDefault(*s)) text += settingLine(*s) + '\n';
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

// Reads the lines in order: the 48 by their place, the later ones by their
// switch name. A refused line is reported and keeps the value its element
// had; a line longer than 159 characters is one refused line, so the lines
// after it keep their places. Only a refused line 47 of a file that goes on
// after it makes the read fail.
bool readCfgFile() {
  if (cfgFile == nullptr) return false;
  errType.clear();
  long lineNo = 0;
  bool verdict = true;
  bool lastRefused = false;
  std::rewind(cfgFile);
  errno = 0;
  std::string line;
  while (!fileEnd) {
    const bool overlong = readWholeLine(line, cfgFile);
    if (fileEnd) break;
    if (lineNo == cfgLines && lastRefused) verdict = false;
    bool ok = true;
    if (lineNo >= cfgLines) {
      ok = handleLaterLine(line, overlong);
    } else if (overlong) {
      setErr(overlongLine);
      ok = false;
    } else {
      ok = handleLine(static_cast<int>(lineNo), line);
    }
    if (!ok) {
      std::printf("\nIllegal config file parameter %s, No: %ld\n", line.c_str(), lineNo);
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
  const struct stat& st = loadedStat;
  if (st.st_uid != geteuid()) {
    std::printf("\nStored command not run: %s belongs to another user\n", defCfgFile.c_str());
    return false;
  }
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    std::printf("\nStored command not run: %s can be written by group or others\n",
                defCfgFile.c_str());
    return false;
  }
  return true;
}

void write_a_qslPos(std::string& s, int16_t n) {
  if (n < 1 || n > 9) return;
  write_qslPos(s, c_qp.*positionOrder[n - 1]);
}

}  // namespace morvak
