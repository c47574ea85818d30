// The society logos. Each writer puts the procedures of one emblem into the
// prolog and ends with soc_logo, which printcard calls first on every card,
// so the emblem lies underneath everything else. All of them take their
// shade from gray_hue (0 black, 1 white).
#include "ps/logos.hpp"

#include <initializer_list>
#include <string_view>

#include "cfg/config.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

static void writeLines(Document& doc, std::initializer_list<std::string_view> lines) {
  for (std::string_view line : lines) oPS(doc, line);
}

// The NRRL diamond: drawn straight in card coordinates from a few named
// parameters (top vertex at 330 250, 200 high, 100 wide), one procedure per
// part. It leaves gray 0 behind for the frame and boxes drawn after it.
void PS_NRRL_logo(Document& doc) {
  writeLines(doc, {
      "/start_x 330 def /start_y 250 def",
      "/d_dy 100 def /d_dx d_dy 2 div def /ros d_dy 8 div def",
      "/d_dxm d_dx -1 mul def /d_dym d_dy -1 mul def",
      "/d_start {start_x start_y} def",
      "/D_c2 {d_dx d_dym} def /D_c3 {d_dxm d_dym} def /D_c4 {d_dxm d_dy} def",
      "/R_c2 {d_dx ros 2 div sub d_dym ros add} def",
      "/R_c3 {d_dxm ros 2 div add d_dym ros add} def",
      "/R_c4 {d_dxm ros 2 div add d_dy ros sub} def",
      "/Rombe_y_centre {start_y d_dy sub} def",
      "/Rombe_half_height {d_dy ros sub} def",
      "/Lines_space {Rombe_half_height 5 div} def",
      "/Ant_Gnd_len {Rombe_half_height 12 mul 25 div} def",
      "/Lines_x {start_x d_dx sub Lines_space 2 div add ros 2 div add} def",
      "/Line_top_y {Rombe_y_centre Lines_space add} def",
      "/Line_bot_y {Rombe_y_centre Lines_space sub} def",
      "/Lines_length {d_dx 2 mul ros sub Lines_space sub} def",
      "/Ant_top {Ant_Gnd_len Line_top_y add} def",
      "/Ant_bot {Line_top_y} def",
      "/Ant_left {Rombe_half_height 2 mul 23 div} def",
      "/Ant_len {Ant_left 2 mul} def",
      "/Gnd_depth {Rombe_half_height 3 div} def",
      "/Gnd_space {Rombe_half_height 12 div} def",
      "/Gnd1_y {Line_bot_y Gnd_depth sub} def",
      "/Gnd2_y {Gnd1_y Gnd_space sub} def",
      "/Gnd3_y {Gnd2_y Gnd_space sub} def",
      "/Gnd4_y {Gnd3_y Gnd_space sub} def",
      "/Gnd1_hw {Rombe_half_height 6 div} def",
      "/Gnd2_hw {Gnd1_hw Gnd_space 2 div sub} def",
      "/Gnd3_hw {Gnd2_hw Gnd_space 2 div sub} def",
      "/Gnd4_hw {Gnd3_hw Gnd_space 2 div sub} def",
      "/Gnd1_len {Gnd1_hw 2 mul} def",
      "/Gnd2_len {Gnd1_len Gnd_space sub} def",
      "/Gnd3_len {Gnd2_len Gnd_space sub} def",
      "/Gnd4_len {Gnd3_len Gnd_space sub} def",
      "/Gnd1_x {start_x Gnd1_hw sub} def",
      "/Gnd2_x {start_x Gnd2_hw sub} def",
      "/Gnd3_x {start_x Gnd3_hw sub} def",
      "/Gnd4_x {start_x Gnd4_hw sub} def",
      "/text_x {start_x Rombe_half_height 2 mul 5 div sub} def",
      "/text_y {Line_bot_y Lines_space 2 div add} def",
      "/L1_s {Lines_x Line_top_y} def",
      "/L1_e {Lines_x Lines_length add Line_top_y} def",
      "/set_line {3 setlinewidth 1 setgray} def",
      "/logo_font {/Helvetica-Bold findfont 25 scalefont setfont 1 setgray} def",
      "/Diamond {newpath d_start moveto",
      "  D_c2 rlineto D_c3 rlineto D_c4 rlineto closepath",
      "  gray_hue setgray fill} def",
      "/Rombe {set_line newpath start_x start_y ros sub moveto",
      "  R_c2 rlineto R_c3 rlineto R_c4 rlineto closepath stroke} def",
      "/FrameLines {set_line newpath Lines_x Line_top_y moveto",
      "  Lines_length 0 rlineto stroke",
      "  set_line newpath Lines_x Line_bot_y moveto",
      "  Lines_length 0 rlineto stroke} def",
      "/Antenna {set_line newpath start_x Line_top_y moveto",
      "  0 Ant_Gnd_len rlineto stroke",
      "  set_line newpath start_x Ant_left sub Ant_top moveto",
      "  Ant_len 0 rlineto Ant_len -2 div Ant_len -1 mul rlineto",
      "  closepath stroke} def",
      "/Ground {set_line newpath start_x Line_bot_y moveto",
      "  0 Gnd_depth -1 mul rlineto stroke",
      "  set_line newpath Gnd1_x Gnd1_y moveto Gnd1_len 0 rlineto stroke",
      "  set_line newpath Gnd2_x Gnd2_y moveto Gnd2_len 0 rlineto stroke",
      "  set_line newpath Gnd3_x Gnd3_y moveto Gnd3_len 0 rlineto stroke",
      "  set_line newpath Gnd4_x Gnd4_y moveto Gnd4_len 0 rlineto stroke} def",
      "/NRRL_name {logo_font text_x text_y moveto (NRRL) show} def",
      "/soc_logo {Diamond Rombe FrameLines Antenna Ground NRRL_name",
      "  0 setgray} def",
  });
}

