// End to end: label runs. The position of the first label over runs
// (-labelstart), the count and the free labels of the last sheet, every
// sheet through Ghostscript and ps2pdf, the sent log of the QSOs on the
// labels, blank labels, the refused sheet names, and the line of -shcfg and
// -qptest that gives the rows a label holds; the marks of the QSL manager,
// the satellite and the card received, inside the labels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cfg/label_sheets.hpp"
#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/page_pixels.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

// Pads with one leading zero, so 7 gives 07. A number of 100 or more keeps its digits, and the
// four-digit times made from this need both parts below 100.
std::string twoDigits(int n) {
  std::string s = std::to_string(n);
  if (s.size() < 2) s.insert(s.begin(), '0');
  return s;
}

// An ADIF log of n QSOs with stations of their own, a minute apart.
std::string distinctLog(int n, int first = 0) {
  // The log opens with the end of an empty header and has nothing after its last record, so a test
  // can append further records to it.
  std::string log = "<EOH>\n";
  // The running number k gives both the call and the time. Two logs with separate ranges of k
  // therefore share no station, and k = 100 becomes OZ100QX at 0140. The hour stays valid while k
  // is below 1440.
  for (int k = first; k < first + n; ++k) {
    const std::string minute = twoDigits(k % 60);
    const std::string hour = twoDigits(k / 60);
    log += adifRecord({{"CALL", "OZ" + std::to_string(k) + "QX"}, {"QSO_DATE", "20241103"},
                       {"TIME_ON", hour + minute}, {"FREQ", "14.025"}, {"MODE", "CW"},
                       {"RST_SENT", "599"}});
  }
  return log;
}

// The label records of a document: its lines that end in printlabel or print1label.
std::vector<std::string> labelRecords(const std::string& ps) {
  // A record puts its operands before the procedure name, hence the space in the endings looked
  // for. A line that starts with a slash begins with a PostScript literal name, as a definition
  // does, and is no record.
  std::vector<std::string> out;
  for (const std::string& line : splitLines(ps))
    if (!line.starts_with("/") && (line.ends_with(" printlabel") || line.ends_with(" print1label")))
      out.push_back(line);
  return out;
}

// The position of a label record.
int positionOf(const std::string& record) { return std::atoi(record.c_str()); }

// The start is returned as text. A configuration without the line counts as a start of 1, the
// value that a run ending on a full sheet leaves behind.
std::string storedStart(const TempDir& d) {
  // The 12 is the length of -LABELSTART= with its dash and equals sign, so what is left is the
  // number alone.
  for (const std::string& line : splitLines(readFile(d.file("morvak.cfg"))))
    if (line.starts_with("-LABELSTART=")) return line.substr(12);
  return "1";
}

// Takes two runs of the program: the first stores the switches in the directory, the second has no
// switches and makes the labels from what is stored. Settings last from call to call on the same
// directory, so a later call names only what changes. The result is that of the second run.
RunResult labelRun(const TempDir& d, const std::vector<std::string>& settings) {
  const RunResult set = runMorvak(d.path, settings);
  // An EXPECT and not an ASSERT, because the fatal form returns without a value and cannot stand
  // in a function that returns a result.
  EXPECT_EQ(set.status, 0) << set.out;
  return runMorvak(d.path, {});
}

