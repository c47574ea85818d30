// Radio units as the logs write them and the cards show them: frequencies
// in kHz and MHz, the amateur bands by ADIF's names and edges, and the mode
// words of Cabrillo in card and ADIF terms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

// A decimal number as written: digits, with at most one point between them
// (either side may be empty, not both).
struct DecimalText {
  std::string_view whole, frac;
};
// False for any other text.
bool splitDecimal(std::string_view text, DecimalText& d);

// A frequency in hertz of a text in MHz or in kHz; digits beyond the hertz
// are dropped. False for a text that is no decimal number or lies far above
// every band, or has no digit before its point.
bool hzOfMhz(std::string_view mhz, uint64_t& hz);
bool hzOfKhz(std::string_view khz, uint64_t& hz);

// A text in kHz as MHz, exactly: the point three places to the left, the
// zeros behind the third decimal removed ("14025" gives "14.025", "7000"
// gives "7.000", "14042.5" gives "14.0425"). d is a decimal number.
std::string mhzOfKhz(const DecimalText& d);
// A decimal number with its zeros behind the third decimal removed
// ("14.025000" gives "14.025", "144.30000" gives "144.300", "7.1" stays).
std::string withoutTrailingZeros(std::string_view text, const DecimalText& d);
// A decimal number rounded to three decimals, half away from zero, when it
// has more ("14.076634" gives "14.077", "145.9995" gives "146.000"); a
// number of three decimals or fewer stays as written.
std::string roundedToThousandths(std::string_view text, const DecimalText& d);

// The ADIF band that holds the frequency ("20m" for 14.025 MHz); empty
// outside the amateur bands.
std::string_view adifBandOfHz(uint64_t hz);
// A band name as ADIF spells it ("20M" and "20m" give "20m"); empty for a
// text that names no ADIF band.
std::string_view adifBandName(std::string_view band);

// The ADIF band of a band word of Cabrillo's frequency field ("144" gives
// "2m", "1.2G" "23cm", "LIGHT" "submm", in any letter case); empty for a
// word that names no band.
std::string_view cabrilloBandWord(std::string_view field);
// True for the words of a Cabrillo frequency field that name a band though
// they are numbers ("50", "144", ...), not kHz.
bool isCabrilloBandNumber(std::string_view field);

// The mode words of Cabrillo: CW, PH, FM, RY, DG in any letter case.
bool isCabrilloModeWord(std::string_view mode);
// The card text of a mode field: CW, SSB (PH), FM, RTTY (RY), DIGI (DG),
// any other word as written.
std::string_view cabrilloModeText(std::string_view mode);
// The ADIF mode of a mode field: CW, SSB (PH), FM, RTTY (RY); nothing for
// DG, and any other word as written.
std::string_view cabrilloAdifMode(std::string_view mode);

// The bands a text log may write as metres ("20", "20m"): the number of
// metres of an HF band or of 6 m and 2 m.
bool isTextLogBandMetres(std::string_view number);

}  // namespace morvak
