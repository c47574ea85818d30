#include "util/files.hpp"

#include <sys/stat.h>

#include <cstdio>

namespace morvak {

bool file_exist(const std::string& fn) {
  std::FILE* f = std::fopen(fn.c_str(), "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {};
  struct stat sb {};
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

bool is_directory(const std::string& fn) {
  struct stat st {};
  return stat(fn.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace morvak
