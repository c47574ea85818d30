// The settings table, and the functions in its rows that check and apply a
// value.
#include "cfg/settings.hpp"

#include <array>

#include "cfg/defaults.hpp"
#include "cfg/label_sheets.hpp"
#include "util/dates.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

using E = cfgType;

// An element by the rule of its row: an on/off element through selectCfg,
// any other through loadCfg.
bool setElement(const Setting& s, std::string_view value) {
  // The row must have an element: position rows have none and go through setPosition instead.
  cfgElType& el = cfg.*s.element;
  return s.onOff ? selectCfg(el, value) : loadCfg(el, value);
}

// For rows that need no test of their own beyond what selectCfg or loadCfg applies.
bool setText(const Setting& s, std::string& value) { return setElement(s, value); }

// Writes to c_qp and not to cfg. On a refusal the message is the one getQPosElement sets, since
// position rows carry no refusal text.
bool setPosition(const Setting& s, std::string& value) {
  return getQPosElement(value, c_qp.*s.position);
}

// The element's text can differ from what was typed: L, R and C are turned into numbers first.
bool setXOffset(const Setting& s, std::string& value) { return chk_x_offset(cfg.*s.element, value); }

// Has effects beyond its own element, because a preset's positions are applied along with the
// name.
bool setLogProg(const Setting& s, std::string& value) { return chk_logProg(cfg.*s.element, value); }

// "0", a date, or a date and a time that the calendar and the clock have.
bool setDate(const Setting& s, std::string& value) {
  // Both results are thrown away; settingMinute is called here only to learn whether the text is a
  // real date. What goes on to setElement is the text itself.
  QsoMinute m;
  bool withTime = false;
  if (value != "0" && !settingMinute(value, m, withTime)) {
    setErr(s.refusal);
    return false;
  }
  return setElement(s, value);
}

// Takes a set of letters in any case and order. With the choices "YNRQI" and a max of 5, "yn"
// becomes "YN" and passes, while "YX" is refused for the X. Repeated letters are not refused as
// long as the length fits.
bool setLetters(const Setting& s, std::string& value) {
  upperCase(value);
  // "0" means off and is not among the choices, so it has to bypass the letter test.
  if (value != "0") {
    const std::string_view allowed = s.choices;
    // An empty value must fail here: the loop below would find nothing wrong with it. The max of
    // the row limits the number of letters, so "BD" is too long for -SENTVIA, whose max is 1.
    bool ok = !value.empty() && value.size() <= static_cast<std::size_t>(s.max);
    for (const char c : value) ok = ok && allowed.find(c) != std::string_view::npos;
    if (!ok) {
      setErr(s.refusal);
      return false;
    }
  }
  return setElement(s, value);
}

// Accepts exactly one of the words in choices, which are separated by single blanks. For "LOG CALL
// DATE" and the value "call", the first pass compares "LOG" and cuts the list to "CALL DATE", and
// the second pass matches "CALL". Part of a word, such as "CAL", matches nothing.
bool setWord(const Setting& s, std::string& value) {
  upperCase(value);
  std::string_view words = s.choices;
  while (!words.empty()) {
    const std::size_t end = words.find(' ');
    // For the last word end is npos, and substr then takes all that is left. An empty value is
    // refused because the lists in the table hold no empty word.
    if (words.substr(0, end) == value) return setElement(s, value);
    // The last word must leave an empty view, which ends the loop; npos + 1 would wrap round to 0
    // and compare that word again without end.
    words = end == std::string_view::npos ? std::string_view() : words.substr(end + 1);
  }
  setErr(s.refusal);
  return false;
}

// "0" or a label sheet, stored by its name: a named sheet in upper case, CxR
// with a small x.
bool setLabels(const Setting& s, std::string& value) {
  // "0" turns labels off and names no sheet, so it skips the check.
  if (value != "0") {
    if (!isLabelSheetName(value)) {
      setErr(labelSheetRefusal());
      return false;
    }
    // Brings different spellings of one sheet to a single text: "l7160" becomes "L7160", and
    // "03X08" becomes "3x8", as the numbers are read and written anew. The name check has to come
    // first, since labelSheetName hands an unknown text back as it came.
    value = labelSheetName(value);
  }
  return setElement(s, value);
}

