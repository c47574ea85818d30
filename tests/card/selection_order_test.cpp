/*
 * Checks the order in which cardOrder puts held QSOs, and that a held QSO reads back with its
 * texts. hold turns date and time into a minute key and passes it with the QSO to holdQso;
 * cardOrder then returns indexes into the held log, so the expected vectors name QSOs by the turn
 * in which they were held. The order by call rests on bureauPrefix, which has a table of its own
 * and also feeds the plain text sort that cardOrder is compared with.
 */
#include "card/selection_order.hpp"
#include "util/dates.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace morvak {
namespace {

TEST(SelectionOrder, BureauPrefix) {
  const struct {
    const char *call, *prefix;
  } cases[] = {
      {"G9ABC", "G9"},        {"g9abc", "g9"},        {"G9ABC/P", "G9"},      {"PA/G9ABC", "PA"},
      {"K1ABC/VP9", "VP9"},   {"VP2E/K1ABC", "VP2"},  {"DL/G9ABC/P", "DL"},   {"OH0/SM1ABC", "OH0"},
      {"SM1ABC/OH0", "OH0"},  {"W1AW/KH6", "KH6"},    {"K1ABC/4", "K1"},      {"K1ABC/MM", "K1"},
      {"OH2AB/AM", "OH2"},    {"DL1ABC/QRP", "DL1"},  {"W1AW/A", "W1"},       {"G4ABC/M", "G4"},
      {"3DA0XY", "3DA0"},     {"9A1AA", "9A1"},       {"4X4AB", "4X4"},       {"E73A", "E73"},
      {"2E0ABC", "2E0"},      {"4U1ITU", "4U1"},      {"9A/DL1ABC", "9A"},    {"E7/DL1ABC", "E7"},
      {"KH6ABC", "KH6"},      {"OD5ZZ", "OD5"},       {"AA1AAA", "AA1"},      {"N0CALL", "N0"},
      {"G100AB", "G100"},     {"P", "P"},             {"", ""},               {"/P", "/P"},
      {"DL1ABC/", "DL1"},     {"NOCALL", "NOCALL"},
  };
  for (const auto& c : cases) {
    const std::string_view call = c.call;
    // The prefix comes back as a place in the call, so it keeps the call's letter case: g9abc
    // gives g9. A stroke part can take over, as VP9 does in K1ABC/VP9, while /4, /P and /MM leave
    // the prefix of the call itself.
    const PrefixPlace p = bureauPrefix(call);
    EXPECT_EQ(call.substr(p.at, p.len), c.prefix) << call;
  }
}

struct Log {
  std::vector<std::string> calls, times;
  HeldQsos held;
};

// Holds QSOs of 7 Dec 2026 as "CALL hh:mm" pairs.
void hold(Log& log, const std::vector<std::pair<const char*, const char*>>& qsos) {
  for (const auto& [call, time] : qsos) {
    Qso q;
    q.texts = {"7", "Dec", "2026", call, time, "14.025", "CW", "599"};
    QsoMinute m;
    // ASSERT_TRUE needs a void function and leaves just this one on failure, so the calling test
    // goes on with a shorter log.
    ASSERT_TRUE(cardMinute(q.texts.yr, q.texts.mon, q.texts.day, q.texts.time, m));
    ASSERT_TRUE(holdQso(log.held, q, minuteKey(m)));
  }
}

std::vector<uint32_t> order(const Log& log, SortOrder o) { return cardOrder(log.held, o); }

TEST(SelectionOrder, ByCallIsBureauOrderAndStable) {
  Log log;
  hold(log, {{"G9ABC/P", "12:00"},   // 0: under G9
             {"PA/G9ABC", "11:00"},  // 1: under PA
             {"pa0xyz", "10:00"},    // 2: under PA0
             {"DL1ABC", "13:00"},    // 3
             {"G4XYZ", "09:00"},     // 4
             {"dl1abc", "08:00"},    // 5: same call as 3, earlier: first
             {"DL1ABC", "13:00"},    // 6: same key as 3: after it
             {"K1ABC/VP9", "07:00"}, // 7: under VP9
             {"VP2ABC", "07:00"},    // 8
             {"VP9XYZ", "07:00"},    // 9
             {"3DA0XY", "07:00"}});  // 10
  // Prefixes compare first, so PA/G9ABC under PA comes before pa0xyz under PA0. Within VP9 the
  // whole call decides, which puts K1ABC/VP9 before VP9XYZ, and within one call the minute, then
  // the log order.
  EXPECT_EQ(order(log, SortOrder::call), (std::vector<uint32_t>{10, 5, 3, 6, 4, 0, 1, 2, 8, 7, 9}));
}

std::string upperText(std::string_view s) {
  std::string u(s);
  for (char& c : u)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return u;
}

TEST(SelectionOrder, ByCallAgreesWithPlainTextComparison) {
  // Calls of all lengths from a few characters, so that keys tie often:
  // long prefixes, long calls with the same first 15 bytes, letter case,
  // strokes. The order must be the one of comparing the texts themselves.
  const std::string chars = "aAbB01/P";
  uint64_t seed = 7;
  // A fixed seed gives the same calls on each run. The product wraps modulo 2^64, and the shift
  // keeps the upper 31 bits, as the low bits of such a generator repeat after short periods.
  const auto next = [&seed] { return (seed = seed * 6364136223846793005ULL + 1442695040888963407ULL) >> 33; };
  std::vector<std::string> calls;
  for (int k = 0; k < 3000; ++k) {
    std::string call = k % 3 == 0 ? "ABCDEFGHIJKLMNOP" : "";
    const std::size_t len = next() % 20;
    for (std::size_t c = 0; c < len; ++c) call += chars[next() % chars.size()];
    calls.push_back(call);
  }
  HeldQsos held;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    Qso q;
    q.texts.wrk = calls[k];
    // Three possible minutes make ties in the last key common too, so that stability is tested.
    ASSERT_TRUE(holdQso(held, q, static_cast<int64_t>(next() % 3)));
  }
  std::vector<uint32_t> expected(calls.size());
  for (uint32_t k = 0; k < expected.size(); ++k) expected[k] = k;
  // stable_sort with the keys prefix, whole call and minute is the reference; QSOs equal in all
  // three keep their log order.
  std::stable_sort(expected.begin(), expected.end(), [&](uint32_t a, uint32_t b) {
    const PrefixPlace pa = bureauPrefix(calls[a]), pb = bureauPrefix(calls[b]);
    const std::string xa = upperText(calls[a].substr(pa.at, pa.len)), xb = upperText(calls[b].substr(pb.at, pb.len));
    if (xa != xb) return xa < xb;
    if (upperText(calls[a]) != upperText(calls[b])) return upperText(calls[a]) < upperText(calls[b]);
    return held.qsos[a].minute < held.qsos[b].minute;
  });
  EXPECT_EQ(cardOrder(held, SortOrder::call), expected);
}

