// The prolog: card geometry, fonts and the card-drawing procedures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

struct RunFiles;

// The header comments and the prolog, with the icons and pictures of the
// run's files. The pictures are read first: the header tells the language
// level they need.
void PS_header(const RunFiles& files);
void prt_my(std::string_view text);
void prt_ISOvec();
void prt_fonts();

// The numbers written into the prolog for the left margin and the logo
// shade: the configured text when it is a PostScript number, otherwise the
// value the configuration derived from it (an empty margin text is 0, a
// shade of "." is 0).
std::string marginText();
std::string shadeText();

// The number of QSO rows on a card: 1 is the card of one QSO; above 1 the
// prolog turns the QSO boxes into a table of that many rows and defines
// printrows and print1rows for the card records.
extern int16_t cardRows;
constexpr int16_t cardRowsMax = 5;
// cardRows within 1 to cardRowsMax: the rows the prolog and the card records
// agree on.
int16_t tableRows();

}  // namespace morvak
