// The manual: shown page by page and written to man.doc.
#pragma once

namespace morvak {

void man_out();
bool man_checkFile();
void man_show();
// The section after the last line: the later settings and their switches.
void man_moreSettings();

}  // namespace morvak
