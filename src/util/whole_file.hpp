// Replacing a file whole or not at all: the new contents go to a temporary
// file beside the target, which is renamed over the target only when every
// byte of it was written.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace morvak {

enum class WholeFile {
  written,  // the target now holds the new text
  refused,  // the name leads to something that is not replaced; nothing was written
  failed,   // a write, the close or the rename failed; the target is as it was
};

// Replaces the file `name` by `text`. A symbolic link of the user's own is
// kept and the file it leads to is replaced (or made, when it is not there
// yet); a directory, a pipe, a device or a link of another user is refused
// (lookUpPlainFile). The new file gets the permission bits and, where the
// process may set it, the owner of the file it replaces. When the program is
// ended by SIGTERM, SIGINT or SIGHUP while the temporary file exists, that
// file is removed. `reason` says why for `refused` and `failed`.
WholeFile replaceWholeFile(const std::string& name, std::string_view text, std::string& reason);

// A file written piece by piece and put in place whole: the pieces go to a
// temporary file beside the target, which replaces the target only when the
// writer is done and every write succeeded. One at a time, and not while a
// replaceWholeFile is under way.
struct WholeFileStream {
  std::FILE* f = nullptr;  // the temporary file, open for writing; null when none
  std::string target;      // the file it becomes (the end of the name's links)
  std::string temp;
};
// Makes the temporary file for `name`, judged as replaceWholeFile judges it.
// `written` when s.f is open for the pieces.
WholeFile openWholeFile(const std::string& name, WholeFileStream& s, std::string& reason);
// Closes the temporary file and, with `keep`, puts it in place of the target
// (`written`). Without `keep` it removes it (`refused`); when a write, the
// close or the rename failed it removes it too (`failed`, with `reason`).
// The target stays as it was unless it was replaced.
WholeFile closeWholeFile(WholeFileStream& s, bool keep, std::string& reason);

// When set, called with the temporary file's name once its contents are
// written and it is closed, just before it is renamed over the target. Null
// in the program; tests use it to hold a replacement at that point.
extern void (*wholeFileHeldHook)(const char* tempName);

}  // namespace morvak
