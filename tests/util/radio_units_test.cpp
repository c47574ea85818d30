/*
 * Runs the radio unit helpers over tables of texts and expected results. A frequency takes one of
 * two paths. To find its band, hzOfKhz or hzOfMhz turns the text into hertz and adifBandOfHz looks
 * that up; to print it, splitDecimal fills a DecimalText that the rounding, trimming and
 * kHz-to-MHz helpers work from. In both, the second step has meaning only after the first returned
 * true. An empty result stands for no band or no mode.
 */
#include "util/radio_units.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {
namespace {

// The field is matched as a word in either case, not read as a frequency: 144 gives 2m, but 145
// gives nothing although 145 MHz lies in that band.
TEST(RadioUnits, CabrilloBandWordsAsAdifBands) {
  const struct {
    const char* field;
    const char* adif;
  } cases[] = {
      {"50", "6m"},      {"70", "4m"},       {"144", "2m"},     {"222", "1.25m"},
      {"432", "70cm"},   {"902", "33cm"},    {"1.2G", "23cm"},  {"2.3G", "13cm"},
      {"3.4G", "9cm"},   {"5.7G", "6cm"},    {"10G", "3cm"},    {"24G", "1.25cm"},
      {"47G", "6mm"},    {"75G", "4mm"},     {"122G", "2.5mm"}, {"134G", "2mm"},
      {"241G", "1mm"},   {"LIGHT", "submm"}, {"light", "submm"}, {"1.2g", "23cm"},
      // Words the format does not know as bands.
      {"2G", ""},        {"1.3G", ""},       {"145", ""},       {"14025", ""},
      {"", ""},          {"LIGHTS", ""},     {"10GHZ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cabrilloBandWord(c.field), c.adif) << c.field;
}

TEST(RadioUnits, FrequenciesInKhzInTheirAdifBands) {
  const struct {
    const char* khz;
    const char* adif;
  } cases[] = {
      // The edges of a band belong to it; a hertz beyond them does not.
      {"1800", "160m"},     {"2000", "160m"},       {"1799.999", ""},     {"2000.001", ""},
      {"14000", "20m"},     {"14350", "20m"},       {"14350.001", ""},    {"13999.9", ""},
      {"135.7", "2190m"},   {"475", "630m"},        {"502", "560m"},      {"3799", "80m"},
      {"5357", "60m"},      {"7000.5", "40m"},      {"10125", "30m"},     {"14025", "20m"},
      {"18100", "17m"},     {"21017", "15m"},       {"24940", "12m"},     {"28031", "10m"},
      {"29700", "10m"},     {"40680", "8m"},        {"50125", "6m"},      {"54000", "6m"},
      {"54000.001", "5m"},  {"70200", "4m"},        {"144300", "2m"},     {"223500", "1.25m"},
      {"432200", "70cm"},   {"903100", "33cm"},     {"1296200", "23cm"},  {"2320200", "13cm"},
      {"3400100", "9cm"},   {"5760100", "6cm"},     {"10368100", "3cm"},  {"24048100", "1.25cm"},
      {"47088100", "6mm"},  {"76032100", "4mm"},    {"122250000", "2.5mm"}, {"134928000", "2mm"},
      {"241920000", "1mm"}, {"474000000", "submm"},
      // Outside the bands, or no number of kHz.
      {"9000", ""},         {"100", ""},            {"0", ""},            {"07000", "40m"},
      {"", ""},             {"14.025.1", ""},       {"14O25", ""},        {"-14025", ""},
      {".5", ""},           {"999999999999", ""},   {"99999999999999999999", ""},
  };
  for (const auto& c : cases) {
    uint64_t hz = 0;
    // A text that hzOfKhz refuses and a frequency outside the bands both end as an empty view, so
    // these rows do not tell the two apart. 7000.5 becomes 7,000,500 Hz and then 40m. Where 6m and
    // 5m meet, 54000 still belongs to 6m.
    EXPECT_EQ(hzOfKhz(c.khz, hz) ? adifBandOfHz(hz) : std::string_view(), c.adif) << c.khz;
  }
}

TEST(RadioUnits, CabrilloModesAsAdifModes) {
  const struct {
    const char* field;
    const char* adif;
  } cases[] = {
      {"CW", "CW"}, {"cw", "CW"},   {"PH", "SSB"}, {"ph", "SSB"}, {"FM", "FM"},
      {"RY", "RTTY"}, {"DG", ""},   {"dg", ""},    {"FT8", "FT8"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(cabrilloAdifMode(c.field), c.adif) << c.field;
}

TEST(RadioUnits, FrequencyTextsOfTheCards) {
  const struct {
    const char* text;
    const char* rounded;  // to the kHz
    const char* trimmed;  // zeros behind the third decimal removed
  } cases[] = {
      {"14.076634", "14.077", "14.076634"}, {"145.987129", "145.987", "145.987129"},
      {"28.07512", "28.075", "28.07512"},   {"14.0765", "14.077", "14.0765"},
      {"14.0764999", "14.076", "14.0764999"}, {"145.9995", "146.000", "145.9995"},
      {"9.9995", "10.000", "9.9995"},       {".9995", "1.000", ".9995"},
      {"14.025", "14.025", "14.025"},       {"7.1", "7.1", "7.1"},
      {"14", "14", "14"},                   {"14.025000", "14.025", "14.025"},
      {"144.30000", "144.300", "144.300"},
  };
  for (const auto& c : cases) {
    DecimalText d;
    ASSERT_TRUE(splitDecimal(c.text, d)) << c.text;
    // Rounding goes half up on the digits as written and carries: 14.0765 gives 14.077, 14.0764999
    // gives 14.076, and 9.9995 grows to 10.000. Shorter fractions are not padded, so 7.1 stays
    // 7.1.
    EXPECT_EQ(roundedToThousandths(c.text, d), c.rounded) << c.text;
    EXPECT_EQ(withoutTrailingZeros(c.text, d), c.trimmed) << c.text;
  }
  for (const char* other : {"", ".", "14.025.1", "14,025", "-14.025", "abc", "14 025"}) {
    DecimalText d;
    EXPECT_FALSE(splitDecimal(other, d)) << other;
  }
}

TEST(RadioUnits, KhzAsMhz) {
  const std::pair<const char*, const char*> cases[] = {
      {"14025", "14.025"}, {"7000", "7.000"},     {"14042.5", "14.0425"}, {"1820", "1.820"},
      {"475", "0.475"},    {"07000", "7.000"},    {"144300.10", "144.3001"}, {"5", "0.005"},
  };
  for (const auto& [khz, mhz] : cases) {
    DecimalText d;
    ASSERT_TRUE(splitDecimal(khz, d)) << khz;
    // The point moves three places left, with zeros put in where digits run out: 5 becomes 0.005.
    // At least three decimals stay, as in 7.000, while 144300.10 loses its last zero.
    EXPECT_EQ(mhzOfKhz(d), mhz) << khz;
  }
}

TEST(RadioUnits, BandsByNameAndByFrequency) {
  EXPECT_EQ(adifBandName("20M"), "20m");
  EXPECT_EQ(adifBandName("70CM"), "70cm");
  EXPECT_EQ(adifBandName("2m"), "2m");
  EXPECT_EQ(adifBandName("20"), "");
  EXPECT_EQ(adifBandName("20 m"), "");
  uint64_t hz = 0;
  ASSERT_TRUE(hzOfMhz("14.076634", hz));
  EXPECT_EQ(hz, 14'076'634u);
  EXPECT_EQ(adifBandOfHz(hz), "20m");
  // Hz and kHz written where MHz belong lie in no band, or in another.
  ASSERT_TRUE(hzOfMhz("14081011", hz));
  EXPECT_EQ(adifBandOfHz(hz), "");
  ASSERT_TRUE(hzOfMhz("14200", hz));
  EXPECT_EQ(adifBandOfHz(hz), "");
  ASSERT_TRUE(hzOfMhz("145.987129", hz));
  EXPECT_EQ(adifBandOfHz(hz), "2m");
  // Unlike splitDecimal, which takes .9995, hzOfMhz wants a digit before the point.
  EXPECT_FALSE(hzOfMhz(".5", hz));
  // This would be about 1.2e18 Hz, which still fits in 64 bits, so the limit is tighter than the
  // range of hz.
  EXPECT_FALSE(hzOfMhz("1234567890123", hz));
}

TEST(RadioUnits, CabrilloModeWordsOnTheCard) {
  const std::pair<const char*, const char*> cases[] = {
      {"CW", "CW"}, {"ph", "SSB"}, {"FM", "FM"}, {"Ry", "RTTY"}, {"DG", "DIGI"},
      {"FT8", "FT8"}, {"", ""},
  };
  // DG becomes DIGI here, where cabrilloAdifMode gives an empty text.
  for (const auto& [word, card] : cases) EXPECT_EQ(cabrilloModeText(word), card) << word;
  EXPECT_TRUE(isCabrilloModeWord("dg"));
  // cabrilloModeText hands FT8 back unchanged, so a text from there does not prove that the word
  // was a Cabrillo mode.
  EXPECT_FALSE(isCabrilloModeWord("FT8"));
}

}  // namespace
}  // namespace morvak
