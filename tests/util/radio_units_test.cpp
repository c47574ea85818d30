#include "util/radio_units.hpp"

#include <gtest/gtest.h>

namespace morvak {
namespace {

TEST(RadioUnits, BandOfAFrequencyInMHz) {
  const struct {
    const char* mhz;
    const char* band;
  } cases[] = {
      {"14.025", "20m"},   {"14", "20m"},         {"14.350000", "20m"},  {"14.3500001", "20m"},
      {"14.351", ""},      {"1.8", "160m"},       {"0.1357", "2190m"},   {"7.074", "40m"},
      {"145.850", "2m"},   {"435.300", "70cm"},   {"10368.1", "3cm"},    {"54.0000005", "6m"},
      {"60.1", "5m"},      {"12.5", ""},          {"", ""},              {".", ""},
      {"x", ""},           {"14,025", ""},        {"-14.025", ""},       {"14.025.1", ""},
      {"999999999999", ""}, {"9999999999999", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(adifBandOfMHz(c.mhz), c.band) << c.mhz;
}

TEST(RadioUnits, FrequencyHertz) {
  uint64_t hz = 0;
  ASSERT_TRUE(frequencyHertz("14025.5", 1000, hz));
  EXPECT_EQ(hz, 14'025'500u);
  ASSERT_TRUE(frequencyHertz("144.3", 1'000'000, hz));
  EXPECT_EQ(hz, 144'300'000u);
  EXPECT_FALSE(frequencyHertz(".5", 1000, hz));
  EXPECT_EQ(adifBandOfHertz(28'000'000), "10m");
  EXPECT_EQ(adifBandOfHertz(29'700'001), "");
}

}  // namespace
}  // namespace morvak
