#include "util/radio_units.hpp"

#include "util/strings.hpp"

namespace morvak {

namespace {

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

}  // namespace

bool frequencyHertz(std::string_view text, uint64_t hertzPerUnit, uint64_t& hz) {
  const std::size_t dot = text.find('.');
  const std::string_view whole = text.substr(0, dot);
  const std::string_view frac =
      dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
  if (whole.empty() || whole.size() > 12 || !allDigits(whole) || !allDigits(frac)) return false;
  uint64_t v = 0;
  for (const char c : whole) v = v * 10 + static_cast<uint64_t>(c - '0');
  // The digits behind the point, as far as they name whole hertz.
  uint64_t unit = hertzPerUnit;
  uint64_t part = 0;
  for (std::size_t k = 0; k < frac.size() && unit >= 10; ++k) {
    unit /= 10;
    part += static_cast<uint64_t>(frac[k] - '0') * unit;
  }
  if (v > UINT64_MAX / hertzPerUnit / 2) return false;
  hz = v * hertzPerUnit + part;
  return true;
}

std::string_view adifBandOfHertz(uint64_t hz) {
  for (const BandEdges& b : bandEdges)
    if (hz >= b.lowHz && hz <= b.highHz) return b.adif;
  return {};
}

std::string_view adifBandOfMHz(std::string_view mhz) {
  uint64_t hz = 0;
  if (!frequencyHertz(mhz, 1'000'000, hz)) return {};
  return adifBandOfHertz(hz);
}

}  // namespace morvak
