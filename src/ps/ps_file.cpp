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
#include "ps/run_files.hpp"
#include "ps/placement.hpp"
#include "ps/prolog.hpp"
#include "util/files.hpp"

namespace morvak {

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

void sPS(Document& doc, std::string_view text) {
  if (doc.file == nullptr || text.empty()) return;
  // A stream in memory has no descriptor, and takes everything through fwrite.
  const int fd = ::fileno(doc.file);
  if (text.size() >= directWrite && fd >= 0) {
    if (std::fflush(doc.file) != 0 || !writeAll(fd, text)) doc.writeFailed = true;
    return;
  }
  if (std::fwrite(text.data(), 1, text.size(), doc.file) != text.size()) doc.writeFailed = true;
}

void oPS(Document& doc, std::string_view text) {
  sPS(doc, text);
  sPS(doc, "\n");
}

bool PS_print_header(Document& doc, const RunFiles& files) {
  if (doc.file != nullptr) return false;  // one document at a time
  doc.writeFailed = false;
  doc.inputFailed = false;
  if (isRunInput(files, cfg.dest.s)) {
    std::printf("Output file %s is an input file of morvak; nothing written.\n",
                cfg.dest.s.c_str());
    return false;
  }
  if (const std::string why = outputRefusal(files.foreign, cfg.dest); !why.empty()) {
    std::printf("Output file %s is %s; nothing written.\n", cfg.dest.s.c_str(), why.c_str());
    return false;
  }
  // A document on standard output sends the console text to standard error.
  doc.file = openOutputFile(cfg.dest.s);
  if (doc.file == nullptr) {
    std::printf("Creating %s From empty.\n", cfg.dest.s.c_str());
    return false;
  }
  // A large buffer: a log of many QSOs gives tens of megabytes of records,
  // and each write call to the system moves a megabyte of them.
  constexpr std::size_t bufferSize = std::size_t{1} << 20;
  if (!doc.buffer) doc.buffer = std::make_unique_for_overwrite<char[]>(bufferSize);
  std::setvbuf(doc.file, doc.buffer.get(), _IOFBF, bufferSize);
  PS_header(doc, files);
  return true;
}

bool PS_close(Document& doc) {
  if (doc.file == nullptr) return false;
  if (std::ferror(doc.file) != 0) doc.writeFailed = true;
  if (std::fclose(doc.file) != 0) doc.writeFailed = true;
  doc.file = nullptr;
  doc.cardMarkProcs = false;
  // The failure belongs to the document just closed, not to the next one.
  const bool written = !doc.writeFailed;
  doc.writeFailed = false;
  return written;
}

bool PS_isOpen(const Document& doc) { return doc.file != nullptr; }

// "%" and 76 "=".
static std::string separator() { return "%" + std::string(76, '='); }

void PS_comments(Document& doc, bool level3) {
  oPS(doc, "%!PS-Adobe-3.0");
  oPS(doc, "%%Picture: QSL Card");
  oPS(doc, "%%Creator: VALDRO");
  sPS(doc, "%%Created by morvak, compilation: ");
  oPS(doc, compile_date);
  if (level3) oPS(doc, "%%LanguageLevel: 3");
  // A label sheet names its paper, A4 too.
  if (doc.letterPaper) {
    oPS(doc, "%%DocumentMedia: Letter 612 792 0 () ()");
  } else if (doc.labels.on) {
    oPS(doc, "%%DocumentMedia: A4 595 842 0 () ()");
  }

  // The notice block.
  oPS(doc, separator());
  oPS(doc, "% morvak - QSL cards in PostScript from the text log of a logging program");
  oPS(doc, "%");
  oPS(doc, "% This document and the PostScript procedures in it were written by");
  oPS(doc, "% morvak. You may print, copy and change them freely to make your own");
  oPS(doc, "% QSL cards. They come as they are, without any warranty; check a test");
  oPS(doc, "% print before you print a whole stack of cards.");
  oPS(doc, "%");
  oPS(doc, "% The program, its manual and its latest version:");
  sPS(doc, "%     ");
  oPS(doc, morvak_url);
  sPS(doc, "%     ");
  oPS(doc, morvak_mail);
  oPS(doc, "% Postal contact: please write via the web address above.");
  oPS(doc, "%");
  oPS(doc, "% 73 and good DX!");
  oPS(doc, separator());

  // The contributors block: a logo's line only for the logo named in the
  // configuration.
  oPS(doc, "% Contributions:");
  oPS(doc, "%   the extended character encoding vector was contributed by a user");
  oPS(doc, "%   of morvak;");
  if (cfg.logo.s == "ARRL") oPS(doc, "%   the ARRL logo drawing was contributed by a user of morvak;");
  if (cfg.logo.s == "RSGB") oPS(doc, "%   the RSGB logo drawing was contributed by a user of morvak;");
  if (cfg.logo.s == "DARC") oPS(doc, "%   the DARC logo drawing was contributed by a user of morvak;");
  oPS(doc, "%   the program and the rest of this document are made by the morvak");
  oPS(doc, "%   project.");
  oPS(doc, "%");
  oPS(doc, separator());

  // The page size, asked for before anything is drawn. An interpreter without
  // setpagedevice skips the request, and one that refuses the size goes on
  // with its own: the mark and cleartomark take away whatever the failed
  // request left on the stack.
  if (doc.letterPaper) {
    oPS(doc, "[{/setpagedevice where {pop 1 dict dup /PageSize [612 792] put setpagedevice} if} "
        "stopped cleartomark");
  } else if (doc.labels.on) {
    oPS(doc, "[{/setpagedevice where {pop 1 dict dup /PageSize [595 842] put setpagedevice} if} "
        "stopped cleartomark");
  }
}

}  // namespace morvak
