// The -qptest listing: every log line long enough to hold the fields, under
// a column ruler, with the nine texts the positions in force cut out of it.
#include "log/position_test.hpp"

#include <algorithm>
#include <cstdio>
#include <span>
#include <string>

#include "card/card_run.hpp"
#include "cfg/config.hpp"
#include "platform/console.hpp"
#include "log/adif.hpp"
#include "log/cabrillo.hpp"
#include "log/chunked_scan.hpp"
#include "log/fields.hpp"
#include "log/log_scan.hpp"
#include "log/log_source.hpp"
#include "util/line_reader.hpp"

namespace morvak {

// Whether the settings that choose and group the QSOs are on: each QSO's
// summary is then followed by the line that says whether it gets a card.
static bool previewing = false;
// The preview of the listing under way, while previewing.
static CardPreview* preview = nullptr;

// The summary of a line's texts; `verdict`, when there is one, on the line
// after it.
static void printSummary(const std::string& day, const std::string& mon, const std::string& yr,
                         const std::string& wrk, const std::string& hr, const std::string& min,
                         const std::string& frq, const std::string& mod, const std::string& rpt,
                         const std::string& verdict = {}) {
  // The field texts are never cut: the summary grows with them.
  const std::string summary = "Day: " + day + ", Mon: " + mon + ", Yr: " + yr + ", Wrk: " + wrk +
                              ", Hr: " + hr + ", Min: " + min + ", Frq: " + frq +
                              ", Mod: " + mod + ", Rpt: " + rpt;
  if (verdict.empty())
    std::printf("%s\n\n", summary.c_str());
  else
    std::printf("%s\n%s\n\n", summary.c_str(), verdict.c_str());
}

// An ADIF record has no columns to show: only its summary is listed.
static void printAdifRecord(const AdifQso& q, void* /*ctx*/) {
  const std::string hr = q.time.substr(0, 2);
  const std::string min = q.time.size() > 3 ? q.time.substr(3) : std::string();
  const std::string verdict = previewing ? previewQso(*preview, adifCardQso(q)) : std::string();
  printSummary(q.day, q.mon, q.yr, q.wrk, hr, min, q.frq, q.mod, q.rpt, verdict);
}

static std::string cabrilloVerdict(const CabrilloQso& q) { return previewQso(*preview, cabrilloCardQso(q)); }

// The verdict of a listed line of a text log.
static std::string lineVerdict(std::string_view line) {
  if (!isQsoLine(line)) return "Not a QSO line: no card";
  std::string joined(lineJoinedRoom(line), '\0');
  char* room = joined.data();
  Qso q;
  q.texts = lineCardTexts(line, room);
  return previewQso(*preview, q);
}

static void testAdifLog(LogSource& s) {
  std::printf("The log %s is read as ADIF: its fields are found by name, not by the positions.\n\n",
              s.name.c_str());
  adif_readLog(s.f, adifBandWanted(), printAdifRecord, nullptr, nullptr, s.head);
}

// Every line long enough to hold the fields is listed.
static void listChunk(std::span<const std::string_view> lines, void* ctx) {
  const std::size_t shortest = *static_cast<const std::size_t*>(ctx);
  for (const std::string_view line : lines)
    if (line.size() >= shortest) lprintCard(line, previewing ? lineVerdict(line) : std::string());
}

// What follows each ruler: nothing in a pipe, a file or on an 80-column
// console, a line end in a terminal window of another width.
static const char* rulerEnd = "";

void qp_testlog() {
  fileEnd = false;
  std::printf("\nPrinting elements from log. Only lines with data as\n");
  std::printf("defined -QP... considered\n\n");
  // A terminal window of another width than 80 columns does not wrap the
  // rulers where the console did: each then ends its own line.
  const int columns = terminalColumns();
  rulerEnd = columns != 0 && columns != 80 ? "\n" : "";
  // The log is read once, from the start that told its kind on.
  LogSource source;
  if (openLog(source, cfg.logFileName.s)) {
    CardPreview shown;
    preview = &shown;
    previewing = startCardPreview(shown);
    if (source.kind == LogKind::adif) {
      testAdifLog(source);
    } else if (source.kind == LogKind::cabrillo) {
      cabrillo_testlog(source.name, source.head, source.f, previewing ? cabrilloVerdict : nullptr);
    } else {
      if (previewing && !queueNoteOfTextLog(shown).empty())
        std::printf("%s\n\n", queueNoteOfTextLog(shown).c_str());
      std::size_t shortest = static_cast<std::size_t>(std::max<int16_t>(maxPos(), 0));
      readLogLines(source.head, source.f, {}, listChunk, &shortest);
    }
    if (previewing) std::printf("%s", endCardPreview(shown).c_str());
    previewing = false;
    preview = nullptr;
    closeLog(source);
  }
  fileEnd = true;
  std::fflush(stdout);
}

void lprintCard(std::string_view line, const std::string& verdict) {
  const QsoFields f = cutQsoFields(line);

  // Tens and units of the column numbers 0 to 79, 80 characters each: on an
  // 80-column console each fills one screen line.
  std::string tens;
  for (char d = '0'; d <= '7'; ++d) tens.append(10, d);
  std::string units;
  for (int k = 0; k < 8; ++k) units += "0123456789";
  std::printf("%s%s", tens.c_str(), rulerEnd);
  std::printf("%s%s", units.c_str(), rulerEnd);
  std::printf("%.*s\n", static_cast<int>(line.size()), line.data());

  printSummary(f.day, f.mon, f.yr, f.wrk, f.hr, f.min, f.frq, f.mod, f.rpt, verdict);
}

}  // namespace morvak
