#include "ps/prolog.hpp"

#include "ps/run_files.hpp"

#include <charconv>
#include <string>

#include "cfg/config.hpp"
#include "ps/encoding_vector.hpp"
#include "ps/icons.hpp"
#include "ps/label_face.hpp"
#include "ps/logos.hpp"
#include "ps/pictures.hpp"
#include "ps/placement.hpp"
#include "ps/ps_file.hpp"
#include "ps/ps_string.hpp"
#include "ps/run_files.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

template <std::size_t N>
void writeLines(const char* const (&lines)[N]) {
  for (const char* line : lines) oPS(line);
}

// Re-encodes a font: base font name, new font name and an array of codes
// and glyph names in, a new font defined under the new name out.
constexpr const char* reEncLines[] = {
    "/reencsmalldict 12 dict def",
    "/ReEnc",
    "  { reencsmalldict begin",
    "    /newcodesandnames exch def",
    "    /newfontname exch def",
    "    /basefontname exch def",
    "    /basefontdict basefontname findfont def",
    "    /newfont basefontdict maxlength dict def",
    "    basefontdict",
    "      { exch dup /FID ne",
    "          { dup /Encoding eq",
    "              { exch dup length array copy",
    "                  newfont 3 1 roll put }",
    "              { exch newfont 3 1 roll put }",
    "              ifelse",
    "          }",
    "          { pop pop }",
    "          ifelse",
    "      } forall",
    "    newfont /FontName newfontname put",
    "    newcodesandnames aload pop",
    "    newcodesandnames length 2 idiv",
    "      { newfont /Encoding get 3 1 roll put }",
    "      repeat",
    "    newfontname newfont definefont pop",
    "    end",
    "  } def",
};

// How many pairs go on one line of the vector.
constexpr std::size_t pairsPerLine = 6;

constexpr const char* orientationLines[] = {
    "/p-s {",
    "  initmatrix rotate translate",
    "  initclip clippath pathbbox newpath",
    "  /uy exch def  /rx exch def  /ly exch def  /lx  exch def",
    "} def",
    "/portrait {0 0 0 p-s /ty 792 def} def",
    "/landscape {0 -612 90 p-s /ty 612 def} def",
};

constexpr const char* bigboxLines[] = {
    "/bigbox {x_ref y_ref newpath moveto w_bigbox 0 rlineto 0 h_bigbox",
    "rlineto n_w_bigbox 0 rlineto closepath 1 setlinewidth stroke} def",
};

constexpr const char* markcornersLines[] = {
    "/markcorners {x_ref w_bigbox",
    "add c_len sub y_ref newpath moveto c_len 0 rlineto 0 c_len rlineto",
    "x_ref w_bigbox add y_ref h_bigbox add c_len sub moveto 0 c_len rlineto",
    "nc_len 0 rlineto x_ref c_len add y_ref h_bigbox add moveto nc_len",
    "0 rlineto 0 nc_len rlineto x_ref y_ref c_len add moveto 0 nc_len",
    "rlineto c_len 0 rlineto 0.1 setlinewidth stroke} def",
};

constexpr const char* littleboxLines[] = {
    "/littlebox {newpath moveto w_littlebox 0 rlineto 0 h_littlebox rlineto",
    "n_w_littlebox 0 rlineto closepath 0.1 setlinewidth stroke} def",
};

struct FontProc {
  const char* name;
  const char* base;
  const char* size;
};

constexpr FontProc fontProcs[] = {
    {"font_mysig", "Helvetica-Bold", "40"}, {"font_tosig", "Helvetica", "20"},
    {"font_QSOinfoheader", "Helvetica", "5"}, {"font_QSOinfo", "Courier", "10"},
    {"font_info", "Helvetica", "9"},          {"font_infoBold", "Helvetica-Bold", "9"},
};

// True when the text reads as a PostScript integer or real: an optional
// sign, digits with at most one ".", and at least one digit.
bool isPsNumber(std::string_view t) {
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  bool digit = false;
  bool dot = false;
  for (char c : t) {
    if (isdigitChar(c)) {
      digit = true;
    } else if (c == '.' && !dot) {
      dot = true;
    } else {
      return false;
    }
  }
  return digit;
}

