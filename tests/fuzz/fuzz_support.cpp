/*
 * Drives libFuzzer and supplies the helpers and property checks that the targets share.
 * LLVMFuzzerInitialize makes the private directory and redirects standard output once, then
 * LLVMFuzzerTestOneInput hands each input to the target's checkInput. The checks end in fail,
 * which aborts, so code after a check may rely on what it tested. One process serves many inputs
 * while cfg, c_qp, fileEnd, crdNo and crdCntTot are global, so the helpers that open a run reset
 * the globals it depends on. Card documents are written into a memory stream, taken out as text
 * once the stream is closed, and then parsed back record by record.
 */
#include "fuzz_support.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "card/blank_cards.hpp"
#include "card/cards.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "cfg/settings.hpp"
#include "log/log_reader.hpp"
#include "util/line_reader.hpp"
#include "ps/ps_file.hpp"
#include "support/card_run_scope.hpp"
#include "util/strings.hpp"

namespace morvak::fuzz {

void fail(std::string_view what, std::string_view detail) {
  // A string_view has no terminating NUL, so the precision gives printf the length; a plain %s
  // could read past the end of the text.
  std::fprintf(stderr, "\n*** broken property: %.*s\n", static_cast<int>(what.size()),
               what.data());
  if (!detail.empty()) std::fprintf(stderr, "*** in: %s\n", printable(detail).c_str());
  std::fflush(stderr);
  std::abort();
}

std::string printable(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Where char is signed, a byte such as 0xE9 would be negative: it would count as a control
    // character and %02X would print it sign-extended. As unsigned it is 233 and comes out as
    // \xE9.
    const auto u = static_cast<unsigned char>(c);
    if (u < 32 || u >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", u);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

// ---------------------------------------------------------------- settings

int defaultsWithCardsPerSheet(uint8_t setup) {
  cfg_setDef();
  // The mask keeps the result within 1 to 4 for any byte: setup 0x07 gives 3 + 1 = 4, setup 0x08
  // gives 0 + 1 = 1.
  const int cardsPerSheet = (setup & 0x03) + 1;
  loadCfg(cfg.cardsPerSheet, std::to_string(cardsPerSheet));
  return cardsPerSheet;
}

// ---------------------------------------------------------------- files

namespace {

std::string makePrivateDir() {
  // A directory in memory where there is one: the configuration writer
  // syncs every file it writes, which costs a disk dearly.
  const char* base = std::getenv("TMPDIR");
  // A TMPDIR that is set but empty falls back to /tmp; /dev/shm is considered only when TMPDIR is
  // not set at all.
  std::string root = base != nullptr && *base != '\0' ? base : "/tmp";
  if (base == nullptr && access("/dev/shm", W_OK) == 0) root = "/dev/shm";
  std::string pattern = root + "/morvak-fuzz-XXXXXX";
  // mkdtemp replaces the six X in place, so from here on pattern holds the real name of the
  // directory.
  if (mkdtemp(pattern.data()) == nullptr) fail("cannot make a private directory", pattern);
  // The handler has no captures because atexit takes a plain function pointer; it asks
  // privateDir() for the name instead. That call is fine at exit, when the static there has long
  // been set, but must not be made while makePrivateDir is still running. An abort skips exit
  // handlers, so the directory stays behind after a broken property.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(privateDir(), ignored);
  });
  return pattern;
}

}  // namespace

const std::string& privateDir() {
  // Never destroyed: the exit handler that removes the directory needs it.
  static const std::string* dir = new std::string(makePrivateDir());
  return *dir;
}

std::string inPrivateDir(std::string_view name) { return privateDir() + "/" + std::string(name); }

// Keeps the old current directory as an open descriptor rather than a path, so the destructor can
// return to it without resolving a name. Objects must be destroyed in reverse order of creation
// when nested, since each one restores the directory it found.
InPrivateDir::InPrivateDir() : home(open(".", O_RDONLY | O_DIRECTORY)) {
  if (home < 0 || chdir(privateDir().c_str()) != 0) fail("cannot enter the private directory");
}

InPrivateDir::~InPrivateDir() {
  if (fchdir(home) != 0) std::abort();
  close(home);
}

void writeBytes(const std::string& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) fail("cannot create a file", path);
  // An empty view may have a null data pointer, so fwrite is skipped for it; the file is still
  // created, with no bytes.
  if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    fail("cannot write a file", path);
  // Buffered bytes may reach the file only at the close, so a full disk can show up here although
  // fwrite succeeded.
  if (std::fclose(f) != 0) fail("cannot close a file", path);
}

