// File-name utilities.
#pragma once

#include <string>

namespace morvak {

// True when the file can be opened for reading; it is closed again at once.
bool file_exist(const std::string& fn);
// True when both names lead to the same existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b);
// True when the name leads to a directory.
bool is_directory(const std::string& fn);

}  // namespace morvak
