/*
 * Failures and refusals only add up in the verdict: nothing here clears what an earlier step
 * noted.
 */
#include "util/exit_status.hpp"

namespace morvak {

void noteFailure(RunVerdict& v) {
  v.exitStatus = 1;
  v.failed = true;
}

void noteRefusal(RunVerdict& v) { v.exitStatus = 1; }

void noteOutcome(RunVerdict& v, Outcome o) {
  if (o == Outcome::failed) noteFailure(v);
  if (o == Outcome::refused) noteRefusal(v);
}

}  // namespace morvak
