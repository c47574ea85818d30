// Blank cards: the empty cards that end a sheet, and a document of blank
// cards alone (-blanks).
#pragma once

#include "card/card_sink.hpp"

namespace morvak {

// Fills the sheet with empty cards through the sink, closes the document,
// prints the count. False when the document could not be written (reported).
bool QSL_completeSheet(CardSink& sink);
// A whole document of n blank cards, under the configuration file as the
// run read it. False when it could not be made or written, or a file its
// header copies could not be read (reported).
bool QSL_blanks(const ConfigFileState& config, long n);

}  // namespace morvak
