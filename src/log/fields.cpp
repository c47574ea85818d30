#include "log/fields.hpp"

#include <algorithm>
#include <cstring>

#include "cfg/config.hpp"
#include "util/groups.hpp"

namespace morvak {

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
  const std::string_view field = lineColumns(line, h, t);
  std::size_t first = 0;
  while (first < field.size() && field[first] == ' ') ++first;
  return {field.data() + first, field.size() - first};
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

std::size_t lineJoinedRoom(std::string_view line) {
  // Year and century, hour, ":" and minute; every field is part of the line.
  return cfg.century.s.size() + 3 * line.size() + 1;
}

static char* put(char* out, std::string_view text) {
  // An empty view may have no data at all, which memcpy must not be given.
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Two texts put together at `room`, with the separator between them when it
// is not NUL; `room` then points past them.
static std::string_view joinedText(char*& room, std::string_view a, char separator,
                                   std::string_view b) {
  char* const begin = room;
  room = put(room, a);
  if (separator != '\0') *room++ = separator;
  room = put(room, b);
  return {begin, static_cast<std::size_t>(room - begin)};
}

CardTexts lineCardTexts(std::string_view line, char*& room) {
  const std::string_view yr = joinedText(room, cfg.century.s, '\0', chunkView(line, c_qp.yr));
  const std::string_view time =
      joinedText(room, chunkView(line, c_qp.hr), ':', chunkView(line, c_qp.min));
  return {chunkView(line, c_qp.day), chunkView(line, c_qp.mon), yr,
          chunkView(line, c_qp.wrk), time, chunkView(line, c_qp.frq),
          chunkView(line, c_qp.mod), chunkView(line, c_qp.rpt)};
}

}  // namespace morvak
