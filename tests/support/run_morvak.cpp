/*
 * Gives tests a directory, a working directory and editor variables that are put back at the end
 * of a scope, and runs programs while collecting their output. runMorvak starts the binary
 * directly with its input and output in files; runShell and haveTool go through /bin/sh and a
 * pipe. The small file and text helpers serve these runs and the checks made on their results.
 */
#include "support/run_morvak.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace morvak::test {

TempDir::TempDir() {
  // mkdtemp replaces the X's in place, so the pattern has to be a writable string.
  std::string pattern = (std::filesystem::temp_directory_path() / "morvak-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path = pattern;
}

TempDir::~TempDir() {
  // The error code overloads keep a failed cleanup from throwing out of the destructor.
  std::error_code ec;
  // A test may have made the directory read-only; give the rights back first.
  std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path, ec);
}

WorkingDir::WorkingDir(const std::string& dir) : old(std::filesystem::current_path().string()) {
  if (chdir(dir.c_str()) != 0) std::abort();
}

// When a TempDir is declared before the WorkingDir that enters it, reverse destruction leaves the
// directory before it is removed.
WorkingDir::~WorkingDir() {
  if (chdir(old.c_str()) != 0) std::abort();
}

RunResult runMorvak(const std::string& dir, const std::vector<std::string>& args,
                    const std::string& input) {
  RunResult r;
  // The two files stand beside the directory, not in it, so a listing of it shows no files of the
  // harness. The child opens them after its chdir, so dir must be an absolute path.
  const std::string inPath = dir + ".stdin";
  const std::string outPath = dir + ".stdout";
  writeFile(inPath, input);
  const pid_t pid = fork();
  if (pid == 0) {
    // The child leaves by _exit, which neither flushes stdio buffers copied from the parent nor
    // runs its exit handlers. Status 127 means that the program was not started.
    if (chdir(dir.c_str()) != 0) _exit(127);
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0) _exit(127);
    dup2(in, 0);
    // Both outputs share one open file and its offset, so their texts follow each other instead of
    // overwriting.
    dup2(out, 1);
    dup2(out, 2);
    std::vector<char*> argv;
    std::string bin = MORVAK_BIN;
    argv.push_back(bin.data());
    // execv wants pointers to writable characters, so the words are copied; the copies must live
    // until the call.
    std::vector<std::string> words = args;
    for (auto& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(bin.c_str(), argv.data());
    _exit(127);
  }
  int raw = 0;
  waitpid(pid, &raw, 0);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = readFile(outPath);
  std::remove(inPath.c_str());
  std::remove(outPath.c_str());
  return r;
}

RunResult runShell(const std::string& dir, const std::string& script) {
  RunResult r;
  // The parentheses make the redirections cover the whole script, not just its last command. If cd
  // fails, the script does not run.
  const std::string command = "cd " + shellQuote(dir) + " && ( " + script + " ) 2>&1 </dev/null";
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) return r;
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int raw = pclose(p);
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return r;
}

bool haveTool(const std::string& tool) {
  const TempDir d;
  return runShell(d.path, "command -v " + shellQuote(tool) + " >/dev/null").status == 0;
}

// The flags tell an unset variable from an empty one. The values are copied because a later setenv
// may invalidate what getenv returned.
SavedEditorVariables::SavedEditorVariables() {
  if (const char* v = std::getenv("VISUAL")) {
    hadVisual = true;
    visual = v;
  }
  if (const char* e = std::getenv("EDITOR")) {
    hadEditor = true;
    editor = e;
  }
}

SavedEditorVariables::~SavedEditorVariables() {
  if (hadVisual) {
    setenv("VISUAL", visual.c_str(), 1);
  } else {
    unsetenv("VISUAL");
  }
  if (hadEditor) {
    setenv("EDITOR", editor.c_str(), 1);
  } else {
    unsetenv("EDITOR");
  }
}

// The member saved is built before this body runs, so it holds the values from before the change.
QuietEditorGuard::QuietEditorGuard() {
  setenv("VISUAL", "true", 1);
  setenv("EDITOR", "true", 1);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string streamText(std::FILE* f) {
  std::rewind(f);
  std::string s;
  // c is an int so that a byte 0xFF is not mistaken for EOF.
  for (int c = std::getc(f); c != EOF; c = std::getc(f)) s += static_cast<char>(c);
  return s;
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}

bool fileExists(const std::string& path) { return std::filesystem::exists(path); }

std::set<std::string> dirEntries(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir))
    names.insert(e.path().filename().string());
  return names;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Nothing is special to the shell inside single quotes except the quote itself, which is closed,
// escaped and reopened: it's becomes 'it'\''s'.
std::string shellQuote(const std::string& s) {
  std::string q = "'";
  for (char c : s) {
    if (c == '\'')
      q += "'\\''";
    else
      q += c;
  }
  return q + "'";
}

std::string examplePath(const std::string& name) {
  return std::string(MORVAK_SOURCE_DIR) + "/examples/" + name;
}

}  // namespace morvak::test
