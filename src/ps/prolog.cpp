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
void writeLines(Document& doc, const char* const (&lines)[N]) {
  for (const char* line : lines) oPS(doc, line);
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

// A text shown in a box of a given width: set narrower when it is wider,
// as it stands otherwise. The width of a QSO box's text is the box less the
// inset of its text and a small margin on the right, room for six
// characters of the QSO font. Any face of a card or label may call fitshow.
constexpr const char* fitshowLines[] = {
    "% (text) width fitshow: the text at the current point, narrower when wider than width.",
    "/fitshow {1 index stringwidth pop 2 copy lt",
    "  {div gsave currentpoint translate 1 scale 0 0 moveto show grestore}",
    "  {pop pop show} ifelse} def",
    "/w_boxdata {w_littlebox 0.05 inch sub 0.3 sub} def",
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
void fixedBox(Document& doc, const char* i, const char* name, const char* caption) {
  const std::string n(i);
  std::string head = "/";
  head += name;
  oPS(doc, head + " {" + n + " poslittleboxtext font_QSOinfoheader (" + caption + ") show");
  oPS(doc, n + " poslittleboxdata font_QSOinfo w_boxdata fitshow " + n + " poslittlebox littlebox} def");
}

void writeGeometry(Document& doc) {
  oPS(doc, "/inch {72 mul} def /line_space {10} def /x_ref 18 def /y_ref 18 def");
  sPS(doc, "/margin {x_ref ");
  sPS(doc, marginText());
  oPS(doc, " add} def /h_bigbox 252 def /w_bigbox 394 def");
  oPS(doc, "/n_w_bigbox {w_bigbox -1 mul} def /h_littlebox 22 def /w_littlebox 40 def");
  oPS(doc, "/n_w_littlebox {w_littlebox -1 mul} def /h_qslinfo {108 y_ref add} def");
  oPS(doc, "/h_greeting {4 h_qslinfo add h_littlebox add} def");
  oPS(doc, "/w_greeting {margin 36 add} def /h_toRadio {y_ref h_bigbox add 36 sub} def");
  oPS(doc, "/w_toRadio {margin} def /w_toRadio_sig {margin 0.65 inch add} def");
  oPS(doc, "/h_bye {18 y_ref add} def /h_stn_1 {80 x_ref add} def");
  sPS(doc, "/w_stn_info {margin");
  sPS(doc, cfg.ptitle.b ? " w_littlebox add" : " ");
  oPS(doc, "} def /h_my_sig {h_bigbox 72 sub} def");
  oPS(doc, "/w_my_sig w_toRadio_sig def /h_my_loc {h_qslinfo 11 sub} def");
  oPS(doc, "/w_my_loc {margin 15 add} def /c_len 8 def /nc_len {c_len -1 mul} def");
  oPS(doc, "/gray_hue { ");
  oPS(doc, shadeText());
  oPS(doc, "} def");
  oPS(doc, "/centre_boxes {w_littlebox 7 mul 2 div margin add} def");
  oPS(doc, "/print_vertical {gsave -90 rotate show grestore} def");
  oPS(doc, "/poslittlebox {w_littlebox mul margin add h_qslinfo } def");
  oPS(doc, "/poslittleboxtext {w_littlebox mul margin add 0.05 inch add");
  oPS(doc, "  h_qslinfo h_littlebox add 0.1 inch sub moveto} def");
  oPS(doc, "/poslittleboxdata {w_littlebox mul margin add 0.05 inch add");
  oPS(doc, " h_qslinfo 0.05 inch add moveto} def");
  writeLines(doc, fitshowLines);
}

void writeBoxes(Document& doc) {
  fixedBox(doc, "0", "year_box", "YEAR");
  fixedBox(doc, "1", "month_box", "MONTH");
  fixedBox(doc, "2", "day_box", "DAY");
  fixedBox(doc, "3", "UTC_box", "UTC");
  oPS(doc, "/MHz_box {4 poslittleboxtext font_QSOinfoheader");
  prt_my(doc, cfg.bandFrq.s);
  oPS(doc, "show 4 poslittleboxdata font_QSOinfo w_boxdata fitshow 4 poslittlebox littlebox} def");
  oPS(doc, "/mode_box {5 poslittleboxtext font_QSOinfoheader");
  prt_my(doc, cfg.modlbl.s);
  oPS(doc, " show 5 poslittleboxdata font_QSOinfo w_boxdata fitshow 5 poslittlebox littlebox} def");
  fixedBox(doc, "6", "RST_box", "RST");
}

// The right end of the room of a text that follows other text on the
// card: 6 points inside the card's edge, and left of the banner when it is
// on, and left of the NRRL or ARRL logo (the only ones that reach the call
// line) when `logoToo`.
std::string rightOfText(bool logoToo) {
  std::string limit = "x_ref w_bigbox add 6 sub";
  if (logoToo && cfg.logo.b && (cfg.logo.s == "NRRL" || cfg.logo.s == "ARRL"))
    limit += cfg.logo.s == "NRRL" ? " 276 2 copy gt {exch} if pop" : " 283.5 2 copy gt {exch} if pop";
  if (cfg.banner.b) limit += " 8 w_littlebox mul margin add 4 sub 2 copy gt {exch} if pop";
  return limit;
}

// With -tnxgreeting on, a card record may start with tnx_card: the card
// answers a card received, and its greeting is the -tnxgreeting text, made
// smaller when it would reach beyond the card.
void writeTnxGreeting(Document& doc) {
  oPS(doc, "/qsl_rcvd false def /tnx_card {/qsl_rcvd true def} def");
  oPS(doc, "/fit_greeting {dup stringwidth pop " + rightOfText(false) + " currentpoint pop sub");
  oPS(doc, "  2 copy gt {exch div currentfont exch scalefont setfont} {pop pop} ifelse} def");
}

void writePrintStandard(Document& doc) {
  if (cfg.tnxGreeting.b) writeTnxGreeting(doc);
  oPS(doc, "/print_standard {centre_boxes font_info ");
  prt_my(doc, cfg.title.s);
  oPS(doc, "stringwidth pop 2 div sub h_greeting moveto ");
  prt_my(doc, cfg.title.s);
  oPS(doc, "show  w_toRadio h_toRadio moveto (To Radio : ) show");
  oPS(doc, "  margin 2 inch add h_bye moveto");
  prt_my(doc, cfg.greeting.s);
  if (cfg.tnxGreeting.b) {
    oPS(doc, "  qsl_rcvd {pop");
    prt_my(doc, cfg.tnxGreeting.s);
    oPS(doc, "  fit_greeting} if /qsl_rcvd false def");
  }
  oPS(doc, "  show");
  if (cfg.ptitle.b) {
    oPS(doc, "  font_infoBold margin h_stn_1 moveto (OPR) show");
    oPS(doc, "  margin h_stn_1 line_space sub moveto (QTH) show");
    oPS(doc, "  margin h_stn_1 line_space 2 mul sub moveto (RIG) show");
    if (cfg.myBBS.b || cfg.myMail.b) {
      sPS(doc, "  margin h_stn_1 line_space 3 mul sub moveto ");
      sPS(doc, cfg.myBBS.b ? "(BBS)" : "(MAIL)");
      oPS(doc, " show");
    }
  }
  oPS(doc, "  w_toRadio h_toRadio 0.3 inch sub moveto");
  oPS(doc, "  /Helvetica findfont 5 scalefont setfont (VALDRO morvak) print_vertical");
  oPS(doc, "} def");
}

void writePrintLocal(Document& doc) {
  oPS(doc, "/print_local {font_info w_stn_info h_stn_1 moveto");
  prt_my(doc, cfg.myName.s);
  oPS(doc, "show w_stn_info h_stn_1 line_space sub moveto");
  prt_my(doc, cfg.myAddress.s);
  oPS(doc, "show w_stn_info h_stn_1 line_space 2 mul sub moveto");
  prt_my(doc, cfg.myRig.s);
  oPS(doc, "show w_stn_info h_stn_1 line_space 3 mul sub moveto");
  // The fourth line: the packet address before the mail address.
  if (cfg.myBBS.b) {
    prt_my(doc, cfg.myBBS.s);
  } else if (cfg.myMail.b) {
    prt_my(doc, cfg.myMail.s);
  }
  if (cfg.myBBS.b || cfg.myMail.b) oPS(doc, " show");
  oPS(doc, "centre_boxes");
  prt_my(doc, cfg.myQTH.s);
  oPS(doc, "stringwidth pop 2 div sub h_my_loc moveto");
  prt_my(doc, cfg.myQTH.s);
  oPS(doc, "show centre_boxes font_mysig");
  prt_my(doc, cfg.mySig.s);
  oPS(doc, "stringwidth pop 2 div sub h_my_sig moveto ");
  prt_my(doc, cfg.mySig.s);
  oPS(doc, "show font_infoBold centre_boxes ");
  prt_my(doc, cfg.country.s);
  oPS(doc, " stringwidth pop 2 div sub\th_greeting 16 add moveto ");
  prt_my(doc, cfg.country.s);
  oPS(doc, " show } def");
}

void writePrintPqth(Document& doc) {
  oPS(doc, "/print_pqth");
  oPS(doc, "{");
  if (cfg.ptitle.b) oPS(doc, "  font_infoBold margin h_stn_1 line_space 4 mul sub moveto (P/QTH) show");
  oPS(doc, "  font_info w_stn_info h_stn_1 line_space 4 mul sub moveto show");
  oPS(doc, "} def");
}

constexpr const char* printVInfoLines[] = {
    "/print_v_info {dup font_tosig 8 w_littlebox mul margin add exch",
    "stringwidth pop 2 div y_ref h_bigbox add 2 div add moveto",
    "print_vertical} def",
};

void writePrintcard(Document& doc, bool logo, const PlacedIcons& icons, const DocumentPictures& pictures) {
  oPS(doc, "/printcard { ");
  printPhoto(doc, pictures);
  if (logo) oPS(doc, " soc_logo ");
  if (cfg.corners.b) oPS(doc, " markcorners");
  if (cfg.frame.b) oPS(doc, " bigbox ");
  oPS(doc, "  year_box month_box day_box UTC_box MHz_box mode_box RST_box");
  oPS(doc, "  to_radio");
  oPS(doc, "  print_standard print_local");
  if (cfg.pQTH.b) {
    prt_my(doc, cfg.pQTH.s);
    oPS(doc, " print_pqth");
  }
  if (cfg.banner.b) {
    prt_my(doc, cfg.banner.s);
    oPS(doc, " print_v_info ");
  }
  if (cfg.icons.b) printIcons(doc, icons);
  oPS(doc, "} def");
}

// A card of several QSOs. The QSO boxes become the columns of a table with
// a row for each QSO, row_space apart; the table grows both ways, and the
// texts above it (title, country, own call sign and, a little, the worked
// station) move up while the locator and the station lines move down, so
// that nothing meets the rows. The last row stands where a card of one QSO
// has its texts.
void writeRowsGeometry(Document& doc) {
  oPS(doc, "% The QSO boxes as a table of " + std::to_string(tableRows(doc)) +
      " rows; the texts around it make room.");
  oPS(doc, "/rows " + std::to_string(tableRows(doc)) +
      " def /row_space 9 def /h_rows {rows 1 sub row_space mul} def");
  oPS(doc, "/h_littlebox {22 h_rows add} def /h_qslinfo {108 y_ref add h_rows 3 div sub} def");
  oPS(doc, "/h_my_sig {h_bigbox 72 sub h_rows 2 mul 3 div add} def");
  oPS(doc, "/h_toRadio {y_ref h_bigbox add 36 sub h_rows 2 mul 9 div add} def");
  oPS(doc, "/h_stn_1 {80 x_ref add h_rows 2 mul 9 div sub} def");
  oPS(doc, "/posrowdata {exch poslittleboxdata 0 rows 1 sub 3 -1 roll sub row_space mul rmoveto} def");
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
    "  0 1 6 {qso_row posrowdata w_boxdata fitshow} for} def",
    "/printrows {/qso_count exch def",
    "  qso_count 7 mul index () () () () () () () printcard",
    "  qso_count 1 sub -1 0 {printrow} for pop} def",
    "/print1rows {printrows showpage} def",
};

// The card marks. via_card takes the manager's call, which to_radio shows
// after the worked call in the call line's font at 0.6 of its size, made
// smaller to stay left of via_right, and left out where even half of
// that size would not fit. sat_card gives the frequency box the caption
// SAT. Each mark holds for the one card that follows it.
void writeCardMarkProcs(Document& doc) {
  oPS(doc, "% Card marks of the log's records: the QSL manager, the satellite.");
  oPS(doc, "/qsl_via () def /sat_box false def");
  oPS(doc, "/via_card {/qsl_via exch def} def /sat_card {/sat_box true def} def");
  oPS(doc, "/via_right {" + rightOfText(true) + "} def");
  oPS(doc, "/show_via {qsl_via length 0 gt {font_tosig currentfont 0.6 scalefont setfont");
  oPS(doc, "  /via_room via_right currentpoint pop sub def");
  oPS(doc, "  /via_width ( via ) stringwidth pop qsl_via stringwidth pop add def");
  oPS(doc, "  via_width via_room gt {currentfont via_room via_width div scalefont setfont} if");
  oPS(doc, "  via_room 2 mul via_width ge {( via ) show qsl_via show} if} if");
  oPS(doc, "  /qsl_via () def} def");
  oPS(doc, "/to_radio_call /to_radio load def /to_radio {to_radio_call show_via} def");
  oPS(doc, "/MHz_box_freq /MHz_box load def");
  oPS(doc, "/MHz_box {sat_box {4 poslittleboxtext font_QSOinfoheader (SAT) show");
  oPS(doc, "  4 poslittleboxdata font_QSOinfo show 4 poslittlebox littlebox}");
  oPS(doc, "  {MHz_box_freq} ifelse /sat_box false def} def");
}

}  // namespace

void PS_cardMarkProcs(Document& doc) {
  if (doc.cardMarkProcs) return;
  doc.cardMarkProcs = true;
  writeCardMarkProcs(doc);
}

int16_t tableRows(const Document& doc) {
  if (doc.cardRows < 1) return 1;
  return doc.cardRows > cardRowsMax ? cardRowsMax : doc.cardRows;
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

void prt_my(Document& doc, std::string_view text) { oPS(doc, psString(cardAlphabet(text))); }

void writeFitshow(Document& doc) { writeLines(doc, fitshowLines); }

void prt_ISOvec(Document& doc) {
  oPS(doc, "/ISOvec [");
  std::string line;
  for (std::size_t n = 0; n < isoVec.size(); ++n) {
    if (!line.empty()) line += ' ';
    line += vectorPair(isoVec[n]);
    if ((n + 1) % pairsPerLine == 0 && n + 1 < isoVec.size()) {
      oPS(doc, line);
      line.clear();
    }
  }
  oPS(doc, line + " ] def");
}

void prt_fonts(Document& doc) {
  for (const FontProc& f : fontProcs) {
    std::string name = "/";
    name += f.name;
    name += " {/";
    name += f.base;
    if (cfg.xchar.b) {
      oPS(doc, name + " /ISO ISOvec ReEnc /ISO findfont");
      oPS(doc, std::string(f.size) + " scalefont setfont} def");
    } else {
      oPS(doc, name + " findfont " + f.size + " scalefont setfont} def");
    }
  }
}

void PS_header(Document& doc, const RunFiles& files) {
  // Labels carry the QSO data alone: the rest of the card, its pictures
  // too, is printed on the cards they go on.
  if (doc.labels.on) {
    PS_comments(doc);
    writeLines(doc, reEncLines);
    if (cfg.xchar.b) prt_ISOvec(doc);
    writeLabelProlog(doc, doc.labels.sheet, doc.labels.layout, cfg.frame.b, cfg.xchar.b);
    return;
  }
  DocumentPictures pictures =
      readPictures(files.icons.entries, files.iconsOn, files.photo, cfg.pshade.f);
  if (pictures.unreadable) doc.inputFailed = true;
  PS_comments(doc, needsLevel3(pictures));
  writeLines(doc, reEncLines);
  if (cfg.xchar.b) prt_ISOvec(doc);
  writeLines(doc, orientationLines);
  PlacedIcons icons;
  if (cfg.icons.b) {
    PS_epsf_procs(doc);
    icons = PS_icon_data(doc, files.icons, pictures);
  } else if (photoIsEps(pictures)) {
    PS_epsf_procs(doc);
    PS_eps_data_procs(doc);
  }
  PS_picture_data(doc, pictures, cfg.icons.b || photoIsEps(pictures));
  writeGeometry(doc);
  if (tableRows(doc) > 1) writeRowsGeometry(doc);
  card_pos(doc, cfg.cardsPerSheet.i);
  if (cfg.frame.b) writeLines(doc, bigboxLines);
  if (cfg.corners.b) writeLines(doc, markcornersLines);
  writeLines(doc, littleboxLines);
  prt_fonts(doc);
  writeBoxes(doc);
  oPS(doc, "/to_radio {w_toRadio_sig h_toRadio moveto font_tosig show} def");
  writePrintStandard(doc);
  writePrintLocal(doc);
  if (cfg.pQTH.b) writePrintPqth(doc);
  if (cfg.banner.b) writeLines(doc, printVInfoLines);
  const bool logo = cfg.logo.b && PS_logo(doc);
  writePrintcard(doc, logo, icons, pictures);
  oPS(doc, "/print1card {printcard showpage} def");
  if (tableRows(doc) > 1) writeLines(doc, printRowsLines);
}

}  // namespace morvak
