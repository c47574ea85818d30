/*
 * Checks the PostScript definitions that a document carries ahead of its cards, both as text and
 * by running them. Tests change elements of the global cfg, have a document written to cfg.dest,
 * read that file back and compare whole lines with the expected ones. Where the text alone proves
 * too little, printsCleanly runs the same file and is told how many sheets to expect. Settings
 * stay in cfg between two documents of one test, so later steps build on earlier ones.
 */
#include "ps/run_files.hpp"
#include "ps/prolog.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "cfg/build_info.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/ps_document_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using Lines = std::vector<std::string>;

class Prolog : public test::PsDocumentTest {
 protected:
  // Writes a document of `sheets` full sheets of cards and returns its text.
  std::string document(int sheets = 0) {
    // The settings must be in cfg before this call. The text is read back from the file, so that
    // file is still there for printsCleanly and holds the same document.
    test::writeSheets(doc, sheets);
    return test::readFile(cfg.dest.s);
  }
  // With no sheets, the last line of the document is the last definition, which
  // PartsComeInTheirOrder relies on when it looks at lines.back().
  Lines prolog() { return test::splitLines(document()); }

};

// Matches the whole line, so leading and trailing blanks in the expected text count.
bool has(const Lines& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Gives the first match, or -1 if there is none; callers test for that before using the result as
// an index, or compare it with another position.
std::ptrdiff_t indexOf(const Lines& lines, const std::string& line) {
  const auto at = std::find(lines.begin(), lines.end(), line);
  return at == lines.end() ? -1 : at - lines.begin();
}

// The lines from `first` on, `n` of them.
Lines block(const Lines& lines, const std::string& first, std::size_t n) {
  const auto at = indexOf(lines, first);
  // A missing first line or too few lines after it gives an empty block, so a comparison with the
  // expected lines fails instead of reading past the end.
  if (at < 0 || lines.size() < static_cast<std::size_t>(at) + n) return {};
  return Lines(lines.begin() + at, lines.begin() + at + static_cast<std::ptrdiff_t>(n));
}

TEST_F(Prolog, ReEncIsAlwaysThereTheVectorOnlyWithTheExtendedAlphabet) {
  const std::string doc = document();
  const Lines lines = test::splitLines(doc);
  const auto start = indexOf(lines, "/reencsmalldict 12 dict def");
  ASSERT_GE(start, 0);
  // ReEnc fills the 26 lines after the dictionary, and p-s follows at once. A line added to or
  // taken from ReEnc moves these offsets.
  EXPECT_EQ(lines[start + 1], "/ReEnc");
  EXPECT_EQ(lines[start + 26], "  } def");
  EXPECT_EQ(lines[start + 27], "/p-s {");
  EXPECT_EQ(doc.find("/ISOvec ["), std::string::npos);
  // Wider than the check before it: with the extended alphabet the font lines name /ISO too, so
  // its absence shows that no font is re-encoded.
  EXPECT_EQ(doc.find("/ISO"), std::string::npos);
  EXPECT_EQ(block(lines, "/font_mysig {/Helvetica-Bold findfont 40 scalefont setfont} def", 6),
            (Lines{"/font_mysig {/Helvetica-Bold findfont 40 scalefont setfont} def",
                   "/font_tosig {/Helvetica findfont 20 scalefont setfont} def",
                   "/font_QSOinfoheader {/Helvetica findfont 5 scalefont setfont} def",
                   "/font_QSOinfo {/Courier findfont 10 scalefont setfont} def",
                   "/font_info {/Helvetica findfont 9 scalefont setfont} def",
                   "/font_infoBold {/Helvetica-Bold findfont 9 scalefont setfont} def"}));
}

TEST_F(Prolog, ExtendedAlphabetWritesTheVectorAndReEncodedFonts) {
  ASSERT_TRUE(loadCfg(cfg.xchar, "1"));
  const Lines lines = prolog();
  const auto start = indexOf(lines, "/ISOvec [");
  ASSERT_GE(start, 0);
  EXPECT_EQ(lines[start - 1], "  } def");  // right after ReEnc
  // The leading blank and the one added after each line put every word between blanks, even at the
  // ends of a line. The searches below use this to match whole words, so "16#AB/T" cannot be found
  // inside a longer glyph name.
  std::string pairsText = " ";
  std::ptrdiff_t end = start + 1;
  for (; end < static_cast<std::ptrdiff_t>(lines.size()); ++end) {
    pairsText += lines[end] + " ";
    // The vector ends on the line that closes the array, and end stays on that line for the check
    // that p-s comes next.
    if (lines[end].ends_with(" ] def")) break;
  }
  EXPECT_EQ(lines[end + 1], "/p-s {");
  // Every word "16#code/glyph" of the vector.
  std::vector<std::pair<long, std::string>> pairs;
  std::istringstream words(pairsText);
  for (std::string w; words >> w;) {
    // Words such as the closing bracket and def are passed over. In "16#E5/aring" the slash is at
    // 5, so the two characters from 3 on are read as hexadecimal 229 and the rest is the glyph
    // name.
    const auto slash = w.find('/');
    if (!w.starts_with("16#") || slash == std::string::npos) continue;
    pairs.emplace_back(std::stol(w.substr(3, slash - 3), nullptr, 16), w.substr(slash + 1));
  }
  ASSERT_EQ(pairs.size(), 131u);
  // Pairs are ordered by code first and by glyph name only where codes are equal.
  EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
  EXPECT_EQ(pairs.front(), (std::pair<long, std::string>{0x00, "grave"}));
  EXPECT_EQ(pairs.back(), (std::pair<long, std::string>{0xFF, "ydieresis"}));
  for (const char* p : {"16#0/grave", "16#D/dotlessi", "16#27/quotesingle", "16#E5/aring",
                        "16#A9/Eth", "16#AB/T", "16#AF/Nj", "16#BB/t", "16#C8/Ccaron", "16#E8/ccaron"})
    EXPECT_NE(pairsText.find(std::string(" ") + p + " "), std::string::npos) << p;
  EXPECT_EQ(pairsText.find("16#00"), std::string::npos);  // no leading zeros

  // A re-encoded font takes two lines, the second holding its size, where the plain form needs
  // one.
  const auto fonts = indexOf(lines, "/font_info {/Helvetica /ISO ISOvec ReEnc /ISO findfont");
  ASSERT_GE(fonts, 0);
  EXPECT_EQ(lines[fonts + 1], "9 scalefont setfont} def");
  EXPECT_TRUE(has(lines, "/font_mysig {/Helvetica-Bold /ISO ISOvec ReEnc /ISO findfont"));
  EXPECT_TRUE(has(lines, "/font_QSOinfo {/Courier /ISO ISOvec ReEnc /ISO findfont"));
}

TEST_F(Prolog, PartsComeInTheirOrder) {
  // The frame has to be on, since /bigbox is not defined without it.
  ASSERT_TRUE(loadCfg(cfg.frame, "1"));
  const Lines lines = prolog();
  const char* order[] = {
      "/reencsmalldict 12 dict def",
      "/p-s {",
      "/landscape {0 -612 90 p-s /ty 612 def} def",
      "/inch {72 mul} def /line_space {10} def /x_ref 18 def /y_ref 18 def",
      "/margin {x_ref 18 add} def /h_bigbox 252 def /w_bigbox 394 def",
      "/poslittleboxdata {w_littlebox mul margin add 0.05 inch add",
      "/posCard1 {90 rotate 421 -432 translate} def",
      "/bigbox {x_ref y_ref newpath moveto w_bigbox 0 rlineto 0 h_bigbox",
      "/markcorners {x_ref w_bigbox",
      "/littlebox {newpath moveto w_littlebox 0 rlineto 0 h_littlebox rlineto",
      "/font_mysig {/Helvetica-Bold findfont 40 scalefont setfont} def",
      "/year_box {0 poslittleboxtext font_QSOinfoheader (YEAR) show",
      "/RST_box {6 poslittleboxtext font_QSOinfoheader (RST) show",
      "/to_radio {w_toRadio_sig h_toRadio moveto font_tosig show} def",
      "/print_standard {centre_boxes font_info ",
      "/print_local {font_info w_stn_info h_stn_1 moveto",
      "/print_pqth",
      "/print_v_info {dup font_tosig 8 w_littlebox mul margin add exch",
      "/printcard { ",
      "/print1card {printcard showpage} def",
  };
  std::ptrdiff_t last = -1;
  for (const char* line : order) {
    const auto at = indexOf(lines, line);
    // Because last starts at -1 and a missing line also gives -1, this fails both for a line that
    // is absent and for one that comes too early.
    EXPECT_GT(at, last) << line;
    last = at;
  }
  EXPECT_EQ(lines.back(), "/print1card {printcard showpage} def");
}

TEST_F(Prolog, GeometryLines) {
  const Lines on = prolog();
  EXPECT_TRUE(has(on, "/w_stn_info {margin w_littlebox add} def /h_my_sig {h_bigbox 72 sub} def"));
  EXPECT_EQ(block(on, "/gray_hue { ", 3), (Lines{"/gray_hue { ", "0.86", "} def"}));
  // Only the second line of the pair is compared; the first one merely finds the place.
  EXPECT_EQ(block(on, "/poslittleboxtext {w_littlebox mul margin add 0.05 inch add", 2)[1],
            "  h_qslinfo h_littlebox add 0.1 inch sub moveto} def");

  // Without captions the station texts need no caption column, so w_stn_info is just the margin.
  // The negative margin is written as it stands and added to x_ref.
  ASSERT_TRUE(loadCfg(cfg.ptitle, "0"));
  ASSERT_TRUE(loadCfg(cfg.margin, "-12"));
  const Lines off = prolog();
  EXPECT_TRUE(has(off, "/w_stn_info {margin } def /h_my_sig {h_bigbox 72 sub} def"));
  EXPECT_TRUE(has(off, "/margin {x_ref -12 add} def /h_bigbox 252 def /w_bigbox 394 def"));
}

TEST_F(Prolog, StationCaptionsFollowTheTitleSwitch) {
  const Lines on = prolog();
  EXPECT_TRUE(has(on, "  font_infoBold margin h_stn_1 moveto (OPR) show"));
  EXPECT_EQ(block(on, "/print_pqth", 5),
            (Lines{"/print_pqth", "{",
                   "  font_infoBold margin h_stn_1 line_space 4 mul sub moveto (P/QTH) show",
                   "  font_info w_stn_info h_stn_1 line_space 4 mul sub moveto show", "} def"}));

  ASSERT_TRUE(loadCfg(cfg.ptitle, "0"));
  const std::string doc = document();
  for (const char* caption : {"(OPR)", "(QTH)", "(RIG)", "(BBS)", "(MAIL)", "(P/QTH)"})
    EXPECT_EQ(doc.find(caption), std::string::npos) << caption;
  // One line fewer than with captions: the P/QTH caption is gone, while the line that shows the
  // text keeps its position.
  EXPECT_EQ(block(test::splitLines(doc), "/print_pqth", 4),
            (Lines{"/print_pqth", "{",
                   "  font_info w_stn_info h_stn_1 line_space 4 mul sub moveto show", "} def"}));
}

TEST_F(Prolog, PacketAddressGoesBeforeTheMailAddress) {
  struct Case {
    const char* bbs;
    const char* mail;
    const char* caption;  // nullptr: no fourth line at all
    const char* shown;
  };
  const Case cases[] = {
      {"N0CALL@N0BBS", "me@example.org", "(BBS)", "(N0CALL@N0BBS)"},
      {"0", "me@example.org", "(MAIL)", "(me@example.org)"},
      {"N0CALL@N0BBS", "0", "(BBS)", "(N0CALL@N0BBS)"},
      {"0", "0", nullptr, nullptr},
  };
  // Three line spaces below h_stn_1 is the fourth station line, which the packet and mail
  // addresses share. The packet address wins when both are set, and "0" switches either one off.
  const std::string move = "show w_stn_info h_stn_1 line_space 3 mul sub moveto";
  for (const Case& c : cases) {
    ASSERT_TRUE(selectCfg(cfg.myBBS, c.bbs));
    ASSERT_TRUE(selectCfg(cfg.myMail, c.mail));
    const Lines lines = prolog();
    const std::string captionLine = "  margin h_stn_1 line_space 3 mul sub moveto ";
    if (c.caption == nullptr) {
      // With neither address the move is still written, but centre_boxes follows it directly and
      // nothing is shown there.
      EXPECT_EQ(block(lines, move, 2), (Lines{move, "centre_boxes"}));
      // Searching backwards from position 0 can match only at the start of the line, so this says
      // that no line begins with the caption move.
      for (const Lines::value_type& l : lines) EXPECT_NE(l.rfind(captionLine, 0), 0u) << l;
    } else {
      EXPECT_EQ(block(lines, move, 4), (Lines{move, c.shown, " show", "centre_boxes"}));
      EXPECT_TRUE(has(lines, captionLine + c.caption + " show")) << c.bbs;
      // Comparing with a std::string compares the characters rather than the pointers. The mail
      // address is looked for only where the packet caption was expected.
      EXPECT_FALSE(c.caption == std::string("(BBS)") && has(lines, "(me@example.org)"));
    }
  }
}

TEST_F(Prolog, ConfiguredTextsAreEscapedStringLiteralsOnLinesOfTheirOwn) {
  ASSERT_TRUE(loadCfg(cfg.title, "QSO (2-way) via C:\\LOG"));
  ASSERT_TRUE(loadCfg(cfg.greeting, "73 )( \xe5"));
  ASSERT_TRUE(loadCfg(cfg.bandFrq, "BAND"));
  ASSERT_TRUE(loadCfg(cfg.modlbl, ""));
  const Lines lines = prolog();
  // Parentheses and backslashes get a backslash in front, so unbalanced ones cannot end the
  // literal early. The title appears twice because the first copy is used up by stringwidth to
  // find the centred start and the second is shown.
  EXPECT_EQ(block(lines, "/print_standard {centre_boxes font_info ", 5),
            (Lines{"/print_standard {centre_boxes font_info ", "(QSO \\(2-way\\) via C:\\\\LOG)",
                   "stringwidth pop 2 div sub h_greeting moveto ", "(QSO \\(2-way\\) via C:\\\\LOG)",
                   "show  w_toRadio h_toRadio moveto (To Radio : ) show"}));
  // The byte E5 passes through unchanged; only the characters special to a PostScript string are
  // escaped.
  EXPECT_EQ(block(lines, "  margin 2 inch add h_bye moveto", 3),
            (Lines{"  margin 2 inch add h_bye moveto", "(73 \\)\\( \xe5)", "  show"}));
  EXPECT_EQ(block(lines, "/MHz_box {4 poslittleboxtext font_QSOinfoheader", 3),
            (Lines{"/MHz_box {4 poslittleboxtext font_QSOinfoheader", "(BAND)",
                   "show 4 poslittleboxdata font_QSOinfo w_boxdata fitshow 4 poslittlebox littlebox} def"}));
  // An empty label still needs its empty literal, because the show after it takes a string from
  // the stack.
  EXPECT_EQ(block(lines, "/mode_box {5 poslittleboxtext font_QSOinfoheader", 3),
            (Lines{"/mode_box {5 poslittleboxtext font_QSOinfoheader", "()",
                   " show 5 poslittleboxdata font_QSOinfo w_boxdata fitshow 5 poslittlebox littlebox} def"}));
  EXPECT_EQ(block(lines, "/year_box {0 poslittleboxtext font_QSOinfoheader (YEAR) show", 2)[1],
            "0 poslittleboxdata font_QSOinfo w_boxdata fitshow 0 poslittlebox littlebox} def");
  EXPECT_TRUE(has(lines, "/UTC_box {3 poslittleboxtext font_QSOinfoheader (UTC) show"));
  EXPECT_TRUE(has(lines, " stringwidth pop 2 div sub\th_greeting 16 add moveto "));
  EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 0));
}

