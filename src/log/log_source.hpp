// The log as its readers take it: opened once, its start read to tell its
// kind, and that start handed on with the stream, so that a log from a pipe
// or a FIFO is read whole, once.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "log/adif.hpp"
#include "log/cabrillo.hpp"
#include "log/qso.hpp"

namespace morvak {

// How much of the start of a log is read to tell its kind.
constexpr std::size_t logHeadSize = std::max(adifProbeSize, cabrilloProbeSize);

struct LogSource {
  std::string name;
  std::FILE* f = nullptr;  // the stream after the head; null when the log was not opened
  std::string head;        // the bytes read from its start
  LogKind kind = LogKind::text;
  bool missing = false;    // there is no file of that name
  bool failed = false;     // it could not be opened or read (told when met): the run fails
};

// The kind of a log by the bytes of its start (up to logHeadSize of them):
// Cabrillo when its first line that is not blank begins with START-OF-LOG:,
// ADX when it begins with the XML of an <ADX> document, else ADIF by its
// tags, else text.
LogKind logKindOf(std::string_view head);

// Opens the log named `name` and reads its start. False when there is
// nothing to read: the log is missing (s.missing, nothing reported), or it
// cannot be opened or read (reported, s.failed set).
bool openLog(LogSource& s, const std::string& name);
// Closes the log after its reader. False, with the file and the error
// reported and s.failed set, when a read of the stream failed.
bool closeLog(LogSource& s);

}  // namespace morvak
