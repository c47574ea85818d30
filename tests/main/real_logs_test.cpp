// Real logs of other programs, as users feed them: every QSO the file holds
// by its format's rules gets its card, the first and last cards say what the
// file says, no box text runs past its box, and every document prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using namespace test;

// The shared folder beside the project (or beside the folder of a work tree).
std::string realLogsDir() {
  for (const char* up : {"/../shared/realworld/logs", "/../../shared/realworld/logs"}) {
    const std::string dir = std::string(MORVAK_SOURCE_DIR) + up;
    if (std::filesystem::is_directory(dir)) return std::filesystem::canonical(dir).string();
  }
  return {};
}

// A QSO as the file says it: worked call, date YYYYMMDD and time HHMM.
struct FileQso {
  std::string call, date, time;
};

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string trim(const std::string& s) {
  const auto b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r\n") + 1 - b);
}

bool digits(const std::string& s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A record of ADIF is a QSO with a CALL, a QSO_DATE of eight digits with a
// month 01 to 12 and a TIME_ON of four or six digits.
void addAdifQso(std::map<std::string, std::string>& f, std::vector<FileQso>& out) {
  const std::string call = trim(f["CALL"]), date = trim(f["QSO_DATE"]), time = trim(f["TIME_ON"]);
  f.clear();
  if (call.empty() || date.size() != 8 || !digits(date) || !digits(time)) return;
  const int month = std::stoi(date.substr(4, 2));
  if (month < 1 || month > 12 || (time.size() != 4 && time.size() != 6)) return;
  out.push_back({upper(call), date, time.substr(0, 4)});
}

// ADI: a header up to <EOH> unless the file begins with a tag; then fields
// <NAME:LENGTH[:TYPE]> of LENGTH bytes, each record ended by <EOR> (or by the
// end of the file when its fields are whole).
std::vector<FileQso> adiQsos(const std::string& text) {
  std::vector<FileQso> qsos;
  std::size_t i = 0;
  const std::size_t first = text.find_first_not_of(" \t\r\n\xEF\xBB\xBF");
  if (first == std::string::npos || text[first] != '<') {
    const std::string u = upper(text);
    const std::size_t eoh = u.find("<EOH>");
    if (eoh == std::string::npos) return qsos;
    i = eoh + 5;
  }
  std::map<std::string, std::string> fields;
  bool cut = false;
  while (true) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string::npos) break;
    const std::size_t gt = text.find('>', lt);
    if (gt == std::string::npos) break;
    const std::string tag = text.substr(lt + 1, gt - lt - 1);
    i = gt + 1;
    const std::size_t colon = tag.find(':');
    const std::string name = upper(trim(tag.substr(0, colon)));
    if (colon == std::string::npos) {
      if (name == "EOR") addAdifQso(fields, qsos);
      if (name == "EOH") fields.clear();
      continue;
    }
    const std::string len = tag.substr(colon + 1, tag.find(':', colon + 1) - colon - 1);
    if (!digits(len)) continue;
    const std::size_t n = std::stoul(len);
    if (i + n > text.size()) cut = true;
    fields[name] = text.substr(i, n);
    i = std::min(text.size(), i + n);
  }
  if (!fields.empty() && !cut) addAdifQso(fields, qsos);
  return qsos;
}

// ADX: the fields of each RECORD as its child elements.
std::vector<FileQso> adxQsos(const std::string& text) {
  std::vector<FileQso> qsos;
  const std::regex record("<RECORD>([\\s\\S]*?)</RECORD>");
  const std::regex field("<([A-Z_0-9]+)>([^<]*)</\\1>");
  for (auto r = std::sregex_iterator(text.begin(), text.end(), record); r != std::sregex_iterator(); ++r) {
    std::map<std::string, std::string> fields;
    const std::string body = (*r)[1];
    for (auto f = std::sregex_iterator(body.begin(), body.end(), field); f != std::sregex_iterator(); ++f)
      fields[(*f)[1]] = (*f)[2];
    addAdifQso(fields, qsos);
  }
  return qsos;
}

// Cabrillo: every QSO: line before END-OF-LOG: is a QSO, with its date
// (YYYY-MM-DD) and time after the frequency and the mode.
std::vector<FileQso> cabrilloQsos(const std::string& text) {
  std::vector<FileQso> qsos;
  for (const std::string& raw : splitLines(text)) {
    const std::string line = trim(raw);
    if (upper(line).rfind("END-OF-LOG:", 0) == 0) break;
    if (upper(line).rfind("QSO:", 0) != 0) continue;
    std::vector<std::string> words;
    std::size_t p = 0;
    while ((p = line.find_first_not_of(" \t", p)) != std::string::npos) {
      const std::size_t e = line.find_first_of(" \t", p);
      words.push_back(line.substr(p, e - p));
      p = e;
    }
    std::string date, time;
    for (std::size_t k = 1; k + 1 < words.size() && k <= 3; ++k)
      if (words[k].size() == 10 && words[k][4] == '-') {
        date = words[k].substr(0, 4) + words[k].substr(5, 2) + words[k].substr(8, 2);
        time = words[k + 1];
        break;
      }
    qsos.push_back({"", date, time});
  }
  return qsos;
}

