#include "card/card_sink.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "card/cards.hpp"
#include "card/label_sink.hpp"
#include "cfg/config.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

namespace morvak {

// Room in the sink for `size` bytes of records, keeping the first `keep`.
static char* recordRoomFor(CardSink& sink, std::size_t size, std::size_t keep) {
  if (sink.room < size) {
    auto bigger = std::make_unique_for_overwrite<char[]>(size);
    if (keep > 0) std::copy_n(sink.records.get(), keep, bigger.get());
    sink.records = std::move(bigger);
    sink.room = size;
  }
  return sink.records.get();
}

// The last card of the batch whose four texts all pass their rules.
static void rememberLastCard(LastCard& last, std::span<const Qso> batch) {
  for (std::size_t k = batch.size(); k-- > 0;)
    if (takeLastCard(last, lastCardTexts(batch[k].texts))) return;
}

// The records of `cards` cards after the cards before them, built by
// `build` (record k at out, at most `most` bytes, giving its end) and written
// at once; the counts follow.
template <typename Build>
static void writeCards(CardSink& sink, std::size_t cards, std::size_t guess, std::size_t most,
                       Build build) {
  if (cards == 0) return;
  const int16_t startNo = crdNo;
  std::size_t filled = 0;
  char* room = recordRoomFor(sink, guess + most, 0);
  // The numbers run 1 to the cards a sheet holds, from the card after startNo.
  const int16_t perSheet = cfg.cardsPerSheet.i;
  int16_t no = sheetNumber(startNo, 0);
  for (std::size_t k = 0; k < cards; ++k) {
    if (sink.room < filled + most) room = recordRoomFor(sink, 2 * (filled + most), filled);
    filled = static_cast<std::size_t>(build(room + filled, k, no) - room);
    no = nextSheetNumber(no, perSheet);
  }
  sPS(sink.doc, std::string_view(room, filled));
  crdCntTot += static_cast<long>(cards);
  crdNo = sheetNumber(startNo, static_cast<long>(cards) - 1);
}

// The procedures of the card marks, before the first record that needs them.
template <typename Marks>
static void defineMarksFor(Document& doc, std::size_t cards, Marks marksOf) {
  for (std::size_t k = 0; k < cards; ++k) {
    if (needsMarkProcs(marksOf(k))) {
      PS_cardMarkProcs(doc);
      return;
    }
  }
}

void sinkQsos(CardSink& sink, std::span<const Qso> batch) {
  // Most records are shorter than this; a longer one makes the room grow.
  constexpr std::size_t usualRecord = 128;
  if (sink.doc.labels.on) {
    sinkLabelQsos(sink.labels, sink.doc, batch);
    rememberLastCard(sink.last, batch);
    return;
  }
  const auto marksOf = [&](std::size_t k) { return cardMarks(batch.subspan(k, 1)); };
  defineMarksFor(sink.doc, batch.size(), marksOf);
  writeCards(sink, batch.size(), batch.size() * usualRecord, recordRoom,
             [&](char* out, std::size_t k, int16_t no) {
    return putCardRecord(out, batch[k].texts, no, sink.buffers, marksOf(k));
  });
  rememberLastCard(sink.last, batch);
}

void sinkRowCards(CardSink& sink, std::span<const Qso> rows, std::span<const uint32_t> starts) {
  if (starts.size() < 2) return;
  if (sink.doc.labels.on) {
    sinkLabelRows(sink.labels, sink.doc, rows, starts);
    return;
  }
  std::vector<CardTexts> texts;
  const auto qsosOf = [&](std::size_t k) { return rows.subspan(starts[k], starts[k + 1] - starts[k]); };
  const auto marksOf = [&](std::size_t k) { return cardMarks(qsosOf(k)); };
  defineMarksFor(sink.doc, starts.size() - 1, marksOf);
  writeCards(sink, starts.size() - 1, 0, recordRowsRoom,
             [&](char* out, std::size_t k, int16_t no) {
    texts.clear();
    for (const Qso& q : qsosOf(k)) texts.push_back(q.texts);
    return putCardRecordRows(sink.doc, out, texts, no, sink.buffers, marksOf(k));
  });
}

void sinkBlankCards(CardSink& sink, long n) {
  if (sink.doc.labels.on) {
    sinkBlankLabels(sink.labels, sink.doc, n);
    return;
  }
  // In batches, so that the room does not grow with the number asked for.
  constexpr long batch = 4096;
  for (long left = n; left > 0; left -= batch) {
    // A blank card of several rows has the rows of the table, all empty.
    if (tableRows(sink.doc) > 1) {
      writeCards(sink, static_cast<std::size_t>(std::min(left, batch)), 0, recordRowsRoom,
                 [&](char* out, std::size_t, int16_t no) { return putEmptyRecordRows(sink.doc, out, no); });
    } else {
      writeCards(sink, static_cast<std::size_t>(std::min(left, batch)), 0, recordRoom,
                 [](char* out, std::size_t, int16_t no) { return putBlankRecord(out, no); });
    }
  }
}

}  // namespace morvak
