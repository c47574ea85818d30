// The society logos, drawn in PostScript.
#pragma once

namespace morvak {

void PS_NRRL_logo();
void PS_ARRL_logo();
void PS_RSGB_logo();
void PS_DARC_logo();
// Writes the logo selected by cfg.logo (on, and one of the four names
// exactly). False when no logo was written.
bool PS_logo();

}  // namespace morvak