// The ARRL diamond, built around its centre: a filleted rhombus 100 wide and
// 200 high, narrowed to 85 %, with the letters and a schematic of antenna,
// coil and ground in white on the filled body. soc_logo places the centre at
// 330 150 of the card.
void PS_ARRL_logo(Document& doc) {
  writeLines(doc, {
      "% ARRL emblem: a diamond with the society's initials around a",
      "% schematic of antenna, loading coil and ground. Drawn in PostScript",
      "% for this program after the society's published emblem.",
      "/one_coil {",
      "  0 0 50 90 270 arc",
      "  1 0.3333333 scale",
      "  0 -100 50 270 90 arc",
      "  1 3 scale",
      "} def",
      "/inductor {",
      "  0 50 moveto",
      "  one_coil 0 -66.6666 translate",
      "  one_coil 0 -66.6666 translate",
      "  one_coil 0 -66.6666 translate",
      "  0 0 50 90 270 arc",
      "} def",
      "/antenna {",
      "  -72 255 moveto 72 255 lineto",
      "  0 155 lineto -72 255 lineto",
      "  0 255 moveto 0 50 lineto",
      "} def",
      "/ground {",
      "  0 -250 moveto 0 -310 lineto",
      "  -72 -310 moveto 72 -310 lineto",
      "  -55 -330 moveto 55 -330 lineto",
      "  -38 -350 moveto 38 -350 lineto",
      "  -21 -370 moveto 21 -370 lineto",
      "  -4 -390 moveto 4 -390 lineto",
      "} def",
      "/diamond {",
      "  newpath -45 10 moveto",
      "  0 100 50 0 4 arcto 4 {pop} repeat",
      "  50 0 0 -100 10 arcto 4 {pop} repeat",
      "  0 -100 -50 0 4 arcto 4 {pop} repeat",
      "  -50 0 0 100 10 arcto 4 {pop} repeat",
      "  -45 10 lineto closepath",
      "} def",
      "/arrl {",
      "  gsave",
      "  /Helvetica-Bold findfont 30 scalefont setfont",
      "  gray_hue setgray 2 setlinewidth",
      "  0.85 1 scale",
      "  diamond stroke",
      "  0.9 0.9 scale",
      "  diamond fill",
      "  1 1 1 setrgbcolor",
      "  -11 63 moveto (A) show",
      "  -10 -74 moveto (L) show",
      "  -41 -10 moveto (R) show",
      "  20 -10 moveto (R) show",
      "  0 15 translate",
      "  0.21 0.16 scale",
      "  6 setlinewidth",
      "  newpath antenna ground inductor stroke",
      "  grestore",
      "} def",
      "/soc_logo {gsave 330 150 translate arrl grestore} def",
  });
}