// A box with a fixed caption: index i, procedure name, caption.
void fixedBox(const char* i, const char* name, const char* caption) {
  const std::string n(i);
  std::string head = "/";
  head += name;
  oPS(head + " {" + n + " poslittleboxtext font_QSOinfoheader (" + caption + ") show");
  oPS(n + " poslittleboxdata font_QSOinfo show " + n + " poslittlebox littlebox} def");
}

void writeGeometry() {
  oPS("/inch {72 mul} def /line_space {10} def /x_ref 18 def /y_ref 18 def");
  sPS("/margin {x_ref ");
  sPS(marginText());
  oPS(" add} def /h_bigbox 252 def /w_bigbox 394 def");
  oPS("/n_w_bigbox {w_bigbox -1 mul} def /h_littlebox 22 def /w_littlebox 40 def");
  oPS("/n_w_littlebox {w_littlebox -1 mul} def /h_qslinfo {108 y_ref add} def");
  oPS("/h_greeting {4 h_qslinfo add h_littlebox add} def");
  oPS("/w_greeting {margin 36 add} def /h_toRadio {y_ref h_bigbox add 36 sub} def");
  oPS("/w_toRadio {margin} def /w_toRadio_sig {margin 0.65 inch add} def");
  oPS("/h_bye {18 y_ref add} def /h_stn_1 {80 x_ref add} def");
  sPS("/w_stn_info {margin");
  sPS(cfg.ptitle.b ? " w_littlebox add" : " ");
  oPS("} def /h_my_sig {h_bigbox 72 sub} def");
  oPS("/w_my_sig w_toRadio_sig def /h_my_loc {h_qslinfo 11 sub} def");
  oPS("/w_my_loc {margin 15 add} def /c_len 8 def /nc_len {c_len -1 mul} def");
  oPS("/gray_hue { ");
  oPS(shadeText());
  oPS("} def");
  oPS("/centre_boxes {w_littlebox 7 mul 2 div margin add} def");
  oPS("/print_vertical {gsave -90 rotate show grestore} def");
  oPS("/poslittlebox {w_littlebox mul margin add h_qslinfo } def");
  oPS("/poslittleboxtext {w_littlebox mul margin add 0.05 inch add");
  oPS("  h_qslinfo h_littlebox add 0.1 inch sub moveto} def");
  oPS("/poslittleboxdata {w_littlebox mul margin add 0.05 inch add");
  oPS(" h_qslinfo 0.05 inch add moveto} def");
}

void writeBoxes() {
  fixedBox("0", "year_box", "YEAR");
  fixedBox("1", "month_box", "MONTH");
  fixedBox("2", "day_box", "DAY");
  fixedBox("3", "UTC_box", "UTC");
  oPS("/MHz_box {4 poslittleboxtext font_QSOinfoheader");
  prt_my(cfg.bandFrq.s);
  oPS("show 4 poslittleboxdata font_QSOinfo show 4 poslittlebox littlebox} def");
  oPS("/mode_box {5 poslittleboxtext font_QSOinfoheader");
  prt_my(cfg.modlbl.s);
  oPS(" show 5 poslittleboxdata font_QSOinfo show 5 poslittlebox littlebox} def");
  fixedBox("6", "RST_box", "RST");
}

void writePrintStandard() {
  oPS("/print_standard {centre_boxes font_info ");
  prt_my(cfg.title.s);
  oPS("stringwidth pop 2 div sub h_greeting moveto ");
  prt_my(cfg.title.s);
  oPS("show  w_toRadio h_toRadio moveto (To Radio : ) show");
  oPS("  margin 2 inch add h_bye moveto");
  prt_my(cfg.greeting.s);
  oPS("  show");
  if (cfg.ptitle.b) {
    oPS("  font_infoBold margin h_stn_1 moveto (OPR) show");
    oPS("  margin h_stn_1 line_space sub moveto (QTH) show");
    oPS("  margin h_stn_1 line_space 2 mul sub moveto (RIG) show");
    if (cfg.myBBS.b || cfg.myMail.b) {
      sPS("  margin h_stn_1 line_space 3 mul sub moveto ");
      sPS(cfg.myBBS.b ? "(BBS)" : "(MAIL)");
      oPS(" show");
    }
  }
  oPS("  w_toRadio h_toRadio 0.3 inch sub moveto");
  oPS("  /Helvetica findfont 5 scalefont setfont (VALDRO morvak) print_vertical");
  oPS("} def");
}

