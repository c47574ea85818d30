// Placeholder until this module is written.
#include "card/cards.hpp"

namespace morvak {
int16_t crdNo = 0;
long crdCntTot = 0;
void printCard(std::string_view) {}
void makeQSL(std::string, std::string, std::string, std::string, std::string, std::string, std::string, std::string) {}
void makeEmptyQSL() {}
void QSO_hd(std::string&) {}
void QSO_tail(std::string&) {}
bool QSL_completeSheet() { return true; }
bool QSL_blanks(long) { return true; }
}  // namespace morvak
