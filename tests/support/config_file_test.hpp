// The fixture of the tests that read and write morvak.cfg: the build facts
// and the default settings, a fresh working directory for the file, and
// the file read and written as the run sequence does it.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "cfg/defaults.hpp"
#include "support/run_morvak.hpp"
#include "util/exit_status.hpp"

namespace morvak::test {

class ConfigFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    name = defCfgFile;  // in the working directory
  }

  // confFile on the directory's file; its result and what the run prints of it.
  bool load(std::string& out) {
    ::testing::internal::CaptureStdout();
    // As the run sequence reads it: what failed printed and noted once.
    const Outcome read = confFile(cfgState);
    out = ::testing::internal::GetCapturedStdout() + cfgState.failure;
    noteOutcome(verdict, read);
    return read == Outcome::done;
  }
  // The text written as the file, then read.
  bool loadText(const std::string& text, std::string& out) {
    writeFile(name, text);
    return load(out);
  }
  // writeCfgFile; its result and what it printed.
  bool write(std::string& out) {
    ::testing::internal::CaptureStdout();
    const bool ok = writeCfgFile(cfgState);
    out = ::testing::internal::GetCapturedStdout();
    return ok;
  }

  TempDir dir;
  WorkingDir here{dir.path};  // where morvak.cfg is
  ConfigFileState cfgState;   // the configuration file as the test read it
  RunVerdict verdict;         // what the run sequence noted of the read
  std::string name;
};

}  // namespace morvak::test
