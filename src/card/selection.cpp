/*
 * Decides which QSOs of a log get a card and keeps the tallies of the run. selectionRules turns
 * the settings' texts into minute keys and upper-case letters, where 0 or empty means that a rule
 * is off. judgeQso holds a QSO against them and returns the first reason to refuse it;
 * countRefusal and leftOutLine turn such reasons into a summary. SelectionState carries memory
 * from one QSO to the next, so a pass judges its QSOs in log order with one state. noteCard does
 * not depend on that order.
 */
#include "card/selection.hpp"

#include "util/strings.hpp"

namespace morvak {

namespace {

bool isOff(std::string_view s) {
  s = trimmed(s);
  return s.empty() || s == "0";
}

// A one-letter ADIF value (blanks around it allowed) in a list of letters,
// any case. A longer value is in no list.
bool letterIn(std::string_view value, std::string_view letters) {
  value = trimmed(value);
  if (value.size() != 1) return false;
  for (const char c : letters)
    if (upperChar(c) == upperChar(value[0])) return true;
  return false;
}

// An ADIF value as a reason shows it: blanks around it removed, at most 20
// bytes, control bytes as '?'.
std::string shownValue(std::string_view v) {
  v = trimmed(v);
  std::string s(v.substr(0, 20));
  for (char& c : s)
    if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
  return s;
}

// "12 before the last card" with a comma before it when it is not the first.
void addCount(std::string& line, long n, std::string_view what) {
  if (n == 0) return;
  // A line that ends in a blank ("Left out 15 QSOs: ") has no entry yet, so no comma goes in; the
  // line must not be empty, as back() needs a byte.
  if (line.back() != ' ') line += ", ";
  line += std::to_string(n);
  line += ' ';
  line += what;
}

}  // namespace

bool rangeStart(std::string_view text, int64_t& key) {
  QsoMinute m;
  bool timed = false;
  if (!settingMinute(text, m, timed)) return false;
  key = minuteKey(m);
  return true;
}

bool rangeEnd(std::string_view text, int64_t& key) {
  QsoMinute m;
  bool timed = false;
  if (!settingMinute(text, m, timed)) return false;
  // A bare date has to reach to 23:59, or a QSO at 14:30 on the last day would fall outside the
  // range.
  if (!timed) {
    m.hour = 23;
    m.minute = 59;
  }
  key = minuteKey(m);
  return true;
}

bool selectionRules(const SelectionTexts& t, SelectionRules& rules) {
  // Filled as a local value and handed over at the end, so a refused date leaves the caller's
  // rules as they were.
  SelectionRules r;
  r.newOnly = t.newOnly;
  QsoMinute last;
  // When the stored texts name no moment, lastCard stays 0, which also turns -new off in judgeQso.
  if (cardMinute(t.lastYr, t.lastMon, t.lastDay, t.lastTime, last)) {
    r.lastCard = minuteKey(last);
    r.lastCall = std::string(trimmed(t.lastCall));
  }
  if (!isOff(t.from) && !rangeStart(t.from, r.fromKey)) return false;
  if (!isOff(t.to) && !rangeEnd(t.to, r.toKey)) return false;
  // Compared only when both bounds are set, since 0 stands for an open end; equal keys give a
  // range of one minute.
  if (r.fromKey != 0 && r.toKey != 0 && r.toKey < r.fromKey) return false;
  if (!isOff(t.qslSent)) {
    for (const char c : trimmed(t.qslSent))
      if (isAsciiLetter(c)) r.qslSent += upperChar(c);
  }
  if (!isOff(t.sentVia) && isAsciiLetter(trimmed(t.sentVia)[0])) r.sentVia = upperChar(trimmed(t.sentVia)[0]);
  rules = r;
  return true;
}

int64_t qsoMinuteKey(DayMemo& days, const CardTexts& t) {
  return cardMinuteKey(days, t.yr, t.mon, t.day, t.time);
}

int64_t qsoMinuteKey(const CardTexts& t) { return cardMinuteKey(t.yr, t.mon, t.day, t.time); }

namespace {

// -new alone; the state notes the stored call sign's QSO in the stored
// minute, after which the rest of that minute is new.
bool isNew(const SelectionRules& rules, SelectionState& state, const Qso& q, int64_t minute) {
  if (minute > rules.lastCard) return true;
  if (minute < rules.lastCard || rules.lastCall.empty()) return false;
  // With B stored and A, B, C logged in the stored minute, A and B are refused; B sets the flag,
  // so C is new.
  if (state.lastCallSeen) return true;
  if (sameLetters(trimmed(q.texts.wrk), rules.lastCall)) state.lastCallSeen = true;
  return false;
}

}  // namespace

bool callHasControlBytes(const Qso& q) {
  if (!q.extras.exchange) return false;
  for (const char c : q.texts.wrk)
    if (static_cast<unsigned char>(c) < 32 || c == 127) return true;
  return false;
}

Refusal judgeQso(const SelectionRules& rules, SelectionState& state, const Qso& q, int64_t minute) {
  if (callHasControlBytes(q)) return Refusal::controlCall;
  const bool byNew = rules.newOnly && rules.lastCard != 0;
  const bool byRange = rules.fromKey != 0 || rules.toKey != 0;
  // Has to come before the comparisons: a key of 0 is smaller than the stored card's and would be
  // refused for the wrong reason.
  if ((byNew || byRange) && minute == 0) return Refusal::noDate;
  // Runs before the range test, so a QSO outside the range can still set lastCallSeen for those
  // after it.
  if (byNew && !isNew(rules, state, q, minute)) return Refusal::beforeLastCard;
  if ((rules.fromKey != 0 && minute < rules.fromKey) || (rules.toKey != 0 && minute > rules.toKey))
    return Refusal::outsideRange;
  if (!q.extras.queue) return Refusal::none;
  if (!rules.qslSent.empty()) {
    const std::string_view sent = trimmed(q.extras.qslSent).empty() ? "N" : q.extras.qslSent;
    if (!letterIn(sent, rules.qslSent)) return Refusal::qslSent;
  }
  // A record without QSL_SENT_VIA matches no letter and is refused, unlike an empty QSL_SENT,
  // which counts as N.
  if (rules.sentVia != 0 && !letterIn(q.extras.qslSentVia, std::string_view(&rules.sentVia, 1)))
    return Refusal::sentVia;
  return Refusal::none;
}

Refusal judgeQso(const SelectionRules& rules, SelectionState& state, const Qso& q) {
  return judgeQso(rules, state, q, qsoMinuteKey(state.days, q.texts));
}

std::string refusalText(Refusal why, const Qso& q) {
  switch (why) {
    case Refusal::none: return {};
    case Refusal::controlCall: return "control bytes in the call sign";
    case Refusal::beforeLastCard: return "before the last card";
    case Refusal::noDate: return "no valid date";
    case Refusal::outsideRange: return "outside -from/-to";
    case Refusal::qslSent:
      return trimmed(q.extras.qslSent).empty() ? "QSL_SENT N" : "QSL_SENT " + shownValue(q.extras.qslSent);
    case Refusal::sentVia:
      return trimmed(q.extras.qslSentVia).empty() ? "no QSL_SENT_VIA"
                                                  : "QSL_SENT_VIA " + shownValue(q.extras.qslSentVia);
  }
  return {};
}

std::string textLogQueueNote(const SelectionRules& rules, std::string_view kind) {
  if (rules.qslSent.empty() && rules.sentVia == 0) return {};
  return "-qslsent and -sentvia judge ADIF records only: every QSO of this " + std::string(kind) +
         " passes them.";
}

void countRefusal(SelectionCounts& c, Refusal why) {
  switch (why) {
    case Refusal::none: break;
    case Refusal::controlCall: ++c.controlCall; break;
    case Refusal::beforeLastCard: ++c.beforeLastCard; break;
    case Refusal::noDate: ++c.noDate; break;
    case Refusal::outsideRange: ++c.outsideRange; break;
    case Refusal::qslSent: ++c.qslSent; break;
    case Refusal::sentVia: ++c.sentVia; break;
  }
}

long leftOut(const SelectionCounts& c) {
  return c.controlCall + c.beforeLastCard + c.noDate + c.outsideRange + c.qslSent + c.sentVia;
}

std::string leftOutLine(const SelectionCounts& c) {
  const long n = leftOut(c);
  if (n == 0) return {};
  std::string line = "Left out " + std::to_string(n) + (n == 1 ? " QSO: " : " QSOs: ");
  addCount(line, c.controlCall, "with control bytes in the call sign");
  addCount(line, c.beforeLastCard, "before the last card");
  addCount(line, c.noDate, "without a valid date");
  addCount(line, c.outsideRange, "outside -from/-to");
  addCount(line, c.qslSent, "by -qslsent");
  addCount(line, c.sentVia, "by -sentvia");
  line += '.';
  return line;
}

void noteCard(LatestCard& latest, const CardTexts& t, int64_t minute, uint64_t logIndex) {
  // The first card is taken whatever its minute, even 0. Within one minute the higher log index
  // wins, so cards printed in sorted order leave the same latest card as in log order.
  if (latest.any && (minute < latest.minute || (minute == latest.minute && logIndex < latest.logIndex)))
    return;
  latest.any = true;
  latest.minute = minute;
  latest.logIndex = logIndex;
  // The texts are views, for instance into the log line, so they are copied to outlast it.
  latest.yr.assign(t.yr);
  latest.mon.assign(t.mon);
  latest.day.assign(t.day);
  latest.time.assign(t.time);
  latest.call.assign(t.wrk);
}

}  // namespace morvak
