// Placeholder until this module is written.
#include "log/position_test.hpp"

namespace morvak {
void qp_testlog() {}
void lprintCard(std::string_view) {}
}  // namespace morvak
