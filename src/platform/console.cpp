// Placeholder until this module is written.
#include "platform/console.hpp"

namespace morvak {
char readKey() { return ' '; }
char readAnswer() { return '\n'; }
}  // namespace morvak
