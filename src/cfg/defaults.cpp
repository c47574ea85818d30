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

// Sets the nine positions to the texts of one preset column.
void applyPositions(const char* QsoPosition::*preset) {
  for (const QsoPosition& p : qsoPositions) {
    std::string text = p.*preset;
    getQPosElement(text, c_qp.*p.field);
  }
}

}  // namespace

void el_setDefs() { applyPositions(&QsoPosition::logEqf); }

void ct_setDefs() {
  applyPositions(&QsoPosition::ct);
  selectCfg(cfg.fixmod, "SSB");
  loadCfg(cfg.bandFrq, "BAND");
}

void k1ea_setDefs() {
  applyPositions(&QsoPosition::k1ea);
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
