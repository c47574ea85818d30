// The configuration file morvak.cfg: read at the start of a run, written
// back at its end. 48 lines, one value text each, meaning by position; then
// one line for each later setting that is not at its default, written as
// the switch that sets it.
#include "cfg/config_file.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "cfg/config.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "cfg/settings.hpp"
#include "platform/run_lock.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"
#include "util/whole_file.hpp"

namespace morvak {

namespace {

constexpr int cfgLines = 48;

// The reason given for a line too long for the file.
constexpr const char* overlongLine = "\nLine longer than 159 characters";

// The default text of an element, from its row of the settings table.
std::string defaultOf(cfgElType cfgType::*member) {
  for (const Setting& st : settings())
    if (st.element == member) return st.def;
  return {};
}

// Gives one of the 48 lines to its element or position: an on/off element
// through selectCfg, any other through loadCfg.
bool handleLine(int n, std::string& line) {
  const Setting& l = fileLine(n);
  if (l.position != nullptr) return getQPosElement(line, c_qp.*l.position);
  return l.onOff ? selectCfg(cfg.*l.element, line) : loadCfg(cfg.*l.element, line);
}

// A line after the 48: a later setting written as its switch ("-SORT=CALL")
// goes through the switch's own setter. Any other line means nothing to
// this program (a setting of a later version, a note) and is kept as it
// stands, to be written back. False only for a refused setting line.
bool handleLaterLine(ConfigFileState& state, const FileLine& l) {
  const std::string& line = l.text;
  const Setting* s = nullptr;
  std::string name;
  std::string value;
  if (line.find('=') != std::string::npos) {
    hdtostr(name, line, '=');
    tailtostr(value, line, '=');
    s = laterSetting(name);
  }
  if (s == nullptr) {
    state.keptLines.push_back(line + l.rest);
    return true;
  }
  if (l.overlong) {
    setErr(overlongLine);
    return false;
  }
  if (s->blanks) replus(value);
  return applySetting(*s, value);
}

void noteUnreadable(ConfigFileState& state, const char* reason) {
  state.failure = std::string("\nThe configuration file ") + defCfgFile + " cannot be read: " + reason +
                  "\nIt is left as it is; no switch is applied and no cards are made.\n";
  state.unreadable = true;
}

// The 48 lines of the configuration in memory, in file order, then a line
// for each later setting that is not at its default.
std::string cfgText(const ConfigFileState& state) {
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
  for (const std::string& line : state.keptLines) text += line + '\n';
  return text;
}

// Replaces the file whole or not at all. A name that leads to something
// other than a regular file, or through a link of another user, is refused.
bool replaceFile(const std::string& name, const std::string& text) {
  if (sameFileName(name, runLockFileName(defCfgFile))) {
    std::printf("\nThe configuration file %s is not written: it is the lock file of morvak\n",
                name.c_str());
    return false;
  }
  std::string reason;
  const WholeFile result = replaceWholeFile(name, text, reason);
  if (result == WholeFile::refused)
    std::printf("\nThe configuration file %s is not written: %s\n", name.c_str(), reason.c_str());
  return result == WholeFile::written;
}

}  // namespace

Outcome confFile(ConfigFileState& state) {
  fileEnd = false;
  state = ConfigFileState{};
  // Only a regular file is read, and a link only when it is the user's own:
  // a pipe would keep the run waiting, and a link of someone else's could
  // show a private file's lines.
  std::string reason;
  state.file = openPlainFile(defCfgFile, reason);
  if (state.file == nullptr && reason.empty()) {
    std::printf("\nNo configuration file detected, creating: %s ", defCfgFile);
    std::printf("\nHint: Use command morvak -? to see how to set your own");
    std::printf("\n      configuration. Check it with command morvak -shcfg");
    std::printf("\n");
    return Outcome::done;
  }
  if (state.file == nullptr) {
    noteUnreadable(state, reason.c_str());
    return Outcome::failed;
  }
  state.loaded = fstat(fileno(state.file), &state.loadedStat) == 0;
  readCfgFile(state);
  if (state.loaded && state.loadedStat.st_uid != geteuid())
    state.foreign.why = "belongs to another user";
  else if (state.loaded && (state.loadedStat.st_mode & (S_IWGRP | S_IWOTH)) != 0)
    state.foreign.why = "can be written by group or others";
  state.foreign.dest = cfg.dest.s;
  state.foreign.sentLog = cfg.sentLog.b ? cfg.sentLog.s : std::string();
  return state.unreadable ? Outcome::failed : Outcome::done;
}

// Reads the lines in order: the 48 by their place, the later ones by their
// switch name. A refused line is reported and keeps the value its element
// had; a line longer than 159 characters is one refused line, so the lines
// after it keep their places. The last line counts though no line end
// follows it. The 48 lines are judged alike whatever follows them: a refused
// line is reported, and the read goes on.
bool readCfgFile(ConfigFileState& state) {
  std::FILE* const file = state.file;
  if (file == nullptr) return false;
  errType.clear();
  state.keptLines.clear();
  long lineNo = 0;
  std::rewind(file);
  errno = 0;
  FileLine l;
  while (!fileEnd && readFileLine(l, file)) {
    std::string& line = l.text;
    bool ok = true;
    if (lineNo >= cfgLines) {
      ok = handleLaterLine(state, l);
    } else if (l.overlong) {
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
    ++lineNo;
  }
  fileEnd = true;
  if (std::ferror(file)) noteUnreadable(state, std::strerror(errno != 0 ? errno : EIO));
  std::fclose(file);
  state.file = nullptr;
  return true;
}

bool writeCfgFile(const ConfigFileState& state) {
  // Nothing was loaded from an unreadable file: keep it as it is.
  if (state.unreadable) return true;
  // The file written is the user's: the names that the other's file gave
  // and that this run did not give again are not passed on into it. Nor is
  // its stored command, which the next run would take for the user's own.
  const cfgElType oscall = cfg.oscall;
  // (A file that group or others may write keeps its rights, and with them
  // the refusal of its command.)
  const bool otherOwner = state.loaded && state.loadedStat.st_uid != geteuid();
  if (otherOwner && !state.foreign.oscallSwitched) selectCfg(cfg.oscall, "0");
  for (const Setting& st : settings()) {
    const bool output = st.element == &cfgType::dest || st.element == &cfgType::sentLog;
    if (!output || foreignName(state.foreign, cfg.*st.element).empty()) continue;
    if (st.onOff)
      selectCfg(cfg.*st.element, st.def);
    else
      loadCfg(cfg.*st.element, st.def);
  }
  if (cfg.myMail.b && cfg.myBBS.b) selectCfg(cfg.myMail, "0");
  const bool written = replaceFile(defCfgFile, cfgText(state));
  // This run still judges the command by the file it came from.
  cfg.oscall = oscall;
  return written;
}

bool storedCommandAllowed(const ConfigFileState& state) {
  if (state.unreadable) return false;
  // Without a file to read, the command came from this run's own switches.
  if (!state.loaded) return true;
  const char* name = defCfgFile;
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
  const struct stat& st = state.loadedStat;
  if (st.st_uid != geteuid()) return refuse("belongs to another user");
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0) return refuse("can be written by group or others");
  struct stat named {};
  if (lstat(name, &named) != 0) return refuse("is gone");
  if (S_ISLNK(named.st_mode)) {
    if (named.st_uid != geteuid()) return refuse("is a link that belongs to another user");
    const std::string target = lookUpPlainFile(defCfgFile).path;
    if (target.empty() || target == defCfgFile || openDirectory(target))
      return refuse("is a link into a directory that group or others can write");
  }
  if (openDirectory(defCfgFile)) return refuse("is in a directory that group or others can write");
  return true;
}

void noteSwitched(ConfigFileState& state, const cfgElType& element) {
  if (&element == &cfg.dest) state.foreign.destSwitched = true;
  if (&element == &cfg.sentLog) state.foreign.sentLogSwitched = true;
  if (&element == &cfg.oscall) state.foreign.oscallSwitched = true;
}

std::string foreignName(const ForeignNames& foreign, const cfgElType& element) {
  if (foreign.why == nullptr) return {};
  bool named = false;
  if (&element == &cfg.dest)
    named = !foreign.destSwitched && element.s == foreign.dest && element.s != defaultOf(&cfgType::dest);
  else if (&element == &cfg.sentLog)
    named = !foreign.sentLogSwitched && element.b && element.s == foreign.sentLog;
  if (!named) return {};
  return std::string("named by the configuration file ") + defCfgFile + ", which " + foreign.why;
}

std::string outputRefusal(const ForeignNames& foreign, const cfgElType& element) {
  if (sameFileName(element.s, runLockFileName(defCfgFile))) return "the lock file of morvak";
  return foreignName(foreign, element);
}

}  // namespace morvak
