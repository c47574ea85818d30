// Icons: EPS images listed in the icon definition file, placed on every card.
#pragma once

#include <cstdint>
#include <string>

namespace morvak {

extern std::string iconFile;  // "MORVAK.ICS"

// BeginEPSF and EndEPSF, written into the prolog when icons are on.
void PS_epsf_procs();
void setIcons();
// Entry n (from 1). True when the file holds fewer than n entries.
bool nextIconFile(std::string& name, int16_t& x, int16_t& y, float& scale, int n);
void printIcons();
bool readEps(const std::string& name);

}  // namespace morvak
