// ASCII85 text read back, to hold what a document carries against the bytes
// it was written from.
#pragma once

#include <string>
#include <string_view>

namespace morvak::test {

// The bytes of ASCII85 text up to its "~>", blanks and line ends skipped.
std::string decodeAscii85(std::string_view text);

}  // namespace morvak::test
