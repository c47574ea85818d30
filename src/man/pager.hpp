// Paged console output of the manual, or output to the manual file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string_view>

namespace morvak {

extern std::FILE* manFile;
extern int16_t lineNo;
extern int16_t dest;  // 0 console, 1 manual file
extern char ch;       // upper case of the last key at a prompt

void lo(std::string_view l);
void ao(std::string_view l);

}  // namespace morvak
