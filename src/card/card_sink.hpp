// The card sink: where every reader of a log hands its QSOs, in batches.
//
// It holds the document the cards go to, numbers the cards on their sheets, builds their records into its own
// buffer, writes each batch to the document at once and keeps the counts
// and the last card written. The blank cards go through the same numbering
// and writing.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "card/cards.hpp"
#include "card/label_sink.hpp"
#include "card/last_card.hpp"
#include "log/qso.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

// One sink for each document. The records of a batch are built one after
// the other in its room, which is not cleared when it is made (that would
// cost as much as filling it): every byte is written before it is read.
struct CardSink {
  Document doc;  // the document its cards go to
  std::unique_ptr<char[]> records;
  std::size_t room = 0;
  CardBuffers buffers;
  LastCard last;         // the last card written whose texts the settings take
  LabelNumbering labels; // with -labels: the positions of the document's labels
};

// The cards of a batch of QSOs, in its order. The texts are read during the
// call only.
void sinkQsos(CardSink& sink, std::span<const Qso> batch);
// Cards of several QSOs each, in their order: card k has the rows
// rows[starts[k]] .. rows[starts[k + 1] - 1], and starts ends with
// rows.size(). The texts are read during the call only; the last card is
// left to the caller.
void sinkRowCards(CardSink& sink, std::span<const Qso> rows, std::span<const uint32_t> starts);
// n empty cards.
void sinkBlankCards(CardSink& sink, long n);

}  // namespace morvak
