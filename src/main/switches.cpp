// Command-line switches: the setup of a run (defaults, configuration file,
// then every switch in command-line order) and the table of switch names.
#include "main/switches.hpp"

#include <cstdio>
#include <string>

#include "card/cards.hpp"
#include "cfg/config_file.hpp"
#include "cfg/config_show.hpp"
#include "cfg/defaults.hpp"
#include "util/line_reader.hpp"
#include "log/position_test.hpp"
#include "cfg/positions.hpp"
#include "man/manual.hpp"
#include "ps/icons.hpp"
#include "util/exit_status.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// The longest switch word that is looked at.
constexpr std::size_t maxSwitch = 80;

// The most blank cards one switch asks for.
constexpr long maxBlanks = 32768;

enum class Act {
  manual,   // the manual, value ignored
  load,     // loadCfg into the element
  select,   // selectCfg into the element (on/off elements)
  blanks,   // chk_blanks
  icons,    // loadCfg, then the icon definition file when icons are on
  qpos,     // getQPosElement into the position
  qptest,   // the log position test, value ignored
  setdef,   // the default configuration dialogue, value ignored
  shcfg,    // the configuration display, value ignored
  slog,     // chk_logProg
  xoffset,  // chk_x_offset
};

struct SwitchEntry {
  const char* name;
  Act act;
  cfgElType cfgType::*element;  // for load, select, icons, slog, xoffset
  tlpos tlogtbl::*position;     // for qpos
  bool blanks;                  // every underscore of the value becomes a blank
};

constexpr cfgElType cfgType::*noEl = nullptr;
constexpr tlpos tlogtbl::*noPos = nullptr;

// In the order in which the names are compared.
constexpr SwitchEntry switchTable[] = {
    {"-?", Act::manual, noEl, noPos, false},
    {"?", Act::manual, noEl, noPos, false},
    {"-BANDFRQ", Act::load, &cfgType::bandFrq, noPos, false},
    {"-BANNER", Act::select, &cfgType::banner, noPos, true},
    {"-BLANKS", Act::blanks, noEl, noPos, false},
    {"-CENTURY", Act::load, &cfgType::century, noPos, false},
    {"-CORNERS", Act::load, &cfgType::corners, noPos, false},
    {"-COUNTRY", Act::load, &cfgType::country, noPos, true},
    {"-DEST", Act::load, &cfgType::dest, noPos, false},
    {"-EDGE", Act::load, &cfgType::edge, noPos, false},
    {"-FIXMOD", Act::select, &cfgType::fixmod, noPos, false},
    {"-FIXRPT", Act::select, &cfgType::fixrpt, noPos, false},
    {"-FRAME", Act::load, &cfgType::frame, noPos, false},
    {"-GREETING", Act::load, &cfgType::greeting, noPos, true},
    {"H", Act::manual, noEl, noPos, false},
    {"HELP", Act::manual, noEl, noPos, false},
    {"-H", Act::manual, noEl, noPos, false},
    {"-HELP", Act::manual, noEl, noPos, false},
    {"-ICONS", Act::icons, &cfgType::icons, noPos, false},
    {"-LOGFILE", Act::load, &cfgType::logFileName, noPos, false},
    {"-LOGO", Act::select, &cfgType::logo, noPos, false},
    {"-LSHADE", Act::select, &cfgType::lshade, noPos, false},
    {"MAN", Act::manual, noEl, noPos, false},
    {"-MAN", Act::manual, noEl, noPos, false},
    {"-MARGIN", Act::load, &cfgType::margin, noPos, false},
    {"-MODLBL", Act::load, &cfgType::modlbl, noPos, true},
    {"-myAddr", Act::load, &cfgType::myAddress, noPos, true},
    {"-MYBBS", Act::select, &cfgType::myBBS, noPos, false},
    {"-MYLOC", Act::load, &cfgType::myQTH, noPos, true},
    {"-MYMAIL", Act::select, &cfgType::myMail, noPos, false},
    {"-MYNAME", Act::load, &cfgType::myName, noPos, true},
    {"-MYRIG", Act::select, &cfgType::myRig, noPos, true},
    {"-MYSIG", Act::load, &cfgType::mySig, noPos, false},
    {"-OSCALL", Act::select, &cfgType::oscall, noPos, true},
    {"-PTITLE", Act::load, &cfgType::ptitle, noPos, false},
    {"-PQTH", Act::select, &cfgType::pQTH, noPos, true},
    {"-QPDAY", Act::qpos, noEl, &tlogtbl::day, false},
    {"-QPFRQ", Act::qpos, noEl, &tlogtbl::frq, false},
    {"-QPHR", Act::qpos, noEl, &tlogtbl::hr, false},
    {"-QPMIN", Act::qpos, noEl, &tlogtbl::min, false},
    {"-QPMOD", Act::qpos, noEl, &tlogtbl::mod, false},
    {"-QPMON", Act::qpos, noEl, &tlogtbl::mon, false},
    {"-QPRPT", Act::qpos, noEl, &tlogtbl::rpt, false},
    {"-QPTEST", Act::qptest, noEl, noPos, false},
    {"-QPWRK", Act::qpos, noEl, &tlogtbl::wrk, false},
    {"-QPYR", Act::qpos, noEl, &tlogtbl::yr, false},
    {"-QSLS", Act::load, &cfgType::cardsPerSheet, noPos, false},
    {"-SETDEF", Act::setdef, noEl, noPos, false},
    {"-SHCFG", Act::shcfg, noEl, noPos, false},
    {"-SLOG", Act::slog, &cfgType::logProg, noPos, false},
    {"-TITLE", Act::load, &cfgType::title, noPos, true},
    {"-XCHAR", Act::load, &cfgType::xchar, noPos, false},
    {"-X", Act::load, &cfgType::expert, noPos, false},
    {"-XOFFSET", Act::xoffset, &cfgType::x_offset, noPos, false},
    {"-YOFFSET", Act::load, &cfgType::y_offset, noPos, false},
    {"-DUPL", Act::load, &cfgType::dupl, noPos, false},
};

