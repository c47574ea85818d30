#include "log/log_reader.hpp"

#include <algorithm>
#include <array>
#include <cstdio>

#include "cfg/config.hpp"
#include "log/adif.hpp"
#include "log/adx.hpp"
#include "log/cabrillo.hpp"
#include "log/chunked_scan.hpp"
#include "util/line_reader.hpp"
#include "util/strings.hpp"

namespace morvak {

bool adifBandWanted() {
  std::string caption = cfg.bandFrq.s;
  return upperCase(caption) == "BAND";
}

namespace {

// The consumer and the counts of one read, for the readers' handlers.
struct Handing {
  const QsoConsumer* to = nullptr;
  LogCounts* counts = nullptr;
};

void handOne(const Handing& h, const Qso& q, std::string_view line, long number) {
  if (h.to->list != nullptr) {
    LogRecord record;
    record.line = line;
    record.qso = &q;
    record.number = number;
    h.to->list(record, h.to->ctx);
  } else {
    h.to->take({&q, 1}, h.to->ctx);
  }
}

void handLeftOut(const Handing& h, std::string_view line, LeftOut why, long number) {
  if (h.to->list == nullptr) return;
  LogRecord record;
  record.line = line;
  record.why = why;
  record.number = number;
  h.to->list(record, h.to->ctx);
}

// Each ADIF QSO goes on as it is read.
void adifQso(const AdifQso& q, void* ctx) {
  const Handing& h = *static_cast<const Handing*>(ctx);
  ++h.counts->records;
  handOne(h, adifCardQso(q), {}, h.counts->records);
}

void adifLeftOut(LeftOut why, long record, void* ctx) {
  const Handing& h = *static_cast<const Handing*>(ctx);
  h.counts->records = record;
  handLeftOut(h, {}, why, record);
}

// Each Cabrillo QSO goes on as it is read. The views of its Qso point into
// the reader's QSO and into constant tables, which outlast the call.
void cabrilloQso(const CabrilloQso& q, void* ctx) {
  const Handing& h = *static_cast<const Handing*>(ctx);
  ++h.counts->records;
  handOne(h, cabrilloCardQso(q), q.line, h.counts->records);
}

void cabrilloLeftOut(std::string_view line, LeftOut why, void* ctx) {
  const Handing& h = *static_cast<const Handing*>(ctx);
  ++h.counts->records;
  handLeftOut(h, line, why, h.counts->records);
}

// A reader's own counts as the log's counts: the records (or QSO: lines),
// those handed on as QSOs, and those that gave no card by reason.
void takeCounts(LogCounts& counts, long records, long qsos,
                const std::array<long, leftOutKinds>& leftOut) {
  counts.records = records;
  counts.qsos = qsos;
  counts.leftOut = leftOut;
}

// The count with a comma between the thousands: 8,219.
std::string groupedNumber(long n) {
  std::string digits = std::to_string(n);
  for (std::size_t k = digits.size(); k > 3; k -= 3) digits.insert(k - 3, 1, ',');
  return digits;
}

}  // namespace

// An ADIF log by its tags, an ADX log by its elements and a Cabrillo log by
// its QSO: lines (the positions are not used), any other log by the
// positions, line by line.
bool readLog(LogSource& s, const QsoConsumer& to, LogCounts& counts) {
  counts = LogCounts{};
  counts.kind = s.kind;
  Handing h{&to, &counts};
  if (to.start != nullptr) to.start(s.kind, to.ctx);
  bool ok = true;
  switch (s.kind) {
    case LogKind::adif: {
      AdifStats stats;
      ok = adif_readLog(s.f, adifBandWanted(), adifQso, &h, &stats, s.head, adifLeftOut);
      takeCounts(counts, stats.records, stats.qsos, stats.leftOut);
      break;
    }
    case LogKind::adx: {
      AdifStats stats;
      AdxError error;
      ok = adx_readLog(s.f, adifBandWanted(), adifQso, &h, &stats, s.head, adifLeftOut, &error);
      if (error.line != 0) {
        std::printf("\nADX log file %s is malformed at line %lu (%s): the records after it are not "
                    "read\n",
                    s.name.c_str(), error.line, error.what.c_str());
      }
      takeCounts(counts, stats.records, stats.qsos, stats.leftOut);
      break;
    }
    case LogKind::cabrillo: {
      CabrilloStats stats;
      ok = cabrillo_readLog(s.f, cabrilloQso, &h, &stats, s.head, cabrilloLeftOut);
      takeCounts(counts, stats.qsoLines, stats.qsos, stats.leftOut);
      break;
    }
    case LogKind::text:
      scanTextLog(s.f, {}, s.head, to, counts);
      break;
  }
  return ok;
}

// What a log that gives no QSO looked like, said once on standard error.
static void reportNoQso(const LogSource& s, const LogCounts& c) {
  const char* name = s.name.c_str();
  switch (s.kind) {
    case LogKind::text:
      std::fprintf(stderr,
                   "Log file %s gives no QSO: no line is a QSO at the positions of the log "
                   "program %s; -qptest shows why\n",
                   name, cfg.logProg.s.c_str());
      break;
    case LogKind::adif:
    case LogKind::adx:
      if (c.records == 0) {
        std::fprintf(stderr, "Log file %s gives no QSO: it is %s without a record\n", name,
                     s.kind == LogKind::adx ? "an ADX log" : "an ADIF log");
      } else {
        std::fprintf(stderr,
                     "Log file %s gives no QSO: none of its %s records gives a card; -qptest "
                     "shows why\n",
                     name, groupedNumber(c.records).c_str());
      }
      break;
    case LogKind::cabrillo:
      if (c.records == 0) {
        std::fprintf(stderr, "Log file %s gives no QSO: it is a Cabrillo log without a QSO: line\n",
                     name);
      } else {
        std::fprintf(stderr,
                     "Log file %s gives no QSO: none of its %s QSO: lines gives a card; -qptest "
                     "shows why\n",
                     name, groupedNumber(c.records).c_str());
      }
      break;
  }
}

bool other_readLog(const QsoConsumer& to) {
  const std::string& name = cfg.logFileName.s;
  LogSource source;
  LogCounts counts;
  if (openLog(source, name)) {
    readLog(source, to, counts);
    const bool read = closeLog(source);
    if (read && counts.qsos == 0) reportNoQso(source, counts);
  } else if (source.missing) {
    std::fprintf(stderr, "Log file %s not found: the cards are empty\n", name.c_str());
  }
  if (to.done != nullptr) to.done(counts, to.ctx);
  fileEnd = true;
  return !source.failed;
}

std::string_view leftOutText(LogKind kind, LeftOut why) {
  const bool adif = kind == LogKind::adif || kind == LogKind::adx;
  switch (why) {
    case LeftOut::damaged: return "with a malformed field tag";
    case LeftOut::cutShort: return "cut short by the end of the file";
    case LeftOut::noCall: return adif ? "without a call sign" : "without a worked call sign";
    case LeftOut::noDate: return adif ? "without QSO_DATE" : "without a date";
    case LeftOut::badDate: return adif ? "with a malformed QSO_DATE" : "with a malformed date";
    case LeftOut::noTime: return adif ? "without TIME_ON" : "without a time";
    case LeftOut::badTime: return adif ? "with a malformed TIME_ON" : "with a malformed time";
    case LeftOut::notQso: return "not a QSO line";
  }
  return {};
}

std::string leftOutRecordsLine(LogKind kind, const LogCounts& counts) {
  const long n = counts.leftOutTotal();
  if (n == 0 || kind == LogKind::text) return {};
  const bool lines = kind == LogKind::cabrillo;
  std::string line = "Left out " + groupedNumber(n) + " of " + groupedNumber(counts.records);
  if (lines)
    line += counts.records == 1 ? " QSO: line: " : " QSO: lines: ";
  else
    line += counts.records == 1 ? " record: " : " records: ";
  // The reasons by their counts, the largest first.
  std::array<std::size_t, leftOutKinds> order{};
  for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return counts.leftOut[a] > counts.leftOut[b];
  });
  bool first = true;
  for (const std::size_t k : order) {
    if (counts.leftOut[k] == 0) continue;
    if (!first) line += ", ";
    first = false;
    line += groupedNumber(counts.leftOut[k]);
    line += ' ';
    line += leftOutText(kind, static_cast<LeftOut>(k));
  }
  line += '.';
  return line;
}

}  // namespace morvak
