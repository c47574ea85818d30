// The three standard streams of the process, and the document when it goes
// to standard output.
#pragma once

#include <cstdio>
#include <string>

namespace morvak {

// Opens /dev/null on each of descriptors 0, 1 and 2 that the program was
// started without, so that no file the run opens takes their place.
void openClosedStandardStreams();

// Opens the named file for writing, like fopen with "w". A name of standard
// output (/dev/stdout, /dev/fd/1, /proc/self/fd/1) gives a stream on a
// duplicate of descriptor 1. When the file opened is standard output, by
// its name or by being the same file, the console text of the rest of the
// run goes to standard error, so that the document holds nothing else.
std::FILE* openOutputFile(const std::string& name);

}  // namespace morvak
