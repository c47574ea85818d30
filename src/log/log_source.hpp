// The log as its readers take it: opened once, its start read to tell its
// kind, and that start handed on with the stream, so that a log from a pipe
// or a FIFO is read whole, once.
#pragma once

#include <cstdio>
#include <string>

namespace morvak {

// The kinds of log the readers know, told by the start of the log.
enum class LogKind {
  text,  // a fixed-column text log, read by the positions
  adif,  // an ADIF log, read by its tags
};

struct LogSource {
  std::string name;
  std::FILE* f = nullptr;  // the stream after the head; null when the log was not opened
  std::string head;        // the bytes read from its start
  LogKind kind = LogKind::text;
  bool missing = false;    // there is no file of that name
};

// The kind of a log by the bytes of its start.
LogKind logKindOf(std::string_view head);

// Opens the log named `name` and reads its start. False when there is
// nothing to read: the log is missing (s.missing, nothing reported), or it
// cannot be opened or read (reported, the run marked failed).
bool openLog(LogSource& s, const std::string& name);
// Closes the log after its reader. False, with the file and the error
// reported and the run marked failed, when a read of the stream failed.
bool closeLog(LogSource& s);

}  // namespace morvak
