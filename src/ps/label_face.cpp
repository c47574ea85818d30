#include "ps/label_face.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "cfg/config.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

namespace {

// How far glyphs reach above and below their baseline, in ems, with room
// for a slash or a descender.
constexpr double helveticaUp = 0.76;
constexpr double helveticaDown = 0.22;
constexpr double courierUp = 0.68;
// A capital with an accent (Å, Ø) reaches higher; the call sign gives the
// extra room from the gap under it.
constexpr double accentedUp = 0.95;
constexpr double courierDown = 0.2;
// Row baselines stand this many ems apart.
constexpr double rowPitch = 1.12;
// Gaps between the call sign and the captions, the captions and the first
// row, the last row and the greeting.
constexpr double gapCall = 1.5;
constexpr double gapCaption = 0.8;
constexpr double gapGreeting = 1.2;
// The largest sizes: those of the card.
constexpr double callSizeMost = 20;
constexpr double rowSizeMost = 10;
constexpr double greetingSizeMost = 9;
constexpr double captionSizeMost = 6;
constexpr double captionSizeLeast = 4.5;
// The columns in widths of a Courier character of the row size (0.6 em):
// year, month, day, UTC, frequency, mode, report, one apart; a text may take
// half of the gap after its column.
constexpr std::array<double, 7> columnChars = {4, 3, 2, 5, 7, 5, 3};
constexpr double columnGap = 1;
constexpr double columnSpill = 0.5;
constexpr double courierWidth = 0.6;

double clampTo(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The sizes that follow the label's height, and the height left for the rows.
struct Frame {
  double call, caption, greeting, rowsHeight, unit;
};

Frame frameOf(const LabelSheet& s, bool xchar) {
  Frame f{};
  f.call = clampTo(0.2 * s.height, 8, callSizeMost);
  f.caption = clampTo(0.06 * s.height, captionSizeLeast, captionSizeMost);
  f.greeting = clampTo(0.085 * s.height, labelTextSizeMin, greetingSizeMost);
  const double inner = s.height - 2 * labelInnerMargin;
  f.rowsHeight = inner - f.call * ((xchar ? accentedUp : helveticaUp) + helveticaDown) - gapCall -
                 f.caption * (helveticaUp + helveticaDown) - gapCaption - gapGreeting -
                 f.greeting * (helveticaUp + helveticaDown);
  double units = columnSpill;
  for (const double c : columnChars) units += c + columnGap;
  units -= columnGap;
  f.unit = (s.width - 2 * labelInnerMargin) / units;
  return f;
}

// The height n rows of size `size` take, from the top of the first to the
// bottom of the last.
double rowsHeight(int n, double size) {
  return size * (courierUp + courierDown + rowPitch * (n - 1));
}

std::string num(double v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, std::round(v * 100) / 100,
                               std::chars_format::fixed, 2);
  return std::string(buf, r.ptr);
}

std::string numbers(const double* v, std::size_t n) {
  std::string out = "[";
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0) out += ' ';
    out += num(v[k]);
  }
  return out + "]";
}

// A font of the label, re-encoded with the extended alphabet when it is on.
void labelFont(Document& doc, const char* name, const char* base, bool xchar) {
  const std::string n(name);
  if (xchar) {
    oPS(doc, std::string("/") + base + " /" + n + "ISO ISOvec ReEnc /" + n + " /" + n +
        "ISO findfont def");
  } else {
    oPS(doc, "/" + n + " /" + base + " findfont def");
  }
}

// A text of the configuration as a PostScript string in the card's alphabet,
// and the rest of its line.
void textLine(Document& doc, const std::string& head, std::string_view text,
              const std::string& tail) {
  sPS(doc, head);
  prt_my(doc, text);
  oPS(doc, tail);
}

}  // namespace

int labelRowsHeld(const LabelSheet& s, bool xchar) {
  const Frame f = frameOf(s, xchar);
  int n = 1;
  while (n < labelRowsMost && rowsHeight(n + 1, labelRowSizeMin) <= f.rowsHeight) ++n;
  return n;
}

LabelLayout labelLayout(const LabelSheet& s, int rows, bool xchar) {
  const Frame f = frameOf(s, xchar);
  LabelLayout l;
  l.rows = std::clamp(rows, 1, labelRowsMost);
  l.callSize = f.call;
  l.captionSize = f.caption;
  l.greetingSize = f.greeting;
  l.rowSize = std::min({rowSizeMost, f.unit / courierWidth,
                        f.rowsHeight / rowsHeight(l.rows, 1)});
  l.rowPitch = rowPitch * l.rowSize;
  const double top = s.height - labelInnerMargin;
  l.callBase = top - (xchar ? accentedUp : helveticaUp) * l.callSize;
  l.captionBase = l.callBase - helveticaDown * l.callSize - gapCall - helveticaUp * l.captionSize;
  l.firstRowBase =
      l.captionBase - helveticaDown * l.captionSize - gapCaption - courierUp * l.rowSize;
  l.greetingBase = labelInnerMargin + helveticaDown * l.greetingSize;
  const double unit = l.rowSize * courierWidth;
  double x = labelInnerMargin;
  for (std::size_t k = 0; k < columnChars.size(); ++k) {
    l.columnX[k] = x;
    l.columnW[k] = (columnChars[k] + columnSpill) * unit;
    x += (columnChars[k] + columnGap) * unit;
  }
  return l;
}

