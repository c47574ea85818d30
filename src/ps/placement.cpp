#include "ps/placement.hpp"

#include <string>

#include "cfg/config.hpp"
#include "ps/ps_file.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// The constants of the first card's translation (before the offsets are
// added) and of the A4 layouts.
struct FirstCard {
  const char* a;  // the first number of the translation, added to the y offset
  const char* b;  // the second, added to the x offset
};

constexpr FirstCard a4Cards[] = {{"421", "-432"}, {"421", "-432"}, {"43", "59"}, {"27", "-20"}};

// On Letter the cards of a sheet stand centred on the 612 x 792 sheet; the
// edge gap makes the block larger, so it moves the first card as well.
constexpr FirstCard letterCards[2][4] = {
    {{"181", "-450"}, {"378", "-450"}, {"91", "0"}, {"-16", "-36"}},    // edge off
    {{"181", "-450"}, {"387", "-450"}, {"91", "-18"}, {"-25", "-27"}},  // edge on
};

FirstCard firstCard(int16_t n, bool edge, bool letter) {
  const auto k = static_cast<std::size_t>(n - 1);
  return letter ? letterCards[edge ? 1 : 0][k] : a4Cards[k];
}

// A quarter inch: less than this at the sheet's edges, and a printer's
// margin may cut the cards.
constexpr int usualMargin = 18;
constexpr int letterHeight = 792;

// The height the cards of a layout take along the sheet's long side.
int blockHeight(int n, bool edge) {
  const int gap = edge ? 18 : 0;
  switch (n) {
    case 1:
      return 394;
    case 2:
    case 4:
      return 2 * 394 + gap;
    case 3:
      return 3 * 252 + 2 * gap;
    default:
      return 0;
  }
}

}  // namespace

std::string letterMarginNote(const Document& doc) {
  if (!doc.letterPaper) return std::string();
  const int height = blockHeight(cfg.cardsPerSheet.i, cfg.edge.b);
  const int margin = (letterHeight - height) / 2;
  if (height == 0 || margin >= usualMargin) return std::string();
  std::string where;
  if (margin > 0)
    where = std::to_string(margin) + " from";
  else if (margin < 0)
    where = std::to_string(-margin) + " past";
  else
    where = "up to";
  return "Letter paper: cards take " + std::to_string(height) + " of " +
         std::to_string(letterHeight) + " points, " + where + " the top and bottom edges.";
}

// The offsets are configured within -999 to 999, so every sum with the
// constants below stays far inside 16 bits; the arithmetic is 16-bit anyway.
void PS_sum_out(Document& doc, std::string_view a, std::string_view b) {
  const auto x = static_cast<int16_t>(decimalValue(a));
  const auto y = static_cast<int16_t>(decimalValue(b));
  sPS(doc, std::to_string(static_cast<int16_t>(x + y)));
}

// Each layout fixes the place of its first card; the offsets shift it. The
// later cards move on from the card before, because printcard keeps the
// coordinate system in force.
void card_pos(Document& doc, int16_t n) {
  const std::string_view x = cfg.x_offset.s;
  const std::string_view y = cfg.y_offset.s;
  const bool edge = cfg.edge.b;
  if (n < 1 || n > 4) return;
  const FirstCard first = firstCard(n, edge, doc.letterPaper);
  switch (n) {
    case 1:
    case 2:
      sPS(doc, "/posCard1 {90 rotate ");
      PS_sum_out(doc, y, first.a);
      sPS(doc, " ");
      PS_sum_out(doc, x, first.b);
      oPS(doc, " translate} def");
      if (n == 2) {
        sPS(doc, "/posCard2 {w_bigbox -1 mul");
        sPS(doc, edge ? " y_ref sub 0 " : " 0 ");
        oPS(doc, "translate} def");
      }
      break;
    case 3:
      sPS(doc, "/posCard1 {");
      PS_sum_out(doc, y, first.a);
      sPS(doc, " ");
      PS_sum_out(doc, x, first.b);
      oPS(doc, " translate} def");
      sPS(doc, "/posCard2 {0 h_bigbox ");
      if (edge) sPS(doc, "y_ref add ");
      oPS(doc, "translate} def");
      oPS(doc, "/posCard3 {posCard2} def");
      break;
    case 4:
      sPS(doc, "/posCard1 {90 rotate ");
      PS_sum_out(doc, y, first.a);
      sPS(doc, " h_bigbox y_ref 2 mul add -1 mul ");
      PS_sum_out(doc, x, first.b);
      oPS(doc, " add translate} def");
      sPS(doc, "/posCard2 {w_bigbox ");
      if (edge) sPS(doc, "x_ref add ");
      oPS(doc, "0 translate} def");
      sPS(doc, "/posCard3 {0 h_bigbox ");
      if (edge) sPS(doc, "y_ref add ");
      oPS(doc, "-1 mul translate} def");
      sPS(doc, "/posCard4 {w_bigbox ");
      if (edge) sPS(doc, "x_ref add ");
      oPS(doc, "-1 mul 0 translate} def");
      break;
    default:
      break;
  }
}

}  // namespace morvak
