/*
 * Two yes-or-no tests on a QSO's extra fields; a satellite QSO needs both the mode and a satellite
 * name.
 */
#include "log/qso.hpp"

#include "util/strings.hpp"

namespace morvak {

bool isSatelliteQso(const QsoExtras& e) {
  return sameLetters(trimmed(e.propMode, whiteSpace), "SAT") && !trimmed(e.satName, whiteSpace).empty();
}

bool isCardReceived(const QsoExtras& e) {
  const std::string_view r = trimmed(e.qslRcvd, whiteSpace);
  return sameLetters(r, "Y") || sameLetters(r, "V");
}

}  // namespace morvak
