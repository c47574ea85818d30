// Sheets of adhesive labels: the named sheets of the makers' templates, the
// plain form CxR of equal labels edge to edge, and where each label stands.
#pragma once

#include <string>
#include <string_view>

namespace morvak {

// A sheet of labels in points, portrait. The first label's top left corner
// stands `left` from the sheet's left edge and `top` from its top edge; the
// labels repeat every pitchX across and every pitchY down.
struct LabelSheet {
  std::string name;      // as the setting stores it: "L7160", "5160", "3x8"
  bool letter = false;   // US Letter paper; A4 otherwise
  int columns = 0;
  int rows = 0;
  double width = 0;      // of one label
  double height = 0;
  double top = 0;
  double left = 0;
  double pitchX = 0;
  double pitchY = 0;
};

// The plain form's bounds.
constexpr int labelColumnsMax = 4;
constexpr int labelRowsMax = 12;
constexpr int labelsPerSheetMax = labelColumnsMax * labelRowsMax;

// The sheet a -labels text names: a sheet name in any letter case, or CxR
// (C 1 to labelColumnsMax, R 1 to labelRowsMax, the x in any case) on the
// paper given. False for anything else, "0" included.
bool labelSheetOf(std::string_view text, bool letterPaper, LabelSheet& out);
// True when the text names a sheet: a name in any case, or CxR within its
// bounds (on either paper).
bool isLabelSheetName(std::string_view text);
// The text a -labels value is stored as: the name in upper case, CxR with a
// small x; the text as it came when it names no sheet.
std::string labelSheetName(std::string_view text);
// The reason a text names no sheet: the names and the form CxR.
std::string labelSheetRefusal();

int labelsPerSheet(const LabelSheet& s);

// The page of a sheet's paper, in points.
double paperWidth(bool letter);
double paperHeight(bool letter);

// A label's rectangle on its page, from the page's lower left corner.
struct LabelBox {
  double x = 0;
  double y = 0;
  double w = 0;
  double h = 0;
};
// The label at position (from 1), counted left to right, then top to bottom.
LabelBox labelBox(const LabelSheet& s, int position);

}  // namespace morvak