TEST(LabelRun, TheNextRunGoesOnWithTheSameSheet) {
  TempDir d;
  writeFile(d.file("first.adi"), distinctLog(25));
  // Numbers 100 to 102 give stations that the first log does not have, so a record shows by its
  // call which log it came from.
  writeFile(d.file("second.adi"), distinctLog(3, 100));

  const RunResult first = labelRun(d, {"-logfile=first.adi", "-labels=L7160"});
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_TRUE(contains(first.out, "\nFinished, 25 labels generated.\n"
                                  "Labels 5 to 21 of the last sheet are free: the next run "
                                  "starts at label 5 (-labelstart=1 for a new sheet).\n"))
      << first.out;
  // 25 labels on sheets of 21 leave 4 on the second sheet, so label 5 is the next free one.
  EXPECT_EQ(storedStart(d), "5");
  const std::string ps = readFile(d.file("LOG.PS"));
  const std::vector<std::string> records = labelRecords(ps);
  ASSERT_EQ(records.size(), 25u);
  // The position starts again at 1 after 21: k = 20 is label 21, k = 21 is label 1 and k = 24 is
  // label 4.
  for (std::size_t k = 0; k < records.size(); ++k)
    EXPECT_EQ(positionOf(records[k]), static_cast<int>(k % 21 + 1)) << records[k];
  // The record at index 20 is label 21, the last of the first sheet, and ends in the procedure
  // that also closes the sheet.
  EXPECT_TRUE(records[20].ends_with(" print1label"));
  // The last sheet is shown as it stands, its free labels left empty.
  EXPECT_TRUE(ps.ends_with("1 printlabel\nshowpage\n")) << ps.substr(ps.size() - 80);
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));

  // Only the log changes here. The sheet L7160 and the start at 5 come from the configuration that
  // the run before left.
  const RunResult second = labelRun(d, {"-logfile=second.adi"});
  ASSERT_EQ(second.status, 0) << second.out;
  const std::vector<std::string> next = labelRecords(readFile(d.file("LOG.PS")));
  ASSERT_EQ(next.size(), 3u);
  // The whole record is compared once: position, call, date, time, frequency, mode and report,
  // then the number of rows. Number 100 is 1 hour and 40 minutes, hence 01:40.
  EXPECT_EQ(next[0], "5 (OZ100QX) (2024) (Nov) (03) (01:40) (14.025) (CW) (599) 1 printlabel");
  EXPECT_EQ(positionOf(next[2]), 7);
  EXPECT_TRUE(contains(second.out, "Labels 8 to 21 of the last sheet are free: the next run starts at label 8"))
      << second.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));

  // A start of 21: the first label last on the sheet, the rest on the next.
  const RunResult last = labelRun(d, {"-logfile=second.adi", "-labelstart=21"});
  ASSERT_EQ(last.status, 0) << last.out;
  const std::vector<std::string> late = labelRecords(readFile(d.file("LOG.PS")));
  ASSERT_EQ(late.size(), 3u);
  EXPECT_TRUE(late[0].starts_with("21 (OZ100QX) ") && late[0].ends_with(" print1label")) << late[0];
  EXPECT_EQ(positionOf(late[1]), 1);
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  // The three labels took 21 on one sheet, then 1 and 2 on the next, so the next run starts at 3.
  EXPECT_EQ(storedStart(d), "3");

  // A full last sheet leaves the start at 1, and says nothing of free labels.
  const RunResult full = labelRun(d, {"-logfile=first.adi", "-labelstart=18"});
  ASSERT_EQ(full.status, 0) << full.out;
  // From label 18 the first sheet takes 4 labels (18 to 21), and the other 21 fill the second
  // sheet exactly.
  EXPECT_TRUE(contains(full.out, "Finished, 25 labels generated.")) << full.out;
  EXPECT_FALSE(contains(full.out, "free")) << full.out;
  EXPECT_EQ(storedStart(d), "1");
  // storedStart gives 1 both for a missing line and for a stored 1. This check tells them apart:
  // the line must be gone.
  EXPECT_FALSE(contains(readFile(d.file("morvak.cfg")), "-LABELSTART"));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
}

// -new over two label runs: the second prints the QSOs logged since, on
// the labels after those the first run printed, with the left-out line.
TEST(LabelRun, NewQsosGoOnTheNextLabels) {
  TempDir d;
  writeFile(d.file("log.adi"), distinctLog(5));
  const RunResult first = labelRun(d, {"-logfile=log.adi", "-labels=5163", "-new=1"});
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_EQ(labelRecords(readFile(d.file("LOG.PS"))).size(), 5u);
  // The log is written again with its first five QSOs unchanged and OZ5QX and OZ6QX added, the way
  // a log grows between runs.
  writeFile(d.file("log.adi"), distinctLog(7));
  // No switch is given, so the sheet, the choice of new QSOs and the start at label 6 must all
  // come from the configuration.
  const RunResult second = runMorvak(d.path, {});
  ASSERT_EQ(second.status, 0) << second.out;
  const std::vector<std::string> records = labelRecords(readFile(d.file("LOG.PS")));
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].starts_with("6 (OZ5QX) ")) << records[0];
  EXPECT_TRUE(records[1].starts_with("7 (OZ6QX) ")) << records[1];
  EXPECT_TRUE(contains(second.out, "Finished, 2 labels generated.\nLeft out 5 QSOs: 5 before the last card.\n")) << second.out;
  EXPECT_EQ(storedStart(d), "8");
}

