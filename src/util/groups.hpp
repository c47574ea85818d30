// The groups of a line: its runs of characters between blanks, counted from 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

// True when col is past the line or at a blank or line feed.
bool endsGroup(std::string_view line, std::size_t col);
// The column where group p begins (the line's end when it has fewer).
int16_t getGroupPos(int p, std::string_view line);
// Group p of the line, up to its first blank.
void getGroup(std::string_view line, std::string& dest, int p);

}  // namespace morvak
