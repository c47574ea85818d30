// Placeholder until this module is written.
#include "ps/logos.hpp"

namespace morvak {
void PS_NRRL_logo() {}
void PS_ARRL_logo() {}
void PS_RSGB_logo() {}
void PS_DARC_logo() {}
bool PS_logo() { return false; }
}  // namespace morvak
