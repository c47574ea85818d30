// Several QSOs with one station on one card: the QSOs of a card run, in
// card order, gathered into cards of up to N rows.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "card/selection_order.hpp"

namespace morvak {

// The cards of a run: card k holds the QSO indexes
// qsos[cardStart[k]] .. qsos[cardStart[k + 1] - 1]; cardStart ends with
// qsos.size().
struct CardGroups {
  std::vector<uint32_t> qsos;
  std::vector<uint32_t> cardStart;
};

std::size_t cardCount(const CardGroups& g);
// The QSO indexes of card k, in the order of their rows.
std::span<const uint32_t> cardQsos(const CardGroups& g, std::size_t k);

// The cards of held QSOs taken in `order` (indexes into held.qsos, as
// cardOrder gives them) with up to `rows` QSOs a card; with one row (or 0)
// every QSO is a card of its own, in the given order. QSOs share cards when their call signs are the same without regard
// to letter case (a /P stays part of the call). A station's cards stand
// where its first QSO stands in the order, one after another; its QSOs
// keep their order on them. Time and memory grow with the number of QSOs.
CardGroups groupCards(const HeldQsos& held, const std::vector<uint32_t>& order, unsigned rows);

}  // namespace morvak