TEST_F(Prolog, PrintcardCallsWhatIsSwitchedOn) {
  ASSERT_TRUE(loadCfg(cfg.frame, "1"));
  ASSERT_TRUE(selectCfg(cfg.logo, "0"));
  Lines lines = prolog();
  // A text stands on the line before the procedure that uses it, since print_pqth and print_v_info
  // take their string from the stack. Swapping the two lines would leave the call without its
  // operand.
  EXPECT_EQ(block(lines, "/printcard { ", 12),
            (Lines{"/printcard { ", " markcorners", " bigbox ",
                   "  year_box month_box day_box UTC_box MHz_box mode_box RST_box", "  to_radio",
                   "  print_standard print_local", "(Portable from the garden)", " print_pqth",
                   "(SAMPLE)", " print_v_info ", "} def", "/print1card {printcard showpage} def"}));

  ASSERT_TRUE(loadCfg(cfg.frame, "0"));
  ASSERT_TRUE(loadCfg(cfg.corners, "0"));
  ASSERT_TRUE(selectCfg(cfg.pQTH, "0"));
  ASSERT_TRUE(selectCfg(cfg.banner, "0"));
  const std::string doc = document();
  lines = test::splitLines(doc);
  // Six of the twelve lines are gone: the two drawing calls, and a text and a call each for the
  // P/QTH and the banner.
  EXPECT_EQ(block(lines, "/printcard { ", 6),
            (Lines{"/printcard { ", "  year_box month_box day_box UTC_box MHz_box mode_box RST_box",
                   "  to_radio", "  print_standard print_local", "} def",
                   "/print1card {printcard showpage} def"}));
  // What is switched off loses its definition as well as its call, and without icons or a logo the
  // EPSF wrappers are left out too.
  for (const char* absent : {"/bigbox", "/markcorners", "/print_pqth", "/print_v_info",
                             "BeginEPSF", "EndEPSF", "soc_logo"})
    EXPECT_EQ(doc.find(absent), std::string::npos) << absent;
}

