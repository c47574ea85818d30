// The label sink: the card sink's other face. With -labels the QSOs that get
// a card go on labels of a sheet instead, the same records of one QSO or of
// several QSOs with one station, numbered by their positions on the sheet
// from -labelstart on; the last sheet is not filled up, its free labels stay
// for the next run, which starts after the last label printed.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "card/cards.hpp"
#include "log/qso.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

// The labels of the document being written, as far as they are written:
// one for each document, made with it.
struct LabelNumbering {
  int next = 1;           // the position of the next label on its sheet
  long count = 0;         // labels written
  bool pageOpen = false;  // a label stands on the page, which is not yet shown
  std::vector<char> room; // the records of a batch
  std::vector<CardTexts> texts;  // the texts of one label's QSOs
  CardBuffers buffers;
};

// The label face of the settings: the sheet of -labels, the rows a label
// holds (-rows, at most those that fit) and their layout; off with
// -labels=0. Taken into the document before it is opened.
DocumentLabels labelFaceOfSettings();
// The rows a label of the settings holds; 0 when the settings ask for cards.
int labelRowsOfSettings();
// The line of -shcfg and -qptest: the sheet, its labels and the rows a label
// holds; empty for cards.
std::string labelSheetNote(const Document& doc);

// The numbering of a new document of labels: from -labelstart on; a stored
// start beyond the sheet's labels goes back to 1, with a message.
LabelNumbering startLabels(const Document& doc);
// Labels of one QSO each, in the batch's order.
void sinkLabelQsos(LabelNumbering& n, Document& doc, std::span<const Qso> batch);
// Labels of several QSOs, as sinkRowCards takes them.
void sinkLabelRows(LabelNumbering& n, Document& doc, std::span<const Qso> rows,
                   std::span<const uint32_t> starts);
// `count` empty labels.
void sinkBlankLabels(LabelNumbering& n, Document& doc, long count);
// Shows the last sheet when a label stands on it, closes the document and
// prints the count. False when the document could not be written.
bool completeLabels(LabelNumbering& n, Document& doc);
// After a label run that succeeded: the position after the last label is
// stored as -labelstart, 1 after a full sheet, and a line says which labels
// of the last sheet are free.
void storeNextLabel(const LabelNumbering& n, const Document& doc);

}  // namespace morvak