TEST(LabelRun, AStartBeyondANewSheetGoesBackToTheFirstLabel) {
  TempDir d;
  writeFile(d.file("log.adi"), distinctLog(2));
  // The sheet 3x8 has 24 labels, so the first QSO takes the last label and the second goes to
  // label 1 of a new sheet. That leaves the start at 2.
  ASSERT_EQ(labelRun(d, {"-logfile=log.adi", "-labels=3x8", "-labelstart=24"}).status, 0);
  EXPECT_EQ(positionOf(labelRecords(readFile(d.file("LOG.PS")))[0]), 24);
  ASSERT_EQ(storedStart(d), "2");
  // Label 20 exists on the 24-label sheet that is still set. Only the change of sheet in the next
  // step puts the start out of range, so the two switches must come in separate runs.
  ASSERT_EQ(runMorvak(d.path, {"-labelstart=20"}).status, 0);
  const RunResult run = labelRun(d, {"-labels=l7165"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(contains(run.out, "The stored start, label 20, is beyond the 8 labels of sheet "
                                "L7165: the run starts at label 1.\n"))
      << run.out;
  EXPECT_EQ(positionOf(labelRecords(readFile(d.file("LOG.PS")))[0]), 1);
  // The two labels went to 1 and 2 of the new sheet, and the start stored after them replaces the
  // 20.
  EXPECT_EQ(storedStart(d), "3");
}

TEST(LabelRun, RefusedSheetsAndStarts) {
  // A name outside the list, five columns where 4 is the limit, 13 rows where 12 is the limit, and
  // an empty value. The starts lie just outside 1 to 48, 48 being the labels of the largest sheet,
  // 4x12.
  for (const char* bad : {"-labels=L7162", "-labels=5x2", "-labels=3x13", "-labels=", "-labelstart=0",
                          "-labelstart=49"}) {
    // Each value gets a directory of its own, so a setting found afterwards can only come from
    // that value.
    TempDir d;
    const RunResult r = runMorvak(d.path, {bad});
    EXPECT_NE(r.status, 0) << bad;
    EXPECT_TRUE(contains(r.out, "Switch error")) << bad << r.out;
    // The text searched for also begins -LABELSTART, so this one check covers both switches.
    EXPECT_FALSE(contains(readFile(d.file("morvak.cfg")), "-LABELS")) << bad;
  }
  TempDir d;
  const RunResult r = runMorvak(d.path, {"-labels=A4"});
  EXPECT_TRUE(contains(r.out, "One of L7159 L7160 L7161 L7163 L7165 5160 5161 5163 5164 or CxR "
                              "(C 1 to 4, R 1 to 12), 0 is off"))
      << r.out;
}

// The page size that ps2pdf gives a document.
std::string pdfMediaBox(const TempDir& d, const std::string& ps) {
  // A failure is returned as words in place of the box. The comparison in the test then fails and
  // shows which step went wrong.
  const std::string pdf = d.file("out.pdf");
  const std::string command = "ps2pdf -dCompressPages=false " + shellQuote(ps) + " " +
                              shellQuote(pdf) + " >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return "ps2pdf failed";
  const std::string text = readFile(pdf);
  const auto box = text.find("/MediaBox");
  if (box == std::string::npos) return "no MediaBox";
  // Cuts from the first /MediaBox through its closing bracket, which gives text such as /MediaBox
  // [0 0 595 842].
  return text.substr(box, text.find(']', box) - box + 1);
}

TEST(LabelRun, EverySheetThroughGhostscriptAndPs2pdf) {
  struct Case {
    const char* sheet;
    const char* paper;
    const char* media;
    int perSheet;
  };
  // Several rows set a paper that differs from the medium of the sheet, such as L7159 with letter.
  // The document must follow the label sheet and not the -paper switch.
  const Case cases[] = {
      {"L7159", "letter", "A4", 24}, {"L7160", "A4", "A4", 21},     {"L7161", "A4", "A4", 18},
      {"L7163", "A4", "A4", 14},     {"L7165", "letter", "A4", 8},  {"5160", "A4", "Letter", 30},
      {"5161", "A4", "Letter", 20},  {"5163", "letter", "Letter", 10}, {"5164", "A4", "Letter", 6},
      {"3x8", "A4", "A4", 24},       {"2x7", "letter", "Letter", 14}, {"4x12", "A4", "A4", 48},
  };
  for (const Case& c : cases) {
    TempDir d;
    writeFile(d.file("log.adi"), distinctLog(30));
    const RunResult run =
        labelRun(d, {"-logfile=log.adi", std::string("-labels=") + c.sheet, std::string("-paper=") + c.paper});
    ASSERT_EQ(run.status, 0) << c.sheet << run.out;
    const std::string ps = d.file("LOG.PS");
    // The pages are 30 labels divided by the labels of a sheet, rounded up: 24 a sheet gives 53 /
    // 24 = 2, 8 gives 37 / 8 = 4, and 30 gives 59 / 30 = 1.
    EXPECT_TRUE(printsCleanly(ps, (30 + c.perSheet - 1) / c.perSheet)) << c.sheet;
    const std::string text = readFile(ps);
    const bool a4 = std::string(c.media) == "A4";
    EXPECT_TRUE(contains(text, a4 ? "%%DocumentMedia: A4 595 842 0 () ()\n"
                                  : "%%DocumentMedia: Letter 612 792 0 () ()\n"))
        << c.sheet;
    EXPECT_EQ(pdfMediaBox(d, ps), a4 ? "/MediaBox [0 0 595 842]" : "/MediaBox [0 0 612 792]")
        << c.sheet;
    // The face is in the prolog once; none of the card's procedures.
    EXPECT_EQ(text.find("/printlabel {"), text.rfind("/printlabel {")) << c.sheet;
    EXPECT_FALSE(contains(text, "/printcard")) << c.sheet;
  }
}

TEST(LabelRun, TheSentLogListsEveryQsoOnTheLabels) {
  TempDir d;
  std::string log = "<EOH>\n";
  // Seven QSOs with one station and three others, over two days.
  const char* calls[] = {"EA8/DL1ABC/P", "W1AW", "EA8/DL1ABC/P", "EA8/DL1ABC/P", "JA1ZZZ",
                         "EA8/DL1ABC/P", "EA8/DL1ABC/P", "M0WWW", "EA8/DL1ABC/P", "EA8/DL1ABC/P"};
  int n = 0;
  for (const char* call : calls) {
    const std::string minute = twoDigits(n);
    // The first five QSOs fall on one day and the other five on the next, so the station's labels
    // mix the two dates.
    log += adifRecord({{"CALL", call}, {"QSO_DATE", n < 5 ? "20241103" : "20241104"},
                       {"TIME_ON", "12" + minute}, {"BAND", "20m"}, {"MODE", "SSB"},
                       {"RST_SENT", "59"}});
    ++n;
  }
  writeFile(d.file("log.adi"), log);
  // 5160 holds four rows a label: the station's seven QSOs take two labels.
  const RunResult run = labelRun(d, {"-logfile=log.adi", "-labels=5160", "-rows=5", "-sentlog=sent.adi"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(contains(run.out, "Finished, 5 labels generated.")) << run.out;
  EXPECT_TRUE(contains(run.out, "Sent log sent.adi written, 10 QSOs.")) << run.out;
  const std::vector<std::string> records = labelRecords(readFile(d.file("LOG.PS")));
  // Seven QSOs at four a label make 4 and 3, and the three other stations take a label each: five
  // in all, although -rows asks for 5.
  ASSERT_EQ(records.size(), 5u);
  EXPECT_TRUE(records[0].starts_with("1 (EA8/DL1ABC/P) ") && records[0].ends_with(" 4 printlabel")) << records[0];
  EXPECT_TRUE(records[1].starts_with("2 (EA8/DL1ABC/P) ") && records[1].ends_with(" 3 printlabel")) << records[1];
  int rows = 0;
  // Reads the row count before the procedure name. " printlabel" has 11 characters, so size - 12
  // is the last digit of the count, and the search goes back from there to the space before it.
  // This relies on the ending printlabel, which all five records have because they do not fill a
  // sheet of 30.
  for (const std::string& r : records) rows += std::atoi(r.substr(r.rfind(' ', r.size() - 12) + 1).c_str());
  // 4 + 3 + 1 + 1 + 1: no QSO is lost or printed twice when a station spreads over two labels.
  EXPECT_EQ(rows, 10);
  const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
  ASSERT_TRUE(sent.ok);
  ASSERT_EQ(sent.records.size(), 10u);
  int station = 0;
  for (const auto& r : sent.records) {
    EXPECT_EQ(r.at("QSL_SENT"), "Y");
    if (r.at("CALL") == "EA8/DL1ABC/P") ++station;
  }
  EXPECT_EQ(station, 7);
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1));
}

TEST(LabelRun, BlankLabelsHaveTheCaptionsAndEmptyRows) {
  TempDir d;
  const RunResult run = runMorvak(d.path, {"-labels=L7163", "-rows=2", "-century=20", "-blanks=16"});
  ASSERT_EQ(run.status, 0) << run.out;
  EXPECT_TRUE(contains(run.out, "Finished, 16 labels generated.")) << run.out;
  const std::vector<std::string> records = labelRecords(readFile(d.file("LOG.PS")));
  ASSERT_EQ(records.size(), 16u);
  // Each of the two empty rows carries the century and blank places for the rest, and the call is
  // a line to write on. The 2 before printlabel counts rows, as on labels with QSOs.
  EXPECT_EQ(records[0], "1 (____________) (20) ( ) ( ) (  :  ) ( ) ( ) ( ) (20) ( ) ( ) (  :  ) ( ) ( ) ( ) 2 printlabel");
  EXPECT_TRUE(records[13].ends_with(" print1label"));
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 2));
  // Blank labels use up the sheet too: 14 fill the first, 2 go on the second, and the next run
  // starts at 3.
  EXPECT_EQ(storedStart(d), "3");
}

