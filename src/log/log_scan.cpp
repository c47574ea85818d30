// Placeholder until this module is written.
#include "log/log_scan.hpp"

namespace morvak {
std::string logLine;
std::FILE* genLogFile = nullptr;
bool other_readLog() { return true; }
int16_t maxPos() { return 0; }
bool isCallStr(std::string_view, const tlpos&) { return false; }
bool isIntStr(std::string_view, const tlpos&) { return false; }
bool isDayStr(std::string_view, const tlpos&) { return false; }
bool isHrStr(std::string_view, const tlpos&) { return false; }
bool isMinStr(std::string_view, const tlpos&) { return false; }
}  // namespace morvak
