#include "util/exit_status.hpp"

namespace morvak {

int exitStatus = 0;

void noteFailure() { exitStatus = 1; }

}  // namespace morvak
