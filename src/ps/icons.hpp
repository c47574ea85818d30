// Icons: EPS images listed in the icon definition file, placed on every card.
#pragma once

#include <cstdint>
#include <string>

namespace morvak {

extern std::string iconFile;  // "MORVAK.ICS"

// BeginEPSF and EndEPSF, written into the prolog when icons are on.
void PS_epsf_procs();
// Creates the icon definition file with its header when no file of that
// name exists, then runs the user's editor on it.
void setIcons();
// Entry n (from 1). True when the file holds fewer than n entries; the name
// is empty and the numbers 0 then. Lines whose name or numbers are longer
// than 24 characters are no entries. Prints nothing.
bool nextIconFile(std::string& name, int16_t& x, int16_t& y, float& scale, int n);
// The bracket of every entry, inside printcard. Reports each skipped line
// once.
void printIcons();
// Copies the PostScript of an EPS file into the document. False (with a
// message) when the file cannot be read, its binary header points outside
// it, or it is the output file or the log.
bool readEps(const std::string& name);

}  // namespace morvak
