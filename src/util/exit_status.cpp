#include "util/exit_status.hpp"

namespace morvak {

int exitStatus = 0;
bool runFailed = false;

void noteFailure() {
  exitStatus = 1;
  runFailed = true;
}

void noteRefusal() { exitStatus = 1; }

}  // namespace morvak
