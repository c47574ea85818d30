// Texts that describe the program itself, filled once at start.
#pragma once

#include <string>

namespace morvak {

extern std::string compile_date;  // "22-December-2026"
extern std::string morvak_url;    // where the program is published
extern std::string morvak_mail;   // a mail address of the program
extern std::string morvak_version;  // "1.0.0"

// Copies the build constants into the globals.
void fillBuildInfo();

}  // namespace morvak
