// Placeholder until this module is written.
#include "man/pager.hpp"

namespace morvak {
std::FILE* manFile = nullptr;
int16_t lineNo = 0;
int16_t dest = 0;
char ch = 'a';
void lo(std::string_view) {}
void ao(std::string_view) {}
}  // namespace morvak
