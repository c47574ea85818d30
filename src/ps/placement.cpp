// Placeholder until this module is written.
#include "ps/placement.hpp"

namespace morvak {
void card_pos(int16_t) {}
void PS_sum_out(std::string_view, std::string_view) {}
}  // namespace morvak
