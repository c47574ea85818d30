// Bytes kept in the document as ASCII85 text, read back by the
// ASCII85Decode filter.
#pragma once

#include <string_view>

namespace morvak {

struct Document;

// Writes the bytes as ASCII85 (four bytes as five characters from "!" to
// "u", "z" for four NUL bytes, a last group of n bytes as n + 1 characters)
// in lines of 75 characters, each beginning with a blank, which the filter
// skips, so that no line of the data can look like a comment of the
// document's structure ("%%"); the last line ends with "~>" and a line end.
// Written in blocks: a photo makes megabytes of it.
void writeAscii85Lines(Document& doc, std::string_view bytes);

}  // namespace morvak
