// The console key of the page prompts.
#pragma once

namespace morvak {

// One key: on a terminal read with echo and without waiting for Enter; from
// any other standard input the next byte, and at its end a key that is not Q.
char readKey();
// The next character of line-buffered standard input (EOF gives '\n').
char readAnswer();
// The width in columns of the terminal that standard output writes to; 0
// when standard output is no terminal (a pipe, a file) or tells no width.
int terminalColumns();

}  // namespace morvak
