// The PostScript output file: its handle, the two write primitives, opening
// with the header and prolog, and closing.
#pragma once

#include <cstdio>
#include <string_view>

namespace morvak {

extern std::FILE* p_psFile;  // valid from PS_print_header until PS_close

void oPS(std::string_view text);  // the text and a line end
void sPS(std::string_view text);  // the text, no line end
void PS_outCard(std::string_view record);
// Opens the file named by cfg.dest and writes header and prolog.
// False when the file could not be created (nothing is written then).
bool PS_print_header();
// Closes the file. False when any write or the close failed.
bool PS_close();
// True while a document is open.
bool PS_isOpen();

}  // namespace morvak