// Texts that PostScript must be given escaped, empty captions, the extended
// alphabet, a call sign far too long for a small label: every document runs.
TEST(LabelRun, AwkwardTextsPrintCleanly) {
  // Each entry is added to the same log and the same small sheet. Parentheses and the backslash
  // have a meaning of their own inside a PostScript string, so one left unescaped would break the
  // document.
  const std::vector<std::vector<std::string>> settings = {
      {"-greeting=\\(", "-modlbl=(", "-bandfrq=", "-frame=1"},
      {"-xchar=1", "-greeting=Tusen_takk,_Ærlig_og_blåøyd", "-rows=3"},
      {"-fixmod=)", "-fixrpt=\\", "-greeting=", "-century=20"},
      // The photo belongs to the printed cards: a label run does not read it.
      {"-photo=nothere.jpg"},
  };
  for (const auto& extra : settings) {
    TempDir d;
    std::string log = "<EOH>\n";
    log += adifRecord({{"CALL", "VERYLONG/EA8/DL1ABCDEFGHIJ/QRP"}, {"QSO_DATE", "20241103"},
                       {"TIME_ON", "1200"}, {"FREQ", "1296.200123"}, {"MODE", "(CW)\\"}});
    // The two escaped bytes are the letter Ø in UTF-8, here inside a call sign.
    log += adifRecord({{"CALL", "LA9\xc3\x98Y"}, {"QSO_DATE", "20241103"}, {"TIME_ON", "1201"},
                       {"BAND", "2m"}, {"MODE", "FM"}});
    writeFile(d.file("log.adi"), log);
    std::vector<std::string> args = {"-logfile=log.adi", "-labels=4x12"};
    args.insert(args.end(), extra.begin(), extra.end());
    const RunResult run = labelRun(d, args);
    ASSERT_EQ(run.status, 0) << run.out;
    EXPECT_TRUE(contains(run.out, "Finished, 2 labels generated.")) << run.out;
    EXPECT_FALSE(contains(run.out, "Picture")) << run.out;
    EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), 1)) << extra[0];
  }
}

