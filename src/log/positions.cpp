#include "log/positions.hpp"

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

static bool endsGroup(std::string_view line, std::size_t col) {
  return col >= line.size() || line[col] == ' ' || line[col] == '\n';
}

int16_t getGroupPos(int p, std::string_view line) {
  std::size_t col = 0;
  for (int passed = 0; passed < p; ++passed) {
    while (col < line.size() && line[col] == ' ') ++col;
    if (passed + 1 == p) break;
    while (!endsGroup(line, col)) ++col;
  }
  return static_cast<int16_t>(col);
}

void getGroup(std::string_view line, std::string& dest, int p) {
  dest.clear();
  for (std::size_t col = static_cast<std::size_t>(getGroupPos(p, line));
       col < line.size() && line[col] != ' '; ++col)
    dest += line[col];
}

// Head and tail columns of a position in a line. A head of kind 'E' is read
// like a head of kind 'G' (the start of that group), and a tail of kind 'G'
// like a tail of kind 'E' (the end of that group): either way the number
// names a group, and the cut stays within the line.
static int headColumn(std::string_view line, const tlpos& q) {
  return q.hd_t == 'A' ? q.hd : getGroupPos(q.hd, line);
}

static int tailColumn(std::string_view line, const tlpos& q) {
  if (q.tl_t == 'A') return q.tl;
  std::size_t col = static_cast<std::size_t>(getGroupPos(q.tl, line));
  if (endsGroup(line, col)) return static_cast<int>(col);  // no such group: the line's end
  while (!endsGroup(line, col + 1)) ++col;
  return static_cast<int>(col);
}

std::string_view chunkView(std::string_view line, const tlpos& q) {
  // The field is cut as a view of the line, without its leading blanks: a
  // card takes nine of these, and the card path copies none of them. Fixed
  // columns, the positions of every known log layout, need no group search.
  int h = q.hd;
  int t = q.tl;
  if (q.hd_t != 'A' || q.tl_t != 'A') {
    h = headColumn(line, q);
    t = tailColumn(line, q);
  }
  h = std::max(h, 0);
  if (t < h || static_cast<std::size_t>(h) >= line.size()) return {};
  const auto last = std::min<std::size_t>(static_cast<std::size_t>(t), line.size() - 1);
  std::size_t first = static_cast<std::size_t>(h);
  while (first <= last && line[first] == ' ') ++first;
  return line.substr(first, last + 1 - first);
}

void getChunk(std::string& dest, std::string_view line, const tlpos& q) {
  dest.assign(chunkView(line, q));
}

QsoFields cutQsoFields(std::string_view line) {
  QsoFields f;
  getChunk(f.wrk, line, c_qp.wrk);
  getChunk(f.yr, line, c_qp.yr);
  getChunk(f.mon, line, c_qp.mon);
  getChunk(f.day, line, c_qp.day);
  getChunk(f.hr, line, c_qp.hr);
  getChunk(f.min, line, c_qp.min);
  getChunk(f.frq, line, c_qp.frq);
  getChunk(f.mod, line, c_qp.mod);
  getChunk(f.rpt, line, c_qp.rpt);
  return f;
}

}  // namespace morvak
