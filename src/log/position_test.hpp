// The -qptest listing: what the configured positions cut out of the log,
// and what an exchange log's readers find in it.
#pragma once

#include <string>
#include <string_view>

#include "log/qso.hpp"

namespace morvak {

// What the listing asks of the choice of the QSOs that get a card.
struct QsoPreview {
  // Reads the settings; false when they choose nothing and group nothing
  // (the listing then stays as it is).
  bool (*start)(void* ctx) = nullptr;
  // For a text log: a line on the settings that judge exchange records only.
  std::string (*textLogNote)(void* ctx) = nullptr;
  // Whether the QSO, the next of the log, gets a card, and why not.
  std::string (*verdict)(void* ctx, const Qso& q) = nullptr;
  // The fields of an exchange record that change its card, and what each
  // does; empty when it has none. Shown whether or not the preview is on.
  std::string (*fields)(const Qso& q) = nullptr;
  // The lines on the QSOs that share a card; then the preview ends.
  std::string (*end)(void* ctx) = nullptr;
  void* ctx = nullptr;
};

// Lists the log named by cfg.logFileName, read once by the reader of its
// kind; with the verdicts of `preview` when its start says so. False when
// the log could not be opened or read (reported).
bool qp_testlog(const QsoPreview& preview = {});
// One listed line: the rulers, the line, the summary of its texts and, when
// the settings choose or group the QSOs, `verdict` after the summary.
void lprintCard(std::string_view line, const std::string& verdict = {});

}  // namespace morvak