TEST(LabelRun, ShcfgAndQptestTellTheRowsALabelHolds) {
  TempDir d;
  // The added QSO is a second one with OZ0QX, the first station of the log. The preview therefore
  // puts QSOs 1 and 3 together on card 1.
  writeFile(d.file("log.adi"), distinctLog(2) + adifRecord({{"CALL", "OZ0QX"}, {"QSO_DATE", "20241104"},
                                                             {"TIME_ON", "1200"}, {"BAND", "20m"}}));
  ASSERT_EQ(runMorvak(d.path, {"-logfile=log.adi", "-labels=5160", "-rows=5"}).status, 0);
  const RunResult shown = runMorvak(d.path, {"-shcfg"}, std::string(8, '\n'));
  EXPECT_TRUE(contains(shown.out, "Label sheet          5160\n")) << shown.out;
  // The line tells the 4 rows that fit on the label, not the 5 that are set.
  EXPECT_TRUE(contains(shown.out, "\nLabels 5160: 30 a sheet (3 x 10), 4 QSO rows a label.\n")) << shown.out;
  const RunResult preview = runMorvak(d.path, {"-qptest"}, std::string(8, '\n'));
  EXPECT_TRUE(contains(preview.out, "Card 1, OZ0QX: QSOs 1 3")) << preview.out;
  EXPECT_TRUE(contains(preview.out, "\nLabels 5160: 30 a sheet (3 x 10), 4 QSO rows a label.\n")) << preview.out;
  // Cards say nothing of labels.
  ASSERT_EQ(runMorvak(d.path, {"-labels=0"}).status, 0);
  EXPECT_FALSE(contains(runMorvak(d.path, {"-shcfg"}, std::string(8, '\n')).out, "QSO rows a label"));
}

