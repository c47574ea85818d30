// The configuration record and the four typed setters through which every
// value enters it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace morvak {

// One configuration element: the text last accepted and the forms derived
// from it, with the element's own rule (type letter and bounds).
struct cfgElType {
  std::string s;    // at most 159 characters
  int16_t i = 0;    // type 'i'
  float f = 0.0f;   // type 'f'
  bool b = false;   // type 'b', or the on/off flag of an on/off element
  int16_t min = 0;  // shortest length ('c'), smallest value ('i'), smallest integer part ('f')
  int16_t max = 0;
  char type = 0;    // 'c', 'i', 'f' or 'b'
};

// The elements, in record order: the 39 of the 48-line file, then the
// settings stored after its 48 lines. Their rules, defaults and switches are
// rows of the settings table (cfg/settings.hpp).
struct cfgType {
  cfgElType logFileName, mySig, myName, myQTH, myRig, pQTH, banner, myMail, myBBS, logo, lshade,
      cardsPerSheet, x_offset, myAddress, logProg, century, corners, frame, dest, last_yr,
      last_mon, last_day, last_time, dupl, bandFrq, greeting, expert, y_offset, title, xchar,
      edge, country, modlbl, fixmod, ptitle, fixrpt, margin, icons, oscall;
  cfgElType newOnly, fromDate, toDate, qslSent, sentVia, sortOrder, sentLog, rows, paper,
      photo, pshade, tnxGreeting, qslRcvd, station, labels, labelStart, lastCall;
};

extern cfgType cfg;
// The text of the last configuration error, at most 159 characters.
extern std::string errType;

// Sets errType, cut to the 159 characters it holds.
void setErr(std::string_view text);

bool initCfg(cfgElType& c, std::string_view data, int16_t min, int16_t max, char type);
bool chooseCfg(cfgElType& c, std::string_view data, int16_t min, int16_t max, char type);
bool loadCfg(cfgElType& c, std::string_view data);
bool selectCfg(cfgElType& c, std::string_view data);

}  // namespace morvak