// The PostScript strings of a card record, unescaped: call sign, then the
// seven box texts.
std::vector<std::string> recordTexts(const std::string& record) {
  std::vector<std::string> texts;
  std::size_t i = 0;
  while ((i = record.find('(', i)) != std::string::npos) {
    std::string t;
    int depth = 1;
    for (++i; i < record.size() && depth > 0; ++i) {
      char c = record[i];
      if (c == '\\' && i + 1 < record.size()) {
        c = record[++i];
        if (c >= '0' && c <= '7') {
          int v = 0;
          for (int k = 0; k < 3 && i < record.size() && record[i] >= '0' && record[i] <= '7'; ++k)
            v = v * 8 + (record[i++] - '0');
          --i;
          c = static_cast<char>(v);
        }
      } else if (c == '(') {
        ++depth;
      } else if (c == ')' && --depth == 0) {
        break;
      }
      t += c;
    }
    texts.push_back(t);
  }
  return texts;
}

const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Every box text of the document set as the document sets it (its fonts, its
// fitshow) and measured: the lines "BOX" for each, "OVER" for one wider
// than the box's room. The card records run after the prolog with printcard
// measuring instead of drawing.
std::string measureBoxTexts(const std::string& ps, const std::string& dir) {
  const std::size_t firstCard = ps.find("\nposCard");
  if (firstCard == std::string::npos) return {};
  const std::string measuring =
      "\n/drawn 0 def"
      " /show {stringwidth pop 0 dtransform dup mul exch dup mul add sqrt /drawn exch def} def"
      " /boxtext {gsave 0 0 moveto font_QSOinfo w_boxdata 0 dtransform dup mul exch dup mul add"
      " sqrt /room exch def w_boxdata fitshow grestore (BOX) = drawn room 0.01 add gt {(OVER) =} if} def"
      " /printcard {7 {boxtext} repeat pop} def /print1card {printcard} def";
  const std::string file = dir + "/measure.ps";
  writeFile(file, ps.substr(0, firstCard) + measuring + ps.substr(firstCard));
  const RunResult r = runShell(dir, "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage measure.ps 2>&1");
  return r.out;
}

TEST(RealLogs, EveryQsoGetsItsCardAndEveryTextFitsItsBox) {
  const std::string realLogs = realLogsDir();
  if (realLogs.empty()) GTEST_SKIP() << "no real logs beside " << MORVAK_SOURCE_DIR;
  std::vector<std::string> files;
  for (const auto& e : std::filesystem::directory_iterator(realLogs)) files.push_back(e.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty());
  for (const std::string& path : files) {
    const std::string name = std::filesystem::path(path).filename().string();
    SCOPED_TRACE(name);
    const std::string text = readFile(path);
    const bool cabrillo = name.find("cab-") != std::string::npos;
    const std::vector<FileQso> want = cabrillo                          ? cabrilloQsos(text)
                                      : name.starts_with("adx-")        ? adxQsos(text)
                                                                        : adiQsos(text);
    TempDir d;
    // -logfile holds 80 characters: the log is named by a link of its own
    // name, whatever the depth of the folder it lies in.
    std::filesystem::create_symlink(path, d.file(name));
    // The first run makes the configuration, the second the cards.
    ASSERT_EQ(runMorvak(d.path, {"-logfile=" + name}).status, 0);
    const RunResult r = runMorvak(d.path, {});
    ASSERT_EQ(r.status, 0) << r.out;
    const std::string ps = readFile(d.file("LOG.PS"));
    std::vector<std::string> cards;
    for (const std::string& rec : cardRecords(ps))
      if (rec.find("(____________)") == std::string::npos) cards.push_back(rec);
    EXPECT_EQ(cards.size(), want.size()) << r.out;
    if (want.empty()) {
      EXPECT_TRUE(contains(r.out, "gives no QSO")) << r.out;
    } else if (cards.size() == want.size()) {
      for (const std::size_t k : {std::size_t{0}, want.size() - 1}) {
        std::vector<std::string> t = recordTexts(cards[k]);
        // A card that names a QSL manager has the manager's call first.
        if (contains(cards[k], ") via_card ")) t.erase(t.begin());
        ASSERT_EQ(t.size(), 8u) << cards[k];
        const FileQso& q = want[k];
        if (!q.call.empty()) {
          EXPECT_EQ(t[0], q.call) << cards[k];
        }
        EXPECT_EQ(t[4], q.time.substr(0, 2) + ":" + q.time.substr(2, 2)) << cards[k];
        EXPECT_EQ(t[5], q.date.substr(6, 2)) << cards[k];
        EXPECT_EQ(t[6], months[std::stoi(q.date.substr(4, 2)) - 1]) << cards[k];
        EXPECT_EQ(t[7], q.date.substr(0, 4)) << cards[k];
      }
    }
    const std::string measured = measureBoxTexts(ps, d.path);
    EXPECT_EQ(std::count(measured.begin(), measured.end(), '\n'),
              static_cast<long>(7 * cardRecords(ps).size()))
        << measured.substr(0, 500);
    EXPECT_FALSE(contains(measured, "OVER")) << measured.substr(0, 500);
    const int pages = static_cast<int>((cardRecords(ps).size() + 1) / 2);
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), pages));
  }
}

}  // namespace
}  // namespace morvak