// The manager after the worked call, the satellite's caption and the
// greeting of a card received, each on its own label and no other; a long
// call with a long manager is set smaller, all inside the labels' 2 mm.
TEST(LabelRun, TheMarksOfTheLogOnTheLabels) {
  TempDir d;
  const auto qso = [](const std::string& call, const std::string& time,
                      std::vector<std::pair<std::string, std::string>> more) {
    std::vector<std::pair<std::string, std::string>> f = {
        {"CALL", call}, {"QSO_DATE", "20241103"}, {"TIME_ON", time},
        {"FREQ", "14.025"}, {"MODE", "CW"}, {"RST_SENT", "599"}};
    // The extra fields go after the six common ones, so a QSO without marks differs from the
    // others only by what its call of this lambda adds.
    f.insert(f.end(), more.begin(), more.end());
    return adifRecord(f);
  };
  writeFile(d.file("log.adi"),
            "<EOH>\n" + qso("EA8/DL1ABC/P", "1200", {{"QSL_VIA", "via EA5XX"}}) +
                qso("OZ1SAT", "1201", {{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-91"},
                                       {"QSL_RCVD", "Y"}}) +
                qso("DL2XX", "1202", {{"QSL_RCVD", "N"}}) +
                qso("VP8/LA1ABCD/MM", "1203", {{"QSL_VIA", "DL1ABCD/MM"}}));
  const RunResult run =
      labelRun(d, {"-logfile=log.adi", "-labels=L7160", "-tnxgreeting=TNX_QSL"});
  ASSERT_EQ(run.status, 0) << run.out;
  const std::string ps = d.file("LOG.PS");
  const std::vector<std::string> records = labelRecords(readFile(ps));
  ASSERT_EQ(records.size(), 4u) << readFile(ps);
  // Finds a record by the worked call with the year right after it. A manager's call also stands
  // in parentheses but is followed by via_label, so it cannot match. Without a match the result is
  // empty, and the checks on how a record starts fail.
  const auto recordOf = [&](const std::string& call) {
    for (const std::string& r : records)
      if (contains(r, "(" + call + ") (2024)")) return r;
    return std::string();
  };
  EXPECT_TRUE(recordOf("EA8/DL1ABC/P").starts_with("(EA5XX) via_label ")) << recordOf("EA8/DL1ABC/P");
  EXPECT_TRUE(recordOf("OZ1SAT").starts_with("sat_label tnx_label ")) << recordOf("OZ1SAT");
  EXPECT_TRUE(contains(recordOf("OZ1SAT"), "(AO-91) (CW)")) << recordOf("OZ1SAT");
  // A QSL_RCVD of N gives no mark, so the record starts with its position. Marks stand before the
  // position, and positionOf would read 0 from a record that has them.
  EXPECT_EQ(positionOf(recordOf("DL2XX")), 3) << recordOf("DL2XX");
  EXPECT_TRUE(recordOf("VP8/LA1ABCD/MM").starts_with("(DL1ABCD/MM) via_label "));
  EXPECT_TRUE(contains(readFile(ps), "/lbl_tnxgreeting (TNX QSL)\n def"));
  EXPECT_TRUE(printsCleanly(ps, 1));

  LabelSheet sheet;
  ASSERT_TRUE(labelSheetOf("L7160", false, sheet));
  constexpr int dpi = 150;
  const Raster r = renderGray(ps, dpi);
  // A raster without pixels has nothing dark in it, so the check on the margins would pass without
  // having looked at a page.
  ASSERT_GT(r.width, 0);
  // One box for each of the four labels printed. The margin of 2 mm is turned into points, 72 to
  // the inch of 25.4 mm, which is about 5.67.
  std::vector<PageBox> inner;
  for (int p = 1; p <= 4; ++p) {
    const LabelBox b = labelBox(sheet, p);
    inner.push_back(PageBox{b.x, b.y, b.w, b.h}.shrunk(2 * 72.0 / 25.4));
  }
  // Dark pixels are looked for outside all four shrunken boxes, so text that runs into a margin, a
  // gap or an unused label is found as well.
  const DarkOutside out = darkOutside(r, inner, dpi);
  EXPECT_EQ(out.count, 0) << "first at " << out.x << ", " << out.y;
}

}  // namespace
}  // namespace morvak::test
