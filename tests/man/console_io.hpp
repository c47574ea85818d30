// Standard input fed from a text and standard output captured, for tests of
// the paged output and the manual inside the test program itself.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "man/manual.hpp"
#include "man/pager.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {

// Standard input reads `keys` (then its end) for the lifetime of the object.
struct KeysFrom {
  int saved = -1;
  std::string path;
  explicit KeysFrom(const std::string& keys) {
    path = (std::filesystem::temp_directory_path() / ("morvak-keys-" + std::to_string(getpid())))
               .string();
    writeFile(path, keys);
    std::fflush(stdout);
    saved = dup(0);
    const int fd = open(path.c_str(), O_RDONLY);
    dup2(fd, 0);
    close(fd);
    std::clearerr(stdin);
  }
  // What the program has not read of the keys.
  std::string unread() {
    std::string rest;
    for (int c = std::getc(stdin); c != EOF; c = std::getc(stdin)) rest += static_cast<char>(c);
    return rest;
  }
  ~KeysFrom() {
    unread();  // empties the stdio buffer before the old input comes back
    dup2(saved, 0);
    close(saved);
    std::clearerr(stdin);
    std::remove(path.c_str());
  }
  KeysFrom(const KeysFrom&) = delete;
  KeysFrom& operator=(const KeysFrom&) = delete;
};

inline void startCapture() {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}
inline std::string endCapture() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

// The pager's state as a run begins: output to the console, no line
// counted yet, no Q pressed.
inline void resetPager() {
  lineNo = 0;
  dest = 0;
  ch = 'a';
}

// What `write` puts into the manual file; the pager's destination and file
// are as they were afterwards.
inline std::string manualFileText(void (*write)()) {
  std::FILE* f = std::tmpfile();
  std::FILE* const savedFile = manFile;
  const int16_t savedDest = dest;
  manFile = f;
  dest = 1;
  write();
  dest = savedDest;
  manFile = savedFile;
  const std::string text = streamText(f);
  std::fclose(f);
  return text;
}

// The lines of the manual's section on the later settings, which follows
// its last line of before (the build date, line 193).
inline std::vector<std::string> moreSettingsLines() {
  return splitLines(manualFileText(man_moreSettings));
}

}  // namespace morvak::test
