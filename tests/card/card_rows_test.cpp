// Cards of several QSOs: their records, and the cards as Ghostscript draws
// them, for every number of rows and every layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ps/run_files.hpp"
#include "card/card_sink.hpp"
#include "card/cards.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_file.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// A QSO of the test log, all of whose texts differ from those of the others.
struct Qso {
  // Kept as strings of its own, since longestQsos fills these fields with texts built at run time.
  std::string day, mon, yr, wrk, time, frq, mod, rpt;
  CardTexts texts() const { return {day, mon, yr, wrk, time, frq, mod, rpt}; }
};

// The call sign is the same in all five, since a record carries it once, ahead of its rows. The
// other seven texts of each QSO are distinct across the whole table, which lets cellsOf find a
// cell by its text alone; a new entry must keep that up and must not equal a caption such as UTC.
const Qso fiveQsos[] = {
    {"01", "Sep", "1998", "LA1ABC/P", "12:34", "14.025", "SSB", "599"},
    {"02", "Oct", "1997", "LA1ABC/P", "07:05", "7.012", "CW", "579"},
    {"13", "Nov", "1996", "LA1ABC/P", "23:59", "3.550", "RTTY", "589"},
    {"24", "Dec", "1995", "LA1ABC/P", "00:10", "28.400", "FM", "59"},
    {"31", "Jan", "1994", "LA1ABC/P", "11:11", "144.30", "PSK31", "559"},
};

// n must be at most 5, the number of entries in fiveQsos, as nothing checks it here; the tests
// that go up to cardRowsMax rely on the table having that many.
std::vector<CardTexts> firstQsos(int n) {
  std::vector<CardTexts> t;
  for (int k = 0; k < n; ++k) t.push_back(fiveQsos[k].texts());
  return t;
}

// The buffer is static and reused by each call. The returned string copies the bytes up to the end
// that putCardRecordRows reports, so an earlier result stays valid after the next call.
std::string recordOf(const Document& doc, std::span<const CardTexts> rows, int16_t no) {
  static char bytes[recordRowsRoom];
  CardBuffers b;
  char* const end = putCardRecordRows(doc, bytes, rows, no, b);
  return {bytes, end};
}

// The settings cfg and the counters crdNo and crdCntTot are global and outlive a test, so SetUp
// puts them back before each one.
class CardRows : public ::testing::Test {
 protected:
  void SetUp() override {
    fillBuildInfo();
    cfg_setDef();
    cfg.dest.s = dir.file("LOG.PS");
    crdNo = 0;
    crdCntTot = 0;
  }
  // An ASSERT that fails midway leaves the test with its document still open; it is closed here,
  // while dir still exists.
  void TearDown() override {
    if (PS_isOpen(doc)) PS_close(doc);
  }
  test::TempDir dir;
  CardSink sink;
  // An alias, not a second document: setting doc.cardRows changes the table of the cards that the
  // sink writes.
  Document& doc = sink.doc;
};

// With two cards a sheet, position 1 ends in printrows and position 2, the sheet's last, in
// print1rows. Each row gives report, mode, frequency, time, day, month and year. The number before
// the procedure counts the rows in the record, so one QSO on a table of three gives 1.
TEST_F(CardRows, RecordHoldsTheCallSignTheRowsAndTheirCount) {
  doc.cardRows = 3;
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "2"));
  const std::vector<CardTexts> two = firstQsos(2);
  EXPECT_EQ(recordOf(doc, two, 1),
            "posCard1 (LA1ABC/P) (599) (SSB) (14.025) (12:34) (01) (Sep) (1998)"
            " (579) (CW) (7.012) (07:05) (02) (Oct) (1997) 2 printrows\n");
  const std::vector<CardTexts> one = firstQsos(1);
  EXPECT_EQ(recordOf(doc, one, 2),
            "posCard2 (LA1ABC/P) (599) (SSB) (14.025) (12:34) (01) (Sep) (1998) 1 print1rows\n");
  // More QSOs than the table has rows: the table's rows only.
  const std::vector<CardTexts> five = firstQsos(5);
  // Five QSOs meet a table of three: the third, of 1996, is followed at once by the count, and the
  // year of the fourth, 1995, is absent.
  const std::string three = recordOf(doc, five, 1);
  EXPECT_NE(three.find("(1996) 3 printrows\n"), std::string::npos) << three;
  EXPECT_EQ(three.find("(1995)"), std::string::npos) << three;
}

