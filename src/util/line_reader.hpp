// The one line reader of the program, shared by the log scan, the position
// test, the configuration file and the icon definition file.
//
// The rules of a text file are kept in one place, cutPiece: carriage returns
// are dropped and do not count, a line feed ends a line, Ctrl-Z ends the
// file, and a line holds at most 159 characters (a longer one comes in
// pieces). readLine takes its bytes from a stream, the block reader from
// bytes already in memory; both cut them with cutPiece.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace morvak {

// Set when the end of the file being read has been met.
extern bool fileEnd;

// Reads the next line of a text file under the rules above. The line end is
// removed; a read that delivers nothing gives a single blank, and a NUL byte
// ends the text.
void readLine(std::string& buf, std::FILE* f);

// Reads the next line as readLine does, except that a line longer than 159
// characters (carriage returns not counted) is taken whole, to its line end:
// buf then holds its first 159 characters and the result is true. For files
// whose lines each mean one thing, where a line in pieces would shift the
// meaning of every line after it.
bool readWholeLine(std::string& buf, std::FILE* f);

// A line of a file whose lines each mean one thing, read as readWholeLine
// reads it.
struct FileLine {
  std::string text;       // its first 159 characters, as readWholeLine gives them
  std::string rest;       // the characters after those, when it is longer
  bool overlong = false;  // it is longer than 159 characters
};
// Reads the next line of such a file. The last line counts though no line
// end follows it; false when no line was left (fileEnd is then set, as it is
// after a last line without a line end).
bool readFileLine(FileLine& line, std::FILE* f);

// What the rules make of the bytes at the start of a window: how far the
// line (or the piece of it) that begins there goes.
struct LinePiece {
  std::size_t used = 0;   // bytes that belong to it, a line feed that ends it included
  std::size_t chars = 0;  // characters of the line among them (carriage returns not counted)
  bool lineEnd = false;   // a line feed ends it
  bool stop = false;      // a Ctrl-Z follows the bytes used: the file ends there
  bool crs = false;       // carriage returns lie between its characters: they must be dropped
};

// Cuts the next piece out of the n bytes at p, for a line that may still take
// `room` characters. The piece is complete when it ends at a line feed or a
// Ctrl-Z, or holds `room` characters; otherwise the window ended first.
// `plain` tells that the bytes hold no carriage return and no Ctrl-Z, which
// spares looking for them.
LinePiece cutPiece(const char* p, std::size_t n, std::size_t room, bool plain = false);
inline bool complete(const LinePiece& c, std::size_t room) {
  return c.lineEnd || c.stop || c.chars == room;
}

// Bytes in memory read line by line, with exactly readLine's rules: a line
// that needs no change is handed out as a view into the bytes, without a copy.
struct BlockReader {
  const char* data = nullptr;  // the bytes
  std::size_t pos = 0;         // the bytes not yet handed out, from pos to end
  std::size_t end = 0;
  bool final = true;        // the file ends with these bytes; otherwise more follow
  bool stopped = false;     // a Ctrl-Z was met: the file ends there
  bool ended = false;       // the end of the file has been met, as fileEnd tells
  bool incomplete = false;  // the next line goes on past these bytes (never when final)
  bool plain = false;       // the bytes hold no carriage return and no Ctrl-Z
  char line[160] = {};      // a line with carriage returns, put together
};

// Starts reading bytes already in memory. They must stay where they are
// while the reader is used. With `final` false more bytes of the same file
// follow them: a line that goes on past them is not handed out.
void openMemoryReader(BlockReader& r, std::string_view bytes, bool final = true);
// The next line, as readLine gives it, with r.ended set where readLine would
// set fileEnd. When r.incomplete is set instead, nothing was taken: the line
// that begins at r.pos needs the bytes that follow. The view is valid until
// the next call and while the bytes stay.
std::string_view nextBlockLine(BlockReader& r);

}  // namespace morvak
