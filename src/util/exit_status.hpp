// The exit status of the run: 0 unless something that was asked for failed.
#pragma once

#include <cstdint>

namespace morvak {

// What came of a step of the run below the run sequence, which notes it:
// done, a refused setting (what the run wrote is whole) or a failure (its
// results must not be used). The message is printed where it is met.
enum class Outcome : uint8_t { done, refused, failed };

// What a run ends with: made by the run sequence, which alone notes in it.
struct RunVerdict {
  int exitStatus = 0;
  // Something the run had to read or write failed (a document cut short, a
  // file that could not be read): its results must not be used.
  bool failed = false;
};

// Notes the outcome in the verdict, once.
void noteOutcome(RunVerdict& v, Outcome o);
// Marks the run as failed; the process exits with status 1.
void noteFailure(RunVerdict& v);
// Marks a refused setting (a switch, a line of the configuration): the
// process exits with status 1, but what the run wrote is whole.
void noteRefusal(RunVerdict& v);

}  // namespace morvak
