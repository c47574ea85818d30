#include "ps/ps_file.hpp"

#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/config_file.hpp"
#include "cfg/build_info.hpp"
#include "platform/streams.hpp"
#include "ps/icons.hpp"
#include "ps/label_face.hpp"
#include "ps/run_files.hpp"
#include "ps/placement.hpp"
#include "ps/prolog.hpp"
#include "util/files.hpp"

namespace morvak {

std::FILE* p_psFile = nullptr;
// Set when any write to the document failed (a full disk, for one).
static bool writeFailed = false;

// Hands text to the system, all of it, past the stream's buffer.
static bool writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// From this size on a text goes to the system at once, after what the buffer
// holds, without being copied into the buffer first: the records of a large
// log come in such blocks.
constexpr std::size_t directWrite = std::size_t{1} << 16;

void sPS(std::string_view text) {
  if (p_psFile == nullptr || text.empty()) return;
  // A stream in memory has no descriptor, and takes everything through fwrite.
  const int fd = ::fileno(p_psFile);
  if (text.size() >= directWrite && fd >= 0) {
    if (std::fflush(p_psFile) != 0 || !writeAll(fd, text)) writeFailed = true;
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), p_psFile) != text.size()) writeFailed = true;
}

void oPS(std::string_view text) {
  sPS(text);
  sPS("\n");
}

bool PS_print_header() { return PS_print_header(runFilesOfSettings()); }

bool PS_print_header(const RunFiles& files) {
  writeFailed = false;
  if (p_psFile != nullptr) return false;  // one document at a time
  if (isRunInput(files, cfg.dest.s)) {
    std::printf("Output file %s is an input file of morvak; nothing written.\n",
                cfg.dest.s.c_str());
    return false;
  }
  // A document on standard output sends the console text to standard error.
  p_psFile = openOutputFile(cfg.dest.s);
  if (p_psFile == nullptr) {
    std::printf("Creating %s From empty.\n", cfg.dest.s.c_str());
    return false;
  }
  // A large buffer: a log of many QSOs gives tens of megabytes of records,
  // and each write call to the system moves a megabyte of them.
  static char buffer[1 << 20];
  std::setvbuf(p_psFile, buffer, _IOFBF, sizeof buffer);
  PS_header(files);
  return true;
}

bool PS_close() {
  if (p_psFile == nullptr) return false;
  if (std::ferror(p_psFile) != 0) writeFailed = true;
  if (std::fclose(p_psFile) != 0) writeFailed = true;
  p_psFile = nullptr;
  // The failure belongs to the document just closed, not to the next one.
  const bool written = !writeFailed;
  writeFailed = false;
  return written;
}

bool PS_isOpen() { return p_psFile != nullptr; }

// "%" and 76 "=".
static std::string separator() { return "%" + std::string(76, '='); }

void PS_comments(bool level3) {
  oPS("%!PS-Adobe-3.0");
  oPS("%%Picture: QSL Card");
  oPS("%%Creator: VALDRO");
  sPS("%%Created by morvak, compilation: ");
  oPS(compile_date);
  if (level3) oPS("%%LanguageLevel: 3");
  // A label sheet names its paper, A4 too.
  const bool letterPage = documentLabels.on ? documentLabels.sheet.letter : letterPaper;
  if (documentLabels.on && !letterPage) {
    oPS("%%DocumentMedia: A4 595 842 0 () ()");
  } else if (letterPage) {
    oPS("%%DocumentMedia: Letter 612 792 0 () ()");
  }

  // The notice block.
  oPS(separator());
  oPS("% morvak - QSL cards in PostScript from the text log of a logging program");
  oPS("%");
  oPS("% This document and the PostScript procedures in it were written by");
  oPS("% morvak. You may print, copy and change them freely to make your own");
  oPS("% QSL cards. They come as they are, without any warranty; check a test");
  oPS("% print before you print a whole stack of cards.");
  oPS("%");
  oPS("% The program, its manual and its latest version:");
  sPS("%     ");
  oPS(morvak_url);
  sPS("%     ");
  oPS(morvak_mail);
  oPS("% Postal contact: please write via the web address above.");
  oPS("%");
  oPS("% 73 and good DX!");
  oPS(separator());

  // The contributors block: a logo's line only for the logo named in the
  // configuration.
  oPS("% Contributions:");
  oPS("%   the extended character encoding vector was contributed by a user");
  oPS("%   of morvak;");
  if (cfg.logo.s == "ARRL") oPS("%   the ARRL logo drawing was contributed by a user of morvak;");
  if (cfg.logo.s == "RSGB") oPS("%   the RSGB logo drawing was contributed by a user of morvak;");
  if (cfg.logo.s == "DARC") oPS("%   the DARC logo drawing was contributed by a user of morvak;");
  oPS("%   the program and the rest of this document are made by the morvak");
  oPS("%   project.");
  oPS("%");
  oPS(separator());

  // The page size, asked for before anything is drawn. An interpreter without
  // setpagedevice skips the request, and one that refuses the size goes on
  // with its own: the mark and cleartomark take away whatever the failed
  // request left on the stack.
  if (documentLabels.on && !letterPage) {
    oPS("[{/setpagedevice where {pop 1 dict dup /PageSize [595 842] put setpagedevice} if} "
        "stopped cleartomark");
  } else if (letterPage) {
    oPS("[{/setpagedevice where {pop 1 dict dup /PageSize [612 792] put setpagedevice} if} "
        "stopped cleartomark");
  }
}

}  // namespace morvak
