/*
 * Checks how groupCards splits held QSOs into cards of a given number of rows. heldCalls puts call
 * signs into a HeldQsos, logOrder gives the plain order, and cards turns the CardGroups result
 * into nested index lists, so a test can compare whole layouts at once. The numbers in the
 * expected lists are positions in the held log, not places in the order passed in.
 */
#include "card/grouping.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

namespace morvak {
namespace {

HeldQsos heldCalls(const std::vector<const char*>& calls) {
  HeldQsos held;
  for (const char* call : calls) {
    Qso q;
    q.texts.wrk = call;
    EXPECT_TRUE(holdQso(held, q, 0));
  }
  return held;
}

std::vector<uint32_t> logOrder(const HeldQsos& held) {
  std::vector<uint32_t> v(held.qsos.size());
  std::iota(v.begin(), v.end(), uint32_t{0});
  return v;
}

// The cards as lists of QSO indexes.
std::vector<std::vector<uint32_t>> cards(const CardGroups& g) {
  std::vector<std::vector<uint32_t>> out;
  for (std::size_t k = 0; k < cardCount(g); ++k) {
    const auto c = cardQsos(g, k);
    out.emplace_back(c.begin(), c.end());
  }
  return out;
}

using Cards = std::vector<std::vector<uint32_t>>;

TEST(Grouping, StationsShareCardsAtTheirFirstPlace) {
  // 0 and 1 adjacent, 0 and 4 far apart, 5 in other letters, 2 and 6 with /P.
  const HeldQsos held = heldCalls({"DL1ABC", "DL1ABC", "G9ABC/P", "OK1XYZ", "dl1abc", "Dl1AbC", "g9abc/p", "G9ABC"});
  const auto order = logOrder(held);
  // With two rows, 0 and 1 fill the first card and 4 and 5 the next, and that second card still
  // comes before 2, because a station's cards stand together at its first QSO. G9ABC/P and G9ABC
  // stay apart.
  const struct {
    unsigned rows;
    Cards cards;
  } cases[] = {
      {1, {{0}, {1}, {2}, {3}, {4}, {5}, {6}, {7}}},
      {2, {{0, 1}, {4, 5}, {2, 6}, {3}, {7}}},
      {3, {{0, 1, 4}, {5}, {2, 6}, {3}, {7}}},
      {4, {{0, 1, 4, 5}, {2, 6}, {3}, {7}}},
      {5, {{0, 1, 4, 5}, {2, 6}, {3}, {7}}},
  };
  for (const auto& c : cases) EXPECT_EQ(cards(groupCards(held, order, c.rows)), c.cards) << c.rows << " rows";
}

TEST(Grouping, SixQsosWithOneStationOnFiveRowsGiveTwoCards) {
  const HeldQsos held = heldCalls({"W1AW", "K1ABC", "w1aw", "W1AW", "W1AW", "W1AW", "W1AW", "N0XX"});
  EXPECT_EQ(cards(groupCards(held, logOrder(held), 5)), (Cards{{0, 2, 3, 4, 5}, {6}, {1}, {7}}));
}

TEST(Grouping, FollowsTheGivenOrder) {
  const HeldQsos held = heldCalls({"A1A", "B1B", "A1A", "C1C", "B1B"});
  const std::vector<uint32_t> sorted = {4, 3, 2, 1, 0};
  // B1B leads because index 4 comes first in sorted, and its card lists 4 before 1 for the same
  // reason.
  EXPECT_EQ(cards(groupCards(held, sorted, 2)), (Cards{{4, 1}, {3}, {2, 0}}));
  const HeldQsos none;
  EXPECT_EQ(cardCount(groupCards(none, {}, 3)), 0U);
  EXPECT_EQ(cards(groupCards(held, logOrder(held), 0)).size(), 5U);  // 0 rows read as 1
}

TEST(Grouping, ManyStationsCollideInTheTable) {
  // More stations than the first table size, each twice, far apart.
  std::vector<std::string> calls;
  for (int k = 0; k < 500; ++k) {
    std::string call = std::to_string(k);
    call.insert(0, 1, 'K');
    call += "AB";
    calls.push_back(call);
  }
  std::vector<const char*> log;
  // log keeps pointers into calls, so calls must not change from here on. The second pass puts
  // call k at k + 500 as well.
  for (const auto& c : calls) log.push_back(c.c_str());
  for (const auto& c : calls) log.push_back(c.c_str());
  const HeldQsos held = heldCalls(log);
  const CardGroups g = groupCards(held, logOrder(held), 2);
  ASSERT_EQ(cardCount(g), 500U);
  for (uint32_t k = 0; k < 500; ++k) EXPECT_EQ(cards(g)[k], (std::vector<uint32_t>{k, k + 500}));
}

}  // namespace
}  // namespace morvak
