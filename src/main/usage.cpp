/*
 * Answers --help and --version on standard output and tells the caller whether the run ends there.
 * runSequence asks before the banner, the lock and the configuration, so an answered run touches
 * none of them.
 */
#include "main/usage.hpp"

#include <cstdio>
#include <string_view>

#include "cfg/build_info.hpp"

namespace morvak {

namespace {

constexpr const char* usageText = R"(Usage: morvak [-name=value ...]

Makes QSL cards in PostScript from the log of a logging program: a text
log, an ADIF export or a Cabrillo contest log. Without switches, the cards
of the log are made from the stored settings (morvak.cfg) and written to
LOG.PS, or to the file that -dest names. Switches change the settings and
store them for the next runs; names in any letter case, _ for a blank.

Everyday commands:
  morvak -logfile=mylog.adi        the log to read
  morvak -mysig=LA1XYZ             your call sign (also -myname, -myloc, -myaddr)
  morvak                           make the cards
  morvak -qptest                   show what is read from the log
  morvak -shcfg                    show the settings
  morvak -blanks=4                 a document of four blank cards
  morvak -setdef                   back to the default settings
  morvak -?                        the manual and every switch, page by page

The manual page: man morvak
)";

// fputs writes the text as it stands, so a percent sign added to it needs no doubling.
void printUsage() { std::fputs(usageText, stdout); }

void printVersion() {
  std::printf("morvak %s, compiled %s\n", morvak_version.c_str(), compile_date.c_str());
}

}  // namespace

bool answerUsageWords(int argc, char** argv) {
  // Starts at 1 to pass over the program name. "-shcfg --version --help" prints the version alone.
  for (int k = 1; k < argc; ++k) {
    const std::string_view word = argv[k];
    // The comparison is exact: --HELP does not match and is left to the switches.
    if (word == "--help") {
      printUsage();
      return true;
    }
    if (word == "--version") {
      printVersion();
      return true;
    }
  }
  return false;
}

}  // namespace morvak
