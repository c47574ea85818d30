#include "cfg/label_sheets.hpp"

#include "util/strings.hpp"

namespace morvak {

namespace {

constexpr double mm = 72.0 / 25.4;
constexpr double inch = 72.0;

// A named sheet in the units of its template.
struct NamedSheet {
  const char* name;
  bool letter;
  int columns;
  int rows;
  double unit;  // points per unit of the figures after it
  double width, height, top, left, pitchX, pitchY;
};

// The makers' published templates, checked figure by figure against the
// templates' specifications (label size, top and side margins, pitch across
// and down). Avery's A4 sheets, in mm: L7159 24 a sheet, L7160 21, L7161 18,
// L7163 14, L7165 8 (Avery UK's address-label templates, the same for the
// J81xx inkjet sheets). Avery's Letter sheets, in inches: 5160 30 a sheet
// (top 1/2, side 3/16, gap 1/8), 5161 20, 5163 10 and 5164 6 (top 1/2, side
// 5/32, gap 3/16). Every sheet stands in the middle of its paper: the top
// margin is (paper height - rows x pitch down) / 2 and the bottom one the
// same, and so across: L7161's top margin is 8.7 mm ((297 - 6 x 46.6) / 2),
// and 5164's labels are 3 1/3 inches high (10/3, printed 3.333 on the
// template).
constexpr NamedSheet namedSheets[] = {
    {"L7159", false, 3, 8, mm, 63.5, 33.9, 12.9, 7.25, 66.0, 33.9},
    {"L7160", false, 3, 7, mm, 63.5, 38.1, 15.15, 7.25, 66.0, 38.1},
    {"L7161", false, 3, 6, mm, 63.5, 46.6, 8.7, 7.25, 66.0, 46.6},
    {"L7163", false, 2, 7, mm, 99.1, 38.1, 15.15, 4.65, 101.6, 38.1},
    {"L7165", false, 2, 4, mm, 99.1, 67.7, 13.1, 4.65, 101.6, 67.7},
    {"5160", true, 3, 10, inch, 2.625, 1.0, 0.5, 0.1875, 2.75, 1.0},
    {"5161", true, 2, 10, inch, 4.0, 1.0, 0.5, 0.15625, 4.1875, 1.0},
    {"5163", true, 2, 5, inch, 4.0, 2.0, 0.5, 0.15625, 4.1875, 2.0},
    {"5164", true, 2, 3, inch, 4.0, 10.0 / 3.0, 0.5, 0.15625, 4.1875, 10.0 / 3.0},
};

const NamedSheet* namedSheet(std::string_view text) {
  for (const NamedSheet& n : namedSheets)
    if (sameLetters(text, n.name)) return &n;
  return nullptr;
}

// C and R of the form CxR within its bounds; false otherwise.
bool plainForm(std::string_view text, int& columns, int& rows) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const std::string_view c = text.substr(0, x);
  const std::string_view r = text.substr(x + 1);
  if (c.empty() || r.empty() || c.size() > 2 || r.size() > 2) return false;
  for (const char ch : c)
    if (!isdigitChar(ch)) return false;
  for (const char ch : r)
    if (!isdigitChar(ch)) return false;
  columns = static_cast<int>(decimalValue(c));
  rows = static_cast<int>(decimalValue(r));
  return columns >= 1 && columns <= labelColumnsMax && rows >= 1 && rows <= labelRowsMax;
}

}  // namespace

double paperWidth(bool letter) { return letter ? 8.5 * inch : 210 * mm; }
double paperHeight(bool letter) { return letter ? 11 * inch : 297 * mm; }

bool labelSheetOf(std::string_view text, bool letterPaper, LabelSheet& out) {
  if (const NamedSheet* n = namedSheet(text)) {
    out = LabelSheet{};
    out.name = n->name;
    out.letter = n->letter;
    out.columns = n->columns;
    out.rows = n->rows;
    out.width = n->width * n->unit;
    out.height = n->height * n->unit;
    out.top = n->top * n->unit;
    out.left = n->left * n->unit;
    out.pitchX = n->pitchX * n->unit;
    out.pitchY = n->pitchY * n->unit;
    return true;
  }
  int columns = 0;
  int rows = 0;
  if (!plainForm(text, columns, rows)) return false;
  // Equal labels that share the whole sheet, edge to edge.
  out = LabelSheet{};
  out.name = labelSheetName(text);
  out.letter = letterPaper;
  out.columns = columns;
  out.rows = rows;
  out.width = out.pitchX = paperWidth(letterPaper) / columns;
  out.height = out.pitchY = paperHeight(letterPaper) / rows;
  return true;
}

bool isLabelSheetName(std::string_view text) {
  int columns = 0;
  int rows = 0;
  return namedSheet(text) != nullptr || plainForm(text, columns, rows);
}

std::string labelSheetName(std::string_view text) {
  if (const NamedSheet* n = namedSheet(text)) return n->name;
  int columns = 0;
  int rows = 0;
  if (plainForm(text, columns, rows)) return std::to_string(columns) + "x" + std::to_string(rows);
  return std::string(text);
}

std::string labelSheetRefusal() {
  std::string names;
  for (const NamedSheet& n : namedSheets) {
    names += n.name;
    names += ' ';
  }
  return "\nOne of " + names + "or CxR (C 1 to " + std::to_string(labelColumnsMax) + ", R 1 to " +
         std::to_string(labelRowsMax) + "), 0 is off";
}

int labelsPerSheet(const LabelSheet& s) { return s.columns * s.rows; }

LabelBox labelBox(const LabelSheet& s, int position) {
  const int k = position - 1;
  const int column = s.columns > 0 ? k % s.columns : 0;
  const int row = s.columns > 0 ? k / s.columns : 0;
  LabelBox b;
  b.w = s.width;
  b.h = s.height;
  b.x = s.left + column * s.pitchX;
  b.y = paperHeight(s.letter) - s.top - row * s.pitchY - s.height;
  return b;
}

}  // namespace morvak
