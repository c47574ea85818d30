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

// The current directory for the lifetime of the object.
struct InDir {
  std::filesystem::path before = std::filesystem::current_path();
  explicit InDir(const std::string& dir) { std::filesystem::current_path(dir); }
  ~InDir() { std::filesystem::current_path(before); }
  InDir(const InDir&) = delete;
  InDir& operator=(const InDir&) = delete;
};

inline void startCapture() {
  std::fflush(stdout);
  testing::internal::CaptureStdout();
}
inline std::string endCapture() {
  std::fflush(stdout);
  return testing::internal::GetCapturedStdout();
}

inline std::size_t countOf(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The lines of the manual's section on the later settings, which follows
// its last line of before (the build date, line 193).
inline std::vector<std::string> moreSettingsLines() {
  std::FILE* f = std::tmpfile();
  std::FILE* const savedFile = manFile;
  const int16_t savedDest = dest;
  manFile = f;
  dest = 1;
  man_moreSettings();
  dest = savedDest;
  manFile = savedFile;
  std::rewind(f);
  std::string s;
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) s += static_cast<char>(c);
  std::fclose(f);
  return splitLines(s);
}

}  // namespace morvak::test