TEST(SelectionOrder, ByDateAndLogAreStable) {
  Log log;
  hold(log, {{"A1A", "12:00"}, {"B1B", "11:00"}, {"C1C", "12:00"}, {"D1D", "11:00"}, {"E1E", "10:00"}});
  EXPECT_EQ(order(log, SortOrder::date), (std::vector<uint32_t>{4, 1, 3, 0, 2}));
  EXPECT_EQ(order(log, SortOrder::log), (std::vector<uint32_t>{0, 1, 2, 3, 4}));
  SortOrder o = SortOrder::log;
  EXPECT_TRUE(sortOrderOf("call", o));
  EXPECT_EQ(o, SortOrder::call);
  EXPECT_TRUE(sortOrderOf("Date", o));
  EXPECT_EQ(o, SortOrder::date);
  // An unknown name returns false and must leave o as it was, here at date.
  EXPECT_FALSE(sortOrderOf("PREFIX", o));
  EXPECT_EQ(o, SortOrder::date);
}

TEST(SelectionOrder, HeldQsoKeepsEveryText) {
  HeldQsos held;
  Qso q;
  q.texts = {"7 ", "Dec", "2026", "K1ABC/VP9", "12:34", "", "SSB", "59"};
  q.extras = {"R", "B", "20m", "14.195", "SSB", "USB", true};
  ASSERT_TRUE(holdQso(held, q, 77));
  const std::string longCall(70000, 'X');  // cut at 65535 bytes
  Qso big;
  big.texts.wrk = longCall;
  ASSERT_TRUE(holdQso(held, big, 0));
  // The first QSO is read after the long one went in, so growth of the storage must not disturb
  // texts held earlier.
  const Qso back = heldQso(held, 0);
  EXPECT_EQ(back.texts.day, "7 ");
  EXPECT_EQ(back.texts.mon, "Dec");
  EXPECT_EQ(back.texts.yr, "2026");
  EXPECT_EQ(back.texts.wrk, "K1ABC/VP9");
  EXPECT_EQ(back.texts.time, "12:34");
  EXPECT_EQ(back.texts.frq, "");
  EXPECT_EQ(back.texts.mod, "SSB");
  EXPECT_EQ(back.texts.rpt, "59");
  EXPECT_EQ(back.extras.qslSent, "R");
  EXPECT_EQ(back.extras.qslSentVia, "B");
  EXPECT_EQ(back.extras.band, "20m");
  EXPECT_EQ(back.extras.freq, "14.195");
  EXPECT_EQ(back.extras.mode, "SSB");
  EXPECT_EQ(back.extras.submode, "USB");
  EXPECT_TRUE(back.extras.exchange);
  EXPECT_EQ(held.qsos[0].minute, 77);
  EXPECT_EQ(heldCall(held, 1).size(), 65535U);
  EXPECT_FALSE(heldQso(held, 1).extras.exchange);
}

}  // namespace
}  // namespace morvak
