// Contest logs in the Cabrillo format (version 3), the files contest
// sponsors take: recognition by content, the header line that names the own
// call, and the QSO: lines turned into the eight texts of a card.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "log/qso.hpp"

namespace morvak {

// How much of the start of a file the recognition looks at.
constexpr std::size_t cabrilloProbeSize = std::size_t{64} * 1024;
// The longest line kept; the rest of a longer line is skipped.
constexpr std::size_t cabrilloMaxLine = 1023;

// The eight texts of one card, in the order of a card record, and the
// fields of the QSO line as written that a sent log takes.
struct CabrilloQso {
  std::string wrk;   // station worked, in capitals: the call sign that halves the exchange
  std::string rpt;   // report sent (RST, or dB as written), empty when the sent exchange begins with none
  std::string mod;   // CW, SSB (PH), FM, RTTY (RY), DIGI (DG), any other as written
  std::string frq;   // the frequency in MHz to the kHz ("14.025"), or the band as written ("144")
  std::string time;  // "HH:MM"
  std::string day;   // "DD"
  std::string mon;   // "Jan" .. "Dec"
  std::string yr;    // "YYYY"
  std::string freq;  // the frequency field as written: kHz, or a band
  bool band = false; // the frequency field names a band, not a frequency
  std::string mhz;   // the frequency field in MHz, exactly ("14.0425"); empty for a band
  std::string mode;  // the mode field as written
  std::string_view line;  // the QSO: line, while the handler runs
};

// Counts of one read.
struct CabrilloStats {
  long lines = 0;     // lines read
  long qsoLines = 0;  // lines that begin with QSO:
  long qsos = 0;      // QSO: lines handed on as QSOs
  std::array<long, leftOutKinds> leftOut{};  // QSO: lines that gave no card, by reason
};

using CabrilloQsoHandler = void (*)(const CabrilloQso& qso, void* ctx);
// A QSO: line that gives no card, and why.
using CabrilloLeftOutHandler = void (*)(std::string_view line, LeftOut why, void* ctx);

// True when the first line of the text that holds more than white space
// begins with START-OF-LOG: (any letter case; a byte order mark and blanks
// before it allowed).
bool isCabrilloStart(std::string_view bytes);

// The own call of a CALLSIGN: header line; empty for any other line.
std::string cabrilloOwnCall(std::string_view line);

// The card texts of one QSO: line; false, with the reason in `why` when it
// is set, when the line is no QSO: line, or lacks a date (YYYY-MM-DD, month
// 01 to 12, day 01 to 31), a time (HHMM) or a worked call sign.
//
// The worked call is the word that splits the words after the time in two
// halves (of an odd count, the last is a transmitter number) when it has
// the form of a call sign, a grid-shaped one included (GB70RS); otherwise
// the first call sign after the sent exchange that is not the own call, the
// line's first word after the time. `ownCall` is the call of the CALLSIGN:
// line (empty when the log has none); it tells a line that holds one call
// sign only whether that call is the own one.
bool cabrilloQsoLine(std::string_view line, std::string_view ownCall, CabrilloQso& q,
                     LeftOut* why = nullptr);

// True when the text has the form of a call sign: letters and digits, with
// "/" between parts such as DL/K1ABC/P, one part of which holds a letter
// before a digit and ends in a letter after it. Grid squares (FN42, JO59jw),
// numbers, zones, reports (599, 5NN) and classes (3A) are not call signs.
bool isCabrilloCall(std::string_view text);
// The same form, grid-shaped calls (GB70RS, HG40CW) included.
bool isCabrilloCallShaped(std::string_view text);

// A frequency field as the card shows it: kHz as MHz rounded to the kHz
// ("14025" gives "14.025", "7000" gives "7.000", "14042.5" gives "14.043"),
// a band ("50", "144", "1.2G", "LIGHT") as written. `band` tells which.
std::string cabrilloFrequency(std::string_view field, bool* band = nullptr);

// The QSO as the cards take it: the card texts as views into q, and for the
// sent log the band, the frequency in MHz and the mode in ADIF's terms
// (views into q and into constant tables). An exchange without a QSL queue:
// -qslsent and -sentvia pass it.
Qso cabrilloCardQso(const CabrilloQso& q);

// Reads a Cabrillo log, first the bytes `head` (its start, already read from
// f), then f (opened for reading, or null after a head that holds all) to
// its end, and calls onQso for every QSO: line before END-OF-LOG: that gives
// a card, onLeftOut (when set) for every other one. False when the file gave
// a read error (or f is null without a head); the QSOs before it are handed
// on.
bool cabrillo_readLog(std::FILE* f, CabrilloQsoHandler onQso, void* ctx,
                      CabrilloStats* stats = nullptr, std::string_view head = {},
                      CabrilloLeftOutHandler onLeftOut = nullptr);

}  // namespace morvak
