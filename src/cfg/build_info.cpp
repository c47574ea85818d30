#include "cfg/build_info.hpp"

#include <cstring>

namespace morvak {

std::string compile_date;
std::string morvak_url;
std::string morvak_mail;
std::string morvak_version;

// The web address is also the default of the mail line on the card, which
// holds at most 60 characters.
static constexpr const char* kUrl = "https://morvak.example.org/";
static constexpr const char* kMail = "morvak@example.org";
#ifndef MORVAK_VERSION
#define MORVAK_VERSION "0"
#endif

// __DATE__ reads "Dec 22 2026"; the program shows it as "22-December-2026".
static std::string buildDate() {
  static constexpr const char* months[] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};
  static constexpr const char* shortNames = "JanFebMarAprMayJunJulAugSepOctNovDec";
  const std::string raw = __DATE__;
  const char* at = std::strstr(shortNames, raw.substr(0, 3).c_str());
  const int month = at != nullptr ? static_cast<int>(at - shortNames) / 3 : 0;
  std::string day = raw.substr(4, 2);
  if (day[0] == ' ') day.erase(0, 1);
  return day + "-" + months[month] + "-" + raw.substr(7, 4);
}

void fillBuildInfo() {
  compile_date = buildDate();
  morvak_url = kUrl;
  morvak_mail = kMail;
  morvak_version = MORVAK_VERSION;
}

}  // namespace morvak
