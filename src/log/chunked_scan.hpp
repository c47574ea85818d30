// The scan of a text log, spread over the processor's cores.
//
// The log is read in chunks that begin where a line begins. A reader thread
// fills a ring of chunks; worker threads each take the next chunk, find its
// QSO lines, wait their turn to learn how many cards come before it, and
// write the card records of the chunk into a buffer of its own; the calling
// thread writes the records chunk by chunk in the order of the log. The
// document is the same, byte for byte, as a scan of one line after the other
// would write, and the memory used does not grow with the log.
#pragma once

#include <cstddef>
#include <cstdio>

namespace morvak {

struct ScanShape {
  std::size_t chunkBytes = std::size_t{1} << 18;  // log bytes a chunk holds at most
  unsigned workers = 0;  // worker threads; 0: one for each core beside the calling thread
};

// Reads the text log f (not null) to its end or its Ctrl-Z, writes a card
// for every QSO line and leaves crdNo, crdCntTot, the last-card settings
// and logLine as printCard, card after card, would leave them. A log that
// fits in one chunk is scanned by the calling thread alone, as is every log
// when the system gives no threads.
void scanTextLog(std::FILE* f, ScanShape shape = {});

}  // namespace morvak
