// Memory and time of the held QSOs of a sorted or grouped card run: holds
// made-up QSOs, sorts them by call and by date, groups them into cards of
// three rows, and prints what each step took.
//
//   cmake --build build --target morvak_lib
//   g++ -O2 -std=c++20 -Isrc bench/selection_bench.cpp build/libmorvak_lib.a -o /tmp/selection_bench
//   /tmp/selection_bench 1000000
//
// The memory figures count what the store and the steps allocate (the
// capacity of the arena and of the vectors), per held QSO; the peak
// resident set of the whole program is printed beside them.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "card/grouping.hpp"
#include "card/selection_order.hpp"
#include "util/dates.hpp"

namespace {

using morvak::Qso;

// splitmix64, so that every run holds the same QSOs.
uint64_t next(uint64_t& s) {
  uint64_t z = (s += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

double since(std::chrono::steady_clock::time_point t0) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

long peakKiB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
  const std::size_t n = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1000000;
  const char* prefixes[] = {"DL", "G", "PA", "OK", "SP", "K", "W", "JA", "VK", "3DA", "9A", "4X", "E7", "VP9"};
  const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const char* freqs[] = {"3.525", "7.012", "14.025", "21.250", "28.495", "14195"};
  const char* modes[] = {"CW", "SSB", "RTTY", "FT8"};
  const std::size_t stations = n / 3 + 1;  // every station about three times

  uint64_t seed = 13;
  morvak::HeldQsos held;
  auto t0 = std::chrono::steady_clock::now();
  std::string call, day, year, time;
  for (std::size_t k = 0; k < n; ++k) {
    const uint64_t st = next(seed) % stations;
    call = prefixes[st % 14];
    call += std::to_string(st % 10);
    for (uint64_t s = st / 10, c = 0; c < 3; ++c, s /= 26) call += static_cast<char>('A' + s % 26);
    if (st % 17 == 0) call += "/P";
    const uint64_t r = next(seed);
    day = std::to_string(1 + r % 28);
    year = std::to_string(1990 + k * 30 / n);
    time = std::to_string(r / 28 % 24) + ":" + std::to_string(10 + r / 700 % 50);
    Qso q;
    q.texts = {day, months[r / 40000 % 12], year, call, time, freqs[r / 500000 % 6], modes[r / 9 % 4], "599"};
    morvak::QsoMinute m;
    const int64_t key = morvak::cardMinute(q.texts.yr, q.texts.mon, q.texts.day, q.texts.time, m)
                            ? morvak::minuteKey(m)
                            : 0;
    morvak::holdQso(held, q, key);
  }
  const double tHold = since(t0);
  const double store = static_cast<double>(held.arena.capacity() +
                                           held.qsos.capacity() * sizeof(morvak::HeldQso)) / n;
  const double texts = static_cast<double>(held.arena.size()) / n;

  t0 = std::chrono::steady_clock::now();
  const std::vector<uint32_t> byCall = morvak::cardOrder(held, morvak::SortOrder::call);
  const double tCall = since(t0);
  t0 = std::chrono::steady_clock::now();
  const std::vector<uint32_t> byDate = morvak::cardOrder(held, morvak::SortOrder::date);
  const double tDate = since(t0);
  t0 = std::chrono::steady_clock::now();
  const morvak::CardGroups g = morvak::groupCards(held, byCall, 3);
  const double tGroup = since(t0);
  const double order = static_cast<double>(byCall.capacity() * sizeof(uint32_t)) / n;
  const double groups =
      static_cast<double>((g.qsos.capacity() + g.cardStart.capacity()) * sizeof(uint32_t)) / n;

  std::printf("%zu QSOs held, %zu cards of up to 3 rows\n", n, morvak::cardCount(g));
  std::printf("store: %.1f bytes a QSO (%.1f of texts, %zu a record, capacity included)\n", store, texts,
              sizeof(morvak::HeldQso));
  std::printf("order: %.1f bytes a QSO; cards: %.1f bytes a QSO\n", order, groups);
  std::printf("hold %.3f s, sort by call %.3f s, sort by date %.3f s, group %.3f s\n", tHold, tCall, tDate,
              tGroup);
  std::printf("peak resident set %ld KiB (%.1f bytes a QSO)\n", peakKiB(), peakKiB() * 1024.0 / n);
  return byDate.size() == n ? 0 : 1;
}
