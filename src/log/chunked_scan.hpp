// The scan of a text log in chunks.
//
// The log is read in chunks that begin where a line begins. The QSO lines of
// a chunk are found, the records of their cards are written into one buffer
// and go to the document at once, and the last-card settings are taken from
// the chunk's last cards, once a chunk instead of once a card. The document
// is the same, byte for byte, as printCard, card after card, writes, and the
// memory used does not grow with the log.
#pragma once

#include <cstddef>
#include <cstdio>

namespace morvak {

struct ScanShape {
  std::size_t chunkBytes = std::size_t{1} << 18;  // log bytes a chunk holds at most
};

// Reads the text log f (not null) to its end or its Ctrl-Z, writes a card
// for every QSO line and leaves crdNo, crdCntTot, the last-card settings
// and logLine as printCard, card after card, would leave them.
void scanTextLog(std::FILE* f, ScanShape shape = {});

}  // namespace morvak
