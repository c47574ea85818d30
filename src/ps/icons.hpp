// Icons: EPS images listed in the icon definition file, placed on every card.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvak {

struct Document;

inline constexpr const char* iconFile = "MORVAK.ICS";  // the icon definition file

struct DocumentPictures;

// One entry of the icon definition file.
struct IconEntry {
  std::string name;  // the EPS file
  int16_t x = 0;
  int16_t y = 0;
  float scale = 0.0f;
  float width = 0.0f;  // a printed width in points, when the scale column gives a unit
};

// The icon definition file read once: its entries in file order, and what
// the reading has to tell (entries skipped, the file unreadable), kept for
// the place that uses the entries.
struct IconFileRead {
  std::vector<IconEntry> entries;
  std::string report;      // console lines, each with its line end
  bool failed = false;     // the file could not be read: the run fails
  bool readError = false;  // the read stopped at an error: no entries
};
// Every entry of the icon definition file `name`, read in one pass. A file
// that is not there holds none. A line whose name or numbers are longer
// than 24 characters is no entry, and is told in the report. Prints nothing.
IconFileRead readIconFile(const std::string& name);
// Prints the report of a read; whether it failed stays with the read.
void reportIconFile(const IconFileRead& r);

// An entry of the document being written, with the number of the stored
// copy of its file (0: none).
struct PlacedIcon {
  IconEntry entry;
  std::size_t copy = 0;
  std::string picture;  // the line that draws a JPEG or PNG picture instead
};
using PlacedIcons = std::vector<PlacedIcon>;

// BeginEPSF and EndEPSF, written into the prolog when icons are on.
void PS_epsf_procs(Document& doc);
// Creates the icon definition file with its header when no file of that
// name exists, then runs the user's editor on it. False when a header
// could not be written whole: it is reported and its file removed.
bool setIcons();
// Every entry of the icon definition file in file order, read in one pass.
// A file that is not there holds none. False when the file could not be
// read to its end: the list is empty then, and with `report` the file and
// the error are printed. With `report` a line
// whose name or numbers are longer than 24 characters is reported; it is no
// entry either way.
bool readIconEntries(std::vector<IconEntry>& entries, bool report);
// The procedures that keep an EPS file's bytes and run them.
void PS_eps_data_procs(Document& doc);
// Written into the prolog, after BeginEPSF and EndEPSF: the procedures that
// keep an EPS file's bytes and run them, then the bytes of every EPS file
// the entries name, each once; the read's report is printed, and a read
// that failed, or an EPS file that could not be read, fails the document
// (doc.inputFailed). Gives the
// entries for printIcons; an entry that `pictures` found to be a JPEG or PNG
// picture is drawn from its kept copy instead.
PlacedIcons PS_icon_data(Document& doc, const IconFileRead& icons, const DocumentPictures& pictures);
// The bracket of every entry placed by PS_icon_data, inside printcard.
void printIcons(Document& doc, const PlacedIcons& icons);
// Writes the PostScript of an EPS file into the document as the stored copy
// named `psName` (an array of strings). False (with a message) when the
// file cannot be read, its binary header points outside it, or it is the
// output file or the log; nothing is written then.
bool readEps(Document& doc, const std::string& name, std::string_view psName);
// True when the name leads to the document being written or to the log:
// copying either into the document would read what is being written, or
// put the whole log into the prolog.
bool isOwnFile(const std::string& name);
// Prints the error that stopped the reading of a file the document copies;
// the reader records the failure for the document.
void reportUnreadable(const std::string& name, int error);

}  // namespace morvak
