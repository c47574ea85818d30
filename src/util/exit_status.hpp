// The exit status of the run: 0 unless something that was asked for failed.
#pragma once

#include <cstdint>

namespace morvak {

// What came of a step of the run below the run sequence, which notes it:
// done, a refused setting (what the run wrote is whole) or a failure (its
// results must not be used). The message is printed where it is met.
enum class Outcome : uint8_t { done, refused, failed };
// Notes the outcome in the exit status, once.
void noteOutcome(Outcome o);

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
