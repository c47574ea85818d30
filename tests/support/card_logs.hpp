// Small logs written by the end-to-end tests of the card run, and what the
// tests read back: the card records of a document and the records of an
// ADIF file.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace morvak::test {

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
