/*
 * Checks how Cabrillo logs are recognised and read, and what becomes of their QSOs on the way to
 * the cards. The lower tests call the functions for a single field or line directly; those above
 * them run cabrillo_readLog over a stream, optionally with a head read before, and collect its
 * QSOs through a callback. The last ones carry the collected QSOs on through selection, ordering,
 * the sent log and the printing of sample logs, and check the listing. Tests that print or list
 * work on the global cfg, so they set its defaults before they change a setting.
 */
#include "ps/run_files.hpp"
#include "log/cabrillo.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "card/card_sink.hpp"
#include "card/blank_cards.hpp"
#include "card/cards.hpp"
#include "card/selection.hpp"
#include "card/selection_order.hpp"
#include "card/sent_log.hpp"
#include "cfg/build_info.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "log/log_source.hpp"
#include "log/position_test.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using Texts = std::array<std::string, 8>;  // station, report, mode, frequency, time, day, month, year

// Leaves out the fields meant for the sent log, so a comparison through it covers only what is
// printed on the card.
Texts textsOf(const CabrilloQso& q) {
  return {q.wrk, q.rpt, q.mod, q.frq, q.time, q.day, q.mon, q.yr};
}

// Keeps the whole QSO, because later tests need its frequency, band flag and mode as written, and
// make cards from it. ctx must point to a std::vector<CabrilloQso>; the cast is unchecked.
void collect(const CabrilloQso& q, void* ctx) {
  static_cast<std::vector<CabrilloQso>*>(ctx)->push_back(q);
}

struct ReadResult {
  bool ok = false;
  std::vector<CabrilloQso> qsos;
  CabrilloStats stats;
};

// Reads from the current position with no head given. The stream stays open, and closing it is up
// to the caller.
ReadResult readFile(std::FILE* f) {
  ReadResult r;
  r.ok = cabrillo_readLog(f, collect, &r.qsos, &r.stats);
  return r;
}

// A failed tmpfile returns a result whose ok is false, so it cannot pass for a log without QSOs.
ReadResult readText(const std::string& content) {
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return {};
  std::fwrite(content.data(), 1, content.size(), f);
  // C requires a positioning call between writing and reading on one stream; this one also takes
  // the reader back to the first byte.
  std::rewind(f);
  ReadResult r = readFile(f);
  std::fclose(f);
  return r;
}

