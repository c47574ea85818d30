// The configuration file morvak.cfg: 48 lines, one value text each, then
// the later settings that are not at their default, one a line.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include <vector>

#include "cfg/config.hpp"
#include "util/exit_status.hpp"

namespace morvak {

// The configuration file, in the current directory.
inline constexpr const char* defCfgFile = "morvak.cfg";

// The names of output files that a configuration file gave, when that file
// is not the user's own: it belongs to another user, or group or others may
// write it. Such a name is not written (see foreignName).
struct ForeignNames {
  const char* why = nullptr;  // "belongs to another user", ...; null for the user's own file
  std::string dest, sentLog;  // as the file gave them
  bool destSwitched = false, sentLogSwitched = false;  // this run's switches set them
  bool oscallSwitched = false;  // this run's switch gave the stored command
};

// What a run learned of its configuration file as it read it, made by the
// run sequence and handed to the read, the switches, the checks of the
// outputs and the write.
struct ConfigFileState {
  // The file while it is being read: opened by confFile, closed by
  // readCfgFile.
  std::FILE* file = nullptr;
  // The file exists but could not be read: then nothing of it was loaded,
  // and it must not be overwritten with the defaults at the end of the run.
  bool unreadable = false;
  // The owner and rights of the file as it was read; the stored command is
  // judged by the file it came from, not by the one this run writes.
  bool loaded = false;
  struct stat loadedStat {};
  // Why an unreadable file could not be read: the lines the run sequence
  // prints.
  std::string failure;
  // The lines after the 48 that are no setting of this program, in their
  // order, written back after the settings.
  std::vector<std::string> keptLines;
  // The output names the file gave, when it is not the user's own.
  ForeignNames foreign;
};

// Reads the configuration file into the settings. Done, or failed when the
// file could not be read (state.failure says why). The refused lines are
// reported as they are met.
Outcome confFile(ConfigFileState& state);
bool readCfgFile(ConfigFileState& state);
bool writeCfgFile(const ConfigFileState& state);
// True when the stored operating-system command may run: the configuration
// file belongs to the user and no one else can write it.
bool storedCommandAllowed(const ConfigFileState& state);

// Notes that a switch of this run set the element.
void noteSwitched(ConfigFileState& state, const cfgElType& element);
// For the element of an output file (`dest`, `sentLog`): why the run may not
// write the file it names, as a clause ("named by the configuration file
// morvak.cfg, which belongs to another user"); empty when it may. A name
// comes from someone else when the configuration file read belongs to
// another user or group or others may write it, and this run's switches did
// not give it; a `dest` at its default is the program's own name. The file
// written back at the end of the run keeps no such name.
std::string foreignName(const ForeignNames& foreign, const cfgElType& element);
// Why the run may not write the output file the element names: it leads to
// the lock file ("the lock file of morvak"), or foreignName; empty when it may.
std::string outputRefusal(const ForeignNames& foreign, const cfgElType& element);

}  // namespace morvak
