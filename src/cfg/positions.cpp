/*
 * Turns texts such as "A09A11" into a head and a tail column with their kind letters, and back.
 * The parser tests length, then form, then range, and writes to its target only after all three,
 * so a refused text leaves the old position in place. The writer pads each number to two digits,
 * which gives the fixed width the parser asks for.
 */
#include "cfg/positions.hpp"

#include <algorithm>

#include "cfg/config.hpp"
#include "util/strings.hpp"

namespace morvak {

tlogtbl c_qp;

static bool isKind(char c) { return c == 'A' || c == 'G' || c == 'E'; }

bool getQPosElement(std::string& s, tlpos& p) {
  if (s.size() != 6) {
    setErr("\nQSL position element is 6 chars eg 'A09A11'");
    return false;
  }
  upperCase(s);
  const std::string head = s.substr(1, 2);
  const std::string tail = s.substr(4, 2);
  if (!isint(head) || !isint(tail) || !isKind(s[0]) || !isKind(s[3])) {
    setErr("\nQSL pos. elements format 'CIICII' C:Char, N:Num");
    return false;
  }
  const long h = decimalValue(head);
  const long t = decimalValue(tail);
  // Head and tail may be equal, which gives a field of one column: "A05A05" passes, "A06A05" does
  // not.
  if (h < 0 || t < 0 || h > 80 || t > 80 || h > t) {
    setErr("\nQSL pos. betw. 0 and 80 and in sequence");
    return false;
  }
  p.hd_t = s[0];
  p.tl_t = s[3];
  p.hd = static_cast<int16_t>(h);
  p.tl = static_cast<int16_t>(t);
  return true;
}

void formatIntStr(int16_t n, int width, std::string& dest) {
  const std::string digits = std::to_string(n);
  if (static_cast<int>(digits.size()) < width)
    dest.append(static_cast<std::size_t>(width) - digits.size(), '0');
  dest += digits;
}

void write_qslPos(std::string& dest, const tlpos& p) {
  dest.clear();
  dest += p.hd_t;
  formatIntStr(p.hd, 2, dest);
  dest += p.tl_t;
  formatIntStr(p.tl, 2, dest);
}

}  // namespace morvak
