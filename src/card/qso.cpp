/*
 * Judges a QSO by its exchange fields, compared in any case with blanks and tabs around them
 * removed; an empty field, as in a text log, answers false.
 */
#include "card/qso.hpp"

#include "util/strings.hpp"

namespace morvak {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

}  // namespace

bool isSatelliteQso(const QsoExtras& e) {
  return sameLetters(trimmed(e.propMode), "SAT") && !trimmed(e.satName).empty();
}

bool isCardReceived(const QsoExtras& e) {
  const std::string_view r = trimmed(e.qslRcvd);
  return sameLetters(r, "Y") || sameLetters(r, "V");
}

}  // namespace morvak