TEST_F(Prolog, IconsAreDefinedBeforeTheGeometryAndPlacedLastOnTheCard) {
  char old[4096];
  ASSERT_NE(getcwd(old, sizeof old), nullptr);
  // The icon list and the picture are written under bare names, so they land in the current
  // directory, which is therefore the temporary one during this test.
  ASSERT_EQ(chdir(dir.path.c_str()), 0);
  // The picture ends in a showpage of its own. The run further down expects two sheets, so a page
  // put out by the picture would upset the count.
  test::writeFile("SQUARE.EPS",
                  "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n"
                  "0 0 moveto 20 0 rlineto 0 20 rlineto closepath fill showpage\n");
  // A semicolon starts a comment; the other line gives file, x, y and scale. The values 300 40 0.5
  // become "300 40 translate 0.5 dup scale", which makes the 20-point square 10 points wide.
  test::writeFile("MORVAK.ICS", "; icons\nSQUARE.EPS 300 40 0.5\n");
  ASSERT_TRUE(loadCfg(cfg.icons, "1"));
  const std::string doc = document(2);
  const Lines lines = test::splitLines(doc);
  const auto begin = doc.find("/BeginEPSF");
  ASSERT_NE(begin, std::string::npos);
  EXPECT_LT(doc.find("/landscape {0 -612 90 p-s /ty 612 def} def"), begin);
  EXPECT_GT(doc.find("/inch {72 mul} def"), doc.find("/EndEPSF"));
  const auto placed = indexOf(lines, "BeginEPSF 300 40 translate 0.5 dup scale ");
  // The banner call is the last of the text calls, so an icon after it is drawn on top of
  // everything else on the card.
  ASSERT_GT(placed, indexOf(lines, " print_v_info "));
  EXPECT_GT(placed, indexOf(lines, "/printcard { "));
  EXPECT_EQ(lines[indexOf(lines, "/print1card {printcard showpage} def") - 1], "} def");
  EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2));
  // The working directory belongs to the whole process, so a test run after this one would
  // otherwise start in the temporary directory.
  ASSERT_EQ(chdir(old), 0);
}

