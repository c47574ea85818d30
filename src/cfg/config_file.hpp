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

extern std::string defCfgFile;
extern std::FILE* cfgFile;

// What a run learned of its configuration file as it read it, made by the
// run sequence and handed to the read and to the write.
struct ConfigFileState {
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
void noteSwitched(const cfgElType& element);
// For the element of an output file (`dest`, `sentLog`): why the run may not
// write the file it names, as a clause ("named by the configuration file
// morvak.cfg, which belongs to another user"); empty when it may. A name
// comes from someone else when the configuration file read belongs to
// another user or group or others may write it, and this run's switches did
// not give it; a `dest` at its default is the program's own name. The file
// written back at the end of the run keeps no such name.
std::string foreignName(const cfgElType& element);
// Why the run may not write the output file the element names: it leads to
// the lock file ("the lock file of morvak"), or foreignName; empty when it may.
std::string outputRefusal(const cfgElType& element);

}  // namespace morvak
