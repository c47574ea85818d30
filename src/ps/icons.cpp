// Icons: EPS images listed in the icon definition file and placed on every
// card. The bytes of each EPS file are kept once in the prolog, as an array
// of strings read from the document through an ASCII85 filter:
//   /eps_1 <length> store_eps
//    <the bytes in ASCII85>~>
// and each entry becomes a bracket inside printcard that runs those bytes as
// a file of their own, so that an image reading its data with currentfile
// reads its own bytes, on every card:
//   BeginEPSF <x> <y> translate <scale> dup scale
//   eps_1 run_eps
//   EndEPSF
#include "ps/icons.hpp"


#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "cfg/config.hpp"
#include "util/line_reader.hpp"
#include "cfg/positions.hpp"
#include "util/groups.hpp"
#include "platform/shell.hpp"
#include "ps/pictures.hpp"
#include "ps/ps_file.hpp"
#include "util/files.hpp"
#include "util/strings.hpp"

namespace morvak {

void PS_epsf_procs(Document& doc) {
  static constexpr std::string_view lines[] = {
      "/BeginEPSF {",
      "  /b4_Inc_state save def            % state before the image",
      "  /dict_count countdictstack def    % dictionary stack depth",
      "  /op_count count 1 sub def         % operand stack depth",
      "  userdict begin",
      "  /showpage { } def                 % the image must not end the page",
      "  0 setgray 0 setlinecap            % a fresh graphics state",
      "  1 setlinewidth 0 setlinejoin",
      "  10 setmiterlimit [ ] 0 setdash newpath",
      "  /languagelevel where              % level 2 and later:",
      "  {pop languagelevel",
      "  1 ne",
      "    {false setstrokeadjust false setoverprint",
      "    } if",
      "  } if",
      "} bind def",
      "/EndEPSF {",
      "  count op_count sub {pop} repeat   % whatever the image left",
      "  countdictstack dict_count sub {end} repeat",
      "  b4_Inc_state restore              % back to the state before it",
      "} bind def",
  };
  for (std::string_view line : lines) oPS(doc, line);
}

// The scale is written in the shortest fixed-point form that reads back as
// the same float: 0.5 stays "0.5", 0.25 "0.25", 2 is "2", and no digits are
// invented beyond what the entry gave. Fixed point, never an exponent, so
// that any PostScript interpreter reads it as a number.
static std::string scaleText(float scale) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, scale, std::chars_format::fixed);
  if (r.ec != std::errc()) return "0";
  return std::string(buf, r.ptr);
}

// store_eps reads the bytes that follow it in the document (ASCII85, ended
// by "~>") into strings of at most 65,535 bytes, the longest a string may
// be, and defines the name as the array of them. run_eps runs such an array
// as a file: a procedure hands the strings to a SubFileDecode filter one
// after the other, and the filter, executed, is the file that currentfile
// gives inside the image. The procedure keeps its place in an array of its
// own, [strings next], so that it looks up no name while the image runs.
// PostScript Level 2.
static constexpr std::string_view epsDataProcs[] = {
    "/store_eps {                        % name length: the bytes that follow",
    "  currentfile /ASCII85Decode filter exch",
    "  mark 3 1 roll",
    "  { dup 0 le {exit} if",
    "    dup 65535 gt {65535} {dup} ifelse",
    "    dup string 3 index exch readstring pop",
    "    4 1 roll sub",
    "  } loop",
    "  pop dup 1 string readstring pop pop closefile",
    "  ] def",
    "} bind def",
    "/run_eps {                          % strings: runs them as a file",
    "  dup 0 exch {length add} forall",
    "  exch [exch 0]",
    "  {null dup 1 get 1 index 0 get 2 copy length lt",
    "    {exch get exch dup 1 get 1 add 1 exch put}",
    "    {pop pop pop ()} ifelse}",
    "  dup length array copy cvx",
    "  dup 0 4 -1 roll put",
    "  exch () /SubFileDecode filter cvx exec",
    "} bind def",
};

static std::string copyName(std::size_t copy) { return "eps_" + std::to_string(copy); }

void PS_eps_data_procs(Document& doc) {
  for (std::string_view line : epsDataProcs) oPS(doc, line);
}

PlacedIcons PS_icon_data(Document& doc, const IconFileRead& icons, const DocumentPictures& pictures) {
  PS_eps_data_procs(doc);
  // What the reading of the icon file had to tell is told here, where the
  // file's entries are used.
  reportIconFile(icons);
  if (icons.failed) doc.inputFailed = true;
  PlacedIcons placedIcons;
  placedIcons.reserve(icons.entries.size());
  // Each file is read and kept once, however many entries name it.
  std::unordered_map<std::string, std::size_t> copies;
  std::size_t stored = 0;
  for (std::size_t n = 0; n < icons.entries.size(); ++n) {
    IconEntry e = icons.entries[n];
    std::size_t copy = 0;
    // A JPEG or PNG picture, or one that cannot be drawn, has no bracket;
    // an EPS file of a printed width gets the scale that gives it.
    const PicturePlace* place = n < pictures.entries.size() ? &pictures.entries[n] : nullptr;
    if (place != nullptr && place->kind != PlaceKind::eps) {
      const std::string line = pictureCall(pictures, n, e.x, e.y);
      if (!line.empty()) placedIcons.push_back({e, 0, line});
      continue;
    }
    if (place != nullptr && e.width > 0.0f) e.scale = place->scale;
    // A scale of 0 draws nothing, and the image is not run: text shown
    // under a matrix of scale 0 is an error in the interpreter.
    if (e.scale != 0.0f) {
      const auto known = copies.find(e.name);
      if (known != copies.end()) {
        copy = known->second;
      } else {
        if (readEps(doc, e.name, copyName(stored + 1))) copy = ++stored;
        copies.emplace(e.name, copy);
      }
    }
    placedIcons.push_back({e, copy, {}});
  }
  return placedIcons;
}

void printIcons(Document& doc, const PlacedIcons& placedIcons) {
  for (const PlacedIcon& p : placedIcons) {
    if (!p.picture.empty()) {
      oPS(doc, p.picture);
      continue;
    }
    oPS(doc, "BeginEPSF " + std::to_string(p.entry.x) + " " + std::to_string(p.entry.y) +
        " translate " + scaleText(p.entry.scale) + " dup scale ");
    if (p.copy != 0) oPS(doc, copyName(p.copy) + " run_eps");
    oPS(doc, "EndEPSF");
  }
}

}  // namespace morvak