void writeLabelProlog(Document& doc, const LabelSheet& s, const LabelLayout& l, bool frame,
                      bool xchar) {
  const int count = labelsPerSheet(s);
  std::string xs;
  std::string ys;
  for (int p = 1; p <= count; ++p) {
    const LabelBox b = labelBox(s, p);
    if (p > 1) {
      xs += ' ';
      ys += ' ';
    }
    xs += num(b.x);
    ys += num(b.y);
  }
  oPS(doc, "% Labels " + s.name + ": " + std::to_string(s.columns) + " x " + std::to_string(s.rows) +
      ", the lower left corner of each, left to right, then top to bottom.");
  oPS(doc, "/lbl_x [" + xs + "] def");
  oPS(doc, "/lbl_y [" + ys + "] def");
  oPS(doc, "/lbl_w " + num(s.width) + " def /lbl_h " + num(s.height) + " def /lbl_m " +
      num(labelInnerMargin) + " def");
  oPS(doc, "/lbl_callsize " + num(l.callSize) + " def /lbl_capsize " + num(l.captionSize) +
      " def /lbl_rowsize " + num(l.rowSize) + " def /lbl_greetsize " + num(l.greetingSize) +
      " def");
  oPS(doc, "/lbl_callbase " + num(l.callBase) + " def /lbl_capbase " + num(l.captionBase) +
      " def /lbl_row1 " + num(l.firstRowBase) + " def /lbl_pitch " + num(l.rowPitch) +
      " def /lbl_greetbase " + num(l.greetingBase) + " def");
  oPS(doc, "/lbl_colx " + numbers(l.columnX.data(), l.columnX.size()) + " def");
  oPS(doc, "/lbl_colw " + numbers(l.columnW.data(), l.columnW.size()) + " def");
  sPS(doc, "/lbl_caps [(YEAR) (MONTH) (DAY) (UTC) ");
  prt_my(doc, cfg.bandFrq.s);
  prt_my(doc, cfg.modlbl.s);
  oPS(doc, "(RST)] def");
  textLine(doc, "/lbl_greeting ", cfg.greeting.s, " def");
  labelFont(doc, "lbl_fontcall", "Helvetica-Bold", xchar);
  labelFont(doc, "lbl_fonttext", "Helvetica", xchar);
  labelFont(doc, "lbl_fontrow", "Courier", xchar);
  // The columns' texts are set narrower when wider, as the card's boxes are.
  writeFitshow(doc);
  oPS(doc, "% Font, size, width, string: the font set at the size, or smaller so that");
  oPS(doc, "% the string fits the width, but not below 5 points.");
  oPS(doc, "/lbl_size {/lbl_tx exch def /lbl_fw exch def /lbl_sz exch def dup 1 scalefont setfont");
  oPS(doc, "  lbl_tx stringwidth pop dup 0 gt {lbl_fw exch div} {pop lbl_sz} ifelse");
  oPS(doc, "  dup lbl_sz gt {pop lbl_sz} if dup 5 lt {pop 5} if scalefont setfont} def");
  oPS(doc, "% Call sign: after the caption, as large as it fits; cut at the margin.");
  oPS(doc, "/lbl_call {lbl_fonttext lbl_capsize scalefont setfont");
  oPS(doc, "  lbl_m lbl_callbase moveto (To Radio : ) show currentpoint pop /lbl_cx exch def");
  oPS(doc, "  /lbl_cw lbl_w lbl_m sub lbl_cx sub def lbl_fontcall lbl_callsize lbl_cw 3 index lbl_size");
  oPS(doc, "  gsave lbl_cx 0 lbl_cw lbl_h rectclip lbl_cx lbl_callbase moveto show grestore} def");
  oPS(doc, "/lbl_captions {lbl_fonttext lbl_capsize scalefont setfont 0 1 6 {/lbl_k exch def");
  oPS(doc, "  lbl_colx lbl_k get lbl_capbase moveto lbl_caps lbl_k get lbl_colw lbl_k get fitshow}");
  oPS(doc, "  for} def");
  oPS(doc, "% Greeting: centred, as large as it fits; cut at the margins.");
  oPS(doc, "/lbl_greet {lbl_fonttext lbl_greetsize lbl_w lbl_m 2 mul sub lbl_greeting lbl_size");
  oPS(doc, "  lbl_greeting stringwidth pop lbl_w lbl_m 2 mul sub 2 copy gt {exch} if pop");
  oPS(doc, "  lbl_w exch sub 2 div /lbl_gx exch def gsave lbl_m 0 lbl_w lbl_m 2 mul sub lbl_h");
  oPS(doc, "  rectclip lbl_gx lbl_greetbase moveto lbl_greeting show grestore} def");
  oPS(doc, "% Seven texts of a QSO, the number of its row (0 the top one).");
  oPS(doc, "/lbl_row {/lbl_r exch def lbl_fontrow lbl_rowsize scalefont setfont");
  oPS(doc, "  6 -1 0 {/lbl_k exch def lbl_colx lbl_k get lbl_row1 lbl_r lbl_pitch mul sub moveto");
  oPS(doc, "  lbl_colw lbl_k get fitshow} for} def");
  oPS(doc, "% Position, call sign, seven texts for each QSO, the number of QSOs.");
  oPS(doc, "/printlabel {/lbl_n exch def gsave");
  oPS(doc, "  lbl_n 7 mul 1 add index 1 sub dup lbl_x exch get exch lbl_y exch get translate");
  // The outline inside the label, also where the label meets the edge of the sheet.
  if (frame) oPS(doc, "  0.3 setlinewidth 0.15 0.15 lbl_w 0.3 sub lbl_h 0.3 sub rectstroke");
  oPS(doc, "  lbl_n 7 mul index lbl_call lbl_captions lbl_greet");
  oPS(doc, "  lbl_n 1 sub -1 0 {lbl_row} for pop pop grestore} def");
  oPS(doc, "/print1label {printlabel showpage} def");
}

