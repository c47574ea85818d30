#include "ps/placement.hpp"

#include <string>

#include "cfg/config.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

namespace morvak {

// The offsets are configured within -999 to 999, so every sum with the
// constants below stays far inside 16 bits; the arithmetic is 16-bit anyway.
void PS_sum_out(std::string_view a, std::string_view b) {
  const auto x = static_cast<int16_t>(decimalValue(a));
  const auto y = static_cast<int16_t>(decimalValue(b));
  sPS(std::to_string(static_cast<int16_t>(x + y)));
}

// Each layout fixes the place of its first card; the offsets shift it. The
// later cards move on from the card before, because printcard keeps the
// coordinate system in force.
void card_pos(int16_t n) {
  const std::string_view x = cfg.x_offset.s;
  const std::string_view y = cfg.y_offset.s;
  const bool edge = cfg.edge.b;
  switch (n) {
    case 1:
    case 2:
      sPS("/posCard1 {90 rotate ");
      PS_sum_out(y, "421");
      sPS(" ");
      PS_sum_out(x, "-432");
      oPS(" translate} def");
      if (n == 2) {
        sPS("/posCard2 {w_bigbox -1 mul");
        sPS(edge ? " y_ref sub 0 " : " 0 ");
        oPS("translate} def");
      }
      break;
    case 3:
      sPS("/posCard1 {");
      PS_sum_out(y, "43");
      sPS(" ");
      PS_sum_out(x, "59");
      oPS(" translate} def");
      sPS("/posCard2 {0 h_bigbox ");
      if (edge) sPS("y_ref add ");
      oPS("translate} def");
      oPS("/posCard3 {posCard2} def");
      break;
    case 4:
      sPS("/posCard1 {90 rotate ");
      PS_sum_out(y, "27");
      sPS(" h_bigbox y_ref 2 mul add -1 mul ");
      PS_sum_out(x, "-20");
      oPS(" add translate} def");
      sPS("/posCard2 {w_bigbox ");
      if (edge) sPS("x_ref add ");
      oPS("0 translate} def");
      sPS("/posCard3 {0 h_bigbox ");
      if (edge) sPS("y_ref add ");
      oPS("-1 mul translate} def");
      sPS("/posCard4 {w_bigbox ");
      if (edge) sPS("x_ref add ");
      oPS("-1 mul 0 translate} def");
      break;
    default:
      break;
  }
}

}  // namespace morvak
