// A QSO as a log reader hands it to the cards: the eight texts of its card
// and what else its record told about it.
#pragma once

#include <string_view>

namespace morvak {

// The eight texts of a card, as views: into the log line, the reader's
// strings or the configuration. The year holds its century.
struct CardTexts {
  std::string_view day, mon, yr, wrk, time, frq, mod, rpt;
};

// The fields of an exchange record (ADIF, Cabrillo) that the card texts do
// not keep as they stood; all empty for a line of a text log. A Cabrillo
// line gives its band or frequency and its mode, in ADIF's terms.
struct QsoExtras {
  std::string_view qslSent;     // ADIF QSL_SENT
  std::string_view qslSentVia;  // ADIF QSL_SENT_VIA
  std::string_view band;        // ADIF BAND as written
  std::string_view freq;        // ADIF FREQ as written (MHz)
  std::string_view mode;        // ADIF MODE
  std::string_view submode;     // ADIF SUBMODE
  bool exchange = false;        // the QSO comes from an exchange record, not a text line
  bool queue = false;           // the record can hold QSL_SENT and QSL_SENT_VIA (ADIF)
  std::string_view qslVia = {};      // ADIF QSL_VIA as written
  std::string_view manager = {};     // the one call sign of QSL_VIA, upper case; empty when none
  std::string_view qslRcvd = {};     // ADIF QSL_RCVD
  std::string_view ownCall = {};     // ADIF STATION_CALLSIGN, else OPERATOR
  std::string_view propMode = {};    // ADIF PROP_MODE
  std::string_view satName = {};     // ADIF SAT_NAME
};

// A QSO made through a satellite: PROP_MODE SAT (any case) with a SAT_NAME.
bool isSatelliteQso(const QsoExtras& e);
// The other station's card has come: QSL_RCVD Y, or V (verified).
bool isCardReceived(const QsoExtras& e);

struct Qso {
  CardTexts texts;
  QsoExtras extras;
};

}  // namespace morvak
