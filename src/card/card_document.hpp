// A document of cards from a log: the card run, the document it writes,
// the sheet completed, the sent log, and the last card stored in the
// settings, in this order, for whichever reader hands the run its QSOs.
#pragma once

#include "card/blank_cards.hpp"
#include "card/card_run.hpp"
#include "card/cards.hpp"
#include "card/label_sink.hpp"
#include "util/exit_status.hpp"

namespace morvak {

// Makes the document of the cards of the QSOs that `read` hands to the run
// it is given (read(run), through the run's consumer), with the settings
// in force; `read` is false when the log could not be read. When the
// document cannot be created nothing else is done: the log is not read and
// no count printed. When it could not be written whole its cards never
// reach paper, so the last card stored stays the one of the last document
// that did, and no sent log is written. What failed is told where it is met and comes
// back here; the outcome says whether the run failed.
template <typename Read>
Outcome cardDocument(const ConfigFileState& config, Read read) {
  // The files of the run, the icon file read once for all that use it.
  const RunFiles files = runFilesOfSettings(config);
  CardRun run;
  if (!startCardRun(run, files)) return Outcome::failed;
  // The document the run's sink writes, shaped by the settings in force.
  takeDocumentSettings(run.sink.doc);
  bool failed = false;
  if (!QSL_openDocument(run.sink.doc, files)) {
    endCardRun(run, false, failed);
    return Outcome::failed;
  }
  if (run.sink.doc.labels.on) run.sink.labels = startLabels(run.sink.doc);
  // A log that could not be read (told when met) fails the run.
  failed = !read(run);
  finishCardRun(run);
  const bool written = QSL_completeSheet(run.sink);
  // A file the header copies that could not be read fails the run, though
  // the document is whole.
  if (run.sink.doc.inputFailed) failed = true;
  const std::optional<LastCard> last = endCardRun(run, written, failed);
  if (last) storeLastCard(*last);
  // The next label run goes on after the last label of this one.
  // (a log or a file of the header that could not be read does not stop
  // it, as before: only the held QSOs lost or the sent log not written do).
  if (last && !run.heldFull) storeNextLabel(run.sink.labels, run.sink.doc);
  return written && !failed ? Outcome::done : Outcome::failed;
}

}  // namespace morvak
