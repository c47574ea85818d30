// The card run: the stage between the log readers and the card sink. It
// chooses the QSOs that get a card (-new, -from, -to, -qslsent, -sentvia),
// puts them in card order (-sort), gathers the QSOs of one station on cards
// of several rows (-rows), writes the sent log (-sentlog) and keeps the
// latest card printed. At the defaults every QSO goes on to the sink as it
// comes, in its batch.
#pragma once

#include <span>

#include "card/qso.hpp"

namespace morvak {

// The QSOs of a batch, in log order, from any reader of a log. The texts
// are read during the call only.
void takeQsos(std::span<const Qso> batch);

}  // namespace morvak
