// The PostScript output file: its handle, the two write primitives, opening
// with the header and prolog, and closing.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

#include "ps/label_face.hpp"

namespace morvak {

struct RunFiles;

// The document being written, made by its run and handed to everything
// that writes into it: its stream, whether a write to it failed, and the
// settings that shape its prolog and its records, taken once before it is
// opened (takeDocumentSettings).
struct Document {
  std::FILE* file = nullptr;      // open from PS_print_header until PS_close
  bool writeFailed = false;       // a write failed (a full disk, for one)
  // A file the header copies or lists (the icon file, an EPS file, a
  // picture) could not be read: the document is whole, but the run that
  // wrote it failed. Told when it is met; the run notes it with the
  // document's outcome.
  bool inputFailed = false;
  // The sheet is US Letter (612 x 792 points) rather than A4: the layouts
  // centre their cards on it and the document asks for that page size.
  bool letterPaper = false;
  // The number of QSO rows on a card: 1 is the card of one QSO; above 1 the
  // prolog turns the QSO boxes into a table of that many rows and defines
  // printrows and print1rows for the card records (see tableRows).
  int16_t cardRows = 1;
  // The document holds the procedures of the card marks (PS_cardMarkProcs),
  // written before the first card record that uses them.
  bool cardMarkProcs = false;
  // With -labels, the label sheet and the face of its labels, in place of
  // the cards' paper and rows.
  DocumentLabels labels;
  std::unique_ptr<char[]> buffer;  // the stream's buffer while it is open
};

void oPS(Document& doc, std::string_view text);  // the text and a line end
void sPS(Document& doc, std::string_view text);  // the text, no line end
// Opens the file named by cfg.dest as doc and writes header and prolog.
// False when the file could not be created, or when cfg.dest names one of
// the files of the run (nothing is opened or written then).
bool PS_print_header(Document& doc, const RunFiles& files);
// Closes the file. False when any write or the close failed; the failure
// belongs to the document just closed, not to the next one.
bool PS_close(Document& doc);
// True while the document is open.
bool PS_isOpen(const Document& doc);

// The comment lines at the top of the document: the four header comments
// (and the language level a document of PNG pictures needs), the notice
// block and the contributors block.
void PS_comments(Document& doc, bool level3 = false);

}  // namespace morvak
