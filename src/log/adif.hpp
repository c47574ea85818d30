// Logs in the ADIF exchange format (the ".adi" files that most of today's
// logging programs export): recognition by content, and a streaming reader
// that turns every complete record into the eight texts of a card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "log/qso.hpp"

namespace morvak {

// How much of the start of a file the recognition looks at.
constexpr std::size_t adifProbeSize = std::size_t{64} * 1024;
// The longest field data kept; longer data is cut (and still skipped in full).
constexpr std::size_t adifMaxData = 159;

// The eight texts of one card, in the order of a card record.
struct AdifQso {
  std::string wrk;   // station worked: CALL
  std::string rpt;   // report: RST_SENT, empty when absent
  std::string mod;   // mode: SUBMODE when present, otherwise MODE
  std::string frq;   // frequency in MHz from FREQ, or the band from BAND
  std::string time;  // "HH:MM" from TIME_ON
  std::string day;   // "DD" from QSO_DATE
  std::string mon;   // "Jan" .. "Dec" from QSO_DATE
  std::string yr;    // "YYYY" from QSO_DATE
  // The fields as the record wrote them, for what the card texts do not keep.
  std::string qslSent, qslSentVia, band, freq, mode, submode;
};

// The QSO as the cards take it: views into q.
Qso adifCardQso(const AdifQso& q);

// Counts of one read.
struct AdifStats {
  long records = 0;  // records: ended by <EOR>, or by the end of the file
  long qsos = 0;     // records handed on as QSOs
  std::array<long, leftOutKinds> leftOut{};  // records that gave no card, by reason
};

using AdifQsoHandler = void (*)(const AdifQso& qso, void* ctx);
// A record that gives no card: why, and its number in the log (from 1).
using AdifLeftOutHandler = void (*)(LeftOut why, long record, void* ctx);

// True when the text (the start of a file) is an ADIF log: it holds an <EOH>
// tag before its first <EOR>, or its first character that is not white space
// is "<"; and an <EOR> tag follows. Tag names in any letter case.
bool isAdifContent(std::string_view text);

// Reads an ADIF log, first the bytes `head` (its start, already read from
// f), then f (opened for reading, or null after a head that holds all) to
// its end, in constant memory, and calls onQso for every record that holds a
// CALL, a QSO_DATE of eight digits with a month 01 to 12, and a TIME_ON of
// four or six digits; onLeftOut, when set, for every other record, a record
// with a malformed field tag, and a last record that the file ends in the
// middle of. A last record that lacks only its <EOR> is read. With `band`
// set the frequency text is the BAND field (the FREQ field when BAND is
// absent); otherwise it is FREQ in MHz rounded to the kHz, or BAND when FREQ
// is absent or lies outside the BAND. False when the file gave a read error
// (or f is null without a head); the QSOs read before it have been handed on.
bool adif_readLog(std::FILE* f, bool band, AdifQsoHandler onQso, void* ctx,
                  AdifStats* stats = nullptr, std::string_view head = {},
                  AdifLeftOutHandler onLeftOut = nullptr);

// The ADIF reader fed by the caller, piece by piece, with ADI text: for
// the readers of ADIF's other forms, which hand their records on as ADI.
struct AdifFeed {
  struct State;
  std::unique_ptr<State> state;
  AdifFeed();
  ~AdifFeed();
};
void startAdifFeed(AdifFeed& feed, bool band, AdifQsoHandler onQso, void* ctx,
                   AdifLeftOutHandler onLeftOut = nullptr);
// The next bytes of ADI text; a tag or its data may run on into the next.
void feedAdif(AdifFeed& feed, std::string_view bytes);
// After the last bytes: the counts of the read; the feed is ended.
AdifStats endAdifFeed(AdifFeed& feed);

// A FREQ text as the card shows it: the zeros behind the third decimal
// removed ("14.025000" gives "14.025", "144.30000" gives "144.300"), and
// rounded to the kHz when it has more decimals ("14.076634" gives
// "14.077"); a text that is not a decimal number stays as it is.
std::string adifFrequency(std::string_view freq);

}  // namespace morvak
