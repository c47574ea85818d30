/*
 * Builds gs command lines, runs them through the shell and turns what comes back into values a
 * test can check. captureCommand is the shared step and gives the printed text and the exit
 * status. runGhostscript reads the page count and stack depth out of that text and printsCleanly
 * judges them, while renderPage and renderGray go by the status, since their picture goes to a
 * file. File names pass through shellQuote because a shell parses the command.
 */
#include "support/ghostscript.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "support/run_morvak.hpp"

namespace morvak::test {

static std::string captureCommand(const std::string& command, int& status) {
  std::string out;
  std::FILE* p = popen(command.c_str(), "r");
  if (p == nullptr) {
    status = -1;
    return out;
  }
  char buf[4096];
  std::size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  // The pipe has been read to its end here, so the command cannot be stuck on a full pipe while
  // pclose waits for it.
  const int raw = pclose(p);
  status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  return out;
}

GsResult runGhostscript(const std::string& psFile) {
  GsResult r;
  // The bbox device reports one bounding box per page (also for a blank one);
  // after the document, the depth of the operand stack is printed.
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox " +
                              shellQuote(psFile) +
                              " -c \"count (MVKSTACK=) print == flush\" 2>&1";
  r.output = captureCommand(command, r.status);
  // The text is searched too, so a reported error counts even when gs exits with 0.
  r.error = r.status != 0 || r.output.find("Error:") != std::string::npos;
  std::istringstream lines(r.output);
  std::string line;
  while (std::getline(lines, line)) {
    // The match must be at the start of the line, so a %%HiResBoundingBox line does not count the
    // page twice.
    if (line.rfind("%%BoundingBox:", 0) == 0) ++r.pages;
    const auto at = line.find("MVKSTACK=");
    // The 9 skips "MVKSTACK=", so "MVKSTACK=2" gives 2. Without such a line the depth stays -1,
    // which printsCleanly refuses as well.
    if (at != std::string::npos) r.stack = std::stoi(line.substr(at + 9));
  }
  return r;
}

::testing::AssertionResult printsCleanly(const std::string& psFile, int pages) {
  const GsResult r = runGhostscript(psFile);
  if (r.error) return ::testing::AssertionFailure() << "PostScript error in " << psFile << ":\n" << r.output;
  if (r.stack != 0)
    return ::testing::AssertionFailure() << r.stack << " operands left on the stack by " << psFile;
  if (r.pages != pages)
    return ::testing::AssertionFailure() << psFile << " printed " << r.pages << " pages, expected " << pages;
  return ::testing::AssertionSuccess();
}

bool renderPage(const std::string& psFile, const std::string& png, int dpi, int page) {
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r" +
                              std::to_string(dpi) + " -dFirstPage=" + std::to_string(page) +
                              " -dLastPage=" + std::to_string(page) + " -sOutputFile=" +
                              shellQuote(png) + " " + shellQuote(psFile) + " 2>&1";
  int status = 0;
  captureCommand(command, status);
  return status == 0;
}

int Raster::at(double x, double y, int dpi) const {
  const int col = static_cast<int>(x * dpi / 72.0);
  // Page y grows upward, rows grow downward. At 144 dpi and height 1684, y = 36 lies 72 rows up,
  // in row 1684 - 1 - 72 = 1611.
  const int row = height - 1 - static_cast<int>(y * dpi / 72.0);
  if (col < 0 || row < 0 || col >= width || row >= height) return -1;
  return static_cast<unsigned char>(pixels[static_cast<std::size_t>(row) * width + col]);
}

Raster renderGray(const std::string& psFile, int dpi, int page) {
  Raster r;
  const std::string pgm = psFile + ".page.pgm";
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" +
                              std::to_string(dpi) + " -dFirstPage=" + std::to_string(page) +
                              " -dLastPage=" + std::to_string(page) + " -sOutputFile=" +
                              shellQuote(pgm) + " " + shellQuote(psFile) + " 2>&1";
  int status = 0;
  captureCommand(command, status);
  if (status != 0) return r;
  std::ifstream in(pgm, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> r.width >> r.height >> maxval;
  // One whitespace byte separates the header from the pixels; left unread, it would shift the
  // whole picture by one pixel.
  in.get();
  if (magic != "P5" || r.width <= 0 || r.height <= 0) return Raster{};
  r.pixels.resize(static_cast<std::size_t>(r.width) * r.height);
  in.read(r.pixels.data(), static_cast<std::streamsize>(r.pixels.size()));
  std::remove(pgm.c_str());
  return r;
}

}  // namespace morvak::test