TEST_F(Prolog, NoLogoCallForAnUnknownSocietyName) {
  for (const char* name : {"arrl", "0", "XYZ", ""}) {
    ASSERT_TRUE(selectCfg(cfg.logo, name));
    const std::string doc = document(1);
    // The blanks on both sides make this look for the call among other words.
    EXPECT_EQ(doc.find(" soc_logo "), std::string::npos) << name;
    EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 1)) << name;
  }
}

// Every margin and shade text the configuration accepts gives a working
// document; a text that is no PostScript number is written as its value.
TEST_F(Prolog, NumericTextsAlwaysGiveValidNumbers) {
  struct Case {
    const char* text;
    const char* written;
  };
  // Texts that are already numbers are copied, not reformatted, which is why "007" and "-0" stay
  // as they are. Those without a digit become 0.
  const Case margins[] = {{"18", "18"}, {"", "0"},       {"-", "0"},       {"-0", "-0"},
                          {"007", "007"}, {"-400", "-400"}, {"400", "400"}};
  for (const Case& c : margins) {
    ASSERT_TRUE(loadCfg(cfg.margin, c.text)) << c.text;
    const Lines lines = test::splitLines(document(1));
    EXPECT_TRUE(has(lines, "/margin {x_ref " + std::string(c.written) +
                               " add} def /h_bigbox 252 def /w_bigbox 394 def"))
        << "margin '" << c.text << "'";
    EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 1)) << "margin '" << c.text << "'";
  }
  // The loop above ends with a margin of 400; the shade cases start again from 18.
  ASSERT_TRUE(loadCfg(cfg.margin, "18"));
  // A point needs a digit on at least one side: "1." and ".5" are kept, while "." and "-." become
  // 0.
  const Case shades[] = {{"0.86", "0.86"}, {"", "0"},       {"-", "0"},     {".", "0"},
                         {"-.", "0"},      {"1.", "1."},    {".5", ".5"},   {"-.5", "-.5"},
                         {"-0.5", "-0.5"}, {"3.9", "3.9"},  {"0", "0"},     {"1", "1"},
                         {"2.25", "2.25"}, {"00.1", "00.1"}};
  ASSERT_TRUE(selectCfg(cfg.logo, "NRRL"));
  for (const Case& c : shades) {
    ASSERT_TRUE(selectCfg(cfg.lshade, c.text)) << c.text;
    const Lines lines = test::splitLines(document(1));
    EXPECT_EQ(block(lines, "/gray_hue { ", 3), (Lines{"/gray_hue { ", c.written, "} def"}))
        << "shade '" << c.text << "'";
    EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 1)) << "shade '" << c.text << "'";
  }
}

