// A card run at the settings in force for a test that hands QSOs to the
// readers' takeQsos: made fresh, started at once, ended as a run ends.
#pragma once

#include <optional>

#include "ps/run_files.hpp"
#include "card/blank_cards.hpp"
#include "card/card_run.hpp"
#include "card/last_card.hpp"

namespace morvak::test {

struct CardRunScope {
  CardRun run;
  bool started = false;
  bool ended = false;
  CardRunScope() { started = startCardRun(run, runFilesOfSettings(ConfigFileState{})); }
  CardRunScope(const CardRunScope&) = delete;
  CardRunScope& operator=(const CardRunScope&) = delete;
  // The held QSOs to the sink, the run ended with its document written and
  // its last card stored in the settings.
  void end() {
    if (ended) return;
    ended = true;
    finishCardRun(run);
    bool failed = false;
    if (const std::optional<LastCard> last = endCardRun(run, true, failed)) storeLastCard(*last);
  }
  // The same with the sheet completed and the document closed first; false
  // when the document could not be written.
  bool complete() {
    finishCardRun(run);
    const bool written = QSL_completeSheet(run.sink);
    ended = true;
    bool failed = false;
    if (const std::optional<LastCard> last = endCardRun(run, written, failed)) storeLastCard(*last);
    return written && !failed;
  }
  ~CardRunScope() {
    bool failed = false;
    if (!ended) endCardRun(run, false, failed);
  }
};

}  // namespace morvak::test
