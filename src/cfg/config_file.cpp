// Placeholder until this module is written.
#include "cfg/config_file.hpp"

namespace morvak {
std::string defCfgFile = "morvak.cfg";
std::FILE* cfgFile = nullptr;
bool confFile() { return true; }
bool readCfgFile() { return true; }
bool writeCfgFile() { return true; }
bool storedCommandAllowed() { return true; }
void write_a_qslPos(std::string&, int16_t) {}
}  // namespace morvak
