#include "log/log_scan.hpp"

#include <algorithm>
#include <climits>

#include "cfg/config.hpp"
#include "log/fields.hpp"
#include "util/strings.hpp"

namespace morvak {

int16_t maxPos() {
  int16_t n = 0;
  for (const QsoPosition& p : qsoPositions)
    if ((c_qp.*p.field).tl > n) n = (c_qp.*p.field).tl;
  return n;
}

// The characters of the columns hd to tl, both included, as far as the line
// goes, whatever the kinds of the position. A view into the line: the
// recognisers look at every line of the log, and a copy of each field would
// cost more than the test itself. Kept out of line: the five recognisers
// then stay small enough to be inlined where isQsoLine calls them.
[[gnu::noinline]] static std::string_view fieldText(std::string_view line, const tlpos& q) {
  return lineColumns(line, q.hd, q.tl);
}

bool isCallStr(std::string_view line, const tlpos& q) {
  // Letters, digits, commas and full stops only, with at least one digit
  // and two letters; one pass that stops at the first other character. A
  // field at absolute columns ends at its first blank.
  const bool upToBlank = q.hd_t == 'A';
  int digits = 0;
  int letters = 0;
  for (const char c : fieldText(line, q)) {
    if (isdigitChar(c))
      ++digits;
    else if (isletter(c))
      ++letters;
    else if (c == ' ' && upToBlank)
      break;
    else if (c != ',' && c != '.')
      return false;
  }
  return digits >= 1 && letters >= 2;
}

// The field cut at its first blank when it holds digits only (the empty text
// included); its value then goes to `value` (0 for the empty text).
static bool digitsOnly(std::string_view line, const tlpos& q, long& value) {
  long v = 0;
  for (const char c : fieldText(line, q)) {
    if (c == ' ') break;
    if (!isdigitChar(c)) return false;
    // Saturates: a long run of digits is simply too large.
    v = v <= (LONG_MAX - 9) / 10 ? v * 10 + (c - '0') : LONG_MAX;
  }
  value = v;
  return true;
}

bool isIntStr(std::string_view line, const tlpos& q) {
  long value = 0;
  return digitsOnly(line, q, value);
}

static bool isNumberBelow(std::string_view line, const tlpos& q, long limit) {
  long value = 0;
  return digitsOnly(line, q, value) && value < limit;
}

bool isDayStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 32); }
bool isHrStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 25); }
bool isMinStr(std::string_view line, const tlpos& q) { return isNumberBelow(line, q, 61); }

bool isQsoLine(std::string_view line) {
  return isCallStr(line, c_qp.wrk) && isIntStr(line, c_qp.yr) && isDayStr(line, c_qp.day) &&
         isHrStr(line, c_qp.hr) && isMinStr(line, c_qp.min);
}

}  // namespace morvak
