#include "card/last_card.hpp"

#include <string>

#include "card/cards.hpp"

namespace morvak {

LastCard storedLastCard() {
  LastCard last;
  last.elements = {cfg.last_yr, cfg.last_mon, cfg.last_day, cfg.last_time};
  return last;
}

LastCardTexts lastCardTexts(const CardTexts& given) {
  const CardTexts t = shownTexts(given);
  // A day text may end in a blank ("7 "), which the day's integer rule would
  // refuse when the configuration file is read back.
  std::string_view day = t.day.substr(0, fieldSize);
  while (!day.empty() && day.back() == ' ') day.remove_suffix(1);
  return {{t.yr.substr(0, shortSize), t.mon.substr(0, fieldSize), day,
           t.time.substr(0, fieldSize)}};
}

bool takeLastText(cfgElType& el, std::string_view text) {
  // The rule is tried on a copy: a refused text leaves the element as it
  // was, and the error text as it was too.
  const std::string savedErr = errType;
  cfgElType probe = el;
  const bool accepted = loadCfg(probe, text);
  errType = savedErr;
  if (accepted) el = std::move(probe);
  return accepted;
}

bool takeLastCard(LastCard& last, const LastCardTexts& t) {
  std::array<cfgElType, 4> probes;
  for (std::size_t k = 0; k < last.elements.size(); ++k) {
    // Most cards share their year, month and day with the card before.
    if (last.elements[k].s == t.texts[k]) {
      probes[k] = last.elements[k];
      continue;
    }
    if (!takeLastText(probes[k] = last.elements[k], t.texts[k])) return false;
  }
  for (std::size_t k = 0; k < last.elements.size(); ++k)
    last.elements[k] = std::move(probes[k]);
  return true;
}

void storeLastCard(const LastCard& last) {
  cfg.last_yr = last.elements[0];
  cfg.last_mon = last.elements[1];
  cfg.last_day = last.elements[2];
  cfg.last_time = last.elements[3];
  if (last.call) cfg.lastCall = *last.call;
}

}  // namespace morvak
