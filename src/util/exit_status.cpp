#include "util/exit_status.hpp"

namespace morvak {

int exitStatus = 0;
bool runFailed = false;

void noteFailure() {
  exitStatus = 1;
  runFailed = true;
}

void noteRefusal() { exitStatus = 1; }

void noteOutcome(Outcome o) {
  if (o == Outcome::failed) noteFailure();
  if (o == Outcome::refused) noteRefusal();
}

}  // namespace morvak
