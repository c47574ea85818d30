#include "card/card_run.hpp"

#include <algorithm>
#include <array>
#include <cstring>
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
#include "log/log_reader.hpp"
#include "cfg/config_file.hpp"
#include "ps/ps_file.hpp"
#include "util/call_signs.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"
#include "util/whole_file.hpp"

namespace morvak {

namespace {

// The rules and the shape of the settings; false (with the message) when
// the date range holds no minute.
bool readShape(RunShape& shape, SelectionRules& rules) {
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
  t.qslRcvd = cfg.qslRcvd.s;
  t.station = cfg.station.s;
  t.mySig = cfg.mySig.s;
  rules = SelectionRules{};
  if (!selectionRules(t, rules)) {
    std::printf("\nNo QSO can get a card: -from %s is after -to %s\n", cfg.fromDate.s.c_str(),
                cfg.toDate.s.c_str());
    return false;
  }
  shape = RunShape{};
  shape.selecting = rules.newOnly || rules.fromKey != 0 || rules.toKey != 0 ||
                    !rules.qslSent.empty() || rules.sentVia != 0 || rules.qslRcvd != 0 ||
                    !rules.station.empty();
  if (!sortOrderOf(cfg.sortOrder.s, shape.order)) shape.order = SortOrder::log;
  shape.rows = static_cast<unsigned>(std::clamp<int>(cfg.rows.i, 1, 5));
  // A label holds no more rows than fit at a readable size.
  if (const int labelRows = labelRowsOfSettings(); labelRows > 0)
    shape.rows = static_cast<unsigned>(labelRows);
  shape.holding = shape.order != SortOrder::log || shape.rows > 1;
  shape.latestRule = rules.newOnly || shape.holding;
  return true;
}

// The sent log's temporary file; false (with the message) when it may not
// or cannot be made.
bool openSentLog(SentLogRun& sent, const SelectionRules& rules, const RunFiles& files) {
  const std::string& name = cfg.sentLog.s;
  if (sameFileName(name, cfg.dest.s) || isRunInput(files, name)) {
    std::printf("\nSent log file %s is the PostScript file or an input file of morvak; "
                "no cards made\n", name.c_str());
    return false;
  }
  if (const std::string why = outputRefusal(files.foreign, cfg.sentLog); !why.empty()) {
    std::printf("\nSent log file %s is %s; no cards made\n", name.c_str(), why.c_str());
    return false;
  }
  std::string reason;
  if (openWholeFile(name, sent.file, reason) != WholeFile::written) {
    std::printf("\nCannot write sent log file %s: %s; no cards made\n", name.c_str(),
                reason.c_str());
    return false;
  }
  startSentLog(sent.writer, sent.file.f, utcMinute(std::time(nullptr)), rules.sentVia);
  sent.open = true;
  sent.count = 0;
  return true;
}

// A QSO that got a card, in card order.
void notePrinted(CardRun& run, const Qso& q, int64_t minute, uint64_t index) {
  run.anyPrinted = true;
  countOwnCall(run.ownCalls, q);
  if (run.shape.latestRule) noteCard(run.latest, q.texts, minute, index);
  if (run.sent.open) {
    addSentQso(run.sent.writer, q);
    ++run.sent.count;
  }
}

// Keeps a QSO for the end of the log; the first QSO the store cannot take
// is reported, and it and the rest get no card.
void holdForLater(CardRun& run, const Qso& q, int64_t minute) {
  if (run.heldFull) return;
  if (holdQso(run.held, q, minute)) return;
  run.heldFull = true;
  std::printf("\nToo many QSOs to sort or to group; the rest of the log gets no card\n");
}

// Whether a QSO gets a card, counted when it does not.
bool chosenQso(CardRun& run, const Qso& q, int64_t minute) {
  if (!run.shape.selecting && !callHasControlBytes(q)) return true;
  const Refusal why = judgeQso(run.rules, run.selState, q, minute);
  countRefusal(run.counts, why);
  return why == Refusal::none;
}

// The held QSOs of one station's cards go to the sink in batches of whole
// cards.
void sinkHeldCards(CardRun& run, const CardGroups& groups) {
  constexpr std::size_t cardsPerBatch = 1024;
  std::vector<Qso> rowQsos;
  std::vector<uint32_t> starts;
  const std::size_t cards = cardCount(groups);
  for (std::size_t first = 0; first < cards; first += cardsPerBatch) {
    rowQsos.clear();
    starts.assign(1, 0);
    for (std::size_t k = first; k < std::min(cards, first + cardsPerBatch); ++k) {
      for (const uint32_t i : cardQsos(groups, k)) {
        rowQsos.push_back(heldQso(run.held, i));
        notePrinted(run, rowQsos.back(), run.held.qsos[i].minute, i);
      }
      starts.push_back(static_cast<uint32_t>(rowQsos.size()));
    }
    sinkRowCards(run.sink, rowQsos, starts);
  }
}

// Held QSOs of one card each, in card order, in batches.
void sinkHeldQsos(CardRun& run, const std::vector<uint32_t>& order) {
  constexpr std::size_t batch = 4096;
  for (std::size_t first = 0; first < order.size(); first += batch) {
    run.chosen.clear();
    for (std::size_t k = first; k < std::min(order.size(), first + batch); ++k) {
      const uint32_t i = order[k];
      run.chosen.push_back(heldQso(run.held, i));
      notePrinted(run, run.chosen.back(), run.held.qsos[i].minute, i);
    }
    sinkQsos(run.sink, run.chosen);
  }
}

// The last card the run leaves: the latest card printed, and with -new its
// call sign too; without -new no call sign is kept, so that -new switched
// on later starts from the stored minute alone.
LastCard runLastCard(CardRun& run) {
  if (!run.shape.latestRule) {
    // The sink kept the last card written; its call sign is not kept.
    LastCard last = std::move(run.sink.last);
    if (run.anyPrinted) {
      last.call = cfg.lastCall;
      last.call->s.clear();
    }
    return last;
  }
  LastCard last = std::move(run.before);
  const LatestCard& latest = run.latest;
  if (!latest.any) return last;
  CardTexts t;
  t.yr = latest.yr;
  t.mon = latest.mon;
  t.day = latest.day;
  t.time = latest.time;
  t.wrk = latest.call;
  if (!takeLastCard(last, lastCardTexts(t))) return last;
  std::string_view call = latest.call;
  while (!call.empty() && call.front() == ' ') call.remove_prefix(1);
  while (!call.empty() && call.back() == ' ') call.remove_suffix(1);
  // A call too long to store leaves none: the whole minute counts as printed.
  last.call = cfg.lastCall;
  if (!run.rules.newOnly || !takeLastText(*last.call, call)) last.call->s.clear();
  return last;
}

// Puts the sent log in place, or drops it. A run that failed never writes
// it, and one that put no QSO on a card leaves it as it was: its records
// that the logging program has not taken in yet stay. False when it could
// not be written, or was not for a failed run.
bool closeSentLog(SentLogRun& sent, bool keep, bool failedRun) {
  if (!sent.open) return true;
  sent.open = false;
  const bool records = finishSentLog(sent.writer);
  const bool put = keep && !failedRun && sent.count > 0;
  std::string reason;
  const WholeFile done = closeWholeFile(sent.file, put && records, reason);
  if (!keep) return true;
  const char* name = cfg.sentLog.s.c_str();
  if (failedRun) {
    std::printf("Sent log %s left as it was: the run failed.\n", name);
    return false;
  }
  if (sent.count == 0) {
    std::printf("Sent log %s left as it was: no QSO got a card.\n", name);
    return true;
  }
  if (done == WholeFile::written) {
    std::printf("Sent log %s written, %ld %s.\n", name, sent.count, sent.count == 1 ? "QSO" : "QSOs");
    return true;
  }
  std::printf("\nError in writing to sent log file %s: %s\n", name,
              records ? reason.c_str() : std::strerror(sent.writer.error));
  return false;
}

}  // namespace

bool startCardRun(CardRun& run, const RunFiles& files) {
  if (!readShape(run.shape, run.rules)) return false;
  run.before = storedLastCard();
  run.sink.last = run.before;
  if (cfg.sentLog.b && !openSentLog(run.sent, run.rules, files)) return false;
  return true;
}

void takeQsos(CardRun& run, std::span<const Qso> batch) {
  const RunShape& shape = run.shape;
  // Nothing to choose, hold or record: the batch goes on as it came.
  if (!shape.selecting && !shape.holding && !shape.latestRule && !run.sent.open &&
      std::none_of(batch.begin(), batch.end(), [](const Qso& q) { return callHasControlBytes(q); })) {
    if (!batch.empty()) run.anyPrinted = true;
    for (const Qso& q : batch) countOwnCall(run.ownCalls, q);
    sinkQsos(run.sink, batch);
    return;
  }
  const bool timed = shape.selecting || shape.latestRule;
  // The QSOs that get a card go to the sink as runs of the batch, as they
  // stand: a QSO left out ends a run.
  std::size_t runStart = 0;
  for (std::size_t k = 0; k < batch.size(); ++k) {
    const Qso& q = batch[k];
    const uint64_t index = run.logIndex++;
    const int64_t minute = timed ? qsoMinuteKey(run.selState.days, q.texts) : 0;
    const bool taken = chosenQso(run, q, minute);
    if (taken && !shape.holding) {
      notePrinted(run, q, minute, index);
      continue;
    }
    if (taken) holdForLater(run, q, minute);
    if (runStart < k && !shape.holding) sinkQsos(run.sink, batch.subspan(runStart, k - runStart));
    runStart = k + 1;
  }
  if (runStart < batch.size() && !shape.holding) sinkQsos(run.sink, batch.subspan(runStart));
}

void finishCardRun(CardRun& run) {
  if (!run.shape.holding) return;
  const std::vector<uint32_t> order = cardOrder(run.held, run.shape.order);
  if (run.shape.rows > 1)
    sinkHeldCards(run, groupCards(run.held, order, run.shape.rows));
  else
    sinkHeldQsos(run, order);
  run.held = HeldQsos{};
}

std::optional<LastCard> endCardRun(CardRun& run, bool written, bool& failed) {
  // QSOs the store could not take got no card: the run failed.
  if (run.heldFull) failed = true;
  // The records and QSOs left out are told right under the count of the cards.
  if (written) {
    if (!run.recordsLeftOut.empty()) std::printf("%s\n", run.recordsLeftOut.c_str());
    const std::string line = leftOutLine(run.counts);
    if (!line.empty()) std::printf("%s\n", line.c_str());
    // With -station set every card has the call it names.
    const std::string own = run.rules.station.empty()
                                ? ownCallLine(run.ownCalls, run.rules.mySig, cfg.mySig.s)
                                : std::string();
    if (!own.empty()) std::printf("%s\n", own.c_str());
  }
  // A failure met on the way (a file the document copies, a log that could
  // not be read) leaves the sent log as it was.
  const bool sent = closeSentLog(run.sent, written, failed);
  if (!sent) failed = true;
  // The cards were made but not their sent log: the stored last card stays
  // as it was, so that the next run makes them again, with the sent log.
  if (!written || !sent) return std::nullopt;
  return runLastCard(run);
}

QsoConsumer cardRunConsumer(CardRun& run) {
  QsoConsumer to;
  to.take = [](std::span<const Qso> batch, void* ctx) { takeQsos(*static_cast<CardRun*>(ctx), batch); };
  // -qslsent and -sentvia judge ADIF records only: the card run says so.
  to.start = [](LogKind kind, void* ctx) {
    if (kind == LogKind::adif || kind == LogKind::adx) return;
    const std::string note =
        queueNoteOfCardRun(*static_cast<const CardRun*>(ctx), kind == LogKind::cabrillo ? "Cabrillo log" : "text log");
    if (!note.empty()) std::printf("\n%s\n", note.c_str());
  };
  to.done = [](const LogCounts& c, void* ctx) {
    static_cast<CardRun*>(ctx)->recordsLeftOut = leftOutRecordsLine(c.kind, c);
  };
  to.ctx = &run;
  return to;
}

QsoPreview cardPreview(CardPreview& p) {
  QsoPreview v;
  v.start = [](void* ctx) { return startCardPreview(*static_cast<CardPreview*>(ctx)); };
  v.textLogNote = [](void* ctx) { return queueNoteOfTextLog(*static_cast<CardPreview*>(ctx)); };
  v.verdict = [](void* ctx, const Qso& q) { return previewQso(*static_cast<CardPreview*>(ctx), q); };
  v.end = [](void* ctx) { return endCardPreview(*static_cast<CardPreview*>(ctx)); };
  v.fields = qsoFieldsLine;
  v.ctx = &p;
  return v;
}

bool startCardPreview(CardPreview& p) {
  p = CardPreview{};
  if (!readShape(p.shape, p.rules)) return false;
  p.previewing = p.shape.selecting || p.shape.rows > 1;
  return p.previewing;
}

std::string queueNoteOfTextLog(const CardPreview& p, std::string_view kind) {
  return textLogQueueNote(p.rules, kind);
}

std::string queueNoteOfCardRun(const CardRun& run, std::string_view kind) {
  return textLogQueueNote(run.rules, kind);
}

std::string previewQso(CardPreview& p, const Qso& q) {
  const long number = ++p.number;
  const int64_t minute = qsoMinuteKey(p.selState.days, q.texts);
  const Refusal why = p.shape.selecting || callHasControlBytes(q) ? judgeQso(p.rules, p.selState, q, minute)
                                                                  : Refusal::none;
  std::string line = "QSO ";
  line += std::to_string(number);
  if (why != Refusal::none) {
    line += ": no card, ";
    line += refusalText(why, q);
    return line;
  }
  if (p.shape.rows > 1 && holdQso(p.held, q, minute))
    p.numbers.push_back(static_cast<uint32_t>(number));
  line += ": card";
  return line;
}

std::string qsoFieldsLine(const Qso& q) {
  const QsoExtras& e = q.extras;
  std::string line;
  const auto field = [&](std::string_view name, std::string_view value) {
    line += line.empty() ? "Fields: " : "; ";
    line += name;
    line += ' ';
    line += shownAdifValue(value);
  };
  if (!e.qslVia.empty()) {
    field("QSL_VIA", e.qslVia);
    if (e.manager.empty()) {
      line += ": no one call sign, nothing on the card";
    } else {
      line += ": via " + std::string(e.manager) + " on the card";
      SortOrder order = SortOrder::log;
      if (sortOrderOf(cfg.sortOrder.s, order) && order == SortOrder::call)
        line += ", sorted under " + std::string(e.manager);
    }
  }
  if (!e.qslRcvd.empty()) {
    field("QSL_RCVD", e.qslRcvd);
    if (isCardReceived(e)) line += cfg.tnxGreeting.b ? ": greeting " + cfg.tnxGreeting.s : ": card received";
  }
  if (!e.ownCall.empty()) {
    field("own call", e.ownCall);
    if (!cfg.station.b && ownCallKey(e.ownCall) != ownCallKey(cfg.mySig.s))
      line += ": the card says " + cfg.mySig.s;
  }
  if (!e.propMode.empty()) field("PROP_MODE", e.propMode);
  if (!e.satName.empty()) field("SAT_NAME", e.satName);
  if (isSatelliteQso(e))
    line += ": the satellite in the frequency box";
  else if (sameLetters(e.propMode, "SAT"))
    line += ": no SAT_NAME, the frequency on the card";
  return line;
}

std::string endCardPreview(CardPreview& p) {
  std::string lines;
  if (p.previewing && p.shape.rows > 1) {
    const CardGroups groups = groupCards(p.held, cardOrder(p.held, p.shape.order), p.shape.rows);
    for (std::size_t k = 0; k < cardCount(groups); ++k) {
      const std::span<const uint32_t> qsos = cardQsos(groups, k);
      if (qsos.size() < 2) continue;
      // The call as the card shows it, without the blanks of a log column.
      std::string call(heldCall(p.held, qsos[0]));
      trimTrailingBlanks(call);
      lines += "Card ";
      lines += std::to_string(k + 1);
      lines += ", ";
      lines += call;
      lines += ": QSOs";
      for (const uint32_t i : qsos) {
        lines += ' ';
        lines += std::to_string(p.numbers[i]);
      }
      lines += '\n';
    }
    if (lines.empty()) lines = "No two QSOs share a card.\n";
  }
  p = CardPreview{};
  return lines;
}

}  // namespace morvak