TEST_F(CardRows, EveryRowIsShownAndEscapedAsOnACardOfOneQso) {
  doc.cardRows = 2;
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "1"));
  ASSERT_TRUE(selectCfg(cfg.fixmod, "QRP"));
  const std::string wide(40, 'W');
  // The first row tries cutting at a blank, leading blanks before the frequency, a day that keeps
  // its blank, and escapes. The second tries lengths: 40 letters are cut to 29, the frequency and
  // the year to 9 characters. Its call sign differs in case and does not appear, as the first
  // row's is used. Both modes give way to the fixed QRP.
  const CardTexts rows[] = {
      {"7 ", "Jan", "1998", "N0(CALL  x", "12:34 z", "  14.025 MHz", "CW", "5)9(\\"},
      {"01", "Feb", "19999999999", "n0call", "1:2", "1234567890123", "SSB", wide},
  };
  EXPECT_EQ(recordOf(doc, rows, 1),
            "posCard1 (N0\\(CALL) (5\\)9\\(\\\\) (QRP) (14.025) (12:34) (7 ) (Jan) (1998)"
            " (" + std::string(29, 'W') + ") (QRP) (123456789) (1:2) (01) (Feb) (199999999)"
            " 2 print1rows\n");
}

TEST_F(CardRows, ATableOfOneRowIsTheCardOfOneQso) {
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "2"));
  const std::vector<CardTexts> two = firstQsos(2);
  // Zero and negative row counts are treated like 1: the record ends in print1card without a
  // count, and the second QSO is left out.
  for (int16_t rows : {int16_t{1}, int16_t{0}, int16_t{-3}}) {
    doc.cardRows = rows;
    EXPECT_EQ(recordOf(doc, two, 2),
              "posCard2 (LA1ABC/P) (599) (SSB) (14.025) (12:34) (01) (Sep) (1998) print1card\n");
  }
  // Without QSOs: a blank card, for one row and for several.
  doc.cardRows = 1;
  EXPECT_EQ(recordOf(doc, {}, 2), "posCard2 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print1card\n");
  doc.cardRows = 2;
  // Without QSOs the number of rows comes from doc.cardRows, here 2, and each empty row still
  // carries the century as its year.
  EXPECT_EQ(recordOf(doc, {}, 1), "posCard1 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19)"
                             " ( ) ( ) ( ) (  :  ) ( ) ( ) (19) 2 printrows\n");
  // A blank card written as a card of one QSO is written.
  doc.cardRows = 1;
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  // The position after the prolog, so that the comparison below sees the card records alone. The
  // file is read back after PS_close, when the buffered bytes have reached it.
  const long before = std::ftell(doc.file);
  sinkBlankCards(sink, 1);
  ASSERT_TRUE(PS_close(doc));
  const std::string text = test::readFile(cfg.dest.s);
  EXPECT_EQ(text.substr(static_cast<std::size_t>(before)),
            "posCard1 (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) printcard\n");
  EXPECT_EQ(crdCntTot, 1);
}

