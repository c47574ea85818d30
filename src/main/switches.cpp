// Command-line switches: the setup of a run (defaults, configuration file,
// then every switch in command-line order), the switches that act at once,
// and the switches of the settings table.
#include "main/switches.hpp"

#include <cstdio>
#include <string>

#include "card/cards.hpp"
#include "card/label_sink.hpp"
#include "cfg/config_file.hpp"
#include "cfg/config_show.hpp"
#include "cfg/defaults.hpp"
#include "cfg/settings.hpp"
#include "util/line_reader.hpp"
#include "log/position_test.hpp"
#include "cfg/positions.hpp"
#include "man/manual.hpp"
#include "ps/icons.hpp"
#include "ps/placement.hpp"
#include "util/exit_status.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// The longest switch word that is looked at.
constexpr std::size_t maxSwitch = 80;

// The most blank cards one switch asks for.
constexpr long maxBlanks = 32768;

// The switches that act at once and set no element. The switches that set
// an element are the rows of the settings table.
enum class Act {
  manual,   // the manual, value ignored
  blanks,   // chk_blanks
  qptest,   // the log position test, value ignored
  setdef,   // the default configuration dialogue, value ignored
  shcfg,    // the configuration display, value ignored
};

struct ActionSwitch {
  const char* name;
  Act act;
};

constexpr ActionSwitch actionTable[] = {
    {"-?", Act::manual},      {"?", Act::manual},       {"-BLANKS", Act::blanks},
    {"H", Act::manual},       {"HELP", Act::manual},    {"-H", Act::manual},
    {"-HELP", Act::manual},   {"MAN", Act::manual},     {"-MAN", Act::manual},
    {"-QPTEST", Act::qptest}, {"-SETDEF", Act::setdef}, {"-SHCFG", Act::shcfg},
};

const ActionSwitch* findAction(std::string_view name) {
  for (const ActionSwitch& e : actionTable)
    if (sameSwitchName(name, e.name)) return &e;
  return nullptr;
}

// On Letter paper the cards of a layout that leaves less than a printer's
// usual margin at the top and bottom edges are still placed centred; the
// position test and the configuration display end with a line that says
// so. Nothing with A4, or where the margin is kept.
void showLetterMarginNote() {
  takeDocumentSettings();
  // Labels: the sheet and the rows a label holds.
  const std::string note = labelsOn() ? labelSheetNote() : letterMarginNote();
  if (!note.empty()) std::printf("%s\n", note.c_str());
}

bool runAction(Act act, std::string_view value) {
  switch (act) {
    case Act::manual:
      man_out();
      return true;
    case Act::blanks:
      return chk_blanks(value);
    case Act::qptest:
      qp_testlog();
      showLetterMarginNote();
      return true;
    case Act::setdef:
      return chk_setDef();
    case Act::shcfg:
      cfg_show();
      showLetterMarginNote();
      return true;
  }
  return true;
}

// Sets the element or position of a setting; the result is that of its
// setter or check routine.
bool setBySwitch(const Setting& s, std::string& value) {
  if (s.blanks) replus(value);
  switch (s.setBy) {
    case SetBy::icons: {
      const bool ok = loadCfg(cfg.*s.element, value);
      if (cfg.icons.b) setIcons();
      return ok;
    }
    case SetBy::logProg:
      return chk_logProg(cfg.*s.element, value);
    case SetBy::xOffset:
      return chk_x_offset(cfg.*s.element, value);
    default:
      return applySetting(s, value);
  }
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
      noteRefusal();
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
  const ActionSwitch* action = findAction(name);
  const Setting* setting = action == nullptr ? switchSetting(name) : nullptr;
  if (action == nullptr && setting == nullptr) {
    std::printf("Unknown command: %s ", name.c_str());
    return false;
  }
  const bool ok = action != nullptr ? runAction(action->act, value) : setBySwitch(*setting, value);
  if (!ok) {
    std::printf("\nSwitch error: %s. Illegal parameter: %s.\n", name.c_str(), value.c_str());
    std::printf("%s\n", errType.c_str());
    noteRefusal();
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
