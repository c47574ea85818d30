// Card records: one line of PostScript per card, numbered on its sheet.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cfg/config.hpp"

namespace morvak {

extern int16_t crdNo;      // number of the current card on its sheet, 0 before the first
extern long crdCntTot;     // cards written in the run

// The card of a recognised QSO line.
void printCard(std::string_view line);

// The eight texts of a card, as views: into the log line, the caller's
// strings or the configuration.
struct CardTexts {
  std::string_view day, mon, yr, wrk, time, frq, mod, rpt;
};

// The texts a card puts together: the year with its century, the time
// "hr:min", a text in the extended alphabet. They keep their room from card
// to card.
struct CardBuffers {
  std::string yearText, timeText, converted;
};

// The texts that the last card leaves in the configuration, in the order of
// lastCardElements: year, month, day, time.
struct LastCardTexts {
  std::array<std::string_view, 4> texts;
};

// The most a card record takes with its line end: its number, eight fields
// with every byte escaped in four, the parentheses and the print command.
constexpr std::size_t recordRoom = 840;

// The card texts of a QSO line, cut by the positions of the log; the year
// and time are put together in b.
CardTexts lineCardTexts(std::string_view line, CardBuffers& b);
// Writes the record of the card numbered no on its sheet, with its line end,
// at out (room for recordRoom bytes); gives the end of what it wrote. Reads
// the configuration and changes nothing but b.
char* putCardRecord(char* out, const CardTexts& t, int16_t no, CardBuffers& b);
// The number on its sheet of the card k places (from 0) after a card
// numbered `before` (0 before the first card of a document).
int16_t sheetNumber(int16_t before, long k);
// The last-card texts of a card, and the elements that keep them.
LastCardTexts lastCardTexts(const CardTexts& t);
std::array<cfgElType*, 4> lastCardElements();
// Loads text into el when its rule accepts it, else leaves el alone; the
// error text stays as it was either way. True when it was accepted.
bool takeLastText(cfgElType& el, std::string_view text);
void makeQSL(const std::string& day, const std::string& mon, const std::string& yr,
             const std::string& wrk, const std::string& time, const std::string& frq,
             const std::string& mod, const std::string& rpt);
// The card of one QSO whose year already holds its century (makeQSL puts
// the configured century in front of the year field of a text log; an ADIF
// date carries its own).
void makeCard(const std::string& day, const std::string& mon, const std::string& yr,
              const std::string& wrk, const std::string& time, const std::string& frq,
              const std::string& mod, const std::string& rpt);
void makeEmptyQSL();
void QSO_hd(std::string& rec);
void QSO_tail(std::string& rec);
// Fills the sheet, closes the document, prints the count. False when the
// document could not be written.
bool QSL_completeSheet();
// A whole document of n blank cards. False when it could not be written.
bool QSL_blanks(long n);

// Creates the PostScript file with its header and prolog and starts the card
// numbering on a fresh sheet. False (nothing written) when the file could not
// be created, or when it would replace one of the files the program reads.
bool QSL_openDocument();
// A field text as it stands between the parentheses of a card record:
// every "\", "(" and ")" preceded by a backslash, control bytes as octal
// escapes.
std::string cardText(std::string_view text);

// Cards of several QSOs (tableRows() above 1, see ps/prolog.hpp). The most a
// record of a card of several rows takes with its line end: the call sign
// and seven fields for each row of the largest table, every byte escaped in
// four, the parentheses, the number of rows and the print command.
constexpr std::size_t recordRowsRoom = 3600;
// Writes the record of the card numbered no on its sheet for the QSOs of
// rows, one row each in their order, at out (room for recordRowsRoom bytes);
// gives the end of what it wrote. The call sign is the first QSO's; QSOs
// beyond the table's rows are left out. With a table of one row it writes
// the record of a card of one QSO, the first of rows; without QSOs, the
// record of a blank card. Changes nothing but b.
char* putCardRecordRows(char* out, std::span<const CardTexts> rows, int16_t no, CardBuffers& b);
// The record of a blank card with every row of the table empty, as a blank
// card of one QSO has its boxes, at out (room for recordRowsRoom bytes); with
// a table of one row the record makeEmptyQSL writes.
char* putEmptyRecordRows(char* out, int16_t no);
// Counts and writes one blank card with the table's rows: the blank card of
// makeEmptyQSL when the table has one row.
void makeEmptyQSLRows();

}  // namespace morvak
