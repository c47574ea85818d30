// File-name utilities.
#pragma once

#include <cstdio>
#include <string>

namespace morvak {

// True when the file can be opened for reading; it is closed again at once.
// A named pipe is opened without waiting for a writer.
bool file_exist(const std::string& fn);
// True when both names lead to the same existing file (same device and inode).
bool same_file(const std::string& a, const std::string& b);
// True when both names name one file: the same existing file, or the same
// place where the names finally lead (whereNameLeads), for a file not made
// yet. Empty names name nothing.
bool sameFileName(const std::string& a, const std::string& b);
// Where a name finally leads: its symbolic links followed, whether the file
// at their end exists or not, as a full path with "." and ".." resolved and
// the links of its existing folders followed.
std::string whereNameLeads(const std::string& name);
// True when the name leads to a directory.
bool is_directory(const std::string& fn);

// What a name of the program's own files (the configuration, the icon
// definitions) leads to, judged before anything is opened. A symbolic link
// is followed only when it belongs to the user who runs the program, link by
// link; it must end at a regular file or at a name that does not exist yet.
enum class PlainKind {
  regular,  // `path` is a regular file
  missing,  // nothing is there yet; `path` is where the file would be made
  refused,  // anything else: a directory, a pipe, a device, a foreign link; see `reason`
};
struct PlainFile {
  PlainKind kind = PlainKind::refused;
  std::string path;    // the name itself, or the end of its links
  std::string reason;  // for `refused`: why, as a short clause ("it is a named pipe")
};
PlainFile lookUpPlainFile(const std::string& name);

// The directory part of a path ("." for a bare name).
std::string directoryOf(const std::string& path);

// Opens a name that lookUpPlainFile finds regular for reading, without ever
// waiting on a pipe or a device put there meanwhile. nullptr when it is
// missing (`reason` empty) or refused or fails to open (`reason` says why).
std::FILE* openPlainFile(const std::string& name, std::string& reason);

}  // namespace morvak
