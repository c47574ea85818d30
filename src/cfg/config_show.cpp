// The -shcfg listing: the configuration elements as label and value, the
// table of the QSO field positions, then the later settings, paged after
// every 21 lines.
#include "cfg/config_show.hpp"

#include <cstdio>

#include "cfg/settings.hpp"
#include "platform/console.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// Values start in this column.
constexpr std::size_t labelWidth = 21;

// Lines shown before each page prompt.
constexpr int pageLines = 21;

// The paging state of one listing.
struct Pager {
  // Lines printed since the last prompt; showLine sets it back to 0 after each one.
  int count = 0;
  char key = ' ';
};

void showLine(Pager& pg, const std::string& line) {
  // After a Q the caller still walks through its remaining lines, but they are dropped here, so
  // cfg_show needs no exit of its own.
  if (pg.key == 'Q') return;
  std::printf("%s\n", line.c_str());
  // The count from before this line is compared: the 21st line finds 20 here, which is above 19,
  // and brings up the prompt.
  if (pg.count++ > pageLines - 2) {
    std::printf("\n..........Press Q to quit, any key to continue\n");
    std::fflush(stdout);
    pg.key = upperChar(readKey());
    pg.count = 0;
  }
}

}  // namespace

void cfg_present(std::string_view in, const cfgElType& c, std::string& out) {
  out.assign(in);
  if (out.size() < labelWidth) out.append(labelWidth - out.size(), ' ');
  // A 'c' element whose text is "0" is shown by its flag, like a 'b' element, so the listing has a
  // word there and not the bare digit.
  if (c.type == 'b' || (c.type == 'c' && c.s == "0"))
    out += c.b ? "YES" : "NO";
  else
    out += c.s;
}

void shQPosElement(std::string& s, const tlpos& l) {
  s.assign(12, ' ');
  s += l.hd_t;
  s.append(4, ' ');
  formatIntStr(l.hd, 2, s);
  s.append(10, ' ');
  s += l.tl_t;
  s.append(4, ' ');
  formatIntStr(l.tl, 2, s);
}

void shQPos(std::string& s, int n) {
  s.clear();
  switch (n) {
    case 1:
      s = "\n        QSO-                Head       ";
      s += "      Tail";
      return;
    case 2:
      s = "        Element          Type  Posn    ";
      s += "   Type  Posn";
      return;
    case 3:
      s = "        ------------------------------";
      s += "--------------";
      return;
    default:
      break;
  }
  if (n < 4 || n > 12) return;
  const QsoPosition& row = qsoPositions[n - 4];
  std::string part;
  shQPosElement(part, c_qp.*row.field);
  s = row.caption + part;
}

void cfg_show() {
  Pager pg;
  std::string line;
  std::printf("\n");
  for (const Setting& e : settings()) {
    // Rows without a label, the nine positions among them, must be skipped before cfg.*e.element
    // is formed, as a position row has no element.
    if (e.label == nullptr || e.line == afterLines) continue;
    cfg_present(e.label, cfg.*e.element, line);
    showLine(pg, line);
  }
  showLine(pg, " ");
  for (int n = 1; n <= 12; ++n) {
    shQPos(line, n);
    showLine(pg, line);
  }
  showLine(pg, " ");
  for (const Setting* e : laterSettings()) {
    if (e->label == nullptr) continue;
    cfg_present(e->label, cfg.*e->element, line);
    showLine(pg, line);
  }
  showLine(pg, "  ");
  std::fflush(stdout);
}

}  // namespace morvak
