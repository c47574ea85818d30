// The lock that keeps two runs in one directory apart.
#pragma once

#include <string>

namespace morvak {

// The lock file beside the configuration file `cfgFile`: morvak.lck in the
// same directory.
std::string runLockFileName(const std::string& cfgFile);

// Takes the advisory lock (flock) on the file `name`, creating it when
// missing, and waits while another run holds it, saying so on standard
// error once; then the lock on its directory too. A lock file that is no
// regular file leaves the run without the lock, and says so. A lock file
// that cannot be opened (another user's, or one in a read-only directory)
// leaves the run the lock on the directory alone, so that two runs still
// take turns; the first case is reported. Until it is given back the lock
// file is removed when a signal ends the run. Returns true when a lock is
// held.
bool takeRunLock(const std::string& name);
// Removes the lock file and gives the locks back.
void releaseRunLock();

}  // namespace morvak
