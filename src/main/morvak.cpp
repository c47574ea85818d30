// morvak: QSL cards in PostScript from the text log of a logging program.
// One run is one pass through a fixed sequence: banner, configuration and
// switches, card generation when asked for, the configuration written back,
// and the stored operating-system command.
#include <cstdio>
#include <string>

#include "card/card_document.hpp"
#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "main/switches.hpp"
#include "main/usage.hpp"
#include "log/log_reader.hpp"
#include "cfg/build_info.hpp"
#include "platform/run_lock.hpp"
#include "platform/shell.hpp"
#include "platform/signals.hpp"
#include "platform/streams.hpp"
#include "util/exit_status.hpp"

namespace morvak {

static void printBanner() {
  std::printf("\nMORVAK, QSL cards in PostScript from your log. Free software, %s\n",
              compile_date.c_str() + compile_date.rfind('-') + 1);
  std::printf("BETA version, compiled %s\n", compile_date.c_str());
  std::printf("Latest version available at: %s\n", morvak_url.c_str());
}

// The cards of the log.
static void generateCards(RunState& run) {
  noteOutcome(run.verdict,
              cardDocument(run.file, [](CardRun& r) { return other_readLog(cardRunConsumer(r)); }));
}

// The stored command acts on what the run made (it prints the document, for
// one), so it runs only after a run in which nothing failed.
static void runStoredCommand(const RunState& run) {
  if (!cfg.oscall.b) return;
  // A refused switch leaves whole files behind; a failed read or write may
  // not (a document cut short must not go to the printer).
  if (run.verdict.failed) {
    std::printf("\nStored command not run: the run failed\n");
    return;
  }
  if (storedCommandAllowed(run.file)) runCommand(cfg.oscall.s);
}

// Two runs in one directory take turns from reading the configuration to
// writing it back, with the document in between. The stored command runs
// after the lock is given back, so that a command which starts morvak again
// does not wait for its own caller.
static int runSequence(int argc, char** argv) {
  openClosedStandardStreams();
  ignoreWriteSignals();
  fillBuildInfo();
  // --help and --version answer and end the run: nothing is stored or run.
  if (answerUsageWords(argc, argv)) return 0;
  printBanner();
  RunLock lock = takeRunLock(runLockFileName(defCfgFile));
  // The configuration file as this run read it, for its write and the
  // stored command, and the run's verdict.
  RunState run;
  if (getCfg(run, argc, argv)) generateCards(run);
  const bool written = writeCfgFile(run.file);
  releaseRunLock(lock);
  if (!written) {
    std::printf("\nError in writing to configuration file\n");
    noteFailure(run.verdict);
    return run.verdict.exitStatus;
  }
  runStoredCommand(run);
  return run.verdict.exitStatus;
}

}  // namespace morvak

int main(int argc, char** argv) { return morvak::runSequence(argc, argv); }
