// Card records: one line of PostScript per card, numbered on its sheet.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

extern int16_t crdNo;      // number of the current card on its sheet, 0 before the first
extern long crdCntTot;     // cards written in the run

void printCard(std::string_view line);
void makeQSL(std::string day, std::string mon, std::string yr, std::string wrk,
             std::string time, std::string frq, std::string mod, std::string rpt);
void makeEmptyQSL();
void QSO_hd(std::string& rec);
void QSO_tail(std::string& rec);
// Fills the sheet, closes the document, prints the count. False when the
// document could not be written.
bool QSL_completeSheet();
// A whole document of n blank cards. False when it could not be written.
bool QSL_blanks(long n);

}  // namespace morvak
