#include "card/selection_order.hpp"

#include <algorithm>
#include <limits>
#include <numeric>

#include "util/strings.hpp"

namespace morvak {

namespace {

// -1, 0 or 1 as a is before, equal to or after b, bytes compared in upper case.
int compareUpper(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t k = 0; k < n; ++k) {
    const auto x = static_cast<unsigned char>(upperChar(a[k]));
    const auto y = static_cast<unsigned char>(upperChar(b[k]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// A part of a call sign that tells nothing of the country.
bool isMarker(std::string_view part) {
  if (part.empty()) return true;
  if (std::all_of(part.begin(), part.end(), isdigitChar)) return true;
  for (const std::string_view m : {"P", "M", "MM", "AM", "QRP", "A"})
    if (sameLetters(part, m)) return true;
  return false;
}

// The prefix length of one part: to the end of the first digit run after
// its first character, or the whole part.
std::size_t partPrefix(std::string_view part) {
  std::size_t k = 1;
  while (k < part.size() && !isdigitChar(part[k])) ++k;
  if (k == part.size()) return k;
  while (k < part.size() && isdigitChar(part[k])) ++k;
  return k;
}

uint16_t cut16(std::size_t n) {
  return static_cast<uint16_t>(std::min<std::size_t>(n, std::numeric_limits<uint16_t>::max()));
}

std::array<std::string_view, heldTextCount> textsOf(const Qso& q) {
  const CardTexts& t = q.texts;
  const QsoExtras& e = q.extras;
  return {t.day,     t.mon,        t.yr,     t.wrk,     t.time,     t.frq,    t.mod,
          t.rpt,     e.qslSent,    e.qslSentVia, e.band, e.freq,   e.mode,   e.submode,
          e.qslVia,  e.manager,    e.qslRcvd, e.ownCall, e.propMode, e.satName};
}

// Index of the call sign among the held texts, and of the manager's call.
constexpr std::size_t callText = 3;
constexpr std::size_t managerText = 15;

// The text of a held QSO at index k.
std::string_view heldText(const HeldQsos& held, std::size_t i, std::size_t k) {
  const HeldQso& h = held.qsos[i];
  std::size_t at = h.at;
  for (std::size_t j = 0; j < k; ++j) at += h.len[j];
  return std::string_view(held.arena).substr(at, h.len[k]);
}

// The call a card is sorted under: the manager's when the QSO names one.
std::string_view sortCall(const HeldQsos& held, std::size_t i) {
  const std::string_view manager = heldText(held, i, managerText);
  return manager.empty() ? heldText(held, i, callText) : manager;
}

std::string_view prefixOf(const HeldQsos& held, std::size_t i) {
  const HeldQso& h = held.qsos[i];
  return sortCall(held, i).substr(h.prefixAt, h.prefixLen);
}

}  // namespace

bool sortOrderOf(std::string_view text, SortOrder& order) {
  if (sameLetters(text, "LOG")) order = SortOrder::log;
  else if (sameLetters(text, "CALL")) order = SortOrder::call;
  else if (sameLetters(text, "DATE")) order = SortOrder::date;
  else return false;
  return true;
}

PrefixPlace bureauPrefix(std::string_view call) {
  PrefixPlace best{0, 0};
  bool found = false;
  std::size_t start = 0;
  while (start <= call.size()) {
    std::size_t end = call.find('/', start);
    if (end == std::string_view::npos) end = call.size();
    const std::string_view part = call.substr(start, end - start);
    if (!isMarker(part) && (!found || part.size() < best.len)) {
      best = {start, part.size()};
      found = true;
    }
    start = end + 1;
  }
  if (!found) return {0, call.size()};
  return {best.at, partPrefix(call.substr(best.at, best.len))};
}

bool holdQso(HeldQsos& held, const Qso& q, int64_t minute) {
  if (held.qsos.size() >= std::numeric_limits<uint32_t>::max()) return false;
  HeldQso h;
  h.at = held.arena.size();
  h.minute = minute;
  h.exchange = q.extras.exchange;
  h.queue = q.extras.queue;
  const auto texts = textsOf(q);
  for (std::size_t k = 0; k < heldTextCount; ++k) {
    h.len[k] = cut16(texts[k].size());
    held.arena.append(texts[k].substr(0, h.len[k]));
  }
  // A card answered by a manager goes to the manager's bureau.
  const std::size_t sortText = texts[managerText].empty() ? callText : managerText;
  const PrefixPlace p = bureauPrefix(texts[sortText].substr(0, h.len[sortText]));
  h.prefixAt = cut16(p.at);
  h.prefixLen = cut16(p.len);
  held.qsos.push_back(h);
  return true;
}

Qso heldQso(const HeldQsos& held, std::size_t i) {
  const HeldQso& h = held.qsos[i];
  std::array<std::string_view, heldTextCount> v;
  std::size_t at = h.at;
  for (std::size_t k = 0; k < heldTextCount; ++k) {
    v[k] = std::string_view(held.arena).substr(at, h.len[k]);
    at += h.len[k];
  }
  Qso q;
  q.texts = {v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
  q.extras.qslSent = v[8];
  q.extras.qslSentVia = v[9];
  q.extras.band = v[10];
  q.extras.freq = v[11];
  q.extras.mode = v[12];
  q.extras.submode = v[13];
  q.extras.qslVia = v[14];
  q.extras.manager = v[15];
  q.extras.qslRcvd = v[16];
  q.extras.ownCall = v[17];
  q.extras.propMode = v[18];
  q.extras.satName = v[19];
  q.extras.exchange = h.exchange;
  q.extras.queue = h.queue;
  return q;
}

std::string_view heldCall(const HeldQsos& held, std::size_t i) { return heldText(held, i, callText); }

namespace {

// Sort keys that hold the leading bytes of a text, so that most comparisons
// read no text: up to `room` upper-cased bytes from `from`, big-endian,
// padded with zero bytes. Keys in the same order compare as the texts do.
uint64_t packUpper(std::string_view s, std::size_t from, std::size_t room) {
  uint64_t key = 0;
  for (std::size_t k = 0; k < room; ++k) {
    const std::size_t at = from + k;
    key = (key << 8) | (at < s.size() ? static_cast<unsigned char>(upperChar(s[at])) : 0U);
  }
  return key;
}

// The last byte of a key: the text's length while the key holds the whole
// text, else 255 (the texts then have to be compared when the keys tie).
constexpr std::size_t longText = 255;
uint64_t withLength(uint64_t key, std::size_t len, std::size_t held) {
  return (key << 8) | (len <= held ? len : longText);
}
bool isLong(uint64_t key) { return (key & 0xFF) == longText; }

// The bureau key of a QSO: its prefix (7 bytes and a length), its call
// (8 bytes, then 7 bytes and a length), its moment, its place in the log.
struct CallKey {
  uint64_t prefix, callHead, callTail;
  int64_t minute;
  uint32_t index;
};

CallKey callKey(const HeldQsos& held, uint32_t i) {
  const std::string_view prefix = prefixOf(held, i), call = sortCall(held, i);
  return {withLength(packUpper(prefix, 0, 7), prefix.size(), 7), packUpper(call, 0, 8),
          withLength(packUpper(call, 8, 7), call.size(), 15), held.qsos[i].minute, i};
}

bool callBefore(const HeldQsos& held, const CallKey& a, const CallKey& b) {
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (isLong(a.prefix))
    if (const int c = compareUpper(prefixOf(held, a.index), prefixOf(held, b.index)); c != 0) return c < 0;
  if (a.callHead != b.callHead) return a.callHead < b.callHead;
  if (a.callTail != b.callTail) return a.callTail < b.callTail;
  if (isLong(a.callTail))
    if (const int c = compareUpper(sortCall(held, a.index), sortCall(held, b.index)); c != 0) return c < 0;
  if (a.minute != b.minute) return a.minute < b.minute;
  return a.index < b.index;
}

struct DateKey {
  int64_t minute;
  uint32_t index;
};

}  // namespace

// The keys end in the log place, so an in-place sort is stable and needs
// no buffer beside the keys.
std::vector<uint32_t> cardOrder(const HeldQsos& held, SortOrder order) {
  const auto n = static_cast<uint32_t>(held.qsos.size());
  std::vector<uint32_t> idx(n);
  if (order == SortOrder::date) {
    std::vector<DateKey> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = {held.qsos[i].minute, i};
    std::sort(keys.begin(), keys.end(), [](const DateKey& a, const DateKey& b) {
      return a.minute != b.minute ? a.minute < b.minute : a.index < b.index;
    });
    for (uint32_t i = 0; i < n; ++i) idx[i] = keys[i].index;
  } else if (order == SortOrder::call) {
    std::vector<CallKey> keys(n);
    for (uint32_t i = 0; i < n; ++i) keys[i] = callKey(held, i);
    std::sort(keys.begin(), keys.end(),
              [&held](const CallKey& a, const CallKey& b) { return callBefore(held, a, b); });
    for (uint32_t i = 0; i < n; ++i) idx[i] = keys[i].index;
  } else {
    std::iota(idx.begin(), idx.end(), uint32_t{0});
  }
  return idx;
}

}  // namespace morvak
