// Radio units: the amateur bands of ADIF by their edges, and the band of a
// frequency.
#pragma once

#include <cstdint>
#include <string_view>

namespace morvak {

// A decimal frequency text as whole hertz, the unit given as hertz per
// unit of the text (1000 for kHz, 1000000 for MHz); digits below one hertz
// are dropped. False for a text that is not a decimal number or lies far
// above every band.
bool frequencyHertz(std::string_view text, uint64_t hertzPerUnit, uint64_t& hz);
// The ADIF band ("20m", "70cm") that holds the frequency, both edges
// belonging to the band; empty outside every band.
std::string_view adifBandOfHertz(uint64_t hz);
// The same for a frequency text in MHz (ADIF FREQ), empty when it is no
// number.
std::string_view adifBandOfMHz(std::string_view mhz);

}  // namespace morvak
