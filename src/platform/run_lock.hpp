// The lock that keeps two runs in one directory apart.
#pragma once

#include <string>

namespace morvak {

// The locks a run holds: the lock file and its directory, open while held.
struct RunLock {
  int fd = -1;       // the lock file
  int dirFd = -1;    // its directory
  std::string name;  // the lock file's name, to remove it at the end
};

// The lock file beside the configuration file `cfgFile`: morvak.lck in the
// same directory.
std::string runLockFileName(const std::string& cfgFile);

// Takes the advisory lock (flock) on the file `name`, creating it when
// missing, and waits while another run holds it, saying so on standard
// error once; then the lock on its directory too. A lock file that is no
// regular file (a FIFO, a directory, a link), or that cannot be opened
// (another user's, or one in a read-only directory), is left as it is and
// the run takes the lock on the directory alone, so that two runs still
// take turns; all but the read-only directory are reported. Until it is given back the lock
// file is removed when a signal ends the run. Gives the locks held (none
// when neither could be had).
RunLock takeRunLock(const std::string& name);
// Removes the lock file and gives the locks back.
void releaseRunLock(RunLock& lock);

}  // namespace morvak
