// Runs the built program in a directory of its own and reads what it wrote.
#pragma once

#include <cstddef>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace morvak::test {

// A fresh temporary directory, removed with everything in it at the end of its scope.
struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

// The current directory changed to `dir` for the scope, then back; the
// program's own files (morvak.cfg, MORVAK.ICS) are looked for there.
struct WorkingDir {
  std::string old;
  explicit WorkingDir(const std::string& dir);
  ~WorkingDir();
  WorkingDir(const WorkingDir&) = delete;
  WorkingDir& operator=(const WorkingDir&) = delete;
};

struct RunResult {
  int status = -1;   // exit status, -1 when the program did not exit normally
  std::string out;   // standard output and standard error together
};

// Runs build/morvak in `dir` with the words `args`, feeding `input` to its
// standard input.
RunResult runMorvak(const std::string& dir, const std::vector<std::string>& args,
                    const std::string& input = "");

// Runs a shell script in `dir` (stdin from /dev/null, stdout and stderr
// together through a pipe).
RunResult runShell(const std::string& dir, const std::string& script);

// True when `tool` is a program on the PATH.
bool haveTool(const std::string& tool);

// VISUAL and EDITOR as they were when it was made; while it lives they may
// be changed, and the old values come back at the end.
struct SavedEditorVariables {
  std::string visual, editor;
  bool hadVisual = false, hadEditor = false;
  SavedEditorVariables();
  ~SavedEditorVariables();
  SavedEditorVariables(const SavedEditorVariables&) = delete;
  SavedEditorVariables& operator=(const SavedEditorVariables&) = delete;
};

// While it lives, VISUAL and EDITOR name `true`, so that the editor which
// -icons starts returns at once; the old values come back at the end.
struct QuietEditorGuard {
  SavedEditorVariables saved;
  QuietEditorGuard();
};

std::string readFile(const std::string& path);
// The text of an open stream from its start.
std::string streamText(std::FILE* f);
// True when part stands somewhere in text.
inline bool contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}
// How often part stands in text, overlapping places counted.
inline std::size_t countOf(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}
void writeFile(const std::string& path, const std::string& content);
bool fileExists(const std::string& path);
// The names in a directory.
std::set<std::string> dirEntries(const std::string& dir);
// Lines of a text, split at line feeds (a final line end gives no empty line).
std::vector<std::string> splitLines(const std::string& text);
// A text in single quotes for /bin/sh.
std::string shellQuote(const std::string& s);
// A file of the repository's examples/ folder.
std::string examplePath(const std::string& name);

}  // namespace morvak::test
