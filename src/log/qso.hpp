// A QSO as a log reader hands it on: the eight texts of its card and what
// else its record told about it; and why a record of a log gives no card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace morvak {

// The eight texts of a card, as views: into the log line, the reader's
// strings or the configuration. The year holds its century.
struct CardTexts {
  std::string_view day, mon, yr, wrk, time, frq, mod, rpt;
};

// The fields of an exchange record (ADIF, Cabrillo) that the card texts do
// not keep as they stood; all empty for a line of a text log. A Cabrillo
// line gives its band or frequency and its mode, in ADIF's terms.
struct QsoExtras {
  std::string_view qslSent;     // ADIF QSL_SENT
  std::string_view qslSentVia;  // ADIF QSL_SENT_VIA
  std::string_view band;        // ADIF BAND as written
  std::string_view freq;        // ADIF FREQ as written (MHz)
  std::string_view mode;        // ADIF MODE
  std::string_view submode;     // ADIF SUBMODE
  bool exchange = false;        // the QSO comes from an exchange record, not a text line
  bool queue = false;           // the record can hold QSL_SENT and QSL_SENT_VIA (ADIF)
};

struct Qso {
  CardTexts texts;
  QsoExtras extras;
};

// Why a record of an exchange log (an ADIF record, a Cabrillo QSO: line)
// gives no card.
enum class LeftOut : uint8_t {
  damaged,   // a field tag whose length is no number: what follows is not trusted
  cutShort,  // the log ends in the middle of the record's data
  noCall,    // no worked call sign
  noDate,    // no date
  badDate,   // a date of another form, or no such month or day
  noTime,    // no time
  badTime,   // a time of another form
  notQso,    // a line of a text log that is no QSO at the positions in force
};
constexpr std::size_t leftOutKinds = 8;

// The kinds of log the readers know, told by the start of the log.
enum class LogKind {
  text,      // a fixed-column text log, read by the positions
  adif,      // an ADIF log, read by its tags
  cabrillo,  // a Cabrillo contest log, read by its QSO: lines
  adx,       // an ADX log, ADIF's XML form
};

// The records of one read of a log.
struct LogCounts {
  LogKind kind = LogKind::text;
  long records = 0;  // records (ADIF, ADX) or QSO: lines (Cabrillo); 0 for a text log
  long qsos = 0;     // QSOs handed on
  std::array<long, leftOutKinds> leftOut{};  // records that gave no card, by reason

  long leftOutTotal() const {
    long n = 0;
    for (const long k : leftOut) n += k;
    return n;
  }
};

// One record of the log as a listing sees it, in log order: a QSO, or a
// record that gives no card and why.
struct LogRecord {
  std::string_view line;     // the log line (text, Cabrillo); empty for ADIF and ADX
  const Qso* qso = nullptr;  // null when the record gives no card
  LeftOut why = LeftOut::notQso;
  long number = 0;           // the record's number in the log, from 1 (ADIF, ADX)
};

// What a log reader hands its QSOs to.
struct QsoConsumer {
  // Before the first record, when the kind of the log is known.
  void (*start)(LogKind kind, void* ctx) = nullptr;
  // The QSOs of a batch, in log order; the texts hold during the call only.
  void (*take)(std::span<const Qso> batch, void* ctx) = nullptr;
  // When set, every record one by one instead of `take`: every QSO, every
  // record that gives none, and every line of a text log long enough to
  // hold the fields. For listings.
  void (*list)(const LogRecord& record, void* ctx) = nullptr;
  // After the log was read, with its counts.
  void (*done)(const LogCounts& counts, void* ctx) = nullptr;
  void* ctx = nullptr;
};

}  // namespace morvak
