// The manual: shown page by page and written to man.doc.
#pragma once

namespace morvak {

void man_out();
bool man_checkFile();
void man_show();

}  // namespace morvak
