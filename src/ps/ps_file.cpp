#include "ps/ps_file.hpp"

#include "cfg/config.hpp"
#include "ps/prolog.hpp"

namespace morvak {

std::FILE* p_psFile = nullptr;
// Set when any write to the document failed (a full disk, for one).
static bool writeFailed = false;

void sPS(std::string_view text) {
  if (p_psFile == nullptr) return;
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), p_psFile) != text.size())
    writeFailed = true;
}

void oPS(std::string_view text) {
  sPS(text);
  sPS("\n");
}

void PS_outCard(std::string_view record) { oPS(record); }

bool PS_print_header() {
  writeFailed = false;
  p_psFile = std::fopen(cfg.dest.s.c_str(), "w");
  if (p_psFile == nullptr) {
    std::printf("Creating %s From empty.\n", cfg.dest.s.c_str());
    return false;
  }
  PS_header();
  return true;
}

bool PS_close() {
  if (p_psFile == nullptr) return false;
  if (std::ferror(p_psFile) != 0) writeFailed = true;
  if (std::fclose(p_psFile) != 0) writeFailed = true;
  p_psFile = nullptr;
  return !writeFailed;
}

bool PS_isOpen() { return p_psFile != nullptr; }

}  // namespace morvak