// The texts are what the file, the screens and the manual show.
constexpr Setting elements[] = {
    {.member = "logFileName", .element = &E::logFileName, .max = 80, .def = "K1EA.LOG", .line = 0,
     .name = "-LOGFILE", .set = setText, .label = "Log file"},
    {.member = "mySig", .element = &E::mySig, .min = 2, .max = 15, .def = "VALDRO", .line = 1,
     .name = "-MYSIG", .set = setText, .label = "My signature"},
    {.member = "myName", .element = &E::myName, .max = 80, .def = "Tor Eksempel", .line = 2,
     .name = "-MYNAME", .set = setText, .blanks = true, .label = "My name"},
    {.member = "myQTH", .element = &E::myQTH, .max = 80, .def = "LOC-AA00AA,Zone:ITU-00,CQ-00",
     .line = 3, .name = "-MYLOC", .set = setText, .blanks = true, .label = "My QTH locator"},
    {.member = "myRig", .element = &E::myRig, .max = 80, .def = "Homebrew TX, RX", .onOff = true,
     .line = 4, .name = "-MYRIG", .set = setText, .blanks = true, .label = "My rig"},
    {.member = "pQTH", .element = &E::pQTH, .max = 80, .def = "Portable from the garden",
     .onOff = true, .line = 5, .name = "-PQTH", .set = setText, .blanks = true,
     .label = "Portable QTH"},
    {.member = "banner", .element = &E::banner, .max = 25, .def = "SAMPLE", .onOff = true,
     .line = 6, .name = "-BANNER", .set = setText, .blanks = true, .label = "Banner"},
    {.member = "myMail", .element = &E::myMail, .max = 60, .def = nullptr, .onOff = true,
     .line = 7, .name = "-MYMAIL", .set = setText, .label = "Internet address"},
    {.member = "myBBS", .element = &E::myBBS, .max = 80, .def = "0", .onOff = true, .line = 8,
     .name = "-MYBBS", .set = setText, .label = "AX.25 packet address"},
    {.member = "logo", .element = &E::logo, .max = 7, .def = "NRRL", .onOff = true, .line = 9,
     .name = "-LOGO", .set = setText, .label = "Logo"},
    {.member = "lshade", .element = &E::lshade, .type = 'f', .max = 3, .def = "0.86",
     .onOff = true, .line = 10, .name = "-LSHADE", .set = setText, .label = "Logo shade"},
    {.member = "cardsPerSheet", .element = &E::cardsPerSheet, .type = 'i', .min = 1, .max = 4,
     .def = "2", .line = 11, .name = "-QSLS", .set = setText, .label = "Cards per sheet"},
    {.member = "x_offset", .element = &E::x_offset, .type = 'i', .min = -999, .max = 999,
     .def = "0", .line = 12, .name = "-XOFFSET", .set = setXOffset, .label = "X offset"},
    {.member = "myAddress", .element = &E::myAddress, .max = 80,
     .def = "Eksempelveien 1, 1234 Byen, Norway", .line = 14, .name = "-myAddr",
     .set = setText, .blanks = true, .label = "My postal address"},
    {.member = "logProg", .element = &E::logProg, .max = 8, .def = "K1EA", .line = 13,
     .name = "-SLOG", .set = setLogProg, .label = "Log program used"},
    {.member = "century", .element = &E::century, .type = 'i', .min = 19, .max = 99, .def = "19",
     .line = 15, .name = "-CENTURY", .set = setText, .label = "Century"},
    {.member = "corners", .element = &E::corners, .type = 'b', .def = "1", .line = 16,
     .name = "-CORNERS", .set = setText, .label = "Corners"},
    {.member = "frame", .element = &E::frame, .type = 'b', .def = "0", .line = 17,
     .name = "-FRAME", .set = setText, .label = "Frame"},
    {.member = "dest", .element = &E::dest, .max = 80, .def = "LOG.PS", .line = 18,
     .name = "-DEST", .set = setText, .label = "Destination"},
    // The last card written: no switch, not shown.
    {.member = "last_yr", .element = &E::last_yr, .max = 5, .def = "0", .line = 19},
    {.member = "last_mon", .element = &E::last_mon, .max = 12, .def = "0", .line = 20},
    {.member = "last_day", .element = &E::last_day, .type = 'i', .max = 31, .def = "0",
     .line = 21},
    {.member = "last_time", .element = &E::last_time, .max = 10, .def = "0", .line = 22},
    {.member = "dupl", .element = &E::dupl, .type = 'b', .def = "0", .line = 23, .name = "-DUPL",
     .set = setText},
    {.member = "bandFrq", .element = &E::bandFrq, .max = 10, .def = "MHz", .line = 24,
     .name = "-BANDFRQ", .set = setText, .label = "Frequency box in"},
    {.member = "greeting", .element = &E::greeting, .max = 40, .def = "PSE QSL, 73", .line = 25,
     .name = "-GREETING", .set = setText, .blanks = true, .label = "Greeting"},
    {.member = "expert", .element = &E::expert, .type = 'b', .def = "0", .line = 26, .name = "-X",
     .set = setText, .label = "Expert status"},
    {.member = "y_offset", .element = &E::y_offset, .type = 'i', .min = -999, .max = 999,
     .def = "0", .line = 27, .name = "-YOFFSET", .set = setText, .label = "Y offset"},
    {.member = "title", .element = &E::title, .max = 60,
     .def = "I have the pleasure of confirming our QSO:", .line = 28, .name = "-TITLE",
     .set = setText, .blanks = true, .label = "Title"},
    {.member = "xchar", .element = &E::xchar, .type = 'b', .def = "0", .line = 29,
     .name = "-XCHAR", .set = setText, .label = "Extended characters"},
    {.member = "edge", .element = &E::edge, .type = 'b', .def = "0", .line = 30, .name = "-EDGE",
     .set = setText, .label = "Card edges"},
    {.member = "country", .element = &E::country, .max = 80, .def = "NORWAY", .line = 31,
     .name = "-COUNTRY", .set = setText, .blanks = true, .label = "Country"},
    {.member = "modlbl", .element = &E::modlbl, .max = 10, .def = "MODE", .line = 32,
     .name = "-MODLBL", .set = setText, .blanks = true, .label = "Mode label"},
    {.member = "fixmod", .element = &E::fixmod, .max = 10, .def = "0", .onOff = true, .line = 42,
     .name = "-FIXMOD", .set = setText, .label = "Fixed mode"},
    {.member = "ptitle", .element = &E::ptitle, .type = 'b', .def = "1", .line = 43,
     .name = "-PTITLE", .set = setText, .label = "Opr's titles"},
    {.member = "fixrpt", .element = &E::fixrpt, .max = 10, .def = "0", .onOff = true, .line = 44,
     .name = "-FIXRPT", .set = setText, .label = "Fixed rpt"},
    {.member = "margin", .element = &E::margin, .type = 'i', .min = -400, .max = 400, .def = "18",
     .line = 45, .name = "-MARGIN", .set = setText, .label = "Left margin"},
    {.member = "icons", .element = &E::icons, .type = 'b', .def = "0", .line = 46,
     .name = "-ICONS", .set = setText, .label = "Icons"},
    {.member = "oscall", .element = &E::oscall, .max = 80, .def = "0", .onOff = true, .line = 47,
     .name = "-OSCALL", .set = setText, .blanks = true, .label = "Operating Sys. Call"},

    // Stored after the 48 lines.
    {.member = "newOnly", .element = &E::newOnly, .type = 'b', .def = "0", .name = "-NEW",
     .set = setText, .label = "New QSOs only", .par = "1",
     .help = "Cards only for the QSOs logged after the last card of the last card run. "
             "Default 0: a card for every QSO."},
    {.member = "fromDate", .element = &E::fromDate, .max = 16, .def = "0", .onOff = true,
     .name = "-FROM", .set = setDate, .blanks = true,
     .refusal = "\nDate is YYYY-MM-DD or YYYY-MM-DD_HH:MM, 0 is off", .label = "From date",
     .par = "<date>",
     .help = "Only QSOs from this date on, YYYY-MM-DD or YYYY-MM-DD_HH:MM (UTC). "
             "Default 0: no first date."},
    {.member = "toDate", .element = &E::toDate, .max = 16, .def = "0", .onOff = true,
     .name = "-TO", .set = setDate, .blanks = true,
     .refusal = "\nDate is YYYY-MM-DD or YYYY-MM-DD_HH:MM, 0 is off", .label = "To date",
     .par = "<date>",
     .help = "Only QSOs up to this date, YYYY-MM-DD or YYYY-MM-DD_HH:MM (UTC). "
             "Default 0: no last date."},
    {.member = "qslSent", .element = &E::qslSent, .max = 5, .def = "0", .onOff = true,
     .name = "-QSLSENT", .set = setLetters, .choices = "YNRQI",
     .refusal = "\nLetters among Y N R Q I, 0 is off", .label = "QSL_SENT letters",
     .par = "<letters>",
     .help = "ADIF logs: only QSOs whose QSL_SENT is one of the letters Y, N, R, Q, I. "
             "Default 0: off."},
    {.member = "sentVia", .element = &E::sentVia, .max = 1, .def = "0", .onOff = true,
     .name = "-SENTVIA", .set = setLetters, .choices = "BDEM",
     .refusal = "\nOne of B D E M, 0 is off", .label = "QSL_SENT_VIA", .par = "<letter>",
     .help = "ADIF logs: only QSOs whose QSL_SENT_VIA is B, D, E or M. Default 0: off."},
    {.member = "sortOrder", .element = &E::sortOrder, .min = 3, .max = 4, .def = "LOG",
     .name = "-SORT", .set = setWord, .choices = "LOG CALL DATE",
     .refusal = "\nOne of LOG, CALL, DATE", .label = "Sort order", .par = "LOG|CALL|DATE",
     .help = "Order of the cards: LOG as in the log (default), CALL by the call sign's "
             "prefix, DATE by date and time."},
    {.member = "sentLog", .element = &E::sentLog, .min = 1, .max = 80, .def = "0",
     .onOff = true, .name = "-SENTLOG", .set = setText, .label = "Sent log", .par = "t",
     .help = "ADIF file of the QSOs that got a card, written after a card run. "
             "Default 0: none."},
    {.member = "rows", .element = &E::rows, .type = 'i', .min = 1, .max = 5, .def = "1",
     .name = "-ROWS", .set = setText, .label = "QSOs per card", .par = "i",
     .help = "QSOs with one station on one card, 1 to 5. Default 1."},
    {.member = "paper", .element = &E::paper, .min = 2, .max = 6, .def = "A4", .name = "-PAPER",
     .set = setWord, .choices = "A4 LETTER", .refusal = "\nOne of A4, LETTER",
     .label = "Paper", .par = "A4|LETTER", .help = "Paper of the sheets: A4 (default) or LETTER."},
    {.member = "photo", .element = &E::photo, .min = 1, .max = 80, .def = "0", .onOff = true,
     .name = "-PHOTO", .set = setText, .label = "Photo behind cards", .par = "t",
     .help = "A JPEG, PNG or EPS picture drawn behind everything on every card, covering "
             "the whole card. Default 0: none."},
    {.member = "pshade", .element = &E::pshade, .type = 'f', .max = 1, .def = "0.35",
     .name = "-PSHADE", .set = setText, .label = "Photo shade", .par = "r",
     .help = "How much the photo behind the card is lightened, so that the texts stay "
             "readable: 0 as it is, up to 1 white. Default 0.35."},
    {.member = "tnxGreeting", .element = &E::tnxGreeting, .max = 40, .def = "0", .onOff = true,
     .name = "-TNXGREETING", .set = setText, .blanks = true,
     .label = "TNX greeting", .par = "t",
     .help = "ADIF logs: the greeting of a card whose QSO has QSL_RCVD Y, instead of "
             "-greeting (on a card of several rows when every QSO has it). Default 0: off."},
    {.member = "qslRcvd", .element = &E::qslRcvd, .max = 1, .def = "0", .onOff = true,
     .name = "-QSLRCVD", .set = setLetters, .choices = "YN",
     .refusal = "\nOne of Y N, 0 is off", .label = "QSL_RCVD", .par = "Y|N",
     .help = "ADIF logs: only QSOs whose card has come (Y: QSL_RCVD Y) or has not "
             "(N). Default 0: off."},
    {.member = "station", .element = &E::station, .max = 20, .def = "0", .onOff = true,
     .name = "-STATION", .set = setText, .label = "Station (own call)", .par = "<call>",
     .help = "Only QSOs made under this own call (ADIF STATION_CALLSIGN, else OPERATOR; "
             "a QSO without them is one of -mysig), any letter case. Default 0: all."},
    {.member = "labels", .element = &E::labels, .min = 1, .max = 5, .def = "0", .onOff = true,
     .name = "-LABELS", .set = setLabels, .label = "Label sheet", .par = "<sheet>",
     .help = "QSO data on sheets of adhesive labels instead of cards: L7159, L7160, L7161, "
             "L7163, L7165 (A4), 5160, 5161, 5163, 5164 (Letter), or CxR, C columns and R "
             "rows of equal labels on the -paper sheet. Default 0: cards."},
    {.member = "labelStart", .element = &E::labelStart, .type = 'i', .min = 1,
     .max = 48, .def = "1", .name = "-LABELSTART", .set = setText,
     .label = "First label", .par = "i",
     .help = "Position on the first sheet of the first label, counted left to right, then "
             "top to bottom; kept after a label run for the next one. Default 1."},
    // The call sign of the last card: stored only.
    {.member = "lastCall", .element = &E::lastCall, .max = 15, .def = "", .name = "-LASTCALL",
     .fromCommandLine = false, .set = setText},
};

