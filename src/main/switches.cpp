// Command-line switches: the setup of a run (defaults, configuration file,
// then every switch in command-line order), the switches that act at once,
// and the switches of the settings table.
#include "main/switches.hpp"

#include <cstdio>
#include <string>

#include "card/blank_cards.hpp"
#include "card/card_run.hpp"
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

// On Letter paper the cards of a layout that leaves less than a printer's
// usual margin at the top and bottom edges are still placed centred; the
// position test and the configuration display end with a line that says
// so. Nothing with A4, or where the margin is kept.
void showLetterMarginNote() {
  Document doc;
  takeDocumentSettings(doc);
  // Labels: the sheet and the rows a label holds.
  const std::string note = doc.labels.on ? labelSheetNote(doc) : letterMarginNote(doc);
  if (!note.empty()) std::printf("%s\n", note.c_str());
}

bool showManual(RunState&, std::string&) {
  man_out();
  return true;
}

bool makeBlanks(RunState& run, std::string& value) { return chk_blanks(run, value); }

bool testPositions(RunState& run, std::string&) {
  CardPreview preview;
  const bool read = qp_testlog(cardPreview(preview));
  showLetterMarginNote();
  if (!read) noteFailure(run.verdict);
  return true;
}

bool askDefaults(RunState&, std::string&) { return chk_setDef(); }

bool showConfiguration(RunState&, std::string&) {
  cfg_show();
  showLetterMarginNote();
  return true;
}

// -ICONS sets its element by its row, then, when icons are on, opens the
// icon definition file in the editor.
bool setIconsSwitch(RunState& run, std::string& value) {
  const Setting& s = *switchSetting("-ICONS");
  const bool ok = s.set(s, value);
  if (cfg.icons.b && !setIcons()) noteFailure(run.verdict);
  return ok;
}

constexpr ActionSwitch actionTable[] = {
    {"-?", showManual},         {"?", showManual},         {"-BLANKS", makeBlanks},
    {"H", showManual},          {"HELP", showManual},      {"-H", showManual},
    {"-HELP", showManual},      {"MAN", showManual},       {"-MAN", showManual},
    {"-QPTEST", testPositions}, {"-SETDEF", askDefaults},  {"-SHCFG", showConfiguration},
    {"-ICONS", setIconsSwitch},
};

const ActionSwitch* findAction(std::string_view name) {
  for (const ActionSwitch& e : actionTable)
    if (sameSwitchName(name, e.name)) return &e;
  return nullptr;
}

}  // namespace

std::span<const ActionSwitch> actionSwitches() { return actionTable; }

bool getCfg(RunState& run, int argc, char** argv) {
  fileEnd = false;
  cfg_setDef();
  const Outcome read = confFile(run.file);
  std::fputs(run.file.failure.c_str(), stdout);
  noteOutcome(run.verdict, read);
  bool ok = read == Outcome::done;
  for (int k = 1; k < argc && ok; ++k) {
    if (!redefCfg(run, argv[k])) {
      std::printf("Illegal switch: %s\n", argv[k]);
      noteRefusal(run.verdict);
      ok = false;
    }
  }
  return argc == 1 && ok;
}

bool redefCfg(RunState& run, std::string_view s) {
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
  if (setting != nullptr && setting->blanks) replus(value);
  const bool ok = action != nullptr ? action->act(run, value) : setting->set(*setting, value);
  if (ok && action == nullptr && setting->element != nullptr) noteSwitched(run.file, cfg.*setting->element);
  if (!ok) {
    std::printf("\nSwitch error: %s. Illegal parameter: %s.\n", name.c_str(), value.c_str());
    std::printf("%s\n", errType.c_str());
    noteRefusal(run.verdict);
  }
  return true;
}

bool chk_blanks(RunState& run, std::string_view p) {
  const long n = isint(p) ? decimalValue(p) : 0;
  if (n < 1 || n > maxBlanks) {
    setErr("Illegal value, expected integer greater than 0");
    return false;
  }
  if (!QSL_blanks(run.file, n)) noteFailure(run.verdict);
  return true;
}

}  // namespace morvak