// Three blank cards on sheets of two take the positions 1, 2 and 1, so the procedure changes to
// print1rows for the second alone. The total goes on to 3 while crdNo starts over with the new
// sheet.
TEST_F(CardRows, BlankCardsHaveEveryRowEmpty) {
  ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, "2"));
  ASSERT_TRUE(loadCfg(cfg.century, "20"));
  doc.cardRows = 2;
  ASSERT_TRUE(PS_print_header(doc, runFilesOfSettings(ConfigFileState{})));
  const long before = std::ftell(doc.file);
  sinkBlankCards(sink, 3);
  ASSERT_TRUE(PS_close(doc));
  const std::string row = " ( ) ( ) ( ) (  :  ) ( ) ( ) (20)";
  EXPECT_EQ(test::readFile(cfg.dest.s).substr(static_cast<std::size_t>(before)),
            "posCard1 (____________)" + row + row + " 2 printrows\n" +
                "posCard2 (____________)" + row + row + " 2 print1rows\n" +
                "posCard1 (____________)" + row + row + " 2 printrows\n");
  EXPECT_EQ(crdCntTot, 3);
  EXPECT_EQ(crdNo, 1);
}

// ---------------------------------------------------------------------------
// Whole documents through Ghostscript.

// A setting that changes the card, away from its default.
struct Variant {
  const char* name;
  // A pointer to a member of the settings rather than to a value, applied to cfg when the variant
  // is used; null leaves the defaults as they are.
  cfgElType cfgType::*element;
  const char* text;
};

const Variant variants[] = {
    {"defaults", nullptr, nullptr},
    {"banner off", &cfgType::banner, "0"},
    {"pQTH off", &cfgType::pQTH, "0"},
    {"mail off", &cfgType::myMail, "0"},
    {"BBS on", &cfgType::myBBS, "LA1ABC@LA1X.NOR.EU"},
    {"rig off", &cfgType::myRig, "0"},
    {"ptitle off", &cfgType::ptitle, "0"},
    {"frame on", &cfgType::frame, "1"},
    {"corners off", &cfgType::corners, "0"},
    {"edge on", &cfgType::edge, "1"},
    {"xchar on", &cfgType::xchar, "1"},
    {"logo ARRL", &cfgType::logo, "ARRL"},
    {"logo RSGB", &cfgType::logo, "RSGB"},
    {"logo DARC", &cfgType::logo, "DARC"},
    {"logo off", &cfgType::logo, "0"},
};

// Tries the text as a plain value first and as a selection when loadCfg refuses it. A failing
// ASSERT returns from this function alone: the caller carries on, with the failure recorded.
void apply(const Variant& v) {
  if (v.element == nullptr) return;
  cfgElType& el = cfg.*(v.element);
  if (!loadCfg(el, v.text)) {
    ASSERT_TRUE(selectCfg(el, v.text)) << v.name;
  }
}

// Texts at their longest: 29 characters, every one escaped, and 9 for the
// frequency and the year.
std::vector<Qso> longestQsos() {
  // 9 + 10 + 10 = 29 characters, each of which needs a backslash, so that one such text takes 58
  // bytes in the record.
  const std::string worst = std::string(9, '(') + std::string(10, ')') + std::string(10, '\\');
  std::vector<Qso> q;
  for (int k = 0; k < cardRowsMax; ++k)
    q.push_back({worst, worst, "199999999", worst, worst, "144.30000", worst, worst});
  return q;
}

// Two sheets: QSO cards of the table's rows and of fewer, then blank cards.
void writeTwoSheets(CardSink& sink, int rows) {
  // The QSO cards are put into the document directly, past the sink, so this function moves the
  // counters itself. crdNo is raised without wrapping and must therefore stand at 0 once the
  // document is open, for the cards to get the positions 1 to perSheet.
  Document& doc = sink.doc;
  ASSERT_TRUE(QSL_openDocument(doc, runFilesOfSettings(ConfigFileState{})));
  // The strings stay in `longest` for as long as records are made from their texts.
  const std::vector<Qso> longest = longestQsos();
  std::vector<CardTexts> texts;
  for (const Qso& q : longest) texts.push_back(q.texts());
  const int perSheet = cfg.cardsPerSheet.i;
  for (int c = 1; c <= perSheet; ++c) {
    // Counts down from a full table and starts again, without reaching 0: with 3 rows, cards 1 to
    // 4 hold 3, 2, 1 and 3 QSOs.
    const std::size_t n = static_cast<std::size_t>(rows - (c - 1) % rows);
    ++crdNo;
    ++crdCntTot;
    sPS(doc, recordOf(doc, std::span<const CardTexts>(texts.data(), n), crdNo));
  }
  // The counters now stand at a full sheet, so these blank cards fill exactly the second one.
  sinkBlankCards(sink, perSheet);
  ASSERT_TRUE(PS_close(doc));
}

