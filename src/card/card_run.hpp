// The card run: the stage between the log readers and the card sink. It
// chooses the QSOs that get a card (-new, -from, -to, -qslsent, -sentvia),
// puts them in card order (-sort), gathers the QSOs of one station on cards
// of several rows (-rows), writes the sent log (-sentlog) and keeps the
// latest card printed. At the defaults every QSO goes on to the sink as it
// comes, in its batch.
#pragma once

#include <span>
#include <string>

#include "card/qso.hpp"

namespace morvak {

// Starts a card run with the settings in force: the rules of the choice,
// the order, the rows, and the sent log, whose temporary file is made now.
// False, with a message and the run marked failed, when the settings give
// no card run: the date range holds no minute, or the sent log names the
// document or an input of the run, or cannot be made. Before the document
// is opened.
bool startCardRun();
// The QSOs of a batch, in log order, from any reader of a log. The texts
// are read during the call only. Outside a card run they go to the sink.
void takeQsos(std::span<const Qso> batch);
// After the log: the QSOs held for their order or their rows go to the
// sink, card by card.
void finishCardRun();
// After the document was closed, `written` when it was written whole: the
// line of the QSOs left out printed, the sent log put in place (or dropped
// with the document), and the latest card stored when the settings ask for
// it. False when the sent log could not be written (reported, the run
// marked failed, the stored last card left as it was before the run). Ends
// the card run.
bool endCardRun(bool written);

// The -qptest view of the choice. startCardPreview reads the settings as a
// card run does; false when they choose nothing and group nothing (the
// listing then stays as it is) or the date range holds no minute.
bool startCardPreview();
// For a text log: the line that says -qslsent and -sentvia judge ADIF
// records only, when one of them is set; empty otherwise.
std::string queueNoteOfTextLog();
// The line that tells whether the QSO, the next one of the log, gets a
// card, and why not.
std::string previewQso(const Qso& q);
// The line that shows the QSO's QSL_VIA, QSL_RCVD, own call, PROP_MODE and
// SAT_NAME and what each does to its card under the settings in force;
// empty when its record holds none of them. Reads the settings only.
std::string qsoFieldsLine(const Qso& q);
// The lines that tell which QSOs share a card (-rows above 1), by their
// numbers in the listing; then the preview ends.
std::string endCardPreview();

}  // namespace morvak
