#include "ps/run_files.hpp"

#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "util/files.hpp"

namespace morvak {

RunFiles runFilesOfSettings(const ConfigFileState& config) {
  RunFiles f;
  f.log = cfg.logFileName.s;
  f.config = defCfgFile;
  f.iconFile = iconFile;
  f.iconsOn = cfg.icons.b;
  if (f.iconsOn) f.icons = readIconFile(f.iconFile);
  if (cfg.photo.b) f.photo = cfg.photo.s;
  f.foreign = config.foreign;
  return f;
}

bool isRunInput(const RunFiles& files, const std::string& name) {
  if (sameFileName(name, files.log) || sameFileName(name, files.config) ||
      sameFileName(name, files.iconFile))
    return true;
  if (files.photo != "0" && sameFileName(name, files.photo)) return true;
  if (!files.iconsOn) return false;
  // The EPS files are read while the prolog is written, after the document
  // has been opened; opening one of them for writing would empty it first.
  for (const IconEntry& e : files.icons.entries)
    if (sameFileName(name, e.name)) return true;
  return false;
}

}  // namespace morvak
