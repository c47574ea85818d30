// Card records: one line of PostScript per card, numbered on its sheet, and
// the opening of the document they go to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "log/qso.hpp"
#include "cfg/config.hpp"
#include "ps/ps_file.hpp"
#include "ps/run_files.hpp"

namespace morvak {

extern int16_t crdNo;      // number of the current card on its sheet, 0 before the first
extern long crdCntTot;     // cards written in the run

// A text a card puts together, in the extended alphabet: it keeps its room
// from card to card.
struct CardBuffers {
  std::string converted;
};

// Sizes of the texts on a card. A field is cut to its size before it is
// escaped, so a cut never falls inside an escape sequence and every field
// stays one well-formed string.
constexpr std::size_t fieldSize = 29;  // station, report, mode, day, month, time
constexpr std::size_t shortSize = 9;   // frequency, year with its century

// The texts as the card shows them: the fixed mode and report when they are
// set, the frequency without its leading blanks, and station, report, mode,
// frequency and time up to their first blank.
CardTexts shownTexts(CardTexts t);

// What a card says beyond its QSO texts, from the records of the log. The
// record then runs, after its placement, the marks' procedures
// (PS_cardMarkProcs, and tnx_card of the prolog): "posCard1 (EA5XX)
// via_card sat_card tnx_card (K1ABC) ...".
struct CardMarks {
  std::string_view manager;  // "via" and this call after the worked call; empty: none
  bool satellite = false;    // every QSO of the card is a satellite QSO: the caption SAT
  bool received = false;     // every QSO's card has come, and -tnxgreeting is on
};
// The marks of a card of these QSOs (the first one's manager).
CardMarks cardMarks(std::span<const Qso> qsos);
// True when the marks need the procedures of PS_cardMarkProcs.
bool needsMarkProcs(const CardMarks& m);
// The most the marks add to a record: the manager's call escaped in four,
// the names of the procedures.
constexpr std::size_t marksRoom = 4 * 20 + 48;
// One field of a record at out: in the extended alphabet when it is on, cut
// to its size and escaped; gives the end of what it wrote.
char* putField(char* out, std::string_view text, std::size_t size, CardBuffers& b);
// The seven texts of a QSO's row at out, each a field of its size, in the
// order of a card's table (RST first, as its procedures take them off the
// stack) or of a label's (YEAR first); gives the end of what it wrote.
enum class RowOrder : uint8_t { card, label };
char* putRowFields(char* out, const CardTexts& row, RowOrder order, CardBuffers& b);

// The most a card record takes with its line end: its number, eight fields
// with every byte escaped in four, the parentheses and the print command,
// and the marks.
constexpr std::size_t recordRoom = 840 + marksRoom;

// Writes the record of the card numbered no on its sheet, with its line end,
// at out (room for recordRoom bytes); gives the end of what it wrote. Reads
// the configuration and changes nothing but b.
char* putCardRecord(char* out, const CardTexts& t, int16_t no, CardBuffers& b,
                    const CardMarks& marks = {});
// The number on its sheet of the card k places (from 0) after a card
// numbered `before` (0 before the first card of a document).
int16_t sheetNumber(int16_t before, long k);
// The number of the card after the card numbered no (from 1) on a sheet of
// perSheet cards: 1 after the last of a sheet.
inline int16_t nextSheetNumber(int16_t no, int16_t perSheet) {
  return no >= perSheet ? int16_t{1} : static_cast<int16_t>(no + 1);
}
// The empty cards that fill the sheet after a card numbered `before` (0
// before the first card of a document): none when the sheet is full or
// holds none.
long cardsToFillSheet(int16_t before);
// Creates the PostScript file of doc with its header and prolog and starts
// the card numbering on a fresh sheet. False (nothing written) when the file
// could not be created, or when it would replace one of the files of the run.
bool QSL_openDocument(Document& doc, const RunFiles& files);
// The settings that shape the prolog (the rows of the QSO table, the paper)
// taken into the document; before QSL_openDocument.
void takeDocumentSettings(Document& doc);

// The record of an empty card, with its line end, at out (room for
// recordRoom bytes).
char* putBlankRecord(char* out, int16_t no);

// Cards of several QSOs (tableRows(doc) above 1, see ps/prolog.hpp). The most a
// record of a card of several rows takes with its line end: the call sign
// and seven fields for each row of the largest table, every byte escaped in
// four, the parentheses, the number of rows and the print command.
constexpr std::size_t recordRowsRoom = 3600 + marksRoom;
// Writes the record of the card numbered no on its sheet for the QSOs of
// rows, one row each in their order, at out (room for recordRowsRoom bytes);
// gives the end of what it wrote. The call sign is the first QSO's; QSOs
// beyond the table's rows are left out. With a table of one row it writes
// the record of a card of one QSO, the first of rows; without QSOs, the
// record of a blank card. Changes nothing but b.
char* putCardRecordRows(const Document& doc, char* out, std::span<const CardTexts> rows, int16_t no,
                        CardBuffers& b, const CardMarks& marks = {});
// The record of a blank card with every row of the table empty, as a blank
// card of one QSO has its boxes, at out (room for recordRowsRoom bytes); with
// a table of one row the record of a blank card of one QSO.
char* putEmptyRecordRows(const Document& doc, char* out, int16_t no);

}  // namespace morvak
