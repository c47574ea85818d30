// A position of the QSO table as the configuration file and the switches
// write it.
#pragma once

#include <string>

#include "cfg/positions.hpp"

namespace morvak::test {

// The six characters of a position, "A15A25" for one.
inline std::string positionText(const tlpos& p) {
  std::string s;
  write_qslPos(s, p);
  return s;
}

}  // namespace morvak::test
