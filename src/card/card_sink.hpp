// The card sink: where every reader of a log hands its QSOs, in batches.
//
// It numbers the cards on their sheets, builds their records into its own
// buffer, writes each batch to the document at once and keeps the counts
// and the last-card settings. The blank cards go through the same numbering
// and writing.
#pragma once

#include <span>

#include "card/qso.hpp"

namespace morvak {

// The cards of a batch of QSOs, in its order. The texts are read during the
// call only.
void sinkQsos(std::span<const Qso> batch);
// n empty cards.
void sinkBlankCards(long n);

}  // namespace morvak
