// Which QSOs of a log get a card: only those since the last card (-new),
// those of a date range (-from, -to), and for ADIF records those that
// the logging program has queued (-qslsent, -sentvia); never a call sign
// with control bytes. Also the latest card
// printed, which a card run stores for the next one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "log/qso.hpp"
#include "util/dates.hpp"

namespace morvak {

// The settings of the choice, read once before the log. Keys are minuteKey
// values; 0 means "nothing" (no stored card, no bound).
struct SelectionRules {
  bool newOnly = false;
  int64_t lastCard = 0;      // the stored last card's moment
  std::string lastCall;      // the stored last card's call sign, empty when none
  int64_t fromKey = 0;       // first minute that is inside the range
  int64_t toKey = 0;         // last minute that is inside the range
  std::string qslSent;       // the QSL_SENT letters that are printed (any case); empty: off
  char sentVia = 0;          // the QSL_SENT_VIA letter that is printed (any case); 0: off
};

// The settings as the configuration holds them. An empty or "0" text of
// from, to, qslSent and sentVia is off; the last-card texts are those of the
// four last-card settings.
struct SelectionTexts {
  bool newOnly = false;
  std::string_view lastYr, lastMon, lastDay, lastTime, lastCall;
  std::string_view from, to, qslSent, sentVia;
};

// The first minute of a -from text: the date at 00:00, or its own time.
bool rangeStart(std::string_view text, int64_t& key);
// The last minute of a -to text: the date at 23:59, or its own time.
bool rangeEnd(std::string_view text, int64_t& key);
// The rules of the settings. False (rules unchanged) when a date text is
// not a date, or the range ends before it starts. Stored last-card texts
// that name no moment count as no stored card.
bool selectionRules(const SelectionTexts& t, SelectionRules& rules);

// What the choice keeps across the log: whether the stored last card's QSO
// has been passed in the stored minute, and the date of the QSO before.
// One for each pass over the log.
struct SelectionState {
  bool lastCallSeen = false;
  DayMemo days;
};

// Why a QSO gets no card, first reason first: a QSO left out for several
// reasons is left out for the first of them.
enum class Refusal : uint8_t { none, controlCall, beforeLastCard, noDate, outsideRange, qslSent, sentVia };

// True when the call sign of an exchange record (ADIF, Cabrillo) holds a
// control byte (below 32, or 127): a NUL, a line feed, a tab. Such a field
// is no call sign, and the record gets no card. (The call of a text log's
// line is its columns, as they stand.)
bool callHasControlBytes(const Qso& q);

// The judgement of one QSO of the log, in log order; minute is the
// minuteKey of its moment (0 when its texts name none). -new: a QSO is new
// when its moment is later than the stored last card's, or is the same
// minute and it comes after the stored call sign's QSO of that minute in
// the log; with no stored call sign the whole stored minute counts as
// printed; with no stored card every QSO is new. (A station logged twice in
// the stored minute counts from its first QSO of that minute.) A QSO
// without a moment is left out while -new has a stored card or a range is
// set. -qslsent and -sentvia judge ADIF records only (extras.queue); a record without
// QSL_SENT counts as N.
Refusal judgeQso(const SelectionRules& rules, SelectionState& state, const Qso& q, int64_t minute);
// The same with the moment read from the QSO's card texts.
Refusal judgeQso(const SelectionRules& rules, SelectionState& state, const Qso& q);
// The minuteKey of a QSO's card texts, 0 when they name no moment; days
// keeps the date of the QSO before.
int64_t qsoMinuteKey(DayMemo& days, const CardTexts& t);
int64_t qsoMinuteKey(const CardTexts& t);

// The reason as the position test shows it: "before the last card",
// "outside -from/-to", "QSL_SENT N", "QSL_SENT_VIA D" and so on; empty for
// a QSO that gets a card.
std::string refusalText(Refusal why, const Qso& q);
// The line the position test and the card run show for a text log (or, with
// kind "Cabrillo log", a Cabrillo log) when -qslsent or -sentvia is set
// (they judge ADIF records only); empty otherwise.
std::string textLogQueueNote(const SelectionRules& rules, std::string_view kind = "text log");

// QSOs left out in one card run, by reason.
struct SelectionCounts {
  long controlCall = 0, beforeLastCard = 0, noDate = 0, outsideRange = 0, qslSent = 0, sentVia = 0;
};
void countRefusal(SelectionCounts& c, Refusal why);
long leftOut(const SelectionCounts& c);
// The line after the Finished line, such as "Left out 15 QSOs: 12 before
// the last card, 3 outside -from/-to."; empty when nothing was left out.
std::string leftOutLine(const SelectionCounts& c);

// The latest card printed, by moment and then by log order: what the
// last-card settings store while -new, -sort or -rows is on.
struct LatestCard {
  bool any = false;
  int64_t minute = 0;
  uint64_t logIndex = 0;
  std::string yr, mon, day, time, call;
};
// Takes the card of a QSO (its moment and its place in the log) when it is
// later than the latest so far. Cards may come in any order.
void noteCard(LatestCard& latest, const CardTexts& t, int64_t minute, uint64_t logIndex);

}  // namespace morvak
