// A log read as its start, already in memory, and then the rest of its
// stream, handed on in blocks: the readers that take bytes (ADIF, Cabrillo)
// see one run of bytes, wherever the start ends.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string_view>

namespace morvak {

using TakeBytes = void (*)(const char* p, std::size_t n, void* ctx);

// Hands `head`, then the stream f (null: nothing follows) to its end, to
// take. False when a read of f failed, or when there is nothing at all to
// read (no head and no stream).
bool feedHeadAndStream(std::string_view head, std::FILE* f, TakeBytes take, void* ctx);

}  // namespace morvak
