// Placeholder until this module is written.
#include "man/manual.hpp"

namespace morvak {
void man_out() {}
bool man_checkFile() { return false; }
void man_show() {}
}  // namespace morvak
