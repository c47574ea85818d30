#include "cfg/defaults.hpp"

#include <cstdio>
#include <string>

#include "cfg/config.hpp"
#include "cfg/positions.hpp"
#include "cfg/build_info.hpp"
#include "cfg/settings.hpp"
#include "platform/console.hpp"

namespace morvak {

namespace {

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

// The LOG-EQF positions, then the rule and default of every element in
// record order: on/off elements through chooseCfg, so that their flag
// follows the default text, all others through initCfg.
void cfg_setDef() {
  el_setDefs();
  for (const Setting& d : settings()) {
    if (d.element == nullptr) continue;
    cfgElType& el = cfg.*d.element;
    const std::string text = d.def != nullptr ? std::string(d.def) : morvak_url;
    const bool ok = d.onOff ? chooseCfg(el, text, d.min, d.max, d.type)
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
