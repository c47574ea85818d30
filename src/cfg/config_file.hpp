// The configuration file morvak.cfg: 48 lines, one value text each, then
// the later settings that are not at their default, one a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "cfg/config.hpp"

namespace morvak {

extern std::string defCfgFile;
extern std::FILE* cfgFile;

bool confFile();
bool readCfgFile();
bool writeCfgFile();
// True when the stored operating-system command may run: the configuration
// file belongs to the user and no one else can write it.
bool storedCommandAllowed();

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
