// Placeholder until this module is written.
#include "ps/prolog.hpp"

namespace morvak {
void PS_header() {}
void prt_my(std::string_view) {}
void prt_ISOvec() {}
void prt_fonts() {}
}  // namespace morvak
