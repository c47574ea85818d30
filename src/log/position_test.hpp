// The -qptest listing: what the configured positions cut out of the log.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

// Lists the lines of the log with their fields (-qptest). False when the
// log could not be opened or read (reported).
bool qp_testlog();
// One listed line: the rulers, the line, the summary of its texts and, when
// the settings choose or group the QSOs, `verdict` after the summary.
void lprintCard(std::string_view line, const std::string& verdict = {});

}  // namespace morvak
