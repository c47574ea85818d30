// The exit status of the run: 0 unless something that was asked for failed.
#pragma once

namespace morvak {

extern int exitStatus;
// Marks the run as failed; the process exits with status 1.
void noteFailure();

}  // namespace morvak
