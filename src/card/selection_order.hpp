// The order of the cards: as the log has them, by the call sign's prefix
// for the bureau, or by date and time. QSOs that are sorted or grouped are
// held until the log is read, in a compact store: one arena of texts and a
// small fixed record for each QSO.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log/qso.hpp"

namespace morvak {

enum class SortOrder : uint8_t { log, call, date };
// "LOG", "CALL" or "DATE" in any letter case.
bool sortOrderOf(std::string_view text, SortOrder& order);

// Where the bureau prefix lies in a call sign. The call is split at its
// strokes; empty parts, digit-only parts and the markers P, M, MM, AM, QRP
// and A (portable, mobile, maritime and aeronautical mobile, low power,
// alternative address) say nothing about the country and are passed over.
// Of the parts left, the shortest names the country (the first of equal
// ones): PA/G9ABC is under PA, K1ABC/VP9 under VP9, G9ABC/P under G9. The
// prefix of that part runs from its start to the end of the first run of
// digits after its first character (a leading digit, as in 3DA0 or 9A1,
// belongs to the prefix, not to the run): G9ABC gives G9, 3DA0XY gives
// 3DA0, 9A1AA gives 9A1, 4X4AB gives 4X4, E73A gives E73. A part without
// such digits is its own prefix (PA, 9A). With no part left the whole call
// is the prefix.
struct PrefixPlace {
  std::size_t at = 0, len = 0;
};
PrefixPlace bureauPrefix(std::string_view call);

// The texts of a held QSO, in this order: the eight card texts, then the
// six extras.
constexpr std::size_t heldTextCount = 14;

// One held QSO: where its texts lie in the arena (one after another from
// `at`), their lengths (a text is cut at 65535 bytes), its moment and the
// place of its bureau prefix in its call sign.
struct HeldQso {
  uint64_t at = 0;
  int64_t minute = 0;
  std::array<uint16_t, heldTextCount> len{};
  uint16_t prefixAt = 0, prefixLen = 0;
  bool exchange = false, queue = false;
};

// The held QSOs of a card run, in log order.
struct HeldQsos {
  std::string arena;
  std::vector<HeldQso> qsos;
};

// Keeps a copy of a QSO and its moment (minuteKey, 0 for none). False when
// the store holds as many QSOs as a 32-bit index can name.
bool holdQso(HeldQsos& held, const Qso& q, int64_t minute);
// The held QSO i as views into the arena, valid until the next holdQso.
Qso heldQso(const HeldQsos& held, std::size_t i);
// Its call sign alone.
std::string_view heldCall(const HeldQsos& held, std::size_t i);

// The held QSOs in card order, as indexes into held.qsos. LOG keeps the log
// order; CALL is by bureau prefix, then by call sign (both without regard
// to letter case), then by moment; DATE is by moment (QSOs without one
// first). Equal keys keep the log order.
std::vector<uint32_t> cardOrder(const HeldQsos& held, SortOrder order);

}  // namespace morvak