// The element rows, then a row for each of the nine positions.
constexpr auto buildTable() {
  constexpr std::size_t count = std::size(elements);
  // The size follows both source tables, so a row added to either one is taken in without a change
  // here.
  std::array<Setting, count + std::size(qsoPositions)> rows{};
  for (std::size_t k = 0; k < count; ++k) rows[k] = elements[k];
  for (std::size_t k = 0; k < std::size(qsoPositions); ++k) {
    const QsoPosition& p = qsoPositions[k];
    // These rows get neither element nor label. Code that walks the table must therefore test
    // element before using it, as cfg_setDef does, and the listing shows the positions through its
    // own table instead.
    rows[count + k] = {.member = p.member, .position = p.field, .line = p.line, .name = p.name,
                       .set = setPosition};
  }
  return rows;
}

// The one table behind all the lookups below. It has static storage, so the pointers and spans
// taken from it stay valid for the whole run.
constexpr auto table = buildTable();

// Lines are numbered 0 to 47. The element rows fill 0 to 32 and 42 to 47, the positions 33 to 41:
// 33 + 6 + 9 = 48.
constexpr int fileLines = 48;

// The row of every line of the file, checked when the program is built:
// each of the 48 lines belongs to exactly one row.
constexpr std::array<const Setting*, fileLines> buildLayout() {
  // Entries start as null, so a line that no row claims can still be seen afterwards. When two
  // rows claim one line the later row wins here; layoutIsWhole is what detects that.
  std::array<const Setting*, fileLines> layout{};
  for (const Setting& s : table)
    if (s.line >= 0 && s.line < fileLines) layout[static_cast<std::size_t>(s.line)] = &s;
  return layout;
}

