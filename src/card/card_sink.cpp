#include "card/card_sink.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <memory>
#include <string_view>

#include "card/cards.hpp"
#include "card/label_sink.hpp"
#include "cfg/config.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

namespace morvak {

// The records of a batch, built one after the other. The room is not
// cleared when it is made, which would cost as much as filling it: every
// byte is written before it is read.
static std::unique_ptr<char[]> records;
static std::size_t recordsRoom = 0;
static CardBuffers buffers;

LabelNumbering documentLabelNumbering;

// Room for `size` bytes of records, keeping the first `keep`.
static char* recordRoomFor(std::size_t size, std::size_t keep) {
  if (recordsRoom < size) {
    auto bigger = std::make_unique_for_overwrite<char[]>(size);
    if (keep > 0) std::copy_n(records.get(), keep, bigger.get());
    records = std::move(bigger);
    recordsRoom = size;
  }
  return records.get();
}

// The error text stays as it was either way.
static bool takeLastCard(const LastCardTexts& last) {
  const std::array<cfgElType*, 4> elements = lastCardElements();
  std::array<cfgElType, 4> probes;
  for (std::size_t k = 0; k < elements.size(); ++k) {
    // Most cards share their year, month and day with the card before.
    if (elements[k]->s == last.texts[k]) {
      probes[k] = *elements[k];
      continue;
    }
    if (!takeLastText(probes[k] = *elements[k], last.texts[k])) return false;
  }
  for (std::size_t k = 0; k < elements.size(); ++k) *elements[k] = std::move(probes[k]);
  return true;
}

// The last card of the batch whose four texts all pass their rules.
static void rememberLastCard(std::span<const Qso> batch) {
  for (std::size_t k = batch.size(); k-- > 0;)
    if (takeLastCard(lastCardTexts(batch[k].texts))) return;
}

// The records of `cards` cards after the cards before them, built by
// `build` (record k at out, at most `most` bytes, giving its end) and written
// at once; the counts follow.
template <typename Build>
static void writeCards(std::size_t cards, std::size_t guess, std::size_t most, Build build) {
  if (cards == 0) return;
  const int16_t startNo = crdNo;
  std::size_t filled = 0;
  char* room = recordRoomFor(guess + most, 0);
  // The numbers run 1 to the cards a sheet holds, from the card after startNo.
  const int16_t perSheet = cfg.cardsPerSheet.i;
  int16_t no = sheetNumber(startNo, 0);
  for (std::size_t k = 0; k < cards; ++k) {
    if (recordsRoom < filled + most) room = recordRoomFor(2 * (filled + most), filled);
    filled = static_cast<std::size_t>(build(room + filled, k, no) - room);
    no = no >= perSheet ? int16_t{1} : static_cast<int16_t>(no + 1);
  }
  sPS(std::string_view(room, filled));
  crdCntTot += static_cast<long>(cards);
  crdNo = sheetNumber(startNo, static_cast<long>(cards) - 1);
}

void sinkQsos(std::span<const Qso> batch) {
  // Most records are shorter than this; a longer one makes the room grow.
  constexpr std::size_t usualRecord = 128;
  if (labelsOn()) {
    sinkLabelQsos(documentLabelNumbering, batch);
    rememberLastCard(batch);
    return;
  }
  writeCards(batch.size(), batch.size() * usualRecord, recordRoom,
             [&](char* out, std::size_t k, int16_t no) {
    return putCardRecord(out, batch[k].texts, no, buffers);
  });
  rememberLastCard(batch);
}

void sinkRowCards(std::span<const CardTexts> rows, std::span<const uint32_t> starts) {
  if (starts.size() < 2) return;
  if (labelsOn()) {
    sinkLabelRows(documentLabelNumbering, rows, starts);
    return;
  }
  writeCards(starts.size() - 1, 0, recordRowsRoom, [&](char* out, std::size_t k, int16_t no) {
    return putCardRecordRows(out, rows.subspan(starts[k], starts[k + 1] - starts[k]), no, buffers);
  });
}

bool storeLastCard(const CardTexts& t) { return takeLastCard(lastCardTexts(t)); }

void sinkBlankCards(long n) {
  if (labelsOn()) {
    sinkBlankLabels(documentLabelNumbering, n);
    return;
  }
  // In batches, so that the room does not grow with the number asked for.
  constexpr long batch = 4096;
  for (long left = n; left > 0; left -= batch) {
    // A blank card of several rows has the rows of the table, all empty.
    if (tableRows() > 1) {
      writeCards(static_cast<std::size_t>(std::min(left, batch)), 0, recordRowsRoom,
                 [](char* out, std::size_t, int16_t no) { return putEmptyRecordRows(out, no); });
    } else {
      writeCards(static_cast<std::size_t>(std::min(left, batch)), 0, recordRoom,
                 [](char* out, std::size_t, int16_t no) { return putBlankRecord(out, no); });
    }
  }
}

}  // namespace morvak
