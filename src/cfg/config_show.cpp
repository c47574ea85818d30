// Placeholder until this module is written.
#include "cfg/config_show.hpp"

namespace morvak {
void cfg_show() {}
void cfg_present(std::string_view, cfgElType, std::string&) {}
void shQPos(std::string&, int) {}
void shQPosElement(std::string&, const tlpos&) {}
}  // namespace morvak