constexpr bool layoutIsWhole() {
  int rows = 0;
  // Counts by afterLines and not by range, so that a row with a mistaken number such as 60 is
  // included. buildLayout leaves such a row out, and either the hole or the count then gives it
  // away.
  for (const Setting& s : table)
    if (s.line != afterLines) ++rows;
  const auto layout = buildLayout();
  for (const Setting* s : layout)
    if (s == nullptr) return false;
  return rows == fileLines;
}

// Must hold before fileLine can dereference its entry without a null test. A new setting that is
// to be stored after the lines leaves .line out and does not affect this check.
static_assert(layoutIsWhole(), "every line of morvak.cfg needs exactly one setting");

constexpr auto layout = buildLayout();

// A function of its own because the result is an array size in buildLater and must be known at
// compile time.
constexpr std::size_t laterCount() {
  std::size_t n = 0;
  for (const Setting& s : table)
    if (s.line == afterLines) ++n;
  return n;
}

// Keeps the order of the table, which is the order in which the second half of the -shcfg listing
// appears. The test has to be the same as in laterCount: a wider one would write past the end of
// the array, a narrower one would leave null pointers at its end.
constexpr std::array<const Setting*, laterCount()> buildLater() {
  std::array<const Setting*, laterCount()> later{};
  std::size_t n = 0;
  for (const Setting& s : table)
    if (s.line == afterLines) later[n++] = &s;
  return later;
}