void writePrintLocal() {
  oPS("/print_local {font_info w_stn_info h_stn_1 moveto");
  prt_my(cfg.myName.s);
  oPS("show w_stn_info h_stn_1 line_space sub moveto");
  prt_my(cfg.myAddress.s);
  oPS("show w_stn_info h_stn_1 line_space 2 mul sub moveto");
  prt_my(cfg.myRig.s);
  oPS("show w_stn_info h_stn_1 line_space 3 mul sub moveto");
  // The fourth line: the packet address before the mail address.
  if (cfg.myBBS.b) {
    prt_my(cfg.myBBS.s);
  } else if (cfg.myMail.b) {
    prt_my(cfg.myMail.s);
  }
  if (cfg.myBBS.b || cfg.myMail.b) oPS(" show");
  oPS("centre_boxes");
  prt_my(cfg.myQTH.s);
  oPS("stringwidth pop 2 div sub h_my_loc moveto");
  prt_my(cfg.myQTH.s);
  oPS("show centre_boxes font_mysig");
  prt_my(cfg.mySig.s);
  oPS("stringwidth pop 2 div sub h_my_sig moveto ");
  prt_my(cfg.mySig.s);
  oPS("show font_infoBold centre_boxes ");
  prt_my(cfg.country.s);
  oPS(" stringwidth pop 2 div sub\th_greeting 16 add moveto ");
  prt_my(cfg.country.s);
  oPS(" show } def");
}

void writePrintPqth() {
  oPS("/print_pqth");
  oPS("{");
  if (cfg.ptitle.b) oPS("  font_infoBold margin h_stn_1 line_space 4 mul sub moveto (P/QTH) show");
  oPS("  font_info w_stn_info h_stn_1 line_space 4 mul sub moveto show");
  oPS("} def");
}

constexpr const char* printVInfoLines[] = {
    "/print_v_info {dup font_tosig 8 w_littlebox mul margin add exch",
    "stringwidth pop 2 div y_ref h_bigbox add 2 div add moveto",
    "print_vertical} def",
};

void writePrintcard(bool logo, const PlacedIcons& icons, const DocumentPictures& pictures) {
  oPS("/printcard { ");
  printPhoto(pictures);
  if (logo) oPS(" soc_logo ");
  if (cfg.corners.b) oPS(" markcorners");
  if (cfg.frame.b) oPS(" bigbox ");
  oPS("  year_box month_box day_box UTC_box MHz_box mode_box RST_box");
  oPS("  to_radio");
  oPS("  print_standard print_local");
  if (cfg.pQTH.b) {
    prt_my(cfg.pQTH.s);
    oPS(" print_pqth");
  }
  if (cfg.banner.b) {
    prt_my(cfg.banner.s);
    oPS(" print_v_info ");
  }
  if (cfg.icons.b) printIcons(icons);
  oPS("} def");
}

// A card of several QSOs. The QSO boxes become the columns of a table with
// a row for each QSO, row_space apart; the table grows both ways, and the
// texts above it (title, country, own call sign and, a little, the worked
// station) move up while the locator and the station lines move down, so
// that nothing meets the rows. The last row stands where a card of one QSO
// has its texts.
void writeRowsGeometry() {
  oPS("% The QSO boxes as a table of " + std::to_string(tableRows()) +
      " rows; the texts around it make room.");
  oPS("/rows " + std::to_string(tableRows()) +
      " def /row_space 9 def /h_rows {rows 1 sub row_space mul} def");
  oPS("/h_littlebox {22 h_rows add} def /h_qslinfo {108 y_ref add h_rows 3 div sub} def");
  oPS("/h_my_sig {h_bigbox 72 sub h_rows 2 mul 3 div add} def");
  oPS("/h_toRadio {y_ref h_bigbox add 36 sub h_rows 2 mul 9 div add} def");
  oPS("/h_stn_1 {80 x_ref add h_rows 2 mul 9 div sub} def");
  oPS("/posrowdata {exch poslittleboxdata 0 rows 1 sub 3 -1 roll sub row_space mul rmoveto} def");
}

