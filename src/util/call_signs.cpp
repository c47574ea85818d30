#include "util/call_signs.hpp"

#include "util/strings.hpp"

namespace morvak {

namespace {

constexpr bool isAlnumChar(char c) { return isAsciiLetter(c) || isdigitChar(c); }

// One part between strokes that is a whole call: prefix, digits, suffix.
bool isCallPart(std::string_view p) {
  // The suffix: the letters at the end.
  std::size_t end = p.size();
  while (end > 0 && isAsciiLetter(p[end - 1])) --end;
  const std::size_t suffix = p.size() - end;
  if (suffix < 1 || suffix > 4) return false;
  // The digits before it.
  std::size_t start = end;
  while (start > 0 && isdigitChar(p[start - 1])) --start;
  const std::size_t digits = end - start;
  if (digits < 1 || digits > 3) return false;
  // The prefix: what is left, with a letter in it. A prefix that ends in a
  // digit (3DA0XY has prefix 3DA and digit 0) is the same reading.
  const std::string_view prefix = p.substr(0, start);
  if (prefix.empty() || prefix.size() > 3) return false;
  bool letter = false;
  for (const char c : prefix) {
    if (!isAlnumChar(c)) return false;
    letter = letter || isAsciiLetter(c);
  }
  return letter;
}

bool isWordBreak(char c) { return isOneOf(c, " \t,;"); }

// A word without the punctuation around it: what is not a letter, a digit
// or a stroke at either end.
std::string_view bareWord(std::string_view w) {
  while (!w.empty() && !isAlnumChar(w.front()) && w.front() != '/') w.remove_prefix(1);
  while (!w.empty() && !isAlnumChar(w.back()) && w.back() != '/') w.remove_suffix(1);
  return w;
}

}  // namespace

bool isCallSign(std::string_view word) {
  if (word.size() < 3 || word.size() > maxCallSign) return false;
  bool call = false;
  std::size_t start = 0;
  while (start <= word.size()) {
    std::size_t stroke = word.find('/', start);
    if (stroke == std::string_view::npos) stroke = word.size();
    const std::string_view part = word.substr(start, stroke - start);
    if (part.empty()) return false;
    for (const char c : part)
      if (!isAlnumChar(c)) return false;
    call = call || isCallPart(part);
    start = stroke + 1;
  }
  return call;
}

std::string managerCall(std::string_view via) {
  std::string_view found;
  std::size_t k = 0;
  while (k < via.size()) {
    while (k < via.size() && isWordBreak(via[k])) ++k;
    std::size_t end = k;
    while (end < via.size() && !isWordBreak(via[end])) ++end;
    const std::string_view word = bareWord(via.substr(k, end - k));
    if (isCallSign(word)) {
      if (!found.empty()) return {};  // two calls: which one is meant is not known
      found = word;
    }
    k = end;
  }
  std::string call(found);
  return upperCase(call);
}

std::string ownCallKey(std::string_view call) {
  std::string key(trimmed(call, whiteSpace).substr(0, maxCallSign));
  return upperCase(key);
}

}  // namespace morvak
