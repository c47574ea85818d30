// Placeholder until this module is written.
#include "ps/icons.hpp"

namespace morvak {
std::string iconFile = "MORVAK.ICS";
void PS_epsf_procs() {}
void setIcons() {}
bool nextIconFile(std::string& name, int16_t& x, int16_t& y, float& scale, int) { name.clear(); x = y = 0; scale = 0; return true; }
void printIcons() {}
bool readEps(const std::string&) { return false; }
}  // namespace morvak
