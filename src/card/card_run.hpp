// The card run: the stage between the log readers and the card sink. It
// chooses the QSOs that get a card (-new, -from, -to, -qslsent, -sentvia),
// puts them in card order (-sort), gathers the QSOs of one station on cards
// of several rows (-rows), writes the sent log (-sentlog) and keeps the
// latest card printed. At the defaults every QSO goes on to the sink as it
// comes, in its batch.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "card/card_sink.hpp"
#include "card/grouping.hpp"
#include "card/last_card.hpp"
#include "log/position_test.hpp"
#include "log/qso.hpp"
#include "card/selection.hpp"
#include "card/selection_order.hpp"
#include "card/sent_log.hpp"
#include "ps/run_files.hpp"
#include "util/whole_file.hpp"

namespace morvak {

// What the settings ask of a run, read once at its start.
struct RunShape {
  bool selecting = false;  // some QSOs may get no card
  bool holding = false;    // the QSOs wait for the end of the log: sorted or grouped
  bool latestRule = false; // the stored last card is the latest printed, not the last written
  SortOrder order = SortOrder::log;
  unsigned rows = 1;
};

// The sent log of a card run: records go to a temporary file as the cards
// are made.
struct SentLogRun {
  bool open = false;
  long count = 0;
  WholeFileStream file;
  SentLogWriter writer;
};

// One card run, made for it and ended by endCardRun: the choice, the order,
// the holding, the sink of its document, the sent log and the last card.
struct CardRun {
  RunShape shape;
  SelectionRules rules;
  SelectionState selState;
  SelectionCounts counts;
  uint64_t logIndex = 0;   // the next QSO's place in the log
  HeldQsos held;
  bool heldFull = false;
  LatestCard latest;
  bool anyPrinted = false; // a QSO of the run got a card
  std::vector<Qso> chosen; // the held QSOs of a batch that go to the sink
  LastCard before;         // the stored last card when the run began
  OwnCallTally ownCalls;   // the own calls of the QSOs that got a card
  CardSink sink;
  SentLogRun sent;
  std::string recordsLeftOut;  // the line on the records of the log that gave no card
};

// Starts a card run with the settings in force: the rules of the choice,
// the order, the rows, and the sent log, whose temporary file is made now.
// False, with a message, when the settings give no card run: the date
// range holds no minute, or the sent log names the document or an input of
// the run, or cannot be made. Before the document is opened.
bool startCardRun(CardRun& run, const RunFiles& files);
// The QSOs of a batch, in log order, from any reader of a log, for the card
// run (between startCardRun and endCardRun). The texts are read during the
// call only.
void takeQsos(CardRun& run, std::span<const Qso> batch);
// The card run as the log readers see it: takeQsos for every batch, and the
// counts of the records left out for the line under the card count.
QsoConsumer cardRunConsumer(CardRun& run);
// After the log: the QSOs held for their order or their rows go to the
// sink, card by card.
void finishCardRun(CardRun& run);
// After the document was closed, `written` when it was written whole: the
// line of the QSOs left out printed, the sent log put in place (or dropped
// with the document). Gives the last card the settings are to keep, or
// nothing when they keep the one they had: the document or its sent log
// could not be written (the sent log's failure reported, `failed` set).
// `failed` is set too when QSOs got no card because the store of held QSOs
// was full; set when it comes in, a failure met on the way (a file the
// document copies could not be read), it keeps the sent log as it was.
// Ends the card run.
std::optional<LastCard> endCardRun(CardRun& run, bool written, bool& failed);

// The -qptest view of the choice, a pass over the log of its own.
struct CardPreview {
  RunShape shape;
  SelectionRules rules;
  SelectionState selState;
  HeldQsos held;
  bool previewing = false;
  long number = 0;                // the number of the QSO last shown
  std::vector<uint32_t> numbers;  // the listing number of each held QSO
};
// Reads the settings as a card run does; false when they choose nothing and
// group nothing (the listing then stays as it is) or the date range holds
// no minute.
bool startCardPreview(CardPreview& p);
// For a text log (or a log of the kind given): the line that says -qslsent
// and -sentvia judge ADIF records only, when one of them is set; empty
// otherwise. The first for the -qptest view, the second for the card run
// under way.
std::string queueNoteOfTextLog(const CardPreview& p, std::string_view kind = "text log");
std::string queueNoteOfCardRun(const CardRun& run, std::string_view kind);
// The line that tells whether the QSO, the next one of the log, gets a
// card, and why not.
std::string previewQso(CardPreview& p, const Qso& q);
// The line that shows the QSO's QSL_VIA, QSL_RCVD, own call, PROP_MODE and
// SAT_NAME and what each does to its card under the settings in force;
// empty when its record holds none of them. Reads the settings only.
std::string qsoFieldsLine(const Qso& q);
// The lines that tell which QSOs share a card (-rows above 1), by their
// numbers in the listing; then the preview ends.
std::string endCardPreview(CardPreview& p);
// The preview p as the listing asks for it.
QsoPreview cardPreview(CardPreview& p);

}  // namespace morvak