// The first line that is not blank has to begin with the tag, colon included. Case, leading blanks
// and a byte order mark do not matter, nor does the version behind the colon, which may be absent.
TEST(Cabrillo, KnownByItsFirstLine) {
  const struct {
    const char* what;
    std::string text;
    bool cabrillo;
  } cases[] = {
      {"the tag", "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\n", true},
      {"a version 2 log", "START-OF-LOG: 2.0\r\n", true},
      {"blank lines and blanks before it", "\n  \r\n\t\n  START-OF-LOG: 3.0\n", true},
      {"lower case", "start-of-log: 3.0\n", true},
      {"a byte order mark", "\xEF\xBB\xBFSTART-OF-LOG: 3.0\n", true},
      {"no line end", "START-OF-LOG:", true},
      {"another line first", "CONTEST: CQ-WW-CW\nSTART-OF-LOG: 3.0\n", false},
      {"the tag later in the line", "X START-OF-LOG: 3.0\n", false},
      {"no colon", "START-OF-LOG 3.0\n", false},
      {"a text log", "01-Jan-98 12:34 N0CALL   14.025 CW  599\n", false},
      {"an ADIF log", "<CALL:5>N0ABC<EOR>\n", false},
      {"empty", "", false},
      {"blank lines only", "\n\n   \n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isCabrilloStart(c.text), c.cabrillo) << c.what;
}

// The kind of a log by the start that openLog reads: Cabrillo is told
// before ADIF, so that tags a Cabrillo log mentions do not make it ADIF.
TEST(Cabrillo, KindOfTheOpenedLog) {
  // The tag decides even in the row named as an ADIF log: its first line starts with
  // START-OF-LOG:, so it is read as Cabrillo although <EOH> and <EOR> follow. In the row with
  // blank lines the tag starts at offset logHeadSize, one byte beyond what is looked at.
  const struct {
    const char* what;
    std::string text;
    LogKind kind;
  } cases[] = {
      {"a Cabrillo log", "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\nEND-OF-LOG:\n", LogKind::cabrillo},
      {"a Cabrillo log that mentions ADIF tags",
       "START-OF-LOG: 3.0\nSOAPBOX: exported <EOH> from <CALL:5>K1ABC <EOR>\nEND-OF-LOG:\n",
       LogKind::cabrillo},
      {"an ADIF log", "<ADIF_VER:5>3.1.4 <EOH>\n<CALL:5>K1ABC <EOR>\n", LogKind::adif},
      {"an ADIF log whose header mentions the tag",
       "START-OF-LOG: in this header\n<EOH>\n<CALL:5>K1ABC <EOR>\n", LogKind::cabrillo},
      {"a text log", "01-Jan-98 12:34 N0CALL   14.025 CW  599\n", LogKind::text},
      {"the tag on a later line", "LOG-EQF\nSTART-OF-LOG: 3.0\n", LogKind::text},
      {"the tag after 64 KiB of blank lines",
       std::string(logHeadSize, '\n') + "START-OF-LOG: 3.0\n", LogKind::text},
      {"empty", "", LogKind::text},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    // Cutting the text to logHeadSize gives logKindOf the same start that openLog reads from the
    // file, so both checks of a row must agree.
    EXPECT_EQ(logKindOf(std::string_view(c.text).substr(0, logHeadSize)), c.kind) << c.what;
    test::writeFile(dir.file("L.LOG"), c.text);
    LogSource source;
    ASSERT_TRUE(openLog(source, dir.file("L.LOG"))) << c.what;
    EXPECT_EQ(source.kind, c.kind) << c.what;
    // Closed within the round, because the next row writes to the same file name.
    EXPECT_TRUE(closeLog(source));
  }
}

// The value is trimmed, including the carriage return of a CRLF line, and keeps its case. A line
// with another tag and a CALLSIGN: line without a value both give an empty text, so a caller
// cannot tell them apart.
TEST(Cabrillo, OwnCallFromTheHeader) {
  EXPECT_EQ(cabrilloOwnCall("CALLSIGN: OH6KTV"), "OH6KTV");
  EXPECT_EQ(cabrilloOwnCall("callsign:   ea5hqw  \r"), "ea5hqw");
  EXPECT_EQ(cabrilloOwnCall("CALLSIGN:"), "");
  EXPECT_EQ(cabrilloOwnCall("OPERATORS: OH6KTV"), "");
}

// A plain number is taken as kHz and shown in MHz with three decimals, unless it is one of the
// numbers that name a band. So 144 stays a band while 475 becomes 0.475. Text that is no number,
// even 14.025.1, comes back as written and counts as a band.
TEST(Cabrillo, FrequencyOrBand) {
  // Rounding by example: 14025.5 kHz is 14.0255 MHz and gives 14.026, while 14042.49 is 14.04249
  // and gives 14.042. A leading zero, as in 07000, is dropped.
  const struct {
    const char* field;
    const char* text;
    bool band;
  } cases[] = {
      {"14025", "14.025", false}, {"7000", "7.000", false},     {"1830", "1.830", false},
      {"50125", "50.125", false}, {"144300", "144.300", false}, {"14025.5", "14.026", false},
      {"14025.50", "14.026", false}, {"14042.49", "14.042", false}, {"475", "0.475", false},  {"07000", "7.000", false},
      {"50", "50", true},         {"70", "70", true},           {"144", "144", true},
      {"222", "222", true},       {"432", "432", true},         {"902", "902", true},
      {"1.2G", "1.2G", true},     {"2G", "2G", true},           {"10G", "10G", true},
      {"LIGHT", "LIGHT", true},   {"light", "light", true},     {"14.025.1", "14.025.1", true},
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that forgets to set the flag fails
    // the row.
    bool band = !c.band;
    EXPECT_EQ(cabrilloFrequency(c.field, &band), c.text) << c.field;
    EXPECT_EQ(band, c.band) << c.field;
  }
}

// The refused words are what contest exchanges place beside a call: reports, serial numbers,
// classes, sections, grid squares and island references. Having both letters and digits is not
// enough, as JO59jw and EU005 show. With strokes, no part may be empty.
TEST(Cabrillo, CallSignsByTheirForm) {
  for (const char* call : {"K1ABC", "DL1ABC", "9A1A", "2E0XYZ", "3DA0RS", "VP2EAB", "4X6DRL",
                           "EA8/G4WFK", "DL1ABC/P", "K1ABC/3", "F/ON4XYZ/P", "w1aw", "K1A"})
    EXPECT_TRUE(isCabrilloCall(call)) << call;
  for (const char* other : {"599", "59", "5NN", "5nn", "001", "14", "FN42", "JO59jw", "JN89OS",
                            "JO59JW12", "3A", "12A", "1D", "CT", "MDC", "DX", "EU005", "EU-005",
                            "K1ABC/", "/K1ABC", "K1//AB", "", "KW", "100"})
    EXPECT_FALSE(isCabrilloCall(other)) << other;
}

// QSO: lines of many contests' templates, with the texts of their cards:
// station, report, mode, frequency, time, day, month, year.
TEST(Cabrillo, QsoLinesGiveTheirCardTexts) {
  // Where a line has two calls, the second is the worked station and the report is the one sent,
  // standing after the own call. The FT8 row proves it: of -10 and -12 the card takes -10. In the
  // first grid row JN89OS lies between the calls, but its form rules it out, so DL5NQW is found.
  // Without a sent exchange the report stays empty, and the received 599 is not used in its place.
  const struct {
    const char* what;
    const char* line;
    bool qso;
    Texts texts;
  } cases[] = {
      {"RST and CQ zone", "QSO:  3799 PH 1999-03-06 0711 HC8N          59 10     W1AW          59 05     0",
       true, {"W1AW", "59", "SSB", "3.799", "07:11", "06", "Mar", "1999"}},
      {"RST and serial number", "QSO: 14025 CW 2024-05-25 1204 DL1ABC        599 0042   K1XYZ         599 0107   0",
       true, {"K1XYZ", "599", "CW", "14.025", "12:04", "25", "May", "2024"}},
      {"a grid square before the call",
       "QSO:   144 PH 2025-09-06 1415 OK2VTS      59 002 JN89OS   DL5NQW      59 033 JO60LK",
       true, {"DL5NQW", "59", "SSB", "144", "14:15", "06", "Sep", "2025"}},
      {"a six-letter grid in lower case",
       "QSO:   432 CW 2025-09-06 1415 OK2VTS 599 002 jn89os DL5NQW 599 033 jo60lk",
       true, {"DL5NQW", "599", "CW", "432", "14:15", "06", "Sep", "2025"}},
      {"a four-character grid only (Stew Perry)",
       "QSO:  1820 CW 2024-12-21 1500 W1AW FN31 VE3ZQM FN03", true,
       {"VE3ZQM", "", "CW", "1.820", "15:00", "21", "Dec", "2024"}},
      {"Sweepstakes: serial, precedence, check, section",
       "QSO: 21000 PH 2023-11-19 2100 K1ABC 1 A 72 CT W3XYZ 2 B 55 MDC", true,
       {"W3XYZ", "", "SSB", "21.000", "21:00", "19", "Nov", "2023"}},
      {"Field Day: class and section", "QSO: 7000 CW 2024-06-22 1830 W1AW 3A CT K2ABC/3 12A EPA",
       true, {"K2ABC/3", "", "CW", "7.000", "18:30", "22", "Jun", "2024"}},
      {"name and state (NAQP)", "QSO: 14040 CW 2025-01-11 1802 N4ZZ BOB GA K7QRT AL OR", true,
       {"K7QRT", "", "CW", "14.040", "18:02", "11", "Jan", "2025"}},
      {"5NN sent", "QSO: 28020 CW 2024-11-23 1402 OH6KTV 5NN 15 LU8FHT 5NN 13", true,
       {"LU8FHT", "599", "CW", "28.020", "14:02", "23", "Nov", "2024"}},
      {"RTTY and IOTA reference", "QSO: 14085 RY 2025-07-26 1200 GM4XYZ 599 001 EU008 EA6ABC 599 005 EU004",
       true, {"EA6ABC", "599", "RTTY", "14.085", "12:00", "26", "Jul", "2025"}},
      {"digital, microwave band", "QSO: 10G DG 2025-08-02 0830 G4ABC 001 IO91 F6XYZ 002 JN18", true,
       {"F6XYZ", "", "DIGI", "10G", "08:30", "02", "Aug", "2025"}},
      {"FM, a band as a word", "QSO: LIGHT FM 2025-08-02 0830 G4ABC 59 IO91 G8XYZ 59 IO92", true,
       {"G8XYZ", "59", "FM", "LIGHT", "08:30", "02", "Aug", "2025"}},
      {"a portable call abroad", "QSO: 21017 CW 2024-11-23 1204 OH6KTV 599 15 EA8/G4WFK 599 33 1",
       true, {"EA8/G4WFK", "599", "CW", "21.017", "12:04", "23", "Nov", "2024"}},
      {"extra blanks and tabs", "  QSO:\t14215   PH  2025-03-29  0002\tEA5HQW   59  001\t I2QDV 59 117  ",
       true, {"I2QDV", "59", "SSB", "14.215", "00:02", "29", "Mar", "2025"}},
      {"lower case throughout", "qso: 7010 cw 2024-02-17 0101 dl1abc 599 14 9a1a 599 15", true,
       {"9A1A", "599", "CW", "7.010", "01:01", "17", "Feb", "2024"}},
      {"an unknown mode as written", "QSO: 14074 FT8 2025-01-01 0000 DL1ABC -10 K1XYZ -12", true,
       {"K1XYZ", "-10", "FT8", "14.074", "00:00", "01", "Jan", "2025"}},
      {"no mode field", "QSO: 14025 2024-05-25 1204 DL1ABC 599 0042 K1XYZ 599 0107", true,
       {"K1XYZ", "599", "", "14.025", "12:04", "25", "May", "2024"}},
      {"no frequency field", "QSO: CW 2024-05-25 1204 DL1ABC 599 0042 K1XYZ 599 0107", true,
       {"K1XYZ", "599", "CW", "", "12:04", "25", "May", "2024"}},
      {"no own call in the line", "QSO: 14025 CW 2024-05-25 1204 599 0042 K1XYZ 599 0107", true,
       {"K1XYZ", "599", "CW", "14.025", "12:04", "25", "May", "2024"}},
      {"no sent exchange", "QSO: 14025 CW 2024-05-25 1204 DL1ABC K1XYZ 599 0107", true,
       {"K1XYZ", "", "CW", "14.025", "12:04", "25", "May", "2024"}},
      {"only the worked call", "QSO: 14025 CW 2024-05-25 1204 K1XYZ 599 0107", true,
       {"K1XYZ", "", "CW", "14.025", "12:04", "25", "May", "2024"}},
      {"only the own call", "QSO: 14025 CW 2024-05-25 1204 DL1ABC 599 0107", false, {}},
      {"no call at all", "QSO: 14025 CW 2024-05-25 1204 599 0042 599 0107", false, {}},
      {"no time", "QSO: 14025 CW 2024-05-25 DL1ABC 599 0042 K1XYZ 599 0107", false, {}},
      {"a time of three digits", "QSO: 14025 CW 2024-05-25 904 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"a time with a colon", "QSO: 14025 CW 2024-05-25 12:04 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"no date", "QSO: 14025 CW 1204 DL1ABC 599 0042 K1XYZ 599 0107", false, {}},
      {"month 13", "QSO: 14025 CW 2024-13-25 1204 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"day 00", "QSO: 14025 CW 2024-05-00 1204 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"a date without dashes", "QSO: 14025 CW 20240525 1204 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"the date too late in the line", "QSO: 14025 CW X 2024-05-25 1204 DL1ABC 599 1 K1XYZ", false, {}},
      {"QSO: alone", "QSO:", false, {}},
      {"a header line", "CALLSIGN: DL1ABC", false, {}},
      {"a QSO excluded from the score", "X-QSO: 14025 CW 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2",
       false, {}},
      {"no blank after the tag", "QSO:14025 CW 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2", false, {}},
      {"a soapbox line that mentions QSOs", "SOAPBOX: 1204 QSO: K1XYZ 599", false, {}},
  };
  for (const auto& c : cases) {
    // A fresh QSO for each row, so that no text left from the row before can make a comparison
    // pass.
    CabrilloQso q;
    // The own call handed in matters only for lines with a single call. Many rows have another
    // station as sender, and there the order of the two calls decides.
    ASSERT_EQ(cabrilloQsoLine(c.line, "DL1ABC", q), c.qso) << c.what;
    // The texts are compared only for accepted lines; what a refused line leaves in q is not
    // tested.
    if (c.qso) {
      EXPECT_EQ(textsOf(q), c.texts) << c.what;
    }
  }
}

// A lone call might be either side of the contact, so it counts as worked only if an own call is
// known and differs from it. The comparison ignores case: k1xyz matches K1XYZ and the line is
// refused.
TEST(Cabrillo, OneCallAloneIsTheOwnOnlyWhenTheHeaderSaysSo) {
  CabrilloQso q;
  const char* line = "QSO: 14025 CW 2024-05-25 1204 K1XYZ 599 0107";
  EXPECT_TRUE(cabrilloQsoLine(line, "DL1ABC", q));
  EXPECT_EQ(q.wrk, "K1XYZ");
  EXPECT_FALSE(cabrilloQsoLine(line, "k1xyz", q));
  EXPECT_FALSE(cabrilloQsoLine(line, "", q)) << "without a CALLSIGN: line nobody can tell";
}

// The sent log needs the fields before they are turned into card texts: 14025 and not 14.025, cw
// and not CW. The band flag tells whether freq names a band or gives kHz.
TEST(Cabrillo, SentLogFieldsAsWritten) {
  CabrilloQso q;
  ASSERT_TRUE(cabrilloQsoLine("QSO: 14025 cw 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2", "", q));
  EXPECT_EQ(q.freq, "14025");
  EXPECT_FALSE(q.band);
  EXPECT_EQ(q.mode, "cw");
  ASSERT_TRUE(cabrilloQsoLine("QSO: 2G PH 2024-05-25 1204 DL1ABC 59 1 K1XYZ 59 2", "", q));
  EXPECT_EQ(q.freq, "2G");
  EXPECT_TRUE(q.band);
}

TEST(Cabrillo, ReadsTheLogToItsEnd) {
  // Four lines count as QSO lines: the SOAPBOX: line does not start with the tag, and the last one
  // comes after END-OF-LOG:. Two of the four give QSOs, since one has only the own call and one
  // has a letter O in its time. The line count still runs to the end of the text, hence 10.
  const ReadResult r = readText(
      "START-OF-LOG: 3.0\r\n"
      "CONTEST: CQ-WW-CW\r\n"
      "CALLSIGN: DL1ABC\r\n"
      "SOAPBOX: QSO: 14025 CW 2024-11-23 0000 DL1ABC 599 14 K9ZZZ 599 04\r\n"
      "QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\r\n"
      "QSO: 14025 CW 2024-11-23 1201 K2ABC 599 05\r\n"
      "QSO: 14025 CW 2024-11-23 1202 DL1ABC 599 14\r\n"
      "QSO: 14025 CW 2024-11-23 12O3 DL1ABC 599 14 W3QQQ 599 05\r\n"
      "END-OF-LOG:\r\n"
      "QSO: 14025 CW 2024-11-23 1300 DL1ABC 599 14 K4AAA 599 05\r\n");
  ASSERT_TRUE(r.ok);
  ASSERT_EQ(r.qsos.size(), 2u);
  EXPECT_EQ(r.qsos[0].wrk, "K1XYZ");
  EXPECT_EQ(r.qsos[1].wrk, "K2ABC");
  EXPECT_EQ(r.stats.lines, 10);
  EXPECT_EQ(r.stats.qsoLines, 4);
  EXPECT_EQ(r.stats.qsos, 2);

  // A last line without a line end, and a line too long to keep whole.
  const ReadResult last = readText("START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\n" +
                                   std::string("QSO: 7000 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ ") +
                                   std::string(5000, 'x') + " 599 05\n" +
                                   "QSO: 7000 CW 2024-11-23 1201 DL1ABC 599 14 K2XYZ 599 05");
  // The exchange behind 5000 filler characters may be lost, but the call stands before them, so
  // the long line still gives its QSO. Its remainder must not be taken for a new line, and the
  // last QSO must be found without a line end.
  ASSERT_EQ(last.qsos.size(), 2u);
  EXPECT_EQ(last.qsos[0].wrk, "K1XYZ");
  EXPECT_EQ(last.qsos[1].wrk, "K2XYZ");

  // With neither a stream nor a head there is nothing to read, and this is reported as a failure
  // instead of an empty log.
  EXPECT_FALSE(cabrillo_readLog(nullptr, collect, nullptr));
}

// The start of the log read before (to tell its kind), then the stream: the
// same QSOs wherever the head ends, in the middle of a line, of a tag, of a
// line end, or after the whole log.
TEST(Cabrillo, HeadThenStreamGiveTheQsosOfTheWholeLog) {
  // The two QSOs behind END-OF-LOG: must stay out for each cut, even if the end tag itself is
  // split between head and stream. The line of K2ABC has a single call, so the own call from the
  // header has to survive the change from one to the other too.
  const std::string log =
      "START-OF-LOG: 3.0\r\n"
      "CALLSIGN: DL1ABC\r\n"
      "QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\r\n"
      "QSO: 7010 PH 2024-11-23 1201 K2ABC 59 05\r\n"
      "END-OF-LOG:\r\n"
      "QSO: 14025 CW 2024-11-23 1300 DL1ABC 599 14 K4AAA 599 05\r\n"
      "QSO: 3510 CW 2024-11-23 1302 DL1ABC 599 14 K5BBB 599 05";
  // Read without a head, this result is the reference for all the cuts below.
  const ReadResult whole = readText(log);
  ASSERT_EQ(whole.qsos.size(), 2u);
  // Both ends are included: at 0 the head is empty, and at log.size() the stream is.
  for (std::size_t cut = 0; cut <= log.size(); ++cut) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // Only the rest goes into the stream, so the bytes of the head can reach the reader solely
    // through its last argument.
    std::fwrite(log.data() + cut, 1, log.size() - cut, f);
    std::rewind(f);
    ReadResult r;
    r.ok = cabrillo_readLog(f, collect, &r.qsos, &r.stats, std::string_view(log).substr(0, cut));
    std::fclose(f);
    EXPECT_TRUE(r.ok) << cut;
    ASSERT_EQ(r.qsos.size(), whole.qsos.size()) << "head of " << cut << " bytes";
    for (std::size_t k = 0; k < r.qsos.size(); ++k)
      EXPECT_EQ(textsOf(r.qsos[k]), textsOf(whole.qsos[k])) << "head of " << cut << " bytes";
    // A line split by the cut must count once. Treating the end of the head as a line end would
    // make this number too high, even where the QSOs happen to agree.
    EXPECT_EQ(r.stats.lines, whole.stats.lines) << cut;
  }
  // A head that holds the whole log needs no stream.
  ReadResult headOnly;
  // The null stream that fails without a head is accepted here. The pointer to the statistics may
  // be null as well.
  EXPECT_TRUE(cabrillo_readLog(nullptr, collect, &headOnly.qsos, nullptr, log));
  EXPECT_EQ(headOnly.qsos.size(), 2u);
}

// The QSO a Cabrillo line hands to the cards: its card texts, and for the
// sent log its band or frequency and its mode in ADIF's terms; an exchange
// record without a QSL queue.
TEST(Cabrillo, CardQsoOfALine) {
  // The card rounds but the sent log does not: 7010.5 kHz is 7.011 on the card and 7.0105 in freq.
  // 9000 kHz lies in no amateur band, so band stays empty while freq is kept. A band field such as
  // 144 gives 2m and no freq, and 2G gives neither. DG leaves the mode empty.
  const struct {
    const char* line;
    const char* frq;  // the card's frequency or band
    const char* band;
    const char* freq;
    const char* mode;
  } cases[] = {
      {"QSO: 14025 CW 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2", "14.025", "20m", "14.025", "CW"},
      {"QSO: 7010.5 ph 2024-05-25 1204 DL1ABC 59 1 K1XYZ 59 2", "7.011", "40m", "7.0105", "SSB"},
      {"QSO: 9000 RY 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2", "9.000", "", "9.000", "RTTY"},
      {"QSO: 144 FM 2024-05-25 1204 DL1ABC 59 1 K1XYZ 59 2", "144", "2m", "", "FM"},
      {"QSO: LIGHT DG 2024-05-25 1204 DL1ABC 59 1 K1XYZ 59 2", "LIGHT", "submm", "", ""},
      {"QSO: 2G PH 2024-05-25 1204 DL1ABC 59 1 K1XYZ 59 2", "2G", "", "", "SSB"},
      {"QSO: CW 2024-05-25 1204 DL1ABC 599 1 K1XYZ 599 2", "", "", "", "CW"},
      {"QSO: 14074 FT8 2024-05-25 1204 DL1ABC -10 K1XYZ -12", "14.074", "20m", "14.074", "FT8"},
  };
  for (const auto& c : cases) {
    CabrilloQso q;
    ASSERT_TRUE(cabrilloQsoLine(c.line, "DL1ABC", q)) << c.line;
    // The card texts are views into q, so q has to live as long as qso and must not be changed or
    // moved meanwhile.
    const Qso qso = cabrilloCardQso(q);
    const CardTexts& t = qso.texts;
    // The views are copied to strings for the comparison. Handing a QSO on must not alter any of
    // its eight texts.
    EXPECT_EQ((Texts{std::string(t.wrk), std::string(t.rpt), std::string(t.mod),
                     std::string(t.frq), std::string(t.time), std::string(t.day),
                     std::string(t.mon), std::string(t.yr)}),
              textsOf(q))
        << c.line;
    EXPECT_EQ(t.frq, c.frq) << c.line;
    EXPECT_EQ(t.wrk.data(), q.wrk.data()) << "a view into the reader's QSO";
    EXPECT_EQ(qso.extras.band, c.band) << c.line;
    EXPECT_EQ(qso.extras.freq, c.freq) << c.line;
    EXPECT_EQ(qso.extras.mode, c.mode) << c.line;
    EXPECT_TRUE(qso.extras.submode.empty() && qso.extras.qslSent.empty() &&
                qso.extras.qslSentVia.empty())
        << c.line;
    EXPECT_TRUE(qso.extras.exchange) << c.line;
    EXPECT_FALSE(qso.extras.queue) << c.line;
  }
}

// The stages after the reader take a Cabrillo QSO as any other: the choice
// by date and queue, the order by date, the records of the sent log with the
// band or frequency of the frequency field.
TEST(Cabrillo, CardStagesTakeCabrilloQsos) {
  // The QSOs are deliberately out of order: the second line is a day older than its neighbours, so
  // that both the date limit and the sorting have something to do.
  const ReadResult r = readText(
      "START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\n"
      "QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\n"
      "QSO: 144 PH 2024-11-22 0930 DL1ABC 59 001 JO62 SP1ABC 57 002 JO73\n"
      "QSO: 3512.5 DG 2024-11-23 0001 DL1ABC 599 14 G4ABC 599 14\n");
  ASSERT_EQ(r.qsos.size(), 3u);

  // -qslsent and -sentvia judge ADIF records only; -from judges the date.
  SelectionTexts texts;
  texts.qslSent = "R";
  texts.sentVia = "B";
  texts.from = "2024-11-23";
  SelectionRules rules;
  ASSERT_TRUE(selectionRules(texts, rules));
  // One state serves all the calls, as judgeQso takes it along from QSO to QSO.
  SelectionState state;
  std::vector<Refusal> verdicts;
  for (const CabrilloQso& q : r.qsos) verdicts.push_back(judgeQso(rules, state, cabrilloCardQso(q)));
  // Only the QSO of 22 November lies before the -from date. The other two pass although they have
  // neither a QSL_SENT nor a via field to match R and B.
  EXPECT_EQ(verdicts, (std::vector<Refusal>{Refusal::none, Refusal::outsideRange, Refusal::none}));

  // Held for the order by date, they come back with their extras.
  HeldQsos held;
  // All three are held, whatever the verdicts above were, which is why SP1ABC appears in the
  // records below.
  for (const CabrilloQso& q : r.qsos) {
    const Qso qso = cabrilloCardQso(q);
    // The QSO is held together with a key made from its date and time, and the order by date rests
    // on that key.
    ASSERT_TRUE(holdQso(held, qso, qsoMinuteKey(qso.texts)));
  }
  std::string records;
  // cardOrder gives indexes into held and leaves the held QSOs where they are; heldQso fetches
  // each one by its index.
  for (const uint32_t i : cardOrder(held, SortOrder::date))
    appendSentRecord(records, heldQso(held, i), "20250101", 0);
  // The log order K1XYZ, SP1ABC, G4ABC becomes 22 November 09:30, 23 November 00:01, 23 November
  // 12:00. Fields without a value are left out entirely: no FREQ for the band 144, no MODE for DG.
  // The 59 of SP1ABC is the report sent, not the 57 received.
  EXPECT_EQ(records,
            "<CALL:6>SP1ABC <QSO_DATE:8>20241122 <TIME_ON:4>0930 <BAND:2>2m <MODE:3>SSB "
            "<RST_SENT:2>59 <QSL_SENT:1>Y <QSLSDATE:8>20250101 <EOR>\n"
            "<CALL:5>G4ABC <QSO_DATE:8>20241123 <TIME_ON:4>0001 <BAND:3>80m <FREQ:6>3.5125 "
            "<RST_SENT:3>599 <QSL_SENT:1>Y <QSLSDATE:8>20250101 <EOR>\n"
            "<CALL:5>K1XYZ <QSO_DATE:8>20241123 <TIME_ON:4>1200 <BAND:3>20m <FREQ:6>14.025 "
            "<MODE:2>CW <RST_SENT:3>599 <QSL_SENT:1>Y <QSLSDATE:8>20250101 <EOR>\n");
}

// What a sample log must give: the texts of its first and last QSO pin down both ends of the
// reading, and ownCall is the one that must not turn up as a worked station.
struct Sample {
  const char* file;
  const char* ownCall;
  Texts first;
  Texts last;
};

// A new sample has to have twelve QSO: lines that all give a card, because the test below expects
// that number for every file.
const Sample samples[] = {
    {"cqww-cw.cbr", "OH6KTV",
     {"DL4RMB", "599", "CW", "3.512", "00:05", "23", "Nov", "2024"},
     {"SM5EOZ", "599", "CW", "1.827", "22:48", "24", "Nov", "2024"}},
    {"wpx-ssb.cbr", "EA5HQW",
     {"I2QDV", "59", "SSB", "14.215", "00:02", "29", "Mar", "2025"},
     {"5B4ALT", "59", "SSB", "14.262", "14:07", "30", "Mar", "2025"}},
    {"vhf-contest.cbr", "OK2VTS",
     {"OM3KRB", "599", "CW", "144", "14:02", "06", "Sep", "2025"},
     {"I4ZRK/P", "599", "CW", "144", "11:47", "07", "Sep", "2025"}},
};

// Every QSO: line of the samples gives a card with a call sign that is not
// the own one, and the cards print.
TEST(Cabrillo, SampleLogsGiveAllTheirCards) {
  for (const Sample& s : samples) {
    const std::string path = test::examplePath(s.file);
    LogSource source;
    ASSERT_TRUE(openLog(source, path)) << s.file;
    ASSERT_EQ(source.kind, LogKind::cabrillo) << s.file;
    ReadResult r;
    // openLog has already taken the start of the log from the stream to tell its kind. Without
    // source.head the lines in that start would be missing, and for a short log that is all of
    // them.
    r.ok = cabrillo_readLog(source.f, collect, &r.qsos, &r.stats, source.head);
    EXPECT_TRUE(closeLog(source));
    ASSERT_TRUE(r.ok);
    ASSERT_EQ(r.stats.qsoLines, 12) << s.file;
    // Equal to the number of QSO: lines, so no line was refused. It also makes front() and back()
    // below valid.
    ASSERT_EQ(r.qsos.size(), 12u) << s.file;
    EXPECT_EQ(textsOf(r.qsos.front()), s.first) << s.file;
    EXPECT_EQ(textsOf(r.qsos.back()), s.last) << s.file;
    for (const CabrilloQso& q : r.qsos) {
      // Shows that the two sides of a contact were not swapped. The next check catches a part of
      // the exchange taken for a call.
      EXPECT_NE(q.wrk, s.ownCall) << s.file;
      EXPECT_TRUE(isCabrilloCall(q.wrk)) << s.file << ": " << q.wrk;
      EXPECT_FALSE(q.rpt.empty()) << s.file << ": " << q.wrk;
    }

    test::TempDir dir;
    fillBuildInfo();
    // The defaults come before the output path: cfg is global and may still have settings from
    // another test, and setting defaults afterwards could replace the path.
    cfg_setDef();
    cfg.dest.s = dir.file("LOG.PS");
    ::testing::internal::CaptureStdout();
    CardSink sink;
    ASSERT_TRUE(QSL_openDocument(sink.doc, runFilesOfSettings(ConfigFileState{})));
    for (const CabrilloQso& q : r.qsos) {
      // The members follow the order of the card texts, with the date first and the report last,
      // which differs from Texts. All are strings, so a mix-up would compile. The extras stay at
      // their defaults, as only the printing is tested.
      const Qso card{{q.day, q.mon, q.yr, q.wrk, q.time, q.frq, q.mod, q.rpt}, {}};
      // Each call passes a single card; the sink collects them until a sheet is complete.
      sinkQsos(sink, std::span<const Qso>(&card, 1));
    }
    // Finishes the last sheet, even if it is not full, and prints the closing message. The result
    // is kept in a variable so that the captured output is fetched before an ASSERT can leave the
    // test; otherwise the capture would stay active.
    const bool closed = QSL_completeSheet(sink);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\nFinished, 12 cards generated.\n");
    ASSERT_TRUE(closed);
    EXPECT_TRUE(test::printsCleanly(cfg.dest.s, 6)) << s.file;
  }
}

TEST(Cabrillo, ListingShowsEveryQsoLineWithItsTextsOrWhyItGivesNone) {
  test::TempDir dir;
  const std::string log = dir.file("contest.log");
  // One line that gives a card and two that fail for different reasons: the second has no time,
  // and the third has only the own call, which is known from the CALLSIGN: line.
  test::writeFile(log,
                  "START-OF-LOG: 3.0\n"
                  "CALLSIGN: DL1ABC\n"
                  "QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\n"
                  "QSO: 14025 CW 2024-11-23 DL1ABC 599 14 K2XYZ 599 05\n"
                  "QSO: 14025 CW 2024-11-23 1201 DL1ABC 599 14 599 05\n"
                  "END-OF-LOG:\n");
  cfg_setDef();
  // qp_testlog takes no arguments and finds the log through cfg.logFileName, so the name has to be
  // in place before the call.
  ASSERT_TRUE(loadCfg(cfg.logFileName, log));
  ::testing::internal::CaptureStdout();
  qp_testlog();
  // Lines without the QSO: tag are not listed. Each listed line is followed by its texts, with the
  // time split into 12 and 00, or by the first thing that keeps it from giving a card. The log's
  // path is part of the message, so the expected text is put together at run time.
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\nPrinting elements from log. Only lines with data as\ndefined -QP... considered\n\n"
            "The log " + log +
                " is read as Cabrillo: its fields are found by their order and form, not by the "
                "positions.\n\n"
                "QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 K1XYZ 599 05\n"
                "Day: 23, Mon: Nov, Yr: 2024, Wrk: K1XYZ, Hr: 12, Min: 00, Frq: 14.025, Mod: CW, "
                "Rpt: 599\n\n"
                "QSO: 14025 CW 2024-11-23 DL1ABC 599 14 K2XYZ 599 05\n"
                "No card, without a time.\n\n"
                "QSO: 14025 CW 2024-11-23 1201 DL1ABC 599 14 599 05\n"
                "No card, without a worked call sign.\n\n");
}

}  // namespace
}  // namespace morvak
