// Card records: one line of PostScript per card, numbered on its sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

extern int16_t crdNo;      // number of the current card on its sheet, 0 before the first
extern long crdCntTot;     // cards written in the run

// The card of a recognised QSO line.
void printCard(std::string_view line);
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

}  // namespace morvak
