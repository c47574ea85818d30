#include "util/call_signs.hpp"

#include <gtest/gtest.h>

namespace morvak {
namespace {

TEST(CallSigns, ManagerOfAQslViaValue) {
  const struct {
    const char* via;
    const char* manager;
  } cases[] = {
      {"EA5XX", "EA5XX"},
      {"via EA5XX", "EA5XX"},
      {"VIA: ea5xx", "EA5XX"},
      {"(EA5XX)", "EA5XX"},
      {"EA5XX/P", "EA5XX/P"},
      {"VP2E/K1ABC direct", "VP2E/K1ABC"},
      {"3DA0XY", "3DA0XY"},
      {"9A1AA", "9A1AA"},
      {"GB100RSGB", "GB100RSGB"},
      {"M0XYZ, 12 High Street, Leeds", "M0XYZ"},
      {"via EA5XX or bureau", "EA5XX"},
      {"EA5XX or EA5YY", ""},
      {"EA5XX; EA5XX", ""},  // twice is more than one
      {"bureau", ""},
      {"LoTW", ""},
      {"QRZ.com", ""},
      {"73", ""},
      {"", ""},
      {"   ", ""},
      {"via", ""},
      {"EA5XX/", ""},
      {"ABCD1EFG", ""},      // a prefix of four
      {"K1ABCDE", ""},       // a suffix of five
      {"K1234ABC", ""},      // four digits
      {"K1ABC-7", ""},       // a packet station's number
      {"ABCDEFGHIJ/K1ABC/PQRSTUVWXYZ", ""},  // longer than any call
  };
  for (const auto& c : cases) EXPECT_EQ(managerCall(c.via), c.manager) << "'" << c.via << "'";
}

TEST(CallSigns, OwnCallKey) {
  EXPECT_EQ(ownCallKey("  la1xyz/p \t"), "LA1XYZ/P");
  EXPECT_EQ(ownCallKey(""), "");
  EXPECT_EQ(ownCallKey(std::string(30, 'a')), std::string(maxCallSign, 'A'));
}

}  // namespace
}  // namespace morvak
