// The ADIF reader beside the line reader: reads an ADIF log of made-up
// records and a text log of the same size line by line, and prints what
// each took. The ADIF reader should stay within a few times the line
// reader's time.
//
//   cmake --build build --target morvak_lib
//   g++ -O2 -std=c++20 -Isrc bench/adif_read_bench.cpp build/libmorvak_lib.a -o /tmp/adif_read_bench
//   /tmp/adif_read_bench 100000
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "log/adif.hpp"
#include "util/line_reader.hpp"

namespace {

std::string manyRecords(int n) {
  std::string s = "made up\n<ADIF_VER:5>3.1.4 <EOH>\n";
  for (int k = 0; k < n; ++k) {
    char rec[200];
    std::snprintf(rec, sizeof rec,
                  "<CALL:6>LA%dQZK <QSO_DATE:8>2024%02d%02d <TIME_ON:4>%02d%02d <FREQ:6>14.%03d"
                  " <MODE:2>CW <RST_SENT:3>599 <EOR>\n",
                  k % 10, k % 12 + 1, k % 28 + 1, k % 24, k % 60, k % 1000);
    s += rec;
  }
  return s;
}

bool writeAll(const std::string& name, const std::string& text) {
  std::FILE* f = std::fopen(name.c_str(), "wb");
  if (f == nullptr) return false;
  const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  using Clock = std::chrono::steady_clock;
  const int n = argc > 1 ? std::atoi(argv[1]) : 100000;
  const std::string dir = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "/tmp";
  const std::string adifName = dir + "/adif_read_bench.adi", textName = dir + "/adif_read_bench.log";
  const std::string adif = manyRecords(n);
  std::string text;
  while (text.size() < adif.size()) text += "01 Jan 98 1234 N0ABC 599 CW 14.025 generated text line\n";
  if (!writeAll(adifName, adif) || !writeAll(textName, text)) {
    std::fprintf(stderr, "cannot write the logs in %s\n", dir.c_str());
    return 1;
  }

  std::FILE* f = std::fopen(textName.c_str(), "r");
  const auto t0 = Clock::now();
  std::string line;
  long lines = 0;
  morvak::fileEnd = false;
  while (!morvak::fileEnd) {
    morvak::readLine(line, f);
    ++lines;
  }
  const double textSecs = std::chrono::duration<double>(Clock::now() - t0).count();
  std::fclose(f);

  f = std::fopen(adifName.c_str(), "rb");
  long count = 0;
  const auto t1 = Clock::now();
  const bool ok = morvak::adif_readLog(
      f, false, [](const morvak::AdifQso&, void* ctx) { ++*static_cast<long*>(ctx); }, &count);
  const double adifSecs = std::chrono::duration<double>(Clock::now() - t1).count();
  std::fclose(f);
  std::remove(adifName.c_str());
  std::remove(textName.c_str());

  std::printf("%zu bytes each: text log %ld lines in %.3f s, ADIF log %ld QSOs in %.3f s (%.1f times)\n",
              adif.size(), lines, textSecs, count, adifSecs, textSecs > 0 ? adifSecs / textSecs : 0.0);
  return ok && count == n ? 0 : 1;
}