// The parameter is the number of cards on a sheet.
class CardRowsLayout : public CardRows, public ::testing::WithParamInterface<int> {};

TEST_P(CardRowsLayout, EveryDocumentPrintsCleanly) {
  const int perSheet = GetParam();
  for (int rows = 1; rows <= cardRowsMax; ++rows) {
    for (const Variant& v : variants) {
      // Each round starts from the defaults, or the setting of the variant before would still be
      // in force. This resets the destination and the cards per sheet as well, so they are set
      // again before the variant is applied.
      cfg_setDef();
      cfg.dest.s = dir.file("LOG.PS");
      ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
      apply(v);
      doc.cardRows = static_cast<int16_t>(rows);
      writeTwoSheets(sink, rows);
      EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 2))
          << rows << " rows, " << perSheet << " cards a sheet, " << v.name;
      const std::string text = test::readFile(cfg.dest.s);
      // With one card a sheet the records end in print1rows, which does not contain the word
      // searched for; there it has to come from the prolog, which is expected to carry it for
      // tables of several rows only.
      EXPECT_EQ(text.find("printrows") != std::string::npos, rows > 1) << rows << " rows";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, CardRowsLayout, ::testing::Values(1, 2, 3, 4));

// ---------------------------------------------------------------------------
// The cards rendered at 72 dpi, one text at a time.
//
// A harness after the prolog counts the texts the card shows. In a listing
// run it prints every text with its place and every QSO box with its corners
// in device pixels; in a drawing run it shows one text only and no lines, so
// that each page of the drawing document carries one text of the card.

constexpr int dpi = 72;

// The old show and littlebox are saved under new names first, as the replacements call them. Each
// show adds 1 to mvk_n, whether it draws or not, so a text has the same number in both kinds of
// run. A box is listed by two opposite corners, put through transform. In a drawing run stroke,
// fill and eofill become newpath: they leave no ink but still clear the path as the real operators
// do.
constexpr const char* harnessLines[] = {
    "/mvk_buf 64 string def /mvk_n 0 def /mvk_sel -1 def",
    "/mvk_num {mvk_buf cvs print ( ) print} def",
    "/mvk_show /show load def /mvk_littlebox /littlebox load def",
    "/show {",
    "  mvk_list",
    "    {(MVKTEXT ) print mvk_n mvk_num currentpoint exch mvk_num mvk_num",
    "     (|) print dup print (|\\n) print mvk_show}",
    "    {mvk_n mvk_sel eq {mvk_show} {pop} ifelse}",
    "  ifelse",
    "  /mvk_n mvk_n 1 add def",
    "} def",
    "/littlebox {",
    "  mvk_list {",
    "    (MVKBOX ) print 2 copy transform exch mvk_num mvk_num",
    "    2 copy h_littlebox add exch w_littlebox add exch transform exch mvk_num mvk_num",
    "    (\\n) print",
    "  } if",
    "  mvk_littlebox",
    "} def",
    "mvk_list not {/stroke {newpath} def /fill {newpath} def /eofill {newpath} def} if",
};

struct ShownText {
  int n;          // number of the show on the sheet
  // y is the baseline, which lets checkCard compare rows without regard to how the card is turned
  // on the page.
  double x, y;    // where it starts, in the coordinates it is drawn in
  std::string text;
};

