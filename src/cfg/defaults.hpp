// The built-in defaults of every element and the log-program presets.
#pragma once

#include <string_view>

namespace morvak {

void cfg_setDef();
void el_setDefs();
void ct_setDefs();
void k1ea_setDefs();
bool setQslPos(std::string_view lp);
// The -setdef dialogue: asks, reads the answer from standard input.
bool chk_setDef();

}  // namespace morvak
