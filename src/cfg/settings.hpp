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

struct Setting;

// How a setting's value is checked and applied: true when taken; when
// refused, false with the reason in errType. The value may be converted on
// the way (upper case, an offset for L, R or C), as the switch reports it.
using SetFunction = bool (*)(const Setting& s, std::string& value);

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
  SetFunction set = nullptr;                // checks and applies a value; nullptr: none is set
  bool blanks = false;                      // the switch turns underscores into blanks
  const char* choices = nullptr;            // for letters and word
  const char* refusal = nullptr;            // errType of a refused letters, word or date value
  const char* label = nullptr;              // its line in -shcfg; nullptr: not shown
  const char* par = nullptr;                // the manual's parameter column (later settings)
  const char* help = nullptr;               // the manual's action text (later settings)
};

// Every setting: the elements in record order (the defaults are applied in
// it), then the nine positions in the order of qsoPositions.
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

// Sets the value through the setting's own function; false when refused,
// with the reason in errType. Underscores are not turned into blanks here.
bool applySetting(const Setting& s, std::string& value);
// True when the element holds its default text.
bool atDefault(const Setting& s);
// The line that stores a later setting: its switch and its value, with
// blanks written as underscores where the switch reads them so.
std::string settingLine(const Setting& s);

// The functions of the rows with a rule of their own, also called alone.
// -XOFFSET: a number, or L, R or C for the left, right or centre of the
// sheet by the number of cards per sheet.
bool chk_x_offset(cfgElType& c, std::string& p);
// -SLOG: a log program's name, which also sets its preset.
bool chk_logProg(cfgElType& c, std::string& p);

}  // namespace morvak