struct Box {
  double x0, y0, x1, y1;  // device pixels, any order
};

struct Listing {
  std::vector<ShownText> texts;
  std::vector<Box> boxes;
};

// Lines that begin with neither marker are passed over, so other output of the interpreter does no
// harm.
Listing parseListing(const std::string& out) {
  Listing l;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream in(line);
    std::string word;
    in >> word;
    if (word == "MVKTEXT") {
      ShownText t;
      in >> t.n >> t.x >> t.y;
      // The text runs from the first bar to the last, so blanks and even a bar within it survive:
      // "MVKTEXT 3 10 20 |a b|" gives "a b".
      const auto a = line.find('|');
      const auto b = line.rfind('|');
      t.text = line.substr(a + 1, b - a - 1);
      l.texts.push_back(t);
    } else if (word == "MVKBOX") {
      Box b;
      in >> b.x0 >> b.y0 >> b.x1 >> b.y1;
      l.boxes.push_back(b);
    }
  }
  return l;
}

// Writes one sheet of cards of `rows` QSOs each, with the harness; before
// each sheet the line `before(sheet)`.
void writeHarnessDocument(int rows, bool listing, int sheets, int firstSel) {
  // Uses a document of its own instead of the sink's, and writes it to cfg.dest, over whatever the
  // call before left there.
  Document doc;
  doc.cardRows = static_cast<int16_t>(rows);
  ASSERT_TRUE(QSL_openDocument(doc, runFilesOfSettings(ConfigFileState{})));
  // Has to precede the harness, whose last line tests mvk_list as soon as it is read.
  oPS(doc, listing ? "/mvk_list true def" : "/mvk_list false def");
  for (const char* line : harnessLines) oPS(doc, line);
  const std::vector<CardTexts> qsos = firstQsos(rows);
  const int perSheet = cfg.cardsPerSheet.i;
  for (int s = 0; s < sheets; ++s) {
    // Numbering restarts on each sheet and the selected text moves on by one: with firstSel 40,
    // the third sheet draws text 42. The sheets carry the same records, so a number means the same
    // text on all of them.
    oPS(doc, "/mvk_n 0 def /mvk_sel " + std::to_string(firstSel + s) + " def");
    for (int c = 1; c <= perSheet; ++c) sPS(doc, recordOf(doc, qsos, static_cast<int16_t>(c)));
  }
  ASSERT_TRUE(PS_close(doc));
}

// The pages of a document as gray rasters.
std::vector<test::Raster> renderAll(const std::string& psFile, const std::string& dir) {
  std::vector<test::Raster> pages;
  const std::string pattern = dir + "/page-%04d.pgm";
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r" +
                              std::to_string(dpi) + " -sOutputFile=" + test::shellQuote(pattern) +
                              " " + test::shellQuote(psFile) + " >/dev/null 2>&1";
  // No pages are returned when Ghostscript fails; the page count in checkCard then does not match
  // and reports it.
  if (std::system(command.c_str()) != 0) return pages;
  for (int p = 1;; ++p) {
    char name[32];
    std::snprintf(name, sizeof name, "/page-%04d.pgm", p);
    const std::string path = dir + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) break;
    std::vector<std::string> fields;
    std::string word;
    // The header of a raw PGM file is four words: P5, width, height and the largest gray value.
    // Comment lines starting with # may stand between them.
    while (fields.size() < 4 && in >> word) {
      if (word[0] == '#') {
        std::getline(in, word);
        continue;
      }
      fields.push_back(word);
    }
    // Takes the single whitespace byte after the header; left in, it would shift the whole raster
    // by one pixel.
    in.get();
    test::Raster r;
    if (fields.size() == 4 && fields[0] == "P5") {
      r.width = std::stoi(fields[1]);
      r.height = std::stoi(fields[2]);
      r.pixels.resize(static_cast<std::size_t>(r.width) * static_cast<std::size_t>(r.height));
      in.read(r.pixels.data(), static_cast<std::streamsize>(r.pixels.size()));
    }
    pages.push_back(std::move(r));
    // A page left behind would be counted again when a later document has fewer pages.
    std::remove(path.c_str());
  }
  return pages;
}