constexpr auto later = buildLater();

}  // namespace

// Letter case must not count, as the table itself mixes it: "-myAddr" stands beside "-MYRIG".
bool sameSwitchName(std::string_view typed, std::string_view name) { return sameLetters(typed, name); }

// Gives the element rows first, in the order they are written, and then the nine positions.
// cfg_setDef applies the defaults in this order and stops at the first one that fails.
std::span<const Setting> settings() { return table; }

// The same row objects as in settings(), by pointer; a caller that walks both meets these rows
// twice unless it tests line, as cfg_show does.
std::span<const Setting* const> laterSettings() { return later; }

// n must be 0 to 47, since it is used as an index directly. The entry is never null, thanks to the
// static_assert.
const Setting& fileLine(int n) { return *layout[static_cast<std::size_t>(n)]; }

// Finds a row the user may set by switch, or gives null. The result always has a set function, so
// it can go straight to applySetting.
const Setting* switchSetting(std::string_view name) {
  for (const Setting& s : table) {
    // The name test must come first, because the rows of the last card written, such as last_yr,
    // have none. fromCommandLine keeps out -LASTCALL, which the program stores but the user cannot
    // give as a switch.
    if (s.name != nullptr && s.fromCommandLine && s.set != nullptr && sameSwitchName(name, s.name))
      return &s;
  }
  return nullptr;
}

