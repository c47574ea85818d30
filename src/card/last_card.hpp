// The last card: what a card run leaves in the four last-card settings
// (year, month, day, time) and in the stored call sign, made during the run
// as one value and stored in the settings in one place at its end.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "log/qso.hpp"
#include "cfg/config.hpp"

namespace morvak {

// The texts that the last card leaves in the configuration, in the order of
// LastCard::elements: year, month, day, time.
struct LastCardTexts {
  std::array<std::string_view, 4> texts;
};

// The last card of a run as the settings will keep it. The elements start
// as the settings hold them when the run begins; the call sign is left as
// it is unless the run sets it.
struct LastCard {
  std::array<cfgElType, 4> elements;  // last_yr, last_mon, last_day, last_time
  std::optional<cfgElType> call;      // lastCall, when the run sets it (empty: none kept)
};

// The last card the settings hold now.
LastCard storedLastCard();
// The last-card texts of a card, as the card shows them.
LastCardTexts lastCardTexts(const CardTexts& t);
// Takes the texts of one card, all four or none: a text its rule refuses
// leaves the last card whole, as it was. True when the card was taken. The
// error text stays as it was either way.
bool takeLastCard(LastCard& last, const LastCardTexts& t);
// Loads text into el when its rule accepts it, else leaves el alone; the
// error text stays as it was either way. True when it was accepted.
bool takeLastText(cfgElType& el, std::string_view text);
// The one writer of the last-card settings: they take the last card.
void storeLastCard(const LastCard& last);

}  // namespace morvak
