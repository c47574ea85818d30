// The lock that keeps two runs in one directory apart.
#pragma once

#include <string>

namespace morvak {

// Takes the advisory lock (flock) on the file `name`, creating it when
// missing, and waits while another run holds it, saying so on standard
// error once. A lock file that cannot be made (a read-only directory) or
// that is no regular file leaves the run without the lock; the second case
// is reported. Returns true when the lock is held.
bool takeRunLock(const std::string& name);
// Removes the lock file and gives the lock back.
void releaseRunLock();

}  // namespace morvak
