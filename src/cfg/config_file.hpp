// The configuration file morvak.cfg: 48 lines, one value text each, then
// the later settings that are not at their default, one a line.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace morvak {

extern std::string defCfgFile;
extern std::FILE* cfgFile;

bool confFile();
bool readCfgFile();
bool writeCfgFile();
// True when the stored operating-system command may run: the configuration
// file belongs to the user and no one else can write it.
bool storedCommandAllowed();

}  // namespace morvak
