// The society logos, drawn in PostScript.
#pragma once

namespace morvak {

struct Document;

void PS_NRRL_logo(Document& doc);
void PS_ARRL_logo(Document& doc);
void PS_RSGB_logo(Document& doc);
void PS_DARC_logo(Document& doc);
// Writes the logo selected by cfg.logo (on, and one of the four names
// exactly). False when no logo was written.
bool PS_logo(Document& doc);

}  // namespace morvak