// The RSGB diamond in outline: a schematic of antenna, capacitor and ground
// clipped to the inner rhombus, and the name across the middle. Drawn from
// the lower left corner of its box; soc_logo puts that at 303 63.
void PS_RSGB_logo(Document& doc) {
  writeLines(doc, {
      "% RSGB emblem: an outlined diamond holding a schematic of antenna,",
      "% capacitor and ground, with the society's initials across it.",
      "% Drawn in PostScript for this program after the society's emblem.",
      "/rsgb {",
      "  0 setlinejoin 2 setlinewidth newpath gray_hue setgray",
      "  1 73 moveto 32 2.5 lineto 63 73 lineto 32 143.5 lineto",
      "  closepath stroke",
      "  gsave",
      "  8 73 moveto 32 18 lineto 56 73 lineto 32 128 lineto",
      "  closepath clip newpath",
      "  20 22.5 moveto 44 22.5 lineto",
      "  20 27.5 moveto 44 27.5 lineto",
      "  20 32.5 moveto 44 32.5 lineto",
      "  20 37.5 moveto 44 37.5 lineto",
      "  32 37.5 moveto 32 65 lineto",
      "  0 65 moveto 64 65 lineto",
      "  0 81 moveto 64 81 lineto",
      "  32 81 moveto 32 125 lineto",
      "  17 133 moveto 32 103 lineto 47 133 lineto",
      "  stroke",
      "  grestore",
      "  /AvantGarde-Demi findfont [15.5 0 0 14 0 0] makefont setfont",
      "  10 68 moveto 2.7 0 rmoveto (RSGB) show",
      "} def",
      "/soc_logo {gsave 303 63 translate rsgb grestore} def",
  });
}

// The DARC diamond: a filled body with the letters D, A, R, C and a
// schematic of antenna, coil and ground in white. darc-diamond ends with the
// grestore that matches the gsave of soc_logo.
void PS_DARC_logo(Document& doc) {
  writeLines(doc, {
      "% DARC emblem: a filled diamond with the society's initials and a",
      "% schematic of antenna, coil and ground in white.",
      "% Drawn in PostScript for this program after the society's emblem.",
      "/darc-diamond {",
      "  0 setlinejoin 2 setlinewidth newpath gray_hue setgray",
      "  1 73 moveto 32 2.5 lineto 63 73 lineto 32 143.5 lineto",
      "  closepath stroke",
      "  2 setlinewidth",
      "  4.5 73 moveto 32 10 lineto 59.5 73 lineto 32 136 lineto",
      "  closepath fill",
      "  1 setgray",
      "  29 108 moveto 29 123 lineto 32.5 123 lineto",
      "  32.5 119.5 3.5 90 0 arcn 36 111.5 lineto",
      "  32.5 111.5 3.5 0 -90 arcn closepath stroke",
      "  gsave",
      "  0 67 moveto 64 67 lineto 64 90 lineto 0 90 lineto",
      "  closepath clip newpath",
      "  1 setlinejoin",
      "  8 60 moveto 17 81 lineto 26 60 lineto",
      "  13 71 moveto 21 71 lineto stroke",
      "  0 setlinejoin",
      "  44 67 moveto 44 82 lineto 48.5 82 lineto",
      "  48.5 78.5 3.5 90 -90 arcn 44 75 lineto",
      "  48 75 moveto 54 59 lineto stroke",
      "  grestore",
      "  35.5 27.5 moveto 32 27.5 3.5 0.5 -180 arcn",
      "  28.5 35.5 lineto 32 35.5 3.5 180 0 arcn stroke",
      "  1.5 setlinewidth",
      "  31 43 moveto 33 43 lineto",
      "  29.375 45.75 moveto 34.625 45.75 lineto",
      "  27.75 48.5 moveto 36.25 48.5 lineto",
      "  26.125 51.25 moveto 37.875 51.25 lineto",
      "  24.5 54 moveto 39.5 54 lineto",
      "  32 54 moveto 32 62 lineto",
      "  25 62 25 70 33 70 curveto",
      "  39 70 39 66 33 66 curveto",
      "  25 66 25 78 33 78 curveto",
      "  39 78 39 74 33 74 curveto",
      "  25 74 25 86 33 86 curveto",
      "  39 86 39 82 33 82 curveto",
      "  25 82 25 90 32 90 curveto",
      "  32 102 lineto",
      "  25 97 moveto 32 102 lineto 39 97 lineto",
      "  stroke",
      "  grestore",
      "} def",
      "/soc_logo {gsave 303 63 translate darc-diamond} def",
  });
}

bool PS_logo(Document& doc) {
  if (!cfg.logo.b) return false;
  const std::string& name = cfg.logo.s;
  if (name == "NRRL") {
    PS_NRRL_logo(doc);
  } else if (name == "ARRL") {
    PS_ARRL_logo(doc);
  } else if (name == "RSGB") {
    PS_RSGB_logo(doc);
  } else if (name == "DARC") {
    PS_DARC_logo(doc);
  } else {
    return false;
  }
  return true;
}

}  // namespace morvak