// Gives an empty string for a file that cannot be opened, so callers cannot tell a missing file
// from an empty one.
std::string readBytes(const std::string& path) {
  std::string out;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return out;
  char buf[4096];
  std::size_t got = 0;
  while ((got = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, got);
  std::fclose(f);
  return out;
}

std::string writeInPrivateDir(std::string_view name, std::string_view bytes) {
  std::string path = inPrivateDir(name);
  writeBytes(path, bytes);
  return path;
}

// The caller owns the stream and must close it. Seeking beyond the end is no error for fseek: the
// first read then simply meets the end of the file.
std::FILE* openLogAt(const std::string& path, std::size_t at) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) fail("cannot open the log", path);
  if (std::fseek(f, static_cast<long>(at), SEEK_SET) != 0) fail("cannot seek in the log", path);
  return f;
}

// ---------------------------------------------------------------- standard output

void silenceStdout() {
  // Text still buffered must go to the old destination before descriptor 1 is replaced.
  std::fflush(stdout);
  const int fd = open("/dev/null", O_WRONLY);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) fail("cannot silence standard output");
  // Descriptor 1 is now a duplicate of its own, so the extra one can be closed without closing
  // standard output.
  close(fd);
}

static std::string capturePath() { return inPrivateDir("stdout.txt"); }

