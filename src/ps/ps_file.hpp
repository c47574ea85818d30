// The PostScript output file: its handle, the two write primitives, opening
// with the header and prolog, and closing.
#pragma once

#include <cstdio>
#include <string_view>

namespace morvak {

struct RunFiles;

extern std::FILE* p_psFile;  // valid from PS_print_header until PS_close

void oPS(std::string_view text);  // the text and a line end
void sPS(std::string_view text);  // the text, no line end
// Opens the file named by cfg.dest and writes header and prolog.
// False when the file could not be created, or when cfg.dest names one of
// the files of the run (nothing is opened or written then).
bool PS_print_header(const RunFiles& files);
// The same with the files of the settings in force.
bool PS_print_header();
// Closes the file. False when any write or the close failed.
bool PS_close();
// True while a document is open.
bool PS_isOpen();

// The comment lines at the top of the document: the four header comments
// (and the language level a document of PNG pictures needs), the notice
// block and the contributors block.
void PS_comments(bool level3 = false);

}  // namespace morvak
