// The settings table: one row for every setting, from which the defaults
// and rules of the configuration record, the lines of morvak.cfg, the
// switches that set elements, the -shcfg listing and the manual's section on
// the later settings are built.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cfg/config.hpp"
#include "cfg/positions.hpp"

namespace morvak {

// How the switch of a setting takes its value.
enum class SetBy : uint8_t {
  none,     // no switch sets it
  load,     // loadCfg
  select,   // selectCfg (on/off elements)
  position, // getQPosElement
  icons,    // loadCfg, then the icon definition file when icons are on
  logProg,  // chk_logProg: a log program's name and its preset
  xOffset,  // chk_x_offset: a number or L, R, C
  date,     // "0" or a date, a date and time (the value of `refusal` when neither)
  letters,  // "0" or letters among `choices`, any case
  word,     // one of the blank-separated words of `choices`, any case
  labels,   // "0" or a label sheet: a name of cfg/label_sheets or CxR
};

// Where morvak.cfg keeps a setting: one of its 48 lines, or a line of its
// own after them, written as the switch that sets it.
constexpr int afterLines = -1;

struct Setting {
  const char* member = nullptr;             // the member's name in cfgType or tlogtbl
  cfgElType cfgType::*element = nullptr;    // an element of cfg...
  tlpos tlogtbl::*position = nullptr;       // ...or a position of c_qp
  char type = 'c';                          // the element's rule
  int16_t min = 0;
  int16_t max = 0;
  const char* def = nullptr;                // its default text; for myMail the web address
  bool onOff = false;                       // its flag is on unless the text is "0"
  int line = afterLines;                    // its line of morvak.cfg, from 0
  const char* name = nullptr;               // its switch, as the table of names spells it
  bool fromCommandLine = true;              // false: stored only, the command line refuses it
  SetBy setBy = SetBy::none;
  bool blanks = false;                      // the switch turns underscores into blanks
  const char* choices = nullptr;            // for letters and word
  const char* refusal = nullptr;            // errType of a refused letters, word or date value
  const char* label = nullptr;              // its line in -shcfg; nullptr: not shown
  const char* par = nullptr;                // the manual's parameter column (later settings)
  const char* help = nullptr;               // the manual's action text (later settings)
};

// Every setting: the elements in record order (the defaults are applied in
// it), then the nine positions.
std::span<const Setting> settings();
// The settings stored after the 48 lines, in the order of their lines.
std::span<const Setting* const> laterSettings();
// The setting of line n (0 to 47) of morvak.cfg.
const Setting& fileLine(int n);
// The setting that the switch name (any letter case) sets, or nullptr.
const Setting* switchSetting(std::string_view name);
// The setting stored after the 48 lines under this name (any case), or nullptr.
const Setting* laterSetting(std::string_view name);

// Switch names are compared whole and without regard to letter case.
bool sameSwitchName(std::string_view typed, std::string_view name);

// Sets the value through the setting's own setter; false when refused, with
// the reason in errType. The value may be converted on the way (upper case),
// as the switch reports it. Underscores are not turned into blanks here.
bool applySetting(const Setting& s, std::string& value);
// True when the element holds its default text.
bool atDefault(const Setting& s);
// The line that stores a later setting: its switch and its value, with
// blanks written as underscores where the switch reads them so.
std::string settingLine(const Setting& s);

}  // namespace morvak
