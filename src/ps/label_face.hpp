// The label face: what a label of QSO data shows and where, and the prolog
// procedures that draw it.
//
// From the top of a label: the "To Radio" caption and the worked call sign,
// large; the captions of the QSO table; one row for each QSO (year, month,
// day, UTC, frequency or band, mode, report); the greeting at the bottom.
// Every text stays inside the label less labelInnerMargin on every side.
#pragma once

#include <array>

#include "cfg/label_sheets.hpp"

namespace morvak {

// Die-cut labels and printers shift a little: nothing is drawn nearer the
// label's edge than this (2 mm and a little for the glyphs' overshoot).
constexpr double labelInnerMargin = 2.4 * 72.0 / 25.4;
// The smallest size a QSO row is set in, and that a call sign or a greeting
// too wide for its label is set smaller to before it is cut.
constexpr double labelRowSizeMin = 6.0;
constexpr double labelTextSizeMin = 5.0;
// The most QSO rows a label has: those of a card.
constexpr int labelRowsMost = 5;

// The sizes and places of a label's texts, in points from the label's lower
// left corner (baselines for the texts).
struct LabelLayout {
  double callSize = 0;      // the call sign, at most; smaller when it is too wide
  double captionSize = 0;   // "To Radio" and the table's captions
  double rowSize = 0;       // the QSO rows
  double greetingSize = 0;  // at most, as the call sign
  double callBase = 0;
  double captionBase = 0;
  double firstRowBase = 0;
  double rowPitch = 0;
  double greetingBase = 0;
  std::array<double, 7> columnX{};  // left end of each column
  std::array<double, 7> columnW{};  // the width a column's texts are fitted to
  int rows = 1;                     // the rows the layout is for
};

// The most QSO rows a label of the sheet holds at labelRowSizeMin or more,
// 1 to labelRowsMost; with the extended alphabet, as labelLayout has it.
int labelRowsHeld(const LabelSheet& s, bool xchar = false);
// The layout of the sheet's labels for `rows` QSO rows (1 to labelRowsHeld).
// With the extended alphabet the call sign keeps room above its capitals
// for an accent.
LabelLayout labelLayout(const LabelSheet& s, int rows, bool xchar = false);

struct Document;

// The label face of a document, taken from the settings with its paper and
// rows; off for a document of cards.
struct DocumentLabels {
  bool on = false;
  LabelSheet sheet;
  LabelLayout layout;  // its rows: -rows, at most those a label holds
  int perSheet = 0;    // labels a sheet
};

// The label face's part of the prolog: the paper, the places of the labels,
// the sizes of the layout, the fonts and the procedures printlabel and
// print1label that the label records call. `frame` draws each label's
// outline; `xchar` re-encodes the fonts with ISOvec (written before).
void writeLabelProlog(Document& doc, const LabelSheet& s, const LabelLayout& l, bool frame,
                      bool xchar);
// The procedures of the card marks on labels, once a document, before the
// first label record that has marks: via_label takes the manager's call,
// shown after the worked call at 0.6 of its size; sat_label gives the
// frequency column the caption SAT; tnx_label makes the -tnxgreeting text
// the label's greeting. Each mark holds for the one label that follows it.
void PS_labelMarkProcs(Document& doc);

}  // namespace morvak
