#include "util/radio_units.hpp"

#include <algorithm>
#include <array>

#include "util/strings.hpp"

namespace morvak {

namespace {

struct BandWord {
  std::string_view field;  // as Cabrillo writes the band, upper case
  std::string_view adif;   // the ADIF band
};

// The bands a Cabrillo frequency field may name, from 50 MHz on.
constexpr BandWord bandWords[] = {
    {"50", "6m"},        {"70", "4m"},       {"144", "2m"},      {"222", "1.25m"},
    {"432", "70cm"},     {"902", "33cm"},    {"1.2G", "23cm"},   {"2.3G", "13cm"},
    {"3.4G", "9cm"},     {"5.7G", "6cm"},    {"10G", "3cm"},     {"24G", "1.25cm"},
    {"47G", "6mm"},      {"75G", "4mm"},     {"122G", "2.5mm"},  {"134G", "2mm"},
    {"241G", "1mm"},     {"LIGHT", "submm"},
};

struct BandEdges {
  uint64_t lowHz, highHz;  // both edges belong to the band
  std::string_view adif;
};

// The amateur bands of ADIF by their edges.
constexpr BandEdges bandEdges[] = {
    {135'700, 137'800, "2190m"},
    {472'000, 479'000, "630m"},
    {501'000, 504'000, "560m"},
    {1'800'000, 2'000'000, "160m"},
    {3'500'000, 4'000'000, "80m"},
    {5'060'000, 5'450'000, "60m"},
    {7'000'000, 7'300'000, "40m"},
    {10'100'000, 10'150'000, "30m"},
    {14'000'000, 14'350'000, "20m"},
    {18'068'000, 18'168'000, "17m"},
    {21'000'000, 21'450'000, "15m"},
    {24'890'000, 24'990'000, "12m"},
    {28'000'000, 29'700'000, "10m"},
    {40'000'000, 45'000'000, "8m"},
    {50'000'000, 54'000'000, "6m"},
    {54'000'001, 69'900'000, "5m"},
    {70'000'000, 71'000'000, "4m"},
    {144'000'000, 148'000'000, "2m"},
    {222'000'000, 225'000'000, "1.25m"},
    {420'000'000, 450'000'000, "70cm"},
    {902'000'000, 928'000'000, "33cm"},
    {1'240'000'000, 1'300'000'000, "23cm"},
    {2'300'000'000, 2'450'000'000, "13cm"},
    {3'300'000'000, 3'500'000'000, "9cm"},
    {5'650'000'000, 5'925'000'000, "6cm"},
    {10'000'000'000, 10'500'000'000, "3cm"},
    {24'000'000'000, 24'250'000'000, "1.25cm"},
    {47'000'000'000, 47'200'000'000, "6mm"},
    {75'500'000'000, 81'000'000'000, "4mm"},
    {119'980'000'000, 123'000'000'000, "2.5mm"},
    {134'000'000'000, 149'000'000'000, "2mm"},
    {241'000'000'000, 250'000'000'000, "1mm"},
    {300'000'000'000, 7'500'000'000'000, "submm"},
};

struct ModeWord {
  std::string_view word;  // as Cabrillo writes the mode
  std::string_view card;  // the card's text
  std::string_view adif;  // the ADIF mode
};

// DG is any digital mode (FT8, PSK31, JT65, ...), and ADIF has no mode for
// "digital" as such: DIGITALVOICE names D-STAR and its kind, which would
// mark a data QSO as a voice one. Without a MODE the logging program finds
// the QSO by call, date, time and band and keeps the mode it logged.
constexpr ModeWord modeWords[] = {
    {"CW", "CW", "CW"}, {"PH", "SSB", "SSB"}, {"FM", "FM", "FM"},
    {"RY", "RTTY", "RTTY"}, {"DG", "DIGI", ""},
};

const ModeWord* modeWordOf(std::string_view mode) {
  for (const ModeWord& m : modeWords)
    if (sameLetters(mode, m.word)) return &m;
  return nullptr;
}

constexpr std::array<std::string_view, 12> textLogMetres = {"160", "80", "60", "40", "30", "20",
                                                           "17",  "15", "12", "10", "6",  "2"};

// The value of whole and frac as an integer with `shift` decimals more
// than hertz in the text's unit (6 for MHz, 3 for kHz).
bool hzOf(std::string_view text, std::size_t shift, uint64_t& hz) {
  DecimalText d;
  if (!splitDecimal(text, d) || d.whole.empty() || d.whole.size() > 12) return false;
  uint64_t v = 0;
  for (char c : d.whole) v = v * 10 + static_cast<uint64_t>(c - '0');
  for (std::size_t k = 0; k < shift; ++k)
    v = v * 10 + (k < d.frac.size() ? static_cast<uint64_t>(d.frac[k] - '0') : 0);
  hz = v;
  return true;
}

}  // namespace

bool splitDecimal(std::string_view text, DecimalText& d) {
  const std::size_t dot = text.find('.');
  d.whole = text.substr(0, dot);
  d.frac = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (d.whole.empty() && d.frac.empty()) return false;
  return allDigits(d.whole) && allDigits(d.frac);
}

bool hzOfMhz(std::string_view mhz, uint64_t& hz) { return hzOf(mhz, 6, hz); }
bool hzOfKhz(std::string_view khz, uint64_t& hz) { return hzOf(khz, 3, hz); }

std::string mhzOfKhz(const DecimalText& d) {
  // The decimal point moves three places to the left.
  std::string digits(d.whole);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  std::size_t lead = 0;
  while (lead + 4 < digits.size() && digits[lead] == '0') ++lead;
  std::string mhz = digits.substr(lead, digits.size() - 3 - lead);
  std::string decimals = digits.substr(digits.size() - 3);
  decimals.append(d.frac);
  while (decimals.size() > 3 && decimals.back() == '0') decimals.pop_back();
  mhz += '.';
  mhz += decimals;
  return mhz;
}

std::string withoutTrailingZeros(std::string_view text, const DecimalText& d) {
  std::size_t keep = d.frac.size();
  while (keep > 3 && d.frac[keep - 1] == '0') --keep;
  return std::string(text.substr(0, text.size() - (d.frac.size() - keep)));
}

std::string roundedToThousandths(std::string_view text, const DecimalText& d) {
  if (d.frac.size() <= 3) return std::string(text);
  std::string digits(d.whole);
  digits.append(d.frac.substr(0, 3));
  if (d.frac[3] >= '5') {
    std::size_t k = digits.size();
    while (k > 0 && digits[k - 1] == '9') digits[--k] = '0';
    if (k == 0)
      digits.insert(0, 1, '1');
    else
      ++digits[k - 1];
  }
  const std::size_t wholeDigits = digits.size() - 3;
  std::string out(wholeDigits == 0 ? std::string_view("0") : std::string_view(digits).substr(0, wholeDigits));
  out += '.';
  out.append(std::string_view(digits).substr(wholeDigits));
  return out;
}

std::string_view adifBandOfHz(uint64_t hz) {
  for (const BandEdges& b : bandEdges)
    if (hz >= b.lowHz && hz <= b.highHz) return b.adif;
  return {};
}

std::string_view adifBandName(std::string_view band) {
  for (const BandEdges& b : bandEdges)
    if (sameLetters(band, b.adif)) return b.adif;
  return {};
}

std::string_view cabrilloBandWord(std::string_view field) {
  for (const BandWord& b : bandWords)
    if (sameLetters(field, b.field)) return b.adif;
  return {};
}

bool isCabrilloBandNumber(std::string_view field) {
  for (std::string_view b : {"50", "70", "144", "222", "432", "902"})
    if (field == b) return true;
  return false;
}

bool isCabrilloModeWord(std::string_view mode) { return modeWordOf(mode) != nullptr; }

std::string_view cabrilloModeText(std::string_view mode) {
  const ModeWord* m = modeWordOf(mode);
  return m != nullptr ? m->card : mode;
}

std::string_view cabrilloAdifMode(std::string_view mode) {
  const ModeWord* m = modeWordOf(mode);
  return m != nullptr ? m->adif : mode;
}

bool isTextLogBandMetres(std::string_view number) {
  return std::find(textLogMetres.begin(), textLogMetres.end(), number) != textLogMetres.end();
}

}  // namespace morvak
