// The one place of the program's signal handling.
//
// A signal that ends the run (SIGTERM, SIGINT, SIGHUP) first removes the
// files the run leaves only while it works: the temporary file of a file
// being replaced whole, and the lock file. SIGPIPE and SIGXFSZ do not end
// the run: a write into a pipe that no one reads any more, or past the file
// size limit, fails instead, and is reported as on a full disk.
#pragma once

#include <csignal>

namespace morvak {

// Ignores SIGPIPE and SIGXFSZ for the rest of the run. A command the
// program starts gets them as the program got them (restoreWriteSignals).
void ignoreWriteSignals();
// Gives SIGPIPE and SIGXFSZ back what they were before ignoreWriteSignals.
// Async-signal-safe, for a child between fork and exec.
void restoreWriteSignals();

// The files removed when an ending signal comes.
enum class Leftover { temp, lock };

// Names the file of a slot. While any slot holds a name the ending signals
// are caught (a signal the program was started to ignore, as under nohup,
// stays ignored); when the last is cleared the handlers before are given
// back. False, with nothing named, when the name is too long to keep.
bool guardLeftover(Leftover slot, const char* name);
// Clears a slot; the file itself is the caller's to keep or remove.
void releaseLeftover(Leftover slot);

// The ending signals held back while a file is put in place and its slot
// cleared, so that a handler never removes a file that was just renamed.
struct EndingSignalsHeld {
  sigset_t before;
};
void holdEndingSignals(EndingSignalsHeld& h);
void letEndingSignals(const EndingSignalsHeld& h);

}  // namespace morvak
