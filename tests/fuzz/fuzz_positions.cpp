// Positions and the cutting of fields out of a line. The first six bytes are
// a position text for getQPosElement, the rest a log line. A position that
// is accepted lies within 0 <= hd <= tl <= 80 with kinds A, G or E and
// writes back as the text it came from, upper-cased (a number "-0" as
// "00"); a refused text leaves
// the position as it was. A chunk or group cut from the line is a part of
// it, and a group is where the blanks of the line say it is.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "log/fields.hpp"
#include "util/groups.hpp"
#include "util/strings.hpp"

using namespace morvak;

namespace {

bool samePosition(const tlpos& a, const tlpos& b) {
  return a.hd_t == b.hd_t && a.tl_t == b.tl_t && a.hd == b.hd && a.tl == b.tl;
}

// The number of groups (runs of characters other than a blank) that begin
// before `end`.
int groupsBefore(std::string_view line, std::size_t end) {
  int n = 0;
  for (std::size_t k = 0; k < end; ++k)
    if (line[k] != ' ' && (k == 0 || line[k - 1] == ' ')) ++n;
  return n;
}

void checkGroup(std::string_view line, int p) {
  const std::string what = "group " + std::to_string(p) + " of \"" + std::string(line) + "\"";
  const int16_t at = getGroupPos(p, line);
  fuzz::check(at >= 0 && static_cast<std::size_t>(at) <= line.size(),
              "a group position outside the line", what);
  const auto col = static_cast<std::size_t>(at);
  if (p >= 1 && col < line.size()) {
    fuzz::check(line[col] != ' ' && (col == 0 || line[col - 1] == ' '),
                "a group position that is not the start of a group", what);
    fuzz::check(groupsBefore(line, col) == p - 1, "a group position at the wrong group", what);
  }
  std::string group;
  getGroup(line, group, p);
  fuzz::check(group.find(' ') == std::string::npos, "a group holds a blank", what);
  fuzz::check(line.substr(col, group.size()) == group, "a group is not the text at its position",
              what);
  fuzz::check(col + group.size() == line.size() || line[col + group.size()] == ' ',
              "a group stops before its end", what);
}

void checkChunk(std::string_view line, const tlpos& q) {
  std::string text;
  write_qslPos(text, q);
  const std::string what = text + " of \"" + std::string(line) + "\"";
  std::string chunk;
  getChunk(chunk, line, q);
  fuzz::check(chunk.size() <= line.size(), "a chunk longer than its line", what);
  fuzz::check(line.find(chunk) != std::string_view::npos, "a chunk that is not part of its line",
              what);
  fuzz::check(chunk.empty() || chunk.front() != ' ', "a chunk that begins with a blank", what);
  if (q.hd_t == 'A' && q.tl_t == 'A') {
    std::string expected;
    if (static_cast<std::size_t>(q.hd) < line.size())
      expected = line.substr(static_cast<std::size_t>(q.hd),
                             static_cast<std::size_t>(q.tl - q.hd + 1));
    expected.erase(0, std::min(expected.size(), expected.find_first_not_of(' ')));
    fuzz::check(chunk == expected, "a chunk of absolute columns is not those columns", what);
  }
}

void checkInput(std::string_view input) {
  const std::string_view head = input.substr(0, 6);
  std::string_view line = input.substr(head.size());
  // A log line ends at its line end; the reader never hands one on.
  line = line.substr(0, line.find('\n'));

  std::string text(head);
  tlpos p;
  p.hd_t = 'G';
  p.tl_t = 'E';
  p.hd = 3;
  p.tl = 7;
  const tlpos before = p;
  if (getQPosElement(text, p)) {
    fuzz::checkPosition(p, "parsed");
    std::string written;
    write_qslPos(written, p);
    // "-0" is an integer text of the value 0: it comes back as "00".
    std::string upper(head);
    upperCase(upper);
    for (std::size_t k : {1, 4})
      if (upper.compare(k, 2, "-0") == 0) upper.replace(k, 2, "00");
    fuzz::check(written == upper, "a position does not write back as its text",
                std::string(head) + " -> " + written);
  } else {
    fuzz::check(samePosition(p, before), "a refused position text changed the position", head);
    // Any position a configuration can hold, made from the same bytes.
    static constexpr char kinds[] = {'A', 'G', 'E'};
    const auto byte = [&](std::size_t k) {
      return k < head.size() ? static_cast<uint8_t>(head[k]) : uint8_t{0};
    };
    p.hd_t = kinds[byte(0) % 3];
    p.tl_t = kinds[byte(1) % 3];
    p.hd = static_cast<int16_t>(byte(2) % 81);
    p.tl = static_cast<int16_t>(p.hd + byte(3) % (81 - p.hd));
  }
  checkChunk(line, p);
  checkGroup(line, head.empty() ? 0 : static_cast<uint8_t>(head[0]) % 42);
  checkGroup(line, p.hd);
  checkGroup(line, p.tl);
}

}  // namespace

const fuzz::Target fuzz::target{fuzz::Output::silenced, checkInput};
