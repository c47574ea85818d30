// Placeholder until this module is written.
#include "man/switch_reference.hpp"

namespace morvak {
void wh(std::string_view, std::string_view, std::string_view) {}
void man_display() {}
}  // namespace morvak
