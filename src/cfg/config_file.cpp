// The configuration file morvak.cfg: read at the start of a run, written
// back at its end. 48 lines, one value text each, meaning by position.
#include "cfg/config_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cfg/config.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"
#include "util/whole_file.hpp"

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

// Replaces the file whole or not at all. A name that leads to something
// other than a regular file, or through a link of another user, is refused.
bool replaceFile(const std::string& name, const std::string& text) {
  std::string reason;
  const WholeFile result = replaceWholeFile(name, text, reason);
  if (result == WholeFile::refused)
    std::printf("\nThe configuration file %s is not written: %s\n", name.c_str(), reason.c_str());
  return result == WholeFile::written;
}

}  // namespace

bool confFile() {
  fileEnd = false;
  cfgUnreadable = false;
  cfgLoaded = false;
  // Only a regular file is read, and a link only when it is the user's own:
  // a pipe would keep the run waiting, and a link of someone else's could
  // show a private file's lines.
  std::string reason;
  cfgFile = openPlainFile(defCfgFile, reason);
  if (cfgFile == nullptr && reason.empty()) {
    std::printf("\nNo configuration file detected, creating: %s ", defCfgFile.c_str());
    std::printf("\nHint: Use command morvak -? to see how to set your own");
    std::printf("\n      configuration. Check it with command morvak -shcfg");
    std::printf("\n");
    return true;
  }
  if (cfgFile == nullptr) {
    reportUnreadable(reason.c_str());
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
  return replaceFile(defCfgFile, cfgText());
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
