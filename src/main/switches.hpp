// Command-line switches.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "util/exit_status.hpp"

namespace morvak {

// The switches whose work reaches past the configuration record, each with
// its function: those that act at once and set no element, and -ICONS,
// which also opens the icon file in the editor. Every other switch sets the
// element or position of its row of the settings table through the
// function of that row.
// One run as its switches see it, made by the run sequence: the
// configuration file as the run read it (with what the switches so far
// set) and the verdict the run ends with.
struct RunState {
  ConfigFileState file;
  RunVerdict verdict;
};

struct ActionSwitch {
  const char* name;
  bool (*act)(RunState& run, std::string& value);
};

std::span<const ActionSwitch> actionSwitches();

// The configuration file read into run.file, then the switches of the
// command line; true when cards are to be made.
bool getCfg(RunState& run, int argc, char** argv);
// One switch of the command line; run.file notes the elements it sets.
bool redefCfg(RunState& run, std::string_view s);
bool chk_blanks(RunState& run, std::string_view p);

}  // namespace morvak
