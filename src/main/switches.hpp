// Command-line switches.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cfg/config.hpp"
#include "cfg/config_file.hpp"

namespace morvak {

// The switches whose work reaches past the configuration record, each with
// its function: those that act at once and set no element, and -ICONS,
// which also opens the icon file in the editor. Every other switch sets the
// element or position of its row of the settings table through the
// function of that row.
struct ActionSwitch {
  const char* name;
  // `file` is the configuration file as the run read it, with what the
  // switches before this one set.
  bool (*run)(ConfigFileState& file, std::string& value);
};

std::span<const ActionSwitch> actionSwitches();

// The configuration file read into `file`, then the switches of the command
// line; true when cards are to be made.
bool getCfg(ConfigFileState& file, int argc, char** argv);
// One switch of the command line; `file` notes the elements it sets.
bool redefCfg(ConfigFileState& file, std::string_view s);
bool chk_blanks(const ConfigFileState& file, std::string_view p);

}  // namespace morvak