void PS_labelMarkProcs(Document& doc) {
  // A document is of cards or of labels: the one flag tells for both.
  if (doc.cardMarkProcs) return;
  doc.cardMarkProcs = true;
  oPS(doc, "% Label marks of the log's records: the QSL manager, the satellite, the card received.");
  oPS(doc, "/lbl_via () def /lbl_sat false def /lbl_rcvd false def");
  oPS(doc, "/via_label {/lbl_via exch def} def /sat_label {/lbl_sat true def} def");
  oPS(doc, "/tnx_label {/lbl_rcvd true def} def");
  oPS(doc, "/lbl_satcaps lbl_caps dup length array copy dup 4 (SAT) put def");
  if (cfg.tnxGreeting.b) {
    textLine(doc, "/lbl_tnxgreeting ", cfg.tnxGreeting.s, " def");
  } else {
    oPS(doc, "/lbl_tnxgreeting lbl_greeting def");
  }
  oPS(doc, "% Call sign and \" via \" manager at 0.6 of its size, both smaller when too wide,");
  oPS(doc, "% not below 5 points; cut at the margin.");
  oPS(doc, "/lbl_call_plain /lbl_call load def");
  oPS(doc, "/lbl_call {lbl_via length 0 eq {lbl_call_plain} {lbl_fonttext lbl_capsize scalefont");
  oPS(doc, "  setfont lbl_m lbl_callbase moveto (To Radio : ) show currentpoint pop /lbl_cx exch def");
  oPS(doc, "  /lbl_cw lbl_w lbl_m sub lbl_cx sub def /lbl_ct exch def lbl_fontcall 1 scalefont setfont");
  oPS(doc, "  lbl_ct stringwidth pop ( via ) stringwidth pop lbl_via stringwidth pop add 0.6 mul add");
  oPS(doc, "  dup 0 gt {lbl_cw exch div} {pop lbl_callsize} ifelse");
  oPS(doc, "  dup lbl_callsize gt {pop lbl_callsize} if dup 5 lt {pop 5} if /lbl_cs exch def");
  oPS(doc, "  gsave lbl_cx 0 lbl_cw lbl_h rectclip lbl_cx lbl_callbase moveto");
  oPS(doc, "  lbl_fontcall lbl_cs scalefont setfont lbl_ct show");
  oPS(doc, "  lbl_fontcall lbl_cs 0.6 mul scalefont setfont ( via ) show lbl_via show grestore}");
  oPS(doc, "  ifelse} def");
  oPS(doc, "/lbl_captions_plain /lbl_captions load def");
  oPS(doc, "/lbl_captions {lbl_sat {/lbl_capsfreq lbl_caps def /lbl_caps lbl_satcaps def");
  oPS(doc, "  lbl_captions_plain /lbl_caps lbl_capsfreq def} {lbl_captions_plain} ifelse} def");
  oPS(doc, "/lbl_greet_plain /lbl_greet load def");
  oPS(doc, "/lbl_greet {lbl_rcvd {/lbl_greetplain lbl_greeting def /lbl_greeting lbl_tnxgreeting def");
  oPS(doc, "  lbl_greet_plain /lbl_greeting lbl_greetplain def} {lbl_greet_plain} ifelse} def");
  oPS(doc, "/printlabel_plain /printlabel load def");
  oPS(doc, "/printlabel {printlabel_plain /lbl_via () def /lbl_sat false def /lbl_rcvd false def}");
  oPS(doc, "  def");
}

}  // namespace morvak
