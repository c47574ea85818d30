/*
 * Pushes both sources through one callback, in order.
 */
#include "util/stream_feed.hpp"

namespace morvak {

bool feedHeadAndStream(std::string_view head, std::FILE* f, TakeBytes take, void* ctx) {
  if (!head.empty()) take(head.data(), head.size(), ctx);
  if (f == nullptr) return !head.empty();
  char buf[16384];
  std::size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) take(buf, n, ctx);
  // A zero from fread means end or error; ferror tells which.
  return std::ferror(f) == 0;
}

}  // namespace morvak