// Switch names are compared whole and without regard to case.
bool sameName(std::string_view typed, std::string_view tableName) {
  if (typed.size() != tableName.size()) return false;
  for (std::size_t k = 0; k < typed.size(); ++k) {
    char a = typed[k];
    char b = tableName[k];
    if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
    if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
    if (a != b) return false;
  }
  return true;
}

const SwitchEntry* findSwitch(std::string_view name) {
  for (const SwitchEntry& e : switchTable)
    if (sameName(name, e.name)) return &e;
  return nullptr;
}

// Carries out one switch; the result is that of its setter or check routine.
bool applySwitch(const SwitchEntry& e, std::string& value) {
  if (e.blanks) replus(value);
  switch (e.act) {
    case Act::manual:
      man_out();
      return true;
    case Act::load:
      return loadCfg(cfg.*e.element, value);
    case Act::select:
      return selectCfg(cfg.*e.element, value);
    case Act::blanks:
      return chk_blanks(value);
    case Act::icons: {
      const bool ok = loadCfg(cfg.*e.element, value);
      if (cfg.icons.b) setIcons();
      return ok;
    }
    case Act::qpos:
      return getQPosElement(value, c_qp.*e.position);
    case Act::qptest:
      qp_testlog();
      return true;
    case Act::setdef:
      return chk_setDef();
    case Act::shcfg:
      cfg_show();
      return true;
    case Act::slog:
      return chk_logProg(cfg.*e.element, value);
    case Act::xoffset:
      return chk_x_offset(cfg.*e.element, value);
  }
  return true;
}

}  // namespace

bool getCfg(int argc, char** argv) {
  fileEnd = false;
  cfg_setDef();
  defCfgFile = "morvak.cfg";
  bool ok = confFile();
  for (int k = 1; k < argc && ok; ++k) {
    if (!redefCfg(argv[k])) {
      std::printf("Illegal switch: %s\n", argv[k]);
      noteFailure();
      ok = false;
    }
  }
  return argc == 1 && ok;
}

bool redefCfg(std::string_view s) {
  errType.clear();
  if (s.size() > maxSwitch) {
    std::printf("%s Max length of switch is 80 characters\n", errType.c_str());
    return false;
  }
  std::string name;
  std::string value;
  hdtostr(name, s, '=');
  tailtostr(value, s, '=');
  const SwitchEntry* e = findSwitch(name);
  if (e == nullptr) {
    std::printf("Unknown command: %s ", name.c_str());
    return false;
  }
  if (!applySwitch(*e, value)) {
    std::printf("\nSwitch error: %s. Illegal parameter: %s.\n", name.c_str(), value.c_str());
    std::printf("%s\n", errType.c_str());
    noteFailure();
  }
  return true;
}

bool chk_x_offset(cfgElType& c, std::string& p) {
  // Offsets in 1/72 inch that put the cards at the left or right side of the
  // sheet, by the number of cards per sheet (1 to 4).
  static constexpr const char* leftOffset[] = {"-157", "-157", "-104", "42"};
  static constexpr const char* rightOffset[] = {"168", "168", "105", "-45"};
  upperCase(p);
  if (p == "L" || p == "R") {
    const int n = cfg.cardsPerSheet.i;
    if (n < 1 || n > 4) {
      setErr("Cannot define relative X, unknown parameter");
      return false;
    }
    p = p == "L" ? leftOffset[n - 1] : rightOffset[n - 1];
  } else if (p == "C") {
    p = "0";
  }
  return loadCfg(c, p);
}

bool chk_logProg(cfgElType& c, std::string& p) {
  upperCase(p);
  if (setQslPos(p)) {
    loadCfg(c, p);
    return true;
  }
  setErr("Illegal log prog value, legals found with switch");
  return false;
}

bool chk_blanks(std::string_view p) {
  const long n = isint(p) ? decimalValue(p) : 0;
  if (n < 1 || n > maxBlanks) {
    setErr("Illegal value, expected integer greater than 0");
    return false;
  }
  if (!QSL_blanks(n)) noteFailure();
  return true;
}

}  // namespace morvak
