// The reference of all switches, printed as part of the manual. Each row is
// laid out in three columns: the switch in column 0, the parameter in column
// 12 and the action from column 28, word-wrapped at blanks into lines of at
// most 79 characters with continuation lines indented to column 28.
#include "man/switch_reference.hpp"

#include <array>

#include "man/pager.hpp"

namespace morvak {

namespace {

// Columns count from 0, so this is also the number of characters that stand before the parameter.
constexpr std::size_t paramColumn = 12;
// The widest parameter texts of the table, such as "<integer value>", have 15 characters and end
// at 12 + 15 = 27, which leaves one blank before the action.
constexpr std::size_t actionColumn = 28;
// Text on the first line of a row: columns 28 to 78.
constexpr std::size_t firstWidth = 51;
// Text on a continuation line, counting the blank it was broken at.
constexpr std::size_t restWidth = 50;

// The texts are the program's own and are printed as they stand.
constexpr std::array<switchRow, 71> rows{{
    {"-?", "",
     "This help information This switch is not stored in the configuratuion file."},
    {"-bandfrq", "t",
     "Sets label of Frequency/Band box. Suggested usage is MHz or Band. Set automatic to MHz for switch -slog=EQF, BAND for switch -slog=K1EA."},
    {"-banner", "t",
     "Place the string as a vertical banner on the right side of the card."},
    {"-banner", "'0",
     "No banner."},
    {"-blanks", "i",
     "Will produce a number of blank cards. Not stored as  a configuration. Max 32768 cards."},
    {"-century", "i",
     "Century number, usually 19 or 20."},
    {"-corners", "0",
     "QSL cards will have no edge corners."},
    {"-corners", "1",
     "QSL cards will have edge corners."},
    {"-country", "t",
     "Country of operation."},
    {"-dest", "t",
     "PostScript output file from this program."},
    {"-edge", "0",
     "No space between cards."},
    {"-edge", "1",
     "Space between each QSL card."},
    {"-fixmod", "t",
     "Sets a fixed mode for all QSO's disregarding log. Will not appear on blank cards."},
    {"-fixmod", "0",
     "Uses mode given in log."},
    {"-fixrpt", "t",
     "Sets a fixed RST for all QSO's disregarding log. Used for eg K1EA where RST is not present in log. Will not appear on blank cards."},
    {"-fixrpt", "0",
     "Uses report given in log."},
    {"-frame", "0",
     "QSL cards will have no edge frame."},
    {"-frame", "1",
     "QSL cards will have edge frame."},
    {"-greeting", "t",
     "Last greeting on card, eg. PSE QSL, 73 de Tor."},
    {"-help", "",
     "This help information. Not stored as a configuration."},
    {"-icons", "0",
     "No icons will be placed on card."},
    {"-icons", "1",
     "Icons defined active in icon file morvak.icn will be printed on card. This switch is not yet active. Warning: This command has not been completely implemented."},
    {"-logfile", "t",
     "Name of input file to this program This is the file produced by your log program."},
    {"-logo", "'ARRL'",
     "Place an ARRL logo on the QSL card. Parameter is case sensitive."},
    {"-logo", "'DARC'",
     "Place an DARC logo on the QSL card. Parameter is case sensitive."},
    {"-logo", "'NRRL'",
     "Place an NRRL logo on the QSL card. Parameter is case sensitive."},
    {"-logo", "'RSGB'",
     "Place an RSGB logo on the QSL card. Parameter is case sensitive."},
    {"-logo", "0",
     "No logo onto the card."},
    {"-lshade", "<decimal value>",
     "Shade of logo. 0.0 max, 1.0 min."},
    {"-margin", "i",
     "Left margin on card. Units in 1/72 inch. Default 18."},
    {"-modlbl", "t",
     "Mode label, eg MODE or 2-WAY."},
    {"-myaddr", "t",
     "Your postal address."},
    {"-mybbs", "t",
     "Your AX.25 packet BBS address. Internet mail address will be reset automatically."},
    {"-mybbs", "0",
     "No packet BBS address."},
    {"-myloc", "t",
     "Your QTH locator."},
    {"-mymail", "t",
     "Your internet mail address. AX.25 packet address will be reset automatically."},
    {"-mymail", "0",
     "No internet mail address."},
    {"-myname", "t",
     "Your name."},
    {"-myrig", "t",
     "Your rig, antennae etc."},
    {"-mysig", "t",
     "Your signature."},
    {"-oscall", "t",
     "Operating system command to be executed prior to closedown. E.g. 'copy log.ps lpt1', or 'gs log.ps'."},
    {"-pqth", "t",
     "Name of the portable QTH from where you have worked."},
    {"-pqth", "0",
     "No portable QTH."},
    {"-ptitle", "0",
     "Disable particulars titles like OPR, QTH etc."},
    {"-ptitle", "1",
     "Enable particulars titles like OPR, QTH etc."},
    {"-setdef", "",
     "Set default configuration file. Not stored as a configuration."},
    {"-shcfg", "",
     "Show data on the configuration file. Not stored as a configuration."},
    {"-slog", "LOG-EQF",
     "Will read from a LOG-EQF 8.56 created log."},
    {"-slog", "CT",
     "Will read from a CT 6.26 created log (freeware)."},
    {"-slog", "K1EA",
     "Will read from a K1EA CT v. 9.10 created log."},
    {"-title", "t",
     "Title of QSL card. Written above info boxes, e.g I have the pleasure of confirming the QSO:"},
    {"-qpday", "t",
     "Setting positions of substring from log. Day, must be integer 1..31. See Definining morvak Input."},
    {"-qpfrq", "t",
     "Setting positions of substring from log. Station."},
    {"-qphr", "t",
     "Setting positions of substring from log. Hour."},
    {"-qpmin", "t",
     "Setting positions of substring from log. Minutes."},
    {"-qpmod", "t",
     "Setting positions of substring from log."},
    {"-qpmon", "t",
     "Setting positions of substring from log. Month."},
    {"-qprpt", "t",
     "Setting positions of substring from log. Station."},
    {"-qptest", "",
     "Run a test of log with all QPOS... data presented. Not stored as a configuration."},
    {"-qpwrk", "t",
     "Setting positions of substring from log. Station worked."},
    {"-qpyr", "t",
     "Setting positions of substring from log. Year, 2 last digits. Century is handled by -century."},
    {"-qsls", "i",
     "Number of cards on a sheet. Max 4."},
    {"-x", "0",
     "Not expert, full help info given in help."},
    {"-x", "1",
     "Expert, only switches described."},
    {"-xchar", "0",
     "Ordinary english alphabet used."},
    {"-xchar", "1",
     "Extended alphabet, including Norwegian characters."},
    {"-xoffset", "i",
     "Adjust the horisontal offset of the cards on the sheet. The integer value represents number of 1/72 inch and may be positive as well as negative."},
    {"-xoffset", "el",
     "Cards are printed to the left of the sheet."},
    {"-xoffset", "er",
     "Cards are printed to the right of the sheet."},
    {"-xoffset", "c",
     "Cards are printed at the center of the sheet."},
    {"-yoffset", "i",
     "Adjust the vertical offset of the cards on the sheet. The integer value represents number of 1/72 inch and may be positive as well as negative."},
}};

// Only ever lengthens the line: text already wider than the column stays whole and pushes what
// follows to the right. The test is needed because the sizes are unsigned, and the difference
// would otherwise wrap to a huge count.
void padTo(std::string& line, std::size_t width) {
  if (line.size() < width) line.append(width - line.size(), ' ');
}

}  // namespace

// The span points into a constant table that lives as long as the program, so callers may keep it.
std::span<const switchRow> switchReference() { return rows; }

// Turns the short codes of the table into the words the reader sees. A code not listed here comes
// back unchanged, so "el" prints as el and an empty code as nothing.
std::string parameterText(std::string_view code) {
  if (code == "t") return "<text string>";
  if (code == "i") return "<integer value>";
  if (code == "r") return "<real value>";
  if (code == "0") return "'0'";
  if (code == "1") return "'1'";
  return std::string(code);
}

// Builds the first line in one string, column by column, then sends it and any continuation lines
// through lo, so the pager counts each printed line. For "-corners" with "0" that is 8 characters
// and 4 blanks, then '0' in quotes and 13 blanks, then the action. The later settings in
// man_moreSettings use the same layout.
void wh(std::string_view sw, std::string_view par, std::string_view action) {
  std::string line(sw);
  padTo(line, paramColumn);
  // A switch as wide as its column keeps a blank before its parameter.
  if (!sw.empty() && !par.empty() && line.size() == sw.size()) line += ' ';
  line += parameterText(par);
  padTo(line, actionColumn);
  // An action of exactly 51 characters still fits: 28 + 51 = 79.
  if (action.size() <= firstWidth) {
    lo(line + std::string(action));
    return;
  }
  // Break at the last blank at or before position 51. A word too long for
  // the line (none in the table) is cut at the width instead.
  std::size_t t = action.rfind(' ', firstWidth);
  // A blank found at 51 is a good break, since the 51 characters before it fill the line exactly.
  // A break at 0 would leave the first line without any action text, so it counts as no break.
  if (t == std::string_view::npos || t == 0) t = firstWidth;
  // The blank at t is not printed here; it becomes the first character of the next piece.
  lo(line + std::string(action.substr(0, t)));
  // From here on s is the first character not yet printed. For -setdef the action has 62
  // characters and the last blank up to 51 is at 47, so the first line ends with "as a" and the 15
  // characters left, " configuration.", fill one more line.
  std::size_t s = t;
  // At the top of each pass s lies inside the action, so action[s] may be read: the first break is
  // at most 51 in a longer text, and later ones are at most s + room, which is still short of the
  // end. Each pass also moves s forward, so the loop ends.
  for (;;) {
    // A piece broken at a blank starts with that blank, after 27 blanks, so
    // its words stand in column 28; a piece of a cut word gets 28 blanks.
    const bool atBlank = action[s] == ' ';
    const std::string lead(atBlank ? actionColumn - 1 : actionColumn, ' ');
    // Both cases end at the same column: 27 + 50 and 28 + 49 are both 77.
    const std::size_t room = atBlank ? restWidth : restWidth - 1;
    if (action.size() - s <= room) {
      lo(lead + std::string(action.substr(s)));
      return;
    }
    // The search runs backwards without a lower limit, so it can return the blank this piece
    // starts with, or one in text already printed.
    t = action.rfind(' ', s + room);
    // Such a break would print nothing new and repeat forever, so the piece is cut at its full
    // width instead. The next piece then starts with a letter, not a blank, and takes the wider
    // lead.
    if (t == std::string_view::npos || t <= s) t = s + room;
    lo(lead + std::string(action.substr(s, t - s)));
    s = t;
  }
}

// Prints the heading and then the whole table. It writes through lo rather than ao, so the
// reference also appears in expert mode, where the user guide is left out.
void man_display() {
  // Gives a line of 28 blanks rather than an empty one, because wh pads both columns even when
  // there is no text.
  wh("", "", "");
  wh("Switch", "Parameter", "Action");
  // The rule is passed as a switch name of 79 characters: it is already past both columns, so no
  // padding is added and it fills the full line width.
  wh(std::string(79, '-'), "", "");
  // Rows appear in table order; nothing sorts them. A new row needs the size of the array raised
  // with it: too small a size does not compile, while too large a one leaves empty rows at the
  // end.
  for (const switchRow& r : rows) wh(r.sw, r.par, r.action);
}

}  // namespace morvak
