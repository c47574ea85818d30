/*
 * Walks the line from its start on each call; getGroup copies from the column getGroupPos gives.
 */
#include "util/groups.hpp"

namespace morvak {

bool endsGroup(std::string_view line, std::size_t col) {
  return col >= line.size() || line[col] == ' ' || line[col] == '\n';
}

int16_t getGroupPos(int p, std::string_view line) {
  std::size_t col = 0;
  for (int passed = 0; passed < p; ++passed) {
    while (col < line.size() && line[col] == ' ') ++col;
    // Stops at the group's first character: for "ab cd" and p = 2 that is column 3.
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

}  // namespace morvak
