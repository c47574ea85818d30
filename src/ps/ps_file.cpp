// Placeholder until this module is written.
#include "ps/ps_file.hpp"

namespace morvak {
std::FILE* p_psFile = nullptr;
void oPS(std::string_view) {}
void sPS(std::string_view) {}
void PS_outCard(std::string_view) {}
bool PS_print_header() { return false; }
bool PS_close() { return true; }
bool PS_isOpen() { return false; }
}  // namespace morvak
