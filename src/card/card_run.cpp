#include "card/card_run.hpp"

#include "card/card_sink.hpp"

namespace morvak {

void takeQsos(std::span<const Qso> batch) { sinkQsos(batch); }

}  // namespace morvak
