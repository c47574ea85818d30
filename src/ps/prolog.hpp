// The prolog: card geometry, fonts and the card-drawing procedures.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

struct Document;
struct RunFiles;

// The header comments and the prolog, with the icons and pictures of the
// run's files. The pictures are read first: the header tells the language
// level they need.
void PS_header(Document& doc, const RunFiles& files);
void prt_my(Document& doc, std::string_view text);
void prt_ISOvec(Document& doc);
// fitshow, which sets a text narrower when it is wider than its box, for a
// face that writes it without the card's geometry.
void writeFitshow(Document& doc);
void prt_fonts(Document& doc);

// The numbers written into the prolog for the left margin and the logo
// shade: the configured text when it is a PostScript number, otherwise the
// value the configuration derived from it (an empty margin text is 0, a
// shade of "." is 0).
std::string marginText();
std::string shadeText();

// The most QSO rows on a card.
constexpr int16_t cardRowsMax = 5;
// The document's cardRows within 1 to cardRowsMax: the rows the prolog and
// the card records agree on.
int16_t tableRows(const Document& doc);

// The procedures of the card marks (via_card, sat_card; see card/cards.hpp):
// written into the document once, before the first card record that uses
// them, so that a document without such cards stays as it was. The prolog
// starts every document without them.
void PS_cardMarkProcs(Document& doc);

}  // namespace morvak