// Unlike switchSetting, this also finds -LASTCALL, so a stored line for it can be matched to its
// row. Names of settings that belong to the 48 lines give null here.
const Setting* laterSetting(std::string_view name) {
  // The name is compared without a null test, so a row stored after the lines must have one.
  for (const Setting* s : later)
    if (sameSwitchName(name, s->name)) return s;
  return nullptr;
}

// s must have a set function, which the rows last_yr to last_time lack. The setter may rewrite
// value, for instance to upper case or from "L" to an offset, so the caller's string can differ
// afterwards, even after a refusal.
bool applySetting(const Setting& s, std::string& value) { return s.set(s, value); }

// Compares texts, not numbers: a stored "01" would not count as the default "1". A row without a
// default text is compared with the empty string. Not for position rows, which have no element.
bool atDefault(const Setting& s) { return (cfg.*s.element).s == (s.def != nullptr ? s.def : ""); }

// Builds the NAME=value form of a setting, with the name as the table spells it. It needs a row
// with both a name and an element.
std::string settingLine(const Setting& s) {
  std::string value = (cfg.*s.element).s;
  // In rows that allow blanks these are written as underscores: a TNX greeting of "TNX QSL" gives
  // "-TNXGREETING=TNX_QSL". An underscore that was already in the value looks the same afterwards.
  // The change is made on a copy, so cfg keeps its blanks.
  if (s.blanks)
    for (char& c : value)
      if (c == ' ') c = '_';
  return std::string(s.name) + "=" + value;
}

// Accepts L, R or C besides a plain number. The letters are replaced by an offset before loading,
// so the element receives a number and not the wish for a side. With two cards per sheet "l"
// becomes "-157", with four "R" becomes "-45".
bool chk_x_offset(cfgElType& c, std::string& p) {
  // Offsets in 1/72 inch that put the cards at the left or right side of the
  // sheet, by the number of cards per sheet (1 to 4).
  static constexpr const char* leftOffset[] = {"-157", "-157", "-104", "42"};
  static constexpr const char* rightOffset[] = {"168", "168", "105", "-45"};
  upperCase(p);
  if (p == "L" || p == "R") {
    // Reads the cards per sheet in force at this moment. When both settings change, the number of
    // cards has to be set first, as setting it later does not work the offset out again.
    const int n = cfg.cardsPerSheet.i;
    // The range test protects the index n - 1 into the two tables of four.
    if (n < 1 || n > 4) {
      setErr("Cannot define relative X, unknown parameter");
      return false;
    }
    p = p == "L" ? leftOffset[n - 1] : rightOffset[n - 1];
  } else if (p == "C") {
    p = "0";
  }
  // Text that is none of the three letters arrives here changed only in case, and loadCfg decides
  // whether it is acceptable.
  return loadCfg(c, p);
}

// Applies the preset and then records its name. CT also sets the fixed mode to "SSB" and the
// frequency box to "BAND", K1EA sets only the latter, and LOG-EQF changes nothing but the
// positions. Positions set one by one before this call are overwritten, so they have to come after
// it.
bool chk_logProg(cfgElType& c, std::string& p) {
  upperCase(p);
  // "OTHER" is accepted too but leaves the positions as they are, for a log whose columns are set
  // by hand. An unknown name returns false before anything is changed.
  if (setQslPos(p)) {
    loadCfg(c, p);
    return true;
  }
  setErr("Illegal log prog value, legals found with switch");
  return false;
}

}  // namespace morvak
