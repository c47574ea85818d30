// The -qptest listing: every log line long enough to hold the fields, under
// a column ruler, with the nine texts the positions in force cut out of it;
// for an exchange log, every record with the texts of its card or why it
// gives none.
#include "log/position_test.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include "cfg/config.hpp"
#include "log/fields.hpp"
#include "log/log_reader.hpp"
#include "log/log_scan.hpp"
#include "log/log_source.hpp"
#include "platform/console.hpp"
#include "util/line_reader.hpp"

namespace morvak {

namespace {

// The listing under way.
struct Listing {
  const QsoPreview* preview = nullptr;
  bool previewing = false;  // the settings choose or group: each QSO gets its verdict
  LogKind kind = LogKind::text;
  const char* rulerEnd = "";  // what follows each ruler
};

// The summary of a record's texts; `verdict`, when there is one, on the
// line after it. The field texts are never cut: the summary grows with them.
void printSummary(std::string_view day, std::string_view mon, std::string_view yr,
                  std::string_view wrk, std::string_view hr, std::string_view min,
                  std::string_view frq, std::string_view mod, std::string_view rpt,
                  const std::string& verdict) {
  std::string summary = "Day: ";
  for (const auto& [label, text] : {std::pair<const char*, std::string_view>{"", day},
                                    {", Mon: ", mon}, {", Yr: ", yr}, {", Wrk: ", wrk},
                                    {", Hr: ", hr}, {", Min: ", min}, {", Frq: ", frq},
                                    {", Mod: ", mod}, {", Rpt: ", rpt}}) {
    summary += label;
    summary += text;
  }
  if (verdict.empty())
    std::printf("%s\n\n", summary.c_str());
  else
    std::printf("%s\n%s\n\n", summary.c_str(), verdict.c_str());
}

// The summary of an exchange record's card: its time split in hour and minute.
void printCardSummary(const CardTexts& t, const std::string& verdict) {
  const std::string_view hr = t.time.substr(0, 2);
  const std::string_view min = t.time.size() > 3 ? t.time.substr(3) : std::string_view();
  printSummary(t.day, t.mon, t.yr, t.wrk, hr, min, t.frq, t.mod, t.rpt, verdict);
}

std::string verdictOf(const Listing& l, const Qso& q) {
  return l.previewing ? l.preview->verdict(l.preview->ctx, q) : std::string();
}

// An ADIF record's fields that change its card, when it has any, and then
// the verdict.
std::string fieldsAndVerdict(const Listing& l, const Qso& q) {
  std::string lines =
      l.preview != nullptr && l.preview->fields != nullptr ? l.preview->fields(q) : std::string();
  const std::string verdict = verdictOf(l, q);
  if (!lines.empty() && !verdict.empty()) lines += '\n';
  return lines + verdict;
}

void printRulers(const Listing& l) {
  // Tens and units of the column numbers 0 to 79, 80 characters each: on an
  // 80-column console each fills one screen line.
  std::string tens;
  for (char d = '0'; d <= '7'; ++d) tens.append(10, d);
  std::string units;
  for (int k = 0; k < 8; ++k) units += "0123456789";
  std::printf("%s%s", tens.c_str(), l.rulerEnd);
  std::printf("%s%s", units.c_str(), l.rulerEnd);
}

void printTextLine(const Listing& l, std::string_view line, const std::string& verdict) {
  const QsoFields f = cutQsoFields(line);
  printRulers(l);
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());
  printSummary(f.day, f.mon, f.yr, f.wrk, f.hr, f.min, f.frq, f.mod, f.rpt, verdict);
}

void listRecord(const LogRecord& r, void* ctx) {
  const Listing& l = *static_cast<const Listing*>(ctx);
  switch (l.kind) {
    case LogKind::text: {
      std::string verdict;
      if (l.previewing)
        verdict = r.qso != nullptr ? l.preview->verdict(l.preview->ctx, *r.qso) : "Not a QSO line: no card";
      printTextLine(l, r.line, verdict);
      break;
    }
    case LogKind::cabrillo:
      std::printf("%.*s\n", static_cast<int>(r.line.size()), r.line.data());
      if (r.qso != nullptr)
        printCardSummary(r.qso->texts, verdictOf(l, *r.qso));
      else
        std::printf("No card, %s.\n\n", std::string(leftOutText(l.kind, r.why)).c_str());
      break;
    case LogKind::adif:
    case LogKind::adx:
      if (r.qso != nullptr)
        printCardSummary(r.qso->texts, fieldsAndVerdict(l, *r.qso));
      else
        std::printf("Record %ld: no card, %s.\n\n", r.number,
                    std::string(leftOutText(l.kind, r.why)).c_str());
      break;
  }
}

// The line that says how an exchange log is read.
void printHowRead(const LogSource& s) {
  switch (s.kind) {
    case LogKind::text:
      break;
    case LogKind::adif:
    case LogKind::adx:
      std::printf("The log %s is read as %s: its fields are found by name, not by the positions.\n\n",
                  s.name.c_str(), s.kind == LogKind::adx ? "ADX" : "ADIF");
      break;
    case LogKind::cabrillo:
      std::printf(
          "The log %s is read as Cabrillo: its fields are found by their order and form, not by "
          "the positions.\n\n",
          s.name.c_str());
      break;
  }
}

}  // namespace

bool qp_testlog(const QsoPreview& preview) {
  fileEnd = false;
  std::printf("\nPrinting elements from log. Only lines with data as\n");
  std::printf("defined -QP... considered\n\n");
  Listing l;
  l.preview = &preview;
  // A terminal window of another width than 80 columns does not wrap the
  // rulers where the console did: each then ends its own line.
  const int columns = terminalColumns();
  l.rulerEnd = columns != 0 && columns != 80 ? "\n" : "";
  // The log is read once, from the start that told its kind on.
  LogSource source;
  if (openLog(source, cfg.logFileName.s)) {
    l.kind = source.kind;
    l.previewing = preview.start != nullptr && preview.start(preview.ctx);
    printHowRead(source);
    if (l.previewing && source.kind == LogKind::text) {
      const std::string note = preview.textLogNote(preview.ctx);
      if (!note.empty()) std::printf("%s\n\n", note.c_str());
    }
    QsoConsumer to;
    to.list = listRecord;
    to.ctx = &l;
    LogCounts counts;
    readLog(source, to, counts);
    if (l.previewing) std::printf("%s", preview.end(preview.ctx).c_str());
    closeLog(source);
  }
  fileEnd = true;
  std::fflush(stdout);
  return !source.failed;
}

void lprintCard(std::string_view line, const std::string& verdict) {
  Listing l;
  const int columns = terminalColumns();
  l.rulerEnd = columns != 0 && columns != 80 ? "\n" : "";
  printTextLine(l, line, verdict);
}

}  // namespace morvak
