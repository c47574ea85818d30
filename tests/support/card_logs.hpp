// Small logs written by the end-to-end tests of the card run, and what the
// tests read back: the card records of a document and the records of an
// ADIF file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvak::test {

// Three QSOs at the default (LOG-EQF) columns under a heading line, the
// first with a remark that ends in a backslash: four cards on two sheets at
// the default settings.
inline const std::string threeQsoLog =
    "Date     UTC   Call       Freq   Mode Rpt  Remarks\n"
    "03Mar 98 07:12 OZ9QXA     3.525  CW   579  tnx (fer) call \\\n"
    "14Mar 98 18:47 G9QZD      7.055  SSB  57 \n"
    "21Jun 98 23:59 OY9ZZM     50.110 CW   519  es 73\n";

// Four QSOs at the default (LOG-EQF) columns under a heading line: two
// sheets of two cards at the default settings.
inline const std::string fourQsoLog =
    "Date     UTC   Call       Freq   Mode Rpt  Remarks\n"
    "03Mar 98 07:12 OZ9QXA     3.525  CW   579  tnx\n"
    "14Mar 98 18:47 G9QZD      7.055  SSB  57 \n"
    "21Jun 98 23:59 OY9ZZM     50.110 CW   519  es 73\n"
    "22Jun 98 00:01 LA9XYZ     14.025 CW   599\n";

// A line of a LOG-EQF log at the default positions: date "03Mar 98",
// time "07:12", then the call, frequency, mode and report columns.
std::string eqfLine(const std::string& date, const std::string& time, const std::string& call,
                    const std::string& frq, const std::string& mode, const std::string& rpt);

// A line of a K1EA log (the -slog=K1EA positions): number, date
// "28-Nov-98", time "0001", mode, band, call, report sent, received.
std::string k1eaLine(int nr, const std::string& date, const std::string& time,
                     const std::string& mode, const std::string& band, const std::string& call,
                     const std::string& rpt);

// One ADIF record of the fields in the given order, ended by <EOR> and a
// line end.
std::string adifRecord(const std::vector<std::pair<std::string, std::string>>& fields);

// The card records of a document: its lines that begin with "posCard".
std::vector<std::string> cardRecords(const std::string& ps);

// An ADIF file read back: the text before <EOH> and each record's fields by
// upper-case name. `ok` is false when a field's length does not match its
// value, a record is not closed or a field is given twice.
struct AdifFile {
  bool ok = false;
  std::string header;
  std::vector<std::map<std::string, std::string>> records;
};
AdifFile parseAdif(const std::string& text);

// The line after the first line that begins with `start`; empty when there
// is none.
std::string lineAfter(const std::string& out, const std::string& start);

// Today's date in UTC as YYYYMMDD.
std::string utcToday();

}  // namespace morvak::test