// The record of a card of several QSOs pushes the call sign, the seven texts
// of each QSO in the order a card of one QSO has them (report, mode,
// frequency, UTC, day, month, year) and the number of QSOs. printcard draws
// the card with its boxes empty; then each QSO fills its row, the last one
// on the stack (the last QSO) the lowest row, the first one under the
// captions. Rows beyond the number stay empty.
constexpr const char* printRowsLines[] = {
    "% Call sign, seven texts for each QSO, the number of QSOs.",
    "/printrow {/qso_row exch def font_QSOinfo",
    "  0 1 6 {qso_row posrowdata show} for} def",
    "/printrows {/qso_count exch def",
    "  qso_count 7 mul index () () () () () () () printcard",
    "  qso_count 1 sub -1 0 {printrow} for pop} def",
    "/print1rows {printrows showpage} def",
};

}  // namespace

int16_t cardRows = 1;

int16_t tableRows() {
  if (cardRows < 1) return 1;
  return cardRows > cardRowsMax ? cardRowsMax : cardRows;
}

std::string marginText() {
  if (isPsNumber(cfg.margin.s)) return cfg.margin.s;
  return std::to_string(cfg.margin.i);
}

std::string shadeText() {
  if (isPsNumber(cfg.lshade.s)) return cfg.lshade.s;
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, cfg.lshade.f, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// With the extended alphabet on, UTF-8 letters become the codes of the
// encoding vector, so that "ø" prints as one glyph rather than two.
static std::string cardAlphabet(std::string_view text) {
  return cfg.xchar.b ? utf8ToVector(text) : std::string(text);
}

void prt_my(std::string_view text) { oPS(psString(cardAlphabet(text))); }

void prt_ISOvec() {
  oPS("/ISOvec [");
  std::string line;
  for (std::size_t n = 0; n < isoVec.size(); ++n) {
    if (!line.empty()) line += ' ';
    line += vectorPair(isoVec[n]);
    if ((n + 1) % pairsPerLine == 0 && n + 1 < isoVec.size()) {
      oPS(line);
      line.clear();
    }
  }
  oPS(line + " ] def");
}

void prt_fonts() {
  for (const FontProc& f : fontProcs) {
    std::string name = "/";
    name += f.name;
    name += " {/";
    name += f.base;
    if (cfg.xchar.b) {
      oPS(name + " /ISO ISOvec ReEnc /ISO findfont");
      oPS(std::string(f.size) + " scalefont setfont} def");
    } else {
      oPS(name + " findfont " + f.size + " scalefont setfont} def");
    }
  }
}

void PS_header(const RunFiles& files) {
  // Labels carry the QSO data alone: the rest of the card, its pictures
  // too, is printed on the cards they go on.
  if (documentLabels.on) {
    PS_comments();
    writeLines(reEncLines);
    if (cfg.xchar.b) prt_ISOvec();
    writeLabelProlog(documentLabels.sheet, documentLabels.layout, cfg.frame.b, cfg.xchar.b);
    return;
  }
  DocumentPictures pictures =
      readPictures(files.icons.entries, files.iconsOn, files.photo, cfg.pshade.f);
  PS_comments(needsLevel3(pictures));
  writeLines(reEncLines);
  if (cfg.xchar.b) prt_ISOvec();
  writeLines(orientationLines);
  PlacedIcons icons;
  if (cfg.icons.b) {
    PS_epsf_procs();
    icons = PS_icon_data(files.icons, pictures);
  } else if (photoIsEps(pictures)) {
    PS_epsf_procs();
    PS_eps_data_procs();
  }
  PS_picture_data(pictures, cfg.icons.b || photoIsEps(pictures));
  writeGeometry();
  if (tableRows() > 1) writeRowsGeometry();
  card_pos(cfg.cardsPerSheet.i);
  if (cfg.frame.b) writeLines(bigboxLines);
  if (cfg.corners.b) writeLines(markcornersLines);
  writeLines(littleboxLines);
  prt_fonts();
  writeBoxes();
  oPS("/to_radio {w_toRadio_sig h_toRadio moveto font_tosig show} def");
  writePrintStandard();
  writePrintLocal();
  if (cfg.pQTH.b) writePrintPqth();
  if (cfg.banner.b) writeLines(printVInfoLines);
  const bool logo = cfg.logo.b && PS_logo();
  writePrintcard(logo, icons, pictures);
  oPS("/print1card {printcard showpage} def");
  if (tableRows() > 1) writeLines(printRowsLines);
}

}  // namespace morvak
