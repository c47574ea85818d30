#include "card/card_run.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

#include "card/card_sink.hpp"
#include "card/cards.hpp"
#include "card/grouping.hpp"
#include "card/label_sink.hpp"
#include "card/selection.hpp"
#include "card/selection_order.hpp"
#include "card/sent_log.hpp"
#include "cfg/config.hpp"
#include "ps/ps_file.hpp"
#include "util/exit_status.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"
#include "util/whole_file.hpp"

namespace morvak {

namespace {

// What the settings ask of a run, read once at its start.
struct RunShape {
  bool selecting = false;  // some QSOs may get no card
  bool holding = false;    // the QSOs wait for the end of the log: sorted or grouped
  bool latestRule = false; // the stored last card is the latest printed, not the last written
  SortOrder order = SortOrder::log;
  unsigned rows = 1;
};

// The run under way. Outside a run (passThrough) every QSO goes to the sink.
bool passThrough = true;
RunShape shape;
SelectionRules rules;
SelectionState selState;
SelectionCounts counts;
uint64_t logIndex = 0;       // the next QSO's place in the log
HeldQsos held;
bool heldFull = false;
LatestCard latest;
bool anyPrinted = false;     // a QSO of the run got a card
std::vector<Qso> chosen;     // the QSOs of a batch that get a card
std::array<cfgElType, 4> lastBefore;  // the stored last card when the run began

// The sent log: records go to a temporary file as the cards are made.
bool sentOpen = false;
long sentCount = 0;
WholeFileStream sentFile;
SentLogWriter sentWriter;

// The -qptest preview.
bool previewing = false;
long previewNumber = 0;                // the number of the QSO last shown
std::vector<uint32_t> previewNumbers;  // the listing number of each held QSO

// The rules and the shape of the settings; false (with the message) when
// the date range holds no minute.
bool readShape() {
  SelectionTexts t;
  t.newOnly = cfg.newOnly.b;
  t.lastYr = cfg.last_yr.s;
  t.lastMon = cfg.last_mon.s;
  t.lastDay = cfg.last_day.s;
  t.lastTime = cfg.last_time.s;
  t.lastCall = cfg.lastCall.s;
  t.from = cfg.fromDate.s;
  t.to = cfg.toDate.s;
  t.qslSent = cfg.qslSent.s;
  t.sentVia = cfg.sentVia.s;
  rules = SelectionRules{};
  if (!selectionRules(t, rules)) {
    std::printf("\nNo QSO can get a card: -from %s is after -to %s\n", cfg.fromDate.s.c_str(),
                cfg.toDate.s.c_str());
    return false;
  }
  shape = RunShape{};
  shape.selecting = rules.newOnly || rules.fromKey != 0 || rules.toKey != 0 ||
                    !rules.qslSent.empty() || rules.sentVia != 0;
  if (!sortOrderOf(cfg.sortOrder.s, shape.order)) shape.order = SortOrder::log;
  shape.rows = static_cast<unsigned>(std::clamp<int>(cfg.rows.i, 1, 5));
  // A label holds no more rows than fit at a readable size.
  if (labelsOn()) shape.rows = static_cast<unsigned>(labelRows());
  shape.holding = shape.order != SortOrder::log || shape.rows > 1;
  shape.latestRule = rules.newOnly || shape.holding;
  selState = SelectionState{};
  counts = SelectionCounts{};
  logIndex = 0;
  held = HeldQsos{};
  heldFull = false;
  latest = LatestCard{};
  anyPrinted = false;
  return true;
}

// The sent log's temporary file; false (with the message) when it may not
// or cannot be made.
bool openSentLog() {
  const std::string& name = cfg.sentLog.s;
  if (sameFileName(name, cfg.dest.s) || PS_isInputFile(name)) {
    std::printf("\nSent log file %s is the PostScript file or an input file of morvak; "
                "no cards made\n", name.c_str());
    return false;
  }
  std::string reason;
  if (openWholeFile(name, sentFile, reason) != WholeFile::written) {
    std::printf("\nCannot write sent log file %s: %s; no cards made\n", name.c_str(),
                reason.c_str());
    return false;
  }
  startSentLog(sentWriter, sentFile.f, utcMinute(std::time(nullptr)), rules.sentVia);
  sentOpen = true;
  sentCount = 0;
  return true;
}

// A QSO that got a card, in card order.
void notePrinted(const Qso& q, int64_t minute, uint64_t index) {
  anyPrinted = true;
  if (shape.latestRule) noteCard(latest, q.texts, minute, index);
  if (sentOpen) {
    addSentQso(sentWriter, q);
    ++sentCount;
  }
}

// Keeps a QSO for the end of the log; the first QSO the store cannot take
// is reported, and it and the rest get no card.
void holdForLater(const Qso& q, int64_t minute) {
  if (heldFull) return;
  if (holdQso(held, q, minute)) return;
  heldFull = true;
  std::printf("\nToo many QSOs to sort or to group; the rest of the log gets no card\n");
  noteFailure();
}

// Whether a QSO gets a card, counted when it does not.
bool chosenQso(const Qso& q, int64_t minute) {
  if (!shape.selecting) return true;
  const Refusal why = judgeQso(rules, selState, q, minute);
  countRefusal(counts, why);
  return why == Refusal::none;
}

// The held QSOs of one station's cards go to the sink in batches of whole
// cards.
void sinkHeldCards(const CardGroups& groups) {
  constexpr std::size_t cardsPerBatch = 1024;
  std::vector<CardTexts> rowTexts;
  std::vector<uint32_t> starts;
  const std::size_t cards = cardCount(groups);
  for (std::size_t first = 0; first < cards; first += cardsPerBatch) {
    rowTexts.clear();
    starts.assign(1, 0);
    for (std::size_t k = first; k < std::min(cards, first + cardsPerBatch); ++k) {
      for (const uint32_t i : cardQsos(groups, k)) {
        const Qso q = heldQso(held, i);
        rowTexts.push_back(q.texts);
        notePrinted(q, held.qsos[i].minute, i);
      }
      starts.push_back(static_cast<uint32_t>(rowTexts.size()));
    }
    sinkRowCards(rowTexts, starts);
  }
}

// Held QSOs of one card each, in card order, in batches.
void sinkHeldQsos(const std::vector<uint32_t>& order) {
  constexpr std::size_t batch = 4096;
  for (std::size_t first = 0; first < order.size(); first += batch) {
    chosen.clear();
    for (std::size_t k = first; k < std::min(order.size(), first + batch); ++k) {
      const uint32_t i = order[k];
      chosen.push_back(heldQso(held, i));
      notePrinted(chosen.back(), held.qsos[i].minute, i);
    }
    sinkQsos(chosen);
  }
}

// The latest card printed becomes the stored last card, and with -new its
// call sign too; without -new no call sign is kept, so that -new switched
// on later starts from the stored minute alone.
void storeLatestCard() {
  if (!shape.latestRule) {
    // The sink has stored the last card written; its call sign is not kept.
    if (anyPrinted) cfg.lastCall.s.clear();
    return;
  }
  std::array<cfgElType*, 4> elements = lastCardElements();
  for (std::size_t k = 0; k < elements.size(); ++k) *elements[k] = lastBefore[k];
  if (!latest.any) return;
  CardTexts t;
  t.yr = latest.yr;
  t.mon = latest.mon;
  t.day = latest.day;
  t.time = latest.time;
  t.wrk = latest.call;
  if (!storeLastCard(t)) return;
  std::string_view call = latest.call;
  while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
  while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
  // A call too long to store leaves none: the whole minute counts as printed.
  if (!rules.newOnly || !takeLastText(cfg.lastCall, call)) cfg.lastCall.s.clear();
}

// Puts the sent log in place, or drops it. False when it could not be written.
bool closeSentLog(bool keep) {
  if (!sentOpen) return true;
  sentOpen = false;
  const bool records = finishSentLog(sentWriter);
  std::string reason;
  const WholeFile done = closeWholeFile(sentFile, keep && records, reason);
  if (!keep) return true;
  if (done == WholeFile::written) {
    std::printf("Sent log %s written, %ld %s.\n", cfg.sentLog.s.c_str(), sentCount,
                sentCount == 1 ? "QSO" : "QSOs");
    return true;
  }
  std::printf("\nError in writing to sent log file %s: %s\n", cfg.sentLog.s.c_str(),
              records ? reason.c_str() : "write error");
  return false;
}

}  // namespace

bool startCardRun() {
  if (!readShape()) {
    noteFailure();
    return false;
  }
  const std::array<cfgElType*, 4> elements = lastCardElements();
  for (std::size_t k = 0; k < elements.size(); ++k) lastBefore[k] = *elements[k];
  if (cfg.sentLog.b && !openSentLog()) {
    noteFailure();
    return false;
  }
  passThrough = false;
  return true;
}

void takeQsos(std::span<const Qso> batch) {
  if (passThrough) {
    sinkQsos(batch);
    return;
  }
  // Nothing to choose, hold or record: the batch goes on as it came.
  if (!shape.selecting && !shape.holding && !shape.latestRule && !sentOpen) {
    if (!batch.empty()) anyPrinted = true;
    sinkQsos(batch);
    return;
  }
  const bool timed = shape.selecting || shape.latestRule;
  // The QSOs that get a card go to the sink as runs of the batch, as they
  // stand: a QSO left out ends a run.
  std::size_t runStart = 0;
  for (std::size_t k = 0; k < batch.size(); ++k) {
    const Qso& q = batch[k];
    const uint64_t index = logIndex++;
    const int64_t minute = timed ? qsoMinuteKey(q.texts) : 0;
    const bool taken = chosenQso(q, minute);
    if (taken && !shape.holding) {
      notePrinted(q, minute, index);
      continue;
    }
    if (taken) holdForLater(q, minute);
    if (runStart < k && !shape.holding) sinkQsos(batch.subspan(runStart, k - runStart));
    runStart = k + 1;
  }
  if (runStart < batch.size() && !shape.holding) sinkQsos(batch.subspan(runStart));
}

void finishCardRun() {
  if (passThrough || !shape.holding) return;
  const std::vector<uint32_t> order = cardOrder(held, shape.order);
  if (shape.rows > 1)
    sinkHeldCards(groupCards(held, order, shape.rows));
  else
    sinkHeldQsos(order);
  held = HeldQsos{};
}

bool endCardRun(bool written) {
  if (passThrough) return true;
  passThrough = true;
  chosen = std::vector<Qso>{};
  // The QSOs left out are told right under the count of the cards.
  if (written) {
    const std::string line = leftOutLine(counts);
    if (!line.empty()) std::printf("%s\n", line.c_str());
  }
  const bool sent = closeSentLog(written);
  if (!written) return sent;
  if (!sent) {
    // The cards were made but not their sent log: the stored last card stays
    // as it was, so that the next run makes them again, with the sent log.
    const std::array<cfgElType*, 4> elements = lastCardElements();
    for (std::size_t k = 0; k < elements.size(); ++k) *elements[k] = lastBefore[k];
    noteFailure();
    return false;
  }
  storeLatestCard();
  storeNextLabel(documentLabelNumbering);
  return true;
}

bool startCardPreview() {
  // The rows a label holds group the QSOs of a label run.
  takeLabelSettings();
  if (!readShape()) return false;
  previewing = shape.selecting || shape.rows > 1;
  previewNumber = 0;
  previewNumbers.clear();
  return previewing;
}

std::string queueNoteOfTextLog() { return textLogQueueNote(rules); }

std::string previewQso(const Qso& q) {
  const long number = ++previewNumber;
  const int64_t minute = qsoMinuteKey(q.texts);
  const Refusal why = shape.selecting ? judgeQso(rules, selState, q, minute) : Refusal::none;
  std::string line = "QSO ";
  line += std::to_string(number);
  if (why != Refusal::none) {
    line += ": no card, ";
    line += refusalText(why, q);
    return line;
  }
  if (shape.rows > 1 && holdQso(held, q, minute))
    previewNumbers.push_back(static_cast<uint32_t>(number));
  line += ": card";
  return line;
}

std::string endCardPreview() {
  std::string lines;
  if (previewing && shape.rows > 1) {
    const CardGroups groups = groupCards(held, cardOrder(held, shape.order), shape.rows);
    for (std::size_t k = 0; k < cardCount(groups); ++k) {
      const std::span<const uint32_t> qsos = cardQsos(groups, k);
      if (qsos.size() < 2) continue;
      // The call as the card shows it, without the blanks of a log column.
      std::string call(heldCall(held, qsos[0]));
      trimTrailingBlanks(call);
      lines += "Card ";
      lines += std::to_string(k + 1);
      lines += ", ";
      lines += call;
      lines += ": QSOs";
      for (const uint32_t i : qsos) {
        lines += ' ';
        lines += std::to_string(previewNumbers[i]);
      }
      lines += '\n';
    }
    if (lines.empty()) lines = "No two QSOs share a card.\n";
  }
  previewing = false;
  held = HeldQsos{};
  previewNumbers.clear();
  return lines;
}

}  // namespace morvak