TEST_F(Prolog, EmptyAndExtendedTextsRun) {
  // Assigned directly, so that texts loadCfg might refuse for their length reach the writers as
  // well.
  for (cfgElType* text : {&cfg.mySig, &cfg.myName, &cfg.myQTH, &cfg.myRig, &cfg.pQTH, &cfg.banner,
                          &cfg.myMail, &cfg.myAddress, &cfg.bandFrq, &cfg.greeting, &cfg.title,
                          &cfg.country, &cfg.modlbl})
    text->s = "";
  cfg.mySig.s = "";  // below the configured minimum, still harmless
  document(2);
  EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2));

  // The other texts are still empty here, so this document mixes them with high bytes, control
  // codes, a backslash and an open parenthesis under the re-encoded fonts.
  ASSERT_TRUE(loadCfg(cfg.xchar, "1"));
  ASSERT_TRUE(loadCfg(cfg.myName, "Tor \xc5s\xf8 \xe6\xd8 \x8a\xab\xff \\ ("));
  ASSERT_TRUE(loadCfg(cfg.title, "\x01\x07\x27\x60\x7c"));
  document(2);
  EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2));
}

// Every layout, with each drawing switch turned on and off, runs cleanly
// with the right number of pages and leaves nothing on the stack.
TEST_F(Prolog, EveryLayoutAndSwitchCombinationRuns) {
  struct Switch {
    cfgElType* el;
    const char* on;
    // True for elements that hold a text or "0" and are set through selectCfg; the others take "0"
    // or "1" through loadCfg.
    bool onoff;
  };
  // The place in this table is the bit number in the masks, so corners, the third entry, is bit 2.
  const Switch switches[] = {{&cfg.ptitle, "1", false}, {&cfg.frame, "1", false},
                             {&cfg.corners, "1", false}, {&cfg.edge, "1", false},
                             {&cfg.banner, "SAMPLE", true}, {&cfg.pQTH, "Portable", true},
                             {&cfg.xchar, "1", false}};
  constexpr int count = static_cast<int>(std::size(switches));
  // All off, all on, each switch alone and each one missing make 16 masks for 7 switches, or 64
  // documents over the four layouts, instead of 128 masks for every combination. For corners the
  // two masks are 4 and 123.
  std::vector<unsigned> masks = {0u, (1u << count) - 1};
  for (int s = 0; s < count; ++s) {
    masks.push_back(1u << s);
    masks.push_back(((1u << count) - 1) & ~(1u << s));
  }
  for (int perSheet = 1; perSheet <= 4; ++perSheet) {
    for (unsigned mask : masks) {
      ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
      for (int s = 0; s < count; ++s) {
        // Each switch is set in every round, also to "0", because cfg still holds the values of
        // the round before.
        const char* value = (mask >> s & 1u) != 0 ? switches[s].on : "0";
        ASSERT_TRUE(switches[s].onoff ? selectCfg(*switches[s].el, value)
                                      : loadCfg(*switches[s].el, value));
      }
      document(2);
      EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2))
          << perSheet << " cards per sheet, switches " << mask;
    }
  }
}

}  // namespace
}  // namespace morvak
