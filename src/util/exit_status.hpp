// The exit status of the run: 0 unless something that was asked for failed.
#pragma once

namespace morvak {

extern int exitStatus;
// Set when something the run had to read or write failed (a document cut
// short, a file that could not be read): its results must not be used.
extern bool runFailed;
// Marks the run as failed; the process exits with status 1.
void noteFailure();
// Marks a refused setting (a switch, a line of the configuration): the
// process exits with status 1, but what the run wrote is whole.
void noteRefusal();

}  // namespace morvak
