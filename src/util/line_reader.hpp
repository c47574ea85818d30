// The one line reader of the program, shared by the log scan, the position
// test, the configuration file and the icon definition file.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace morvak {

// Set when the end of the file being read has been met.
extern bool fileEnd;

// Reads the next line of a text file: carriage returns dropped, a line ends
// at a line feed, Ctrl-Z ends the file, at most 159 characters (a longer line
// comes in pieces). The line end is removed; a read that delivers nothing
// gives a single blank.
void readLine(std::string& buf, std::FILE* f);

// Reads the next line as readLine does, except that a line longer than 159
// characters (carriage returns not counted) is taken whole, to its line end:
// buf then holds its first 159 characters and the result is true. For files
// whose lines each mean one thing, where a line in pieces would shift the
// meaning of every line after it.
bool readWholeLine(std::string& buf, std::FILE* f);

// A whole file read in large blocks, line by line, with exactly readLine's
// rules, for the scan of a large log: a line that needs no change is handed
// out as a view into the block, without a copy.
struct BlockReader {
  std::FILE* f = nullptr;
  std::vector<char> block;    // the block read from f
  const char* data = nullptr;  // the bytes: the block, or bytes in memory
  std::size_t pos = 0;         // the bytes not yet handed out, from pos to end
  std::size_t end = 0;
  bool drained = false;  // the file has no more bytes for the block
  bool stopped = false;  // a Ctrl-Z was met: the file ends there
  bool ended = false;    // the end of the file has been met, as fileEnd tells
  char line[160] = {};   // a line with carriage returns, put together
};

// Starts reading f (which may be null: an empty file) in blocks of
// blockSize bytes (at least 160).
void openBlockReader(BlockReader& r, std::FILE* f, std::size_t blockSize = 1 << 18);
// Starts reading bytes already in memory as a whole file. They must stay
// where they are while the reader is used.
void openMemoryReader(BlockReader& r, std::string_view bytes);
// The next line, as readLine gives it, and fileEnd set as readLine sets it.
// The view is valid until the next call.
std::string_view readBlockLine(BlockReader& r);
// The same, with only r.ended set at the end: for a piece of a file read
// into memory, whose end is not the end of the file.
std::string_view nextBlockLine(BlockReader& r);

}  // namespace morvak
