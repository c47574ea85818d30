#include "cfg/defaults.hpp"

#include <cstdio>
#include <string>

#include "cfg/config.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "platform/console.hpp"

namespace morvak {

namespace {

enum class ElClass { plain, onoff, boolean };

struct DefaultEntry {
  cfgElType cfgType::*element;
  char type;
  int16_t min;
  int16_t max;
  const char* text;  // nullptr: the program's web address
  ElClass cls;
};

// The rule and default of every element, in record order.
constexpr DefaultEntry defaultTable[] = {
    {&cfgType::logFileName, 'c', 0, 80, "K1EA.LOG", ElClass::plain},
    {&cfgType::mySig, 'c', 2, 15, "VALDRO", ElClass::plain},
    {&cfgType::myName, 'c', 0, 80, "Tor Eksempel", ElClass::plain},
    {&cfgType::myQTH, 'c', 0, 80, "LOC-AA00AA,Zone:ITU-00,CQ-00", ElClass::plain},
    {&cfgType::myRig, 'c', 0, 80, "Homebrew TX, RX", ElClass::onoff},
    {&cfgType::pQTH, 'c', 0, 80, "Portable from the garden", ElClass::onoff},
    {&cfgType::banner, 'c', 0, 25, "SAMPLE", ElClass::onoff},
    {&cfgType::myMail, 'c', 0, 60, nullptr, ElClass::onoff},
    {&cfgType::myBBS, 'c', 0, 80, "0", ElClass::onoff},
    {&cfgType::logo, 'c', 0, 7, "NRRL", ElClass::onoff},
    {&cfgType::lshade, 'f', 0, 3, "0.86", ElClass::onoff},
    {&cfgType::cardsPerSheet, 'i', 1, 4, "2", ElClass::plain},
    {&cfgType::x_offset, 'i', -999, 999, "0", ElClass::plain},
    {&cfgType::myAddress, 'c', 0, 80, "Eksempelveien 1, 1234 Byen, Norway", ElClass::plain},
    {&cfgType::logProg, 'c', 0, 8, "K1EA", ElClass::plain},
    {&cfgType::century, 'i', 19, 99, "19", ElClass::plain},
    {&cfgType::corners, 'b', 0, 0, "1", ElClass::boolean},
    {&cfgType::frame, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::dest, 'c', 0, 80, "LOG.PS", ElClass::plain},
    {&cfgType::last_yr, 'c', 0, 5, "0", ElClass::plain},
    {&cfgType::last_mon, 'c', 0, 12, "0", ElClass::plain},
    {&cfgType::last_day, 'i', 0, 31, "0", ElClass::plain},
    {&cfgType::last_time, 'c', 0, 10, "0", ElClass::plain},
    {&cfgType::dupl, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::bandFrq, 'c', 0, 10, "MHz", ElClass::plain},
    {&cfgType::greeting, 'c', 0, 40, "PSE QSL, 73", ElClass::plain},
    {&cfgType::expert, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::y_offset, 'i', -999, 999, "0", ElClass::plain},
    {&cfgType::title, 'c', 0, 60, "I have the pleasure of confirming our QSO:", ElClass::plain},
    {&cfgType::xchar, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::edge, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::country, 'c', 0, 80, "NORWAY", ElClass::plain},
    {&cfgType::modlbl, 'c', 0, 10, "MODE", ElClass::plain},
    {&cfgType::fixmod, 'c', 0, 10, "0", ElClass::onoff},
    {&cfgType::ptitle, 'b', 0, 0, "1", ElClass::boolean},
    {&cfgType::fixrpt, 'c', 0, 10, "0", ElClass::onoff},
    {&cfgType::margin, 'i', -400, 400, "18", ElClass::plain},
    {&cfgType::icons, 'b', 0, 0, "0", ElClass::boolean},
    {&cfgType::oscall, 'c', 0, 80, "0", ElClass::onoff},
};

struct Preset {
  const char* pos[9];  // wrk, yr, mon, day, hr, min, frq, mod, rpt
};

constexpr Preset logEqf = {{"A15A25", "A06A07", "A02A04", "A00A01", "A09A10", "A12A13", "A26A32",
                            "A33A37", "A38A41"}};
constexpr Preset ctLog = {{"A35A46", "A11A12", "A07A09", "A04A05", "A15A16", "A17A18", "A28A34",
                           "A42A48", "A47A51"}};
constexpr Preset k1eaLog = {{"A38A49", "A10A11", "A06A08", "A03A04", "A14A15", "A16A17", "A33A36",
                             "A20A25", "A51A53"}};

void applyPositions(const Preset& p) {
  tlpos* fields[] = {&c_qp.wrk, &c_qp.yr, &c_qp.mon, &c_qp.day, &c_qp.hr,
                     &c_qp.min, &c_qp.frq, &c_qp.mod, &c_qp.rpt};
  for (int n = 0; n < 9; ++n) {
    std::string text = p.pos[n];
    getQPosElement(text, *fields[n]);
  }
}

}  // namespace

void el_setDefs() { applyPositions(logEqf); }

void ct_setDefs() {
  applyPositions(ctLog);
  selectCfg(cfg.fixmod, "SSB");
  loadCfg(cfg.bandFrq, "BAND");
}

void k1ea_setDefs() {
  applyPositions(k1eaLog);
  loadCfg(cfg.bandFrq, "BAND");
}

void cfg_setDef() {
  el_setDefs();
  for (const DefaultEntry& d : defaultTable) {
    cfgElType& el = cfg.*d.element;
    const std::string text = d.text != nullptr ? std::string(d.text) : morvak_url;
    const bool ok = d.cls == ElClass::onoff ? chooseCfg(el, text, d.min, d.max, d.type)
                                            : initCfg(el, text, d.min, d.max, d.type);
    if (!ok) {
      std::printf("\n\nCONFIGURATION PARAMETER ERROR -");
      std::printf(" SEE LAST DEFINED BY -SHCFG\n");
      std::printf("PLEASE SEND ERROR INFO TO VALDRO\n");
      std::printf("%s\n", errType.c_str());
      return;
    }
  }
}

bool setQslPos(std::string_view lp) {
  if (lp == "LOG-EQF") {
    el_setDefs();
  } else if (lp == "CT") {
    ct_setDefs();
  } else if (lp == "K1EA") {
    k1ea_setDefs();
  } else if (lp != "OTHER") {
    return false;
  }
  return true;
}

bool chk_setDef() {
  std::printf("Do you wish to replace current configuration with default (Y/N)");
  std::fflush(stdout);
  const char answer = readAnswer();
  if (answer == 'Y' || answer == 'y') {
    cfg_setDef();
    std::printf("\nDone");
  }
  return true;
}

}  // namespace morvak
