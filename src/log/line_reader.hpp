// The one line reader of the program, shared by the log scan, the position
// test, the configuration file and the icon definition file.
#pragma once

#include <cstdio>
#include <string>

namespace morvak {

// Set when the end of the file being read has been met.
extern bool fileEnd;

// Reads the next line of a text file: carriage returns dropped, a line ends
// at a line feed, Ctrl-Z ends the file, at most 159 characters (a longer line
// comes in pieces). The line end is removed; a read that delivers nothing
// gives a single blank.
void readLine(std::string& buf, std::FILE* f);

}  // namespace morvak
