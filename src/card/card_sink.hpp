// The card sink: where every reader of a log hands its QSOs, in batches.
//
// It numbers the cards on their sheets, builds their records into its own
// buffer, writes each batch to the document at once and keeps the counts
// and the last-card settings. The blank cards go through the same numbering
// and writing.
#pragma once

#include <cstdint>
#include <span>

#include "card/label_sink.hpp"
#include "card/qso.hpp"

namespace morvak {

// The labels of the document being written, with -labels.
extern LabelNumbering documentLabelNumbering;

// The cards of a batch of QSOs, in its order. The texts are read during the
// call only.
void sinkQsos(std::span<const Qso> batch);
// Cards of several QSOs each, in their order: card k has the rows
// rows[starts[k]] .. rows[starts[k + 1] - 1], and starts ends with
// rows.size(). The texts are read during the call only; the last-card
// settings are left to the caller.
void sinkRowCards(std::span<const CardTexts> rows, std::span<const uint32_t> starts);
// n empty cards.
void sinkBlankCards(long n);
// The last-card settings take the texts of one card, all four or none: a
// refused text leaves the stored last card whole, as it was. True when the
// card was taken.
bool storeLastCard(const CardTexts& t);

}  // namespace morvak
