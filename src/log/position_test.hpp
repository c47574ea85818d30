// The -qptest listing: what the configured positions cut out of the log.
#pragma once

#include <string_view>

namespace morvak {

void qp_testlog();
void lprintCard(std::string_view line);

}  // namespace morvak
