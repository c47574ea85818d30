// The manual: a short user guide, the switch reference and closing lines.
// The help switches write it once into man.doc and show it on the console
// page by page. The user guide goes out through ao and is left out in
// expert mode; the title, the reference and the closing note through lo.
#include "man/manual.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "cfg/build_info.hpp"
#include "cfg/settings.hpp"
#include "man/pager.hpp"
#include "man/switch_reference.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

constexpr const char* manFileName = "man.doc";
constexpr std::string_view writtenNote = "This manual has been written to file MAN.DOC";

constexpr std::string_view titleLine =
    "MORVAK - QSL cards in PostScript from your log, by the morvak developers";

// The user guide, up to the switch reference. The examples put their colon
// in column 43 and their continuation text in column 44 (44 blanks, or five
// tabs and four blanks).
constexpr std::string_view guide[] = {
    "------------------------- MANUAL MORVAK --------------------------------",
    " ",
    writtenNote,
    " ",
    "The program will read your log file and generate a postscript code for",
    "individual QSL cards, one for each QSO.",
    "You may use tho output from one of the following logs:",
    " - Log-EQF  : Print out QSO on a one line format to file.",
    " - CT       : Print out all QSO's to file",
    "The postscript output is be directed to file",
    " ",
    "You may invoke the program with the syntax: MORVAK <switch1>..<switchN>",
    " ",
    "Switches are not case sensitive. They have the syntax:",
    " ",
    "    -<command>=<parameter>.",
    " ",
    "Please note that a switch cannot have any spaces. Where spaces are required",
    "in the parameter, they should be replaced with underscores _. No switches",
    "should be longer than 80 characters. All switches will be stored in the",
    "configuration file unless otherwise instructed in the description below.",
    "The program will be aborted on detecting illegal switches. Users may",
    "manipulate the configuration file at their own risk. No percautions is",
    "taken to validate the data of this file.",
    " ",
    "If the configuration file is detected you may execute the program with",
    "the parameters present by typing:",
    " ",
    "   morvak",
    " ",
    "Examples of switches:",
    " ",
    "morvak -blanks=1                           :Creates a sheet with blank QSL",
    "                                            cards",
    "morvak -logfile=log.txt                    :Sets morvak to read log from the",
    "                                            file log.txt",
    "morvak -mysig=VALDRO                       :Defines local signature to",
    "\t\t\t\t\t    VALDRO",
    "morvak -myaddr=Main_Street_1_Smalltown     :Sets local address to",
    "\t\t\t\t\t    Main Street 1 Smalltown",
    "morvak -qsls=2 -xoffset=c -century=20      :Sets program to output 2 cards",
    "\t\t\t\t\t    per sheet, centered and years",
    "\t\t\t\t\t    will be printed in the range",
    "\t\t\t\t\t    2000..2099",
    " ",
    " ",
    " ",
    "HOW TO CREATE QSL CARDS BASED ON LOG FROM LOG-EQF",
    "-------------------------------------------------",
    " ",
    "Enter Main menu",
    " -Setup, Press F2 until 'Printer type to DISK FILE",
    " -PRINT Logbook record to DISK FILE",
    "     -Enter disk file name, eg. log.txt",
    "     -Logbook print: Select QSO's to output",
    "     -Select Format: SINGLE LINE",
    "     -Enter text to print at top of pages: Not necessary",
    " -EXIT",
    " ",
    " ",
    "The following switches are valid:",
    " ",
};

constexpr std::string_view closingNote[] = {
    "The notice at the head of the PostScript output tells more about the cards.",
    "PostScript drawings for logos and icons are welcome as contributions.",
};

// The terms of distribution, the note on the test version and the head of
// the contact lines; the addresses follow.
constexpr std::string_view distributionTerms[] = {
    "This program may be copied and passed on to others free of charge,",
    "provided it is passed on complete and unchanged, together with this",
    "manual.",
    " ",
    "This is a test version. It has been tried with care, but errors may",
    "still be found. Please report any error you meet, with the switches",
    "you used and a few lines of the log that show it.",
    "Comments and reports are welcome at the program's addresses:",
};

// What -paper=LETTER does with the layouts that are too tall for a margin.
constexpr std::string_view letterNote[] = {
    "With -paper=LETTER the cards stand centred on the sheet even where the",
    "layout leaves less than a printer's usual margin at the top and bottom",
    "edges (two or four cards a sheet, or three with -edge=1); -qptest and",
    "-shcfg then end with a line that says how far the cards reach.",
};

constexpr std::string_view compiledLine =
    "Compiled date        MORVAK, written by the morvak developers";

// True when man.doc is a file the manual can be read from.
bool manualFileThere() {
  struct stat st {};
  return stat(manFileName, &st) == 0 && S_ISREG(st.st_mode);
}

void showDistribution() {
  for (std::string_view l : distributionTerms) ao(l);
  ao("   mail : " + morvak_mail);
  ao("   web  : " + morvak_url);
  ao("Please put the word MORVAK in the subject of your mail.");
}

}  // namespace

// The section on the settings that are stored after the 48 lines of
// morvak.cfg, one reference row for each, laid out as the switch reference.
void man_moreSettings() {
  lo(" ");
  lo("MORE SETTINGS");
  lo("-------------");
  lo("These settings are stored after the 48 lines of morvak.cfg, each as the");
  lo("switch that sets it, and only while it is not at its default.");
  lo(" ");
  for (const Setting* s : laterSettings()) {
    if (!s->fromCommandLine || s->help == nullptr) continue;
    std::string sw = s->name;
    wh(lowerCase(sw), s->par, s->help);
  }
  lo(" ");
  for (std::string_view l : letterNote) lo(l);
}

void man_show() {
  lo(titleLine);
  // The note on the manual file only when the file is really there.
  const bool showNote = dest == 1 || manualFileThere();
  for (std::string_view l : guide)
    if (l != writtenNote || showNote) ao(l);
  man_display();
  lo(" ");
  for (std::string_view l : closingNote) lo(l);
  lo(" ");
  ao("DISTRIBUTION");
  ao(std::string(72, '-'));
  showDistribution();
  ao(" ");
  lo(compiledLine);
  lo(compile_date);
  man_moreSettings();
}

// An existing man.doc (whatever it holds, whatever kind of file it is) is
// left alone. A new one is created exclusively, so that nothing is ever
// overwritten, and is removed again when it could not be written whole: a
// cut manual would otherwise stay for good. True when man.doc is there
// afterwards.
bool man_checkFile() {
  struct stat st {};
  if (lstat(manFileName, &st) == 0) return manualFileThere();
  const int fd = open(manFileName, O_WRONLY | O_CREAT | O_EXCL, 0666);
  if (fd < 0) return false;
  manFile = fdopen(fd, "w");
  if (manFile == nullptr) {
    close(fd);
    unlink(manFileName);
    return false;
  }
  const int16_t before = dest;
  dest = 1;
  man_show();
  dest = before;
  const bool written = std::ferror(manFile) == 0;
  const bool closed = std::fclose(manFile) == 0;
  manFile = nullptr;
  if (!written || !closed) {
    unlink(manFileName);
    return false;
  }
  return true;
}

void man_out() {
  const bool there = man_checkFile();
  dest = 0;
  if (!there) lo("The manual could not be written to file man.doc");
  man_show();
}

}  // namespace morvak
