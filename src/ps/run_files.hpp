// The files of a run, taken once after the switches: the log, the
// configuration file, the icon definition file with its entries and their
// EPS files (read once, with icons on), the picture behind the card, the
// document and the sent log. The
// check that no output is an input and the prolog both use this one set.
#pragma once

#include <string>

#include "cfg/config_file.hpp"
#include "ps/icons.hpp"

namespace morvak {

struct RunFiles {
  std::string log;       // cfg.logFileName
  std::string config;    // the configuration file
  std::string iconFile;  // the icon definition file
  IconFileRead icons;    // its entries, read with icons on; none with icons off
  bool iconsOn = false;
  std::string photo = "0";  // the picture behind the card; "0": none
  // The output names the configuration file gave, when it is not the
  // user's own: the document and the sent log refuse them.
  ForeignNames foreign;
};

// The set of the settings in force, under the configuration file as the
// run read it; the icon file is read now when icons are on.
RunFiles runFilesOfSettings(const ConfigFileState& config);
// True when `name` leads to one of the files the run reads: the log, the
// configuration file, the icon definition file, the picture behind the
// card and, with icons on, the files it lists.
bool isRunInput(const RunFiles& files, const std::string& name);

}  // namespace morvak
