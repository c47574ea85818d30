// Running one command line through the command interpreter.
#pragma once

#include <string>

namespace morvak {

// Hands the line to /bin/sh -c unchanged and waits for it. Returns its status.
int runCommand(const std::string& line);
// Starts the user's editor (VISUAL, else EDITOR, else vi) on a file and waits.
int runEditor(const std::string& file);

}  // namespace morvak