constexpr int dark = 128;

// Gives indexes into the raster, y * width + x. The cast matters where char is signed: a light
// pixel of 200 would otherwise read as -56 and count as dark.
std::vector<int> darkPixels(const test::Raster& r) {
  std::vector<int> d;
  for (std::size_t k = 0; k < r.pixels.size(); ++k)
    if (static_cast<unsigned char>(r.pixels[k]) < dark) d.push_back(static_cast<int>(k));
  return d;
}

// Where a data text of the table belongs: its row (from 0, under the
// captions) and column (0 year ... 6 report).
std::map<std::string, std::pair<int, int>> cellsOf(int rows) {
  // The column number also picks the box in checkCard, so this order has to match the order in
  // which the card draws its boxes. With two rows or more, "CW" maps to row 1, column 5.
  std::map<std::string, std::pair<int, int>> cells;
  for (int r = 0; r < rows; ++r) {
    const Qso& q = fiveQsos[r];
    const std::string* byColumn[] = {&q.yr, &q.mon, &q.day, &q.time, &q.frq, &q.mod, &q.rpt};
    for (int c = 0; c < 7; ++c) cells[*byColumn[c]] = {r, c};
  }
  return cells;
}

// Checks the last card of the sheet: every data text inside its column's box,
// a pixel clear of its lines; the rows in order under the captions; no two
// texts of the card within a pixel of each other.
void checkCard(int rows, const std::string& what, const std::string& dir) {
  // Works in two passes over the same cards: a listing gives the place of each text and box, then
  // a drawing with one page per text gives its pixels. Page k of the drawing belongs to entry k of
  // the listing's last card.
  const int perSheet = cfg.cardsPerSheet.i;
  writeHarnessDocument(rows, true, 1, -1);
  const test::RunResult listed = test::runShell(
      dir, "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + test::shellQuote(cfg.dest.s));
  ASSERT_EQ(listed.status, 0) << what << "\n" << listed.out;
  const Listing all = parseListing(listed.out);
  ASSERT_EQ(all.texts.size() % static_cast<std::size_t>(perSheet), 0u) << what;
  ASSERT_EQ(all.boxes.size(), static_cast<std::size_t>(7 * perSheet)) << what;
  const int perCard = static_cast<int>(all.texts.size()) / perSheet;
  // For example, 60 texts on a sheet of 3 cards make 20 a card; the last card starts at text 40,
  // and the drawing has 20 pages that select texts 40 to 59.
  const int first = perCard * (perSheet - 1);
  const std::vector<ShownText> card(all.texts.begin() + first, all.texts.end());
  const std::vector<Box> boxes(all.boxes.end() - 7, all.boxes.end());

  writeHarnessDocument(rows, false, perCard, first);
  const std::vector<test::Raster> pages = renderAll(cfg.dest.s, dir);
  ASSERT_EQ(pages.size(), card.size()) << what;
  const int width = pages[0].width;
  const int height = pages[0].height;
  ASSERT_GT(width * height, 0) << what;

  const auto cells = cellsOf(rows);
  const std::set<std::string> captions = {"YEAR", "MONTH", "DAY", "UTC", "MHz", "MODE", "RST"};
  // For each pixel the index of the last text that put ink there, or -1.
  std::vector<int> owner(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), -1);
  std::map<int, double> rowBaseline;
  // So low that the check of the first row fails if no caption turns up.
  double captionBaseline = -1e9;
  int cellsSeen = 0;
  for (std::size_t k = 0; k < card.size(); ++k) {
    const ShownText& t = card[k];
    const std::vector<int> pixels = darkPixels(pages[k]);
    if (captions.count(t.text) > 0) captionBaseline = t.y;
    const auto cell = cells.find(t.text);
    if (cell != cells.end()) {
      ++cellsSeen;
      const auto [row, column] = cell->second;
      EXPECT_FALSE(pixels.empty()) << what << ": " << t.text << " not drawn";
      const Box& b = boxes[static_cast<std::size_t>(column)];
      // The corners come in any order, as on a turned card, hence min and max. Edges at 100 and
      // 160 allow pixels from 101 to 159.
      const double left = std::min(b.x0, b.x1) + 1, right = std::max(b.x0, b.x1) - 1;
      const double top = std::min(b.y0, b.y1) + 1, bottom = std::max(b.y0, b.y1) - 1;
      for (int p : pixels) {
        const int x = p % width, y = p / width;
        if (x < left || x > right || y < top || y > bottom) {
          ADD_FAILURE() << what << ": " << t.text << " (row " << row << ", column " << column
                        << ") leaves its box at pixel " << x << "," << y;
          break;
        }
      }
      if (rowBaseline.count(row) == 0) rowBaseline[row] = t.y;
      EXPECT_NEAR(rowBaseline[row], t.y, 0.01) << what << ": " << t.text << " off its row";
    }
    // The first pixel of this text that lies next to a pixel of another.
    auto meets = [&]() -> int {
      // Looks at the 3 by 3 pixels around each pixel of this text. Only texts handled before it
      // have marked their pixels, so each pair is compared once, when the later one comes up.
      for (int p : pixels) {
        const int x = p % width, y = p / width;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = x + dx, ny = y + dy;
            if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
            const int o = owner[static_cast<std::size_t>(ny * width + nx)];
            if (o >= 0 && o != static_cast<int>(k)) return o;
          }
      }
      return -1;
    };
    const int other = meets();
    if (other >= 0)
      ADD_FAILURE() << what << ": '" << t.text << "' meets '"
                    << card[static_cast<std::size_t>(other)].text << "'";
    for (int p : pixels) owner[static_cast<std::size_t>(p)] = static_cast<int>(k);
  }
  // Notices a data text that is missing from the card or shown twice.
  EXPECT_EQ(cellsSeen, 7 * rows) << what;
  for (int r = 0; r < rows; ++r) {
    // y grows upwards here, so a row further down has the smaller baseline; the first row is
    // measured against the captions.
    const double above = r == 0 ? captionBaseline : rowBaseline[r - 1];
    EXPECT_LT(rowBaseline[r], above) << what << ": row " << r << " not under the one before";
  }
}

std::string describe(int rows, int perSheet, const char* variant) {
  return std::to_string(rows) + " rows, " + std::to_string(perSheet) + " cards a sheet, " + variant;
}

TEST_P(CardRowsLayout, RowsLieInTheirColumnsAndNoTextsMeet) {
  const int perSheet = GetParam();
  for (int rows = 1; rows <= cardRowsMax; ++rows) {
    cfg_setDef();
    cfg.dest.s = dir.file("LOG.PS");
    ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
    checkCard(rows, describe(rows, perSheet, "defaults"), dir.path);
  }
}

// The settings that move or add texts, on the fullest table, upright and
// turned.
TEST_F(CardRows, NoTextsMeetWithAnySetting) {
  for (int perSheet : {2, 3}) {
    for (const Variant& v : variants) {
      cfg_setDef();
      cfg.dest.s = dir.file("LOG.PS");
      ASSERT_TRUE(loadCfg(cfg.cardsPerSheet, std::to_string(perSheet)));
      apply(v);
      // A failed ASSERT ends checkCard alone, so the remaining variants are still tried.
      checkCard(cardRowsMax, describe(cardRowsMax, perSheet, v.name), dir.path);
    }
  }
}

}  // namespace
}  // namespace morvak