// Puts the capture file in place of descriptor 1. It is opened for reading and writing and stays
// in place for the rest of the process; startCapture empties the same file between inputs instead
// of opening it anew.
void captureStdout() {
  std::fflush(stdout);
  const int fd = open(capturePath().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
  if (fd < 0 || dup2(fd, STDOUT_FILENO) < 0) fail("cannot capture standard output");
  close(fd);
}

void startCapture() {
  // Flushing first lets leftovers of an earlier input land in the file, where the truncation drops
  // them; otherwise they would appear in the new capture.
  std::fflush(stdout);
  // Truncating does not move the write offset. Without the seek, the next output would land at the
  // old offset and leave a gap of NUL bytes before it.
  if (ftruncate(STDOUT_FILENO, 0) != 0 || lseek(STDOUT_FILENO, 0, SEEK_SET) != 0)
    fail("cannot empty the captured output");
}

std::string captured() {
  std::fflush(stdout);
  // The file is read through a separate stream opened by its path, so the write offset of standard
  // output stays where it is.
  return readBytes(capturePath());
}

// ---------------------------------------------------------------- documents

void openMemoryDocument(MemoryDocument& doc, Document& ps) {
  doc = MemoryDocument{};
  // The stream keeps the addresses of doc.data and doc.size and updates them on a flush or close,
  // so doc must neither move nor die while the stream is open.
  ps.file = open_memstream(&doc.data, &doc.size);
  if (ps.file == nullptr) fail("cannot open a memory stream");
}

// Works only after the close, because until then the buffer and its size need not be up to date.
std::string takeDocument(MemoryDocument& doc, const Document& ps) {
  check(ps.file == nullptr, "the document is still open after it was closed");
  // The length is passed along so that NUL bytes inside the document do not cut the text short.
  std::string text(doc.data != nullptr ? doc.data : "", doc.size);
  std::free(doc.data);
  // Clearing the pointer keeps a later free, as in the destructor of MemoryCards, from releasing
  // the same buffer twice.
  doc = MemoryDocument{};
  return text;
}

MemoryCards::MemoryCards() {
  openMemoryDocument(memory, sink.doc);
  crdNo = 0;
  crdCntTot = 0;
}

// After complete() both pointers are null and nothing is left to do. When the object is dropped
// earlier, the stream must be closed before the buffer is freed, since closing still writes to
// that buffer.
MemoryCards::~MemoryCards() {
  if (sink.doc.file != nullptr) std::fclose(sink.doc.file);
  std::free(memory.data);
}

std::string MemoryCards::complete() {
  check(QSL_completeSheet(sink), "the document in memory could not be written");
  return takeDocument(memory, sink.doc);
}

// The counters are reset before the run exists, and memory is declared before cardRun so that it
// outlives the stream writing into it. Failure to write is returned in written rather than checked
// here, but the document must be closed in either case, or takeDocument fails.
RunDocument memoryCardRun(const std::function<void(CardRun&)>& read) {
  MemoryDocument memory;
  crdNo = 0;
  crdCntTot = 0;
  test::CardRunScope cardRun;
  openMemoryDocument(memory, cardRun.run.sink.doc);
  read(cardRun.run);
  RunDocument out;
  out.written = cardRun.complete();
  out.text = takeDocument(memory, cardRun.run.sink.doc);
  return out;
}

RunDocument cardRunOfLog() {
  return memoryCardRun([](CardRun& run) { other_readLog(cardRunConsumer(run)); });
}

// An end of line closes a line and does not open another: "a\nb" and "a\nb\n" both give two lines,
// "\n" gives one empty line, and an empty text gives none.
std::vector<std::string> lines(std::string_view text) {
  std::vector<std::string> out;
  while (!text.empty()) {
    const auto end = text.find('\n');
    out.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return out;
}

// ---------------------------------------------------------------- the texts of a QSO

bool isDigits(std::string_view s, std::size_t n) { return s.size() == n && allDigits(s); }

// Checks the form alone, not the range of hours and minutes, so "99:99" passes. The size is tested
// first, which keeps the later index and substr within the text.
bool isTimeText(std::string_view s) {
  return s.size() == 5 && isDigits(s.substr(0, 2), 2) && s[2] == ':' && isDigits(s.substr(3), 2);
}

bool isMonthName(std::string_view s) {
  static constexpr std::string_view months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  for (std::string_view m : months)
    if (s == m) return true;
  return false;
}

// ---------------------------------------------------------------- card records

namespace {

bool isOctal(char c) { return c >= '0' && c <= '7'; }

// A string literal at the start of `rest`: "(", characters, ")". Inside, a
// backslash only escapes "\", "(", ")" or stands before three octal digits,
// a parenthesis never stands alone, and no control byte stands raw.
// Returns the text it denotes and moves `rest` past the literal.
std::string takeLiteral(std::string_view& rest, std::string_view line) {
  check(!rest.empty() && rest.front() == '(', "a card field does not open with '('", line);
  std::string text;
  std::size_t k = 1;
  for (;;) {
    check(k < rest.size(), "a card field is not closed", line);
    const char c = rest[k];
    const auto u = static_cast<unsigned char>(c);
    if (c == ')') break;
    check(c != '(', "an unescaped '(' inside a card field", line);
    // Bytes from 128 up may stand raw; the test is on the unsigned value, so they are not mistaken
    // for control bytes.
    check(u >= 32 && u != 127, "a raw control byte inside a card field", line);
    if (c == '\\') {
      check(k + 1 < rest.size(), "a backslash ends a card record", line);
      const char e = rest[k + 1];
      if (e == '\\' || e == '(' || e == ')') {
        text += e;
        k += 2;
        continue;
      }
      // The first octal digit stops at 3 so that the value fits one byte: \377 is 3 * 64 + 7 * 8 +
      // 7 = 255.
      check(k + 3 < rest.size() && e >= '0' && e <= '3' && isOctal(rest[k + 2]) &&
                isOctal(rest[k + 3]),
            "a backslash that escapes nothing inside a card field", line);
      text += static_cast<char>((e - '0') * 64 + (rest[k + 2] - '0') * 8 + (rest[k + 3] - '0'));
      k += 4;
      continue;
    }
    text += c;
    ++k;
  }
  // k stands on the closing parenthesis, so one more character is dropped to move past it.
  rest.remove_prefix(k + 1);
  return text;
}

}  // namespace

// Consumes the line from left to right through rest, so the order of the steps is the grammar of a
// record. Nothing may remain after the final printcard or print1card, because the remainder is
// compared as a whole.
CardRecord parseCardRecord(std::string_view line, int cardsPerSheet) {
  CardRecord r;
  std::string_view rest = line;
  constexpr std::string_view head = "posCard";
  check(rest.substr(0, head.size()) == head, "a card record does not begin with posCard", line);
  rest.remove_prefix(head.size());
  check(!rest.empty() && rest.front() >= '1' && rest.front() <= '4',
        "a card number is not one digit of 1 to 4", line);
  r.number = rest.front() - '0';
  rest.remove_prefix(1);
  check(r.number <= cardsPerSheet, "a card number beyond the cards per sheet", line);
  // The marks of the card, each at most once and in their order.
  if (rest.starts_with(" (")) {
    // A literal here may be the manager or already the first field, and only the word after it
    // tells which. It is therefore read on a copy: rest moves on only if " via_card" (9
    // characters) follows, otherwise the same literal is read again as a field.
    std::string_view probe = rest.substr(1);
    const std::string manager = takeLiteral(probe, line);
    if (probe.starts_with(" via_card")) {
      r.manager = manager;
      check(!manager.empty() && manager.size() <= 20, "a manager's call of a wrong size", line);
      rest = probe.substr(9);
    }
  }
  constexpr std::string_view sat = " sat_card", tnx = " tnx_card";
  if (rest.starts_with(sat)) {
    r.satellite = true;
    rest.remove_prefix(sat.size());
  }
  if (rest.starts_with(tnx)) {
    r.received = true;
    rest.remove_prefix(tnx.size());
  }
  for (int k = 0; k < 8; ++k) {
    check(!rest.empty() && rest.front() == ' ', "a card field is not preceded by a blank", line);
    rest.remove_prefix(1);
    r.fields.push_back(takeLiteral(rest, line));
  }
  if (rest == " printcard") {
    r.lastOnSheet = false;
  } else if (rest == " print1card") {
    r.lastOnSheet = true;
  } else {
    fail("a card record does not end in printcard or print1card", line);
  }
  // Holds in both directions: with 3 cards per sheet, card 3 must end in print1card, and cards 1
  // and 2 must not.
  check(r.lastOnSheet == (r.number == cardsPerSheet),
        "print1card is not given exactly to the last card of the sheet", line);
  // Station, report, mode, time, day and month hold at most 29 characters,
  // the frequency and the year at most 9.
  for (std::size_t k = 0; k < r.fields.size(); ++k) {
    // The sizes are those of the unescaped text, so an octal escape of four characters counts as
    // one.
    const std::size_t limit = k == 3 || k == 7 ? 9 : 29;
    check(r.fields[k].size() <= limit, "a card field longer than its size", line);
  }
  return r;
}

// Goes through the lines with two states: inside the mark procedures, where other lines are
// skipped, and outside them, where each line must parse as a record or be the heading that starts
// the procedures.
long checkCardDocument(std::string_view document, int cardsPerSheet) {
  check(document.empty() || document.back() == '\n', "the card records do not end a line",
        document.substr(document.size() > 200 ? document.size() - 200 : 0));
  long count = 0;
  int expected = 1;
  bool inMarkProcs = false, hadMarkProcs = false;
  for (const std::string& line : lines(document)) {
    if (line == "% Card marks of the log's records: the QSL manager, the satellite.") {
      check(!hadMarkProcs, "the procedures of the card marks come twice");
      inMarkProcs = hadMarkProcs = true;
      continue;
    }
    // The first line that begins with posCard ends the procedures. From then on a line that is no
    // record is no longer skipped but fails in parseCardRecord.
    if (inMarkProcs && !line.starts_with("posCard")) continue;
    inMarkProcs = false;
    const CardRecord r = parseCardRecord(line, cardsPerSheet);
    check(hadMarkProcs || (r.manager.empty() && !r.satellite),
          "a card mark before the procedures of the marks", line);
    check(r.number == expected, "cards are not numbered 1, 2, ... on their sheet", line);
    // The expected number wraps after a full sheet: with 2 cards per sheet it runs 1, 2, 1, 2.
    expected = r.number == cardsPerSheet ? 1 : expected + 1;
    ++count;
  }
  // Back at 1 means that the last sheet was completed. An empty document passes too, with a count
  // of 0.
  check(expected == 1, "the last sheet is not filled with cards");
  return count;
}

void checkCardsOfQsos(std::string_view document, long handed, int cardsPerSheet) {
  const long cards = checkCardDocument(document, cardsPerSheet);
  // Rounds up to whole sheets: 5 QSOs at 4 cards per sheet give (5 + 3) / 4 = 2 sheets, hence 8
  // cards. The formula would give 0 sheets for no QSOs, so that case is set to 1.
  const long sheets = handed == 0 ? 1 : (handed + cardsPerSheet - 1) / cardsPerSheet;
  check(cards == sheets * cardsPerSheet,
        "the cards written are not the QSOs and the sheet's empty cards");
}

// ---------------------------------------------------------------- configuration

namespace {

// The elements and positions of the settings table.
std::vector<const Setting*> tableRows(bool positions) {
  // The rows point into the table that settings() returns, and the callers keep them in statics,
  // so that table must live and stay in place as long as the process.
  std::vector<const Setting*> rows;
  for (const Setting& s : settings())
    if ((s.position != nullptr) == positions) rows.push_back(&s);
  return rows;
}

const std::vector<const Setting*>& elementNames() {
  static const std::vector<const Setting*> rows = tableRows(false);
  return rows;
}

const std::vector<const Setting*>& positionNames() {
  static const std::vector<const Setting*> rows = tableRows(true);
  return rows;
}

// The rules of the elements as the defaults set them.
const std::vector<cfgElType>& defaultRules() {
  // Worked out once, on first use, which may be in the middle of a check of the live
  // configuration. Loading the defaults overwrites that configuration, so cfg and c_qp are saved
  // before and put back after. The rules stand in the order of elementNames(), and
  // checkConfigRules pairs the two by index.
  static const std::vector<cfgElType> rules = [] {
    const cfgType saved = cfg;
    const tlogtbl savedPos = c_qp;
    cfg_setDef();
    std::vector<cfgElType> r;
    for (const Setting* e : elementNames()) r.push_back(cfg.*e->element);
    cfg = saved;
    c_qp = savedPos;
    return r;
  }();
  return rules;
}

std::string elementText(const Setting& e, const cfgElType& el) {
  return std::string(e.member) + " = \"" + el.s + "\"";
}

// Compares the bits, so 0.0 and -0.0 differ, while a NaN equals one with the same bits; == would
// decide both the other way.
bool sameFloat(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

ConfigSnapshot snapshot() {
  ConfigSnapshot s;
  for (const Setting* e : elementNames()) s.elements.push_back(cfg.*e->element);
  s.positions = c_qp;
  return s;
}

// Elements are matched by index, which works because snapshot() fills both lists in the order of
// elementNames().
void checkSameConfig(const ConfigSnapshot& written, const ConfigSnapshot& read) {
  for (std::size_t k = 0; k < elementNames().size(); ++k) {
    const cfgElType& a = written.elements[k];
    const cfgElType& b = read.elements[k];
    const std::string what = elementText(*elementNames()[k], a) + " read back as \"" + b.s + "\"";
    check(a.s == b.s, "an element's text changed in the configuration file", what);
    check(a.i == b.i, "an element's number changed in the configuration file", what);
    check(sameFloat(a.f, b.f), "an element's real changed in the configuration file", what);
    check(a.b == b.b, "an element's flag changed in the configuration file", what);
  }
  for (const Setting* p : positionNames()) {
    const tlpos& a = written.positions.*p->position;
    const tlpos& b = read.positions.*p->position;
    std::string ta, tb;
    write_qslPos(ta, a);
    write_qslPos(tb, b);
    check(a.hd_t == b.hd_t && a.tl_t == b.tl_t && a.hd == b.hd && a.tl == b.tl,
          "a position changed in the configuration file",
          std::string(p->member) + " " + ta + " read back as " + tb);
  }
}

void checkPosition(const tlpos& p, std::string_view name) {
  std::string text;
  write_qslPos(text, p);
  const std::string what = std::string(name) + " " + text;
  check(0 <= p.hd && p.hd <= p.tl && p.tl <= 80, "a position outside 0 <= hd <= tl <= 80", what);
  for (char k : {p.hd_t, p.tl_t})
    check(k == 'A' || k == 'G' || k == 'E', "a position of an unknown kind", what);
}

void checkConfigRules() {
  const std::vector<cfgElType>& rules = defaultRules();
  for (std::size_t k = 0; k < elementNames().size(); ++k) {
    const Setting& e = *elementNames()[k];
    const cfgElType& el = cfg.*e.element;
    const std::string what = elementText(e, el);
    check(el.type == rules[k].type && el.min == rules[k].min && el.max == rules[k].max,
          "an element's rule changed", what);
    check(el.s.size() <= 159, "an element text longer than 159 characters", what);
    check(el.s.find_first_of("\n\r\x1a") == std::string::npos && el.s.find('\0') == std::string::npos,
          "an element text holds a line end, Ctrl-Z or NUL", what);
    switch (el.type) {
      case 'c':
        check(static_cast<long>(el.s.size()) >= el.min && static_cast<long>(el.s.size()) <= el.max,
              "a text element outside its length bounds", what);
        break;
      case 'i':
        // The empty text and "-" are integer texts of the value 0.
        check(isint(el.s), "an integer element that is no integer", what);
        check(el.min <= el.i && el.i <= el.max, "an integer element outside its bounds", what);
        check(decimalValue(el.s) == el.i, "an integer element whose number is not its text", what);
        break;
      case 'f': {
        std::string head, tail;
        hdtostr(head, el.s, '.');
        tailtostr(tail, el.s, '.');
        check(isint(head) && isint(tail), "a real element that is no real", what);
        // The bounds are held against the head alone; the digits in tail take no part in the
        // comparison.
        const long n = decimalValue(head);
        check(el.min <= n && n <= el.max, "a real element outside its bounds", what);
        // The expected number is made by strtod and then narrowed to float. As sameFloat compares
        // bits, a conversion that rounds differently fails here.
        check(sameFloat(el.f, static_cast<float>(std::strtod(el.s.c_str(), nullptr))),
              "a real element whose number is not its text", what);
        break;
      }
      case 'b':
        check(el.s == "0" || el.s == "1", "a flag element that is neither 0 nor 1", what);
        check(el.b == (el.s == "1"), "a flag element whose flag is not its text", what);
        break;
      default:
        fail("an element of an unknown type", what);
    }
    // Any text other than "0" counts as on, whatever the element's type.
    if (e.onOff) check(el.b == (el.s != "0"), "an on/off element whose flag is not its text", what);
    if (e.refusal != nullptr) {
      // The value must be one that its own switch takes.
      const cfgElType saved = el;
      const std::string savedErr = errType;
      // applySetting gets a copy because it may alter the text it is given; the check below also
      // requires that it came back unchanged.
      std::string value = el.s;
      const bool taken = applySetting(e, value);
      // Trying the switch may have changed the element and errType. Both are put back before the
      // check, so the test leaves no trace in the configuration. This is also why the old element
      // is held as a copy: el is a reference into cfg.
      cfg.*e.element = saved;
      errType = savedErr;
      check(taken && value == saved.s, "a setting holds a value its switch refuses", what);
    }
  }
  check(cfg.cardsPerSheet.i >= 1 && cfg.cardsPerSheet.i <= 4, "cards per sheet outside 1 to 4",
        cfg.cardsPerSheet.s);
  for (const Setting* p : positionNames()) checkPosition(c_qp.*p->position, p->member);
}

void checkRoundTrip(ConfigFileState& cfgState, const std::string& path) {
  check(writeCfgFile(cfgState), "the configuration file could not be written", path);
  const ConfigSnapshot written = snapshot();
  // Without the reset, a setting missing from the file would keep its value in memory and the
  // comparison would not notice the loss.
  cfg_setDef();
  fileEnd = false;
  check(confFile(cfgState) == Outcome::done, "the written configuration file was not read back whole", readBytes(path));
  checkSameConfig(written, snapshot());
}

// The member inside is built first, so the private directory is already the current one when the
// file is read. An empty view in bytes writes an empty file, whereas nullopt means no file.
ConfigRun::ConfigRun(ConfigFileState& fileState, std::optional<std::string_view> bytes)
    : path(inPrivateDir("morvak.cfg")), state(fileState) {
  if (bytes) {
    writeBytes(path, *bytes);
  } else {
    // An earlier input in the same process may have left the file there. The result is ignored,
    // since the file need not exist.
    unlink(path.c_str());
  }
  cfg_setDef();
  fileEnd = false;
  // The outcome is not checked, because the bytes are arbitrary and may be refused.
  confFile(state);
}

// The rules are checked on the configuration as read back, since the round trip leaves that one in
// cfg and c_qp.
void checkRoundTripAndRules(const ConfigRun& config) {
  checkRoundTrip(config.state, config.path);
  checkConfigRules();
}

// The bytes of ASCII85 text; false when it holds a character that is no
// ASCII85 digit, blank or line end, or a group that overflows.
bool decodeAscii85(std::string_view text, std::string& out) {
  out.clear();
  uint64_t group = 0;
  int n = 0;
  for (const char c : text) {
    if (c == ' ' || c == '\n') continue;
    // z stands for four zero bytes only between groups. Inside a group it falls through to the
    // range check, where it lies above 'u' and is refused.
    if (c == 'z' && n == 0) {
      out.append(4, '\0');
      continue;
    }
    if (c < '!' || c > 'u') return false;
    group = group * 85 + static_cast<uint64_t>(c - '!');
    if (++n == 5) {
      // Five digits reach 85^5 - 1 = 4437053124, which is more than 32 bits hold. The 64-bit group
      // keeps the excess visible for this test.
      if (group > 0xFFFFFFFFu) return false;
      for (int b = 3; b >= 0; --b) out += static_cast<char>((group >> (8 * b)) & 0xFF);
      group = 0;
      n = 0;
    }
  }
  // A single leftover digit cannot make up a byte, so the text is malformed.
  if (n == 1) return false;
  if (n > 0) {
    // A short last group of n digits gives n - 1 bytes and is filled up with the highest digit,
    // 84. For "5l" the digits are 20 and 75, so 1775 grows to 1090685999 after three fills, and
    // its top byte is 65, the letter A.
    for (int pad = n; pad < 5; ++pad) group = group * 85 + 84;
    for (int b = 3; b >= 4 - (n - 1); --b) out += static_cast<char>((group >> (8 * b)) & 0xFF);
  }
  return true;
}

}  // namespace morvak::fuzz

// ---------------------------------------------------------------- the entry points

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace morvak::fuzz;
  privateDir();
  if (target.output == Output::captured) {
    captureStdout();
  } else {
    silenceStdout();
  }
  morvak::fillBuildInfo();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  // The view covers libFuzzer's own buffer, which has no terminating NUL and is valid only during
  // this call.
  morvak::fuzz::target.checkInput({reinterpret_cast<const char*>(data), size});
  return 0;
}
