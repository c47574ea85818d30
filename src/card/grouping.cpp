#include "card/grouping.hpp"

#include <string_view>

#include "util/strings.hpp"

namespace morvak {

namespace {

// FNV-1a of the upper-cased call sign.
uint64_t callHash(std::string_view call) {
  uint64_t h = 14695981039346656037ULL;
  for (const char c : call) {
    h ^= static_cast<unsigned char>(upperChar(c));
    h *= 1099511628211ULL;
  }
  return h;
}

constexpr uint32_t emptySlot = UINT32_MAX;

// The station numbers of the QSOs in order: 0 for the station of the first
// QSO, 1 for the next new station and so on. An open-addressing table,
// at most half full, maps a call sign to the station of its first QSO.
std::vector<uint32_t> stationsOf(const HeldQsos& held, const std::vector<uint32_t>& order,
                                 uint32_t& stations) {
  std::size_t size = 16;
  while (size < order.size() * 2) size *= 2;
  std::vector<uint32_t> slotQso(size, emptySlot);     // a QSO of the slot's station
  std::vector<uint32_t> slotStation(size, emptySlot);
  std::vector<uint32_t> station(order.size());
  stations = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    const std::string_view call = heldCall(held, order[k]);
    std::size_t s = callHash(call) & (size - 1);
    while (slotQso[s] != emptySlot && !sameLetters(heldCall(held, slotQso[s]), call))
      s = (s + 1) & (size - 1);
    if (slotQso[s] == emptySlot) {
      slotQso[s] = order[k];
      slotStation[s] = stations++;
    }
    station[k] = slotStation[s];
  }
  return station;
}

}  // namespace

std::size_t cardCount(const CardGroups& g) { return g.cardStart.empty() ? 0 : g.cardStart.size() - 1; }

std::span<const uint32_t> cardQsos(const CardGroups& g, std::size_t k) {
  return std::span<const uint32_t>(g.qsos).subspan(g.cardStart[k], g.cardStart[k + 1] - g.cardStart[k]);
}

CardGroups groupCards(const HeldQsos& held, const std::vector<uint32_t>& order, unsigned rows) {
  CardGroups g;
  if (rows <= 1) {  // one card a QSO, in the given order
    g.qsos = order;
    g.cardStart.resize(order.size() + 1);
    for (std::size_t k = 0; k <= order.size(); ++k) g.cardStart[k] = static_cast<uint32_t>(k);
    return g;
  }
  uint32_t stations = 0;
  const std::vector<uint32_t> station = stationsOf(held, order, stations);
  // Stations are numbered in the order of their first QSOs, so a counting
  // sort by station puts each station's QSOs together at its first place.
  std::vector<uint32_t> first(static_cast<std::size_t>(stations) + 1, 0);
  for (const uint32_t s : station) ++first[s + 1];
  g.cardStart.reserve(stations + order.size() / rows + 1);
  for (uint32_t s = 0; s < stations; ++s) {
    for (uint32_t c = 0; c < first[s + 1]; c += rows) g.cardStart.push_back(first[s] + c);
    first[s + 1] += first[s];
  }
  g.cardStart.push_back(static_cast<uint32_t>(order.size()));
  g.qsos.resize(order.size());
  for (std::size_t k = 0; k < order.size(); ++k) g.qsos[first[station[k]]++] = order[k];
  return g;
}

}  // namespace morvak
