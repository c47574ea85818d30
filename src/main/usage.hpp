// The two answers every command-line program gives today: a short usage
// and the version, printed at once; nothing is read, stored or run.
#pragma once

namespace morvak {

// When a word of the command line is "--help" or "--version", prints the
// usage or the version (the first such word decides) and gives true.
bool answerUsageWords(int argc, char** argv);

}  // namespace morvak
