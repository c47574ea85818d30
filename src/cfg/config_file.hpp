// The configuration file morvak.cfg: 48 lines, one value text each, then
// the later settings that are not at their default, one a line.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <string>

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
};

// Reads the configuration file into the settings. Done; refused when a
// refused line 47 of a file that goes on after it stops the run's switches;
// failed when the file could not be read (state.failure says why). The
// refused lines are reported as they are met.
Outcome confFile(ConfigFileState& state);
bool readCfgFile(ConfigFileState& state);
bool writeCfgFile(const ConfigFileState& state);
// True when the stored operating-system command may run: the configuration
// file belongs to the user and no one else can write it.
bool storedCommandAllowed(const ConfigFileState& state);

}  // namespace morvak
