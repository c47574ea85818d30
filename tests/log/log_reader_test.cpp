#include "log/log_reader.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "card/card_run.hpp"
#include "cfg/config.hpp"
#include "cfg/defaults.hpp"
#include "log/adx.hpp"
#include "log/cabrillo.hpp"
#include "log/position_test.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

// What a listing consumer sees of a log: one line a record.
struct Seen {
  std::vector<std::string> lines;
  LogCounts counts;
};

std::string numbered(long n, std::string_view why) {
  std::string line = "#";
  line += std::to_string(n);
  line += ' ';
  line += why;
  return line;
}

Seen readAll(const std::string& name) {
  cfg_setDef();
  Seen seen;
  LogSource s;
  if (!openLog(s, name)) return seen;
  QsoConsumer to;
  to.ctx = &seen;
  to.list = [](const LogRecord& r, void* ctx) {
    auto& lines = static_cast<Seen*>(ctx)->lines;
    if (r.qso != nullptr)
      lines.push_back(std::string(r.qso->texts.wrk) + " " + std::string(r.qso->texts.frq) + " " +
                      std::string(r.qso->texts.rpt));
    else
      lines.push_back(numbered(r.number, leftOutText(LogKind::adif, r.why)));
  };
  readLog(s, to, seen.counts);
  closeLog(s);
  return seen;
}

const std::string adifHeader = "broken export\n<EOH>\n";

std::string rec(const std::string& body) { return body + "<EOR>\n"; }

// A table of broken records: each is left out for its reason, counted in the
// line under the card count, and named by the listing.
TEST(LogReader, BrokenRecordsAreCountedByReason) {
  const std::string good = "<CALL:5>K1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200";
  const struct {
    std::string body;
    LeftOut why;
  } broken[] = {
      {"<QSO_DATE:8>20240101<TIME_ON:4>1200", LeftOut::noCall},
      {"<CALL:0><QSO_DATE:8>20240101<TIME_ON:4>1200", LeftOut::noCall},
      {"<CALL:5>K1ABC<TIME_ON:4>1200", LeftOut::noDate},
      {"<CALL:5>K1ABC<QSO_DATE:8>20241301<TIME_ON:4>1200", LeftOut::badDate},
      {"<CALL:5>K1ABC<QSO_DATE:10>2024-01-01<TIME_ON:4>1200", LeftOut::badDate},
      {"<CALL:5>K1ABC<QSO_DATE:8>20240101", LeftOut::noTime},
      {"<CALL:5>K1ABC<QSO_DATE:8>20240101<TIME_ON:5>12000", LeftOut::badTime},
      {"<CALL:5>K1ABC<QSO_DATE:x8>20240101<TIME_ON:4>1200", LeftOut::damaged},
      {"<CALL:5>K1ABC<QSO_DATE:8>20240101", LeftOut::noTime},
  };
  std::string log = adifHeader + rec(good);
  for (const auto& b : broken) log += rec(b.body);
  log += good + "<TIME_OFF:4>12";  // cut short by the end of the file
  test::TempDir dir;
  test::writeFile(dir.file("log.adi"), log);
  const Seen seen = readAll(dir.file("log.adi"));
  ASSERT_EQ(seen.lines.size(), 11u);
  EXPECT_EQ(seen.lines[0], "K1ABC  ");
  for (std::size_t k = 0; k < std::size(broken); ++k)
    EXPECT_EQ(seen.lines[k + 1], numbered(static_cast<long>(k) + 2, leftOutText(LogKind::adif, broken[k].why)));
  EXPECT_EQ(seen.lines[10], "#11 cut short by the end of the file");
  EXPECT_EQ(seen.counts.records, 11);
  EXPECT_EQ(seen.counts.qsos, 1);
  EXPECT_EQ(leftOutRecordsLine(LogKind::adif, seen.counts),
            "Left out 10 of 11 records: 2 without a call sign, 2 with a malformed QSO_DATE, 2 "
            "without TIME_ON, 1 with a malformed field tag, 1 cut short by the end of the file, 1 "
            "without QSO_DATE, 1 with a malformed TIME_ON.");
}

TEST(LogReader, LeftOutLineWordsAndThousands) {
  LogCounts c;
  c.records = 8219;
  c.leftOut[static_cast<std::size_t>(LeftOut::noTime)] = 6;
  c.leftOut[static_cast<std::size_t>(LeftOut::noCall)] = 3;
  EXPECT_EQ(leftOutRecordsLine(LogKind::adif, c),
            "Left out 9 of 8,219 records: 6 without TIME_ON, 3 without a call sign.");
  EXPECT_EQ(leftOutRecordsLine(LogKind::cabrillo, c),
            "Left out 9 of 8,219 QSO: lines: 6 without a time, 3 without a worked call sign.");
  EXPECT_EQ(leftOutRecordsLine(LogKind::text, c), "");
  LogCounts one;
  one.records = 1;
  one.leftOut[static_cast<std::size_t>(LeftOut::noTime)] = 1;
  EXPECT_EQ(leftOutRecordsLine(LogKind::adif, one), "Left out 1 of 1 record: 1 without TIME_ON.");
  c.leftOut = {};
  EXPECT_EQ(leftOutRecordsLine(LogKind::adif, c), "");
  c.records = 1234567;
  c.leftOut[static_cast<std::size_t>(LeftOut::noCall)] = 1000;
  EXPECT_EQ(leftOutRecordsLine(LogKind::adif, c),
            "Left out 1,000 of 1,234,567 records: 1,000 without a call sign.");
}

// Frequencies as radio amateurs write them; the band where the frequency
// is in another unit than MHz.
TEST(LogReader, AdifFrequenciesInMhzToTheKhz) {
  const struct {
    std::string fields;
    const char* frq;
  } cases[] = {
      {"<FREQ:9>14.076634<BAND:3>20m", "14.077"},
      {"<FREQ:10>145.987129<BAND:2>2m", "145.987"},
      {"<FREQ:8>14081011<BAND:3>20m", "20m"},   // Hz
      {"<FREQ:5>14200<BAND:3>20M", "20m"},      // kHz
      {"<FREQ:5>14200", "14200"},               // no band to tell
      {"<FREQ:6>14.250<BAND:3>40m", "40m"},     // not in its band
      {"<FREQ:6>14.250<BAND:4>20 m", "14.250"}, // a band of no known name
      {"<BAND:3>20m", "20m"},
      {"<FREQ:3>abc<BAND:3>20m", "abc"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    test::writeFile(dir.file("log.adi"),
                    adifHeader + rec("<CALL:5>k1abc<QSO_DATE:8>20240101<TIME_ON:4>1200" + c.fields));
    const Seen seen = readAll(dir.file("log.adi"));
    ASSERT_EQ(seen.lines.size(), 1u) << c.fields;
    EXPECT_EQ(seen.lines[0], std::string("K1ABC ") + c.frq + " ") << c.fields;
  }
}

TEST(LogReader, AdxRecordsAsAdifFields) {
  test::TempDir dir;
  const std::string adx =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<!-- exported -->\n"
      "<ADX>\n<HEADER><ADIF_VER>3.1.4</ADIF_VER><CALL>NOTME</CALL></HEADER>\n<RECORDS>\n"
      "<RECORD><CALL>dl1abc</CALL><QSO_DATE>20240301</QSO_DATE><TIME_ON>083015</TIME_ON>"
      "<FREQ>7.012345</FREQ><BAND>40m</BAND><RST_SENT>599</RST_SENT>"
      "<APP PROGRAMID=\"X\" FIELDNAME=\"CALL\" TYPE=\"S\">WRONG</APP></RECORD>\n"
      "<RECORD><CALL>K2XYZ</CALL><QSO_DATE>20240301</QSO_DATE></RECORD>\n"
      "<RECORD><CALL>G4 &amp; ME</CALL><QSO_DATE>20240302</QSO_DATE><TIME_ON>0900</TIME_ON></RECORD>\n"
      "</RECORDS>\n</ADX>\n";
  test::writeFile(dir.file("log.adx"), adx);
  const Seen seen = readAll(dir.file("log.adx"));
  EXPECT_EQ(seen.lines, (std::vector<std::string>{"DL1ABC 7.012 599", "#2 without TIME_ON",
                                                  "G4 & ME  "}));
  EXPECT_EQ(seen.counts.kind, LogKind::adx);

  // Malformed at line 4: the record before it is read, the broken one not.
  const std::string broken =
      "<?xml version=\"1.0\"?>\n<ADX><RECORDS>\n"
      "<RECORD><CALL>DL1ABC</CALL><QSO_DATE>20240301</QSO_DATE><TIME_ON>0830</TIME_ON></RECORD>\n"
      "<RECORD><CALL>K2XYZ</CALL><QSO_DATE>20240301</QSO_DATE><TIME_ON>0830</TIME_ON></CALL>\n";
  test::writeFile(dir.file("bad.adx"), broken);
  LogSource s;
  ASSERT_TRUE(openLog(s, dir.file("bad.adx")));
  AdifStats stats;
  AdxError error;
  std::vector<std::string> calls;
  adx_readLog(
      s.f, false, [](const AdifQso& q, void* ctx) { static_cast<std::vector<std::string>*>(ctx)->push_back(q.wrk); },
      &calls, &stats, s.head, nullptr, &error);
  closeLog(s);
  EXPECT_EQ(calls, std::vector<std::string>{"DL1ABC"});
  EXPECT_EQ(error.line, 4u);
  EXPECT_FALSE(error.what.empty());
  EXPECT_EQ(stats.records, 2);

  EXPECT_TRUE(isAdxStart("\xEF\xBB\xBF  <?xml version='1.0'?>\r\n<ADX>"));
  EXPECT_TRUE(isAdxStart("<ADX xmlns=\"x\">"));
  EXPECT_FALSE(isAdxStart("<ADXX>"));
  EXPECT_FALSE(isAdxStart("<?xml version='1.0'?><html>"));
  EXPECT_FALSE(isAdxStart("<ADIF_VER:5>3.1.4<EOH>"));
}

// The worked call of a Cabrillo line by its place: the word that halves the
// words after the time, grid-shaped calls included; the own call (the first
// word after the time) never.
TEST(LogReader, CabrilloWorkedCallByItsPlace) {
  const struct {
    const char* line;
    const char* own;  // of the CALLSIGN: line
    const char* call;
  } cases[] = {
      {"QSO: 7030 CW 2017-11-25 2134 K1IR 599 JACK CA HG40CW 599 JILL MA", "ABC123", "HG40CW"},
      {"QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 GB70RS 599 27", "DL1ABC", "GB70RS"},
      {"QSO: 14025 CW 2024-11-23 1200 GB50TG 599 14 K1XYZ 599 05 1", "GB50TG", "K1XYZ"},
      {"QSO: 14025 CW 2024-11-23 1200 GB50TG 599 14 PC80TT 599 05 0", "GB50TG", "PC80TT"},
      // Sweepstakes with the own call in the sent exchange.
      {"QSO: 14000 CW 2023-11-04 2100 K5NZ 1 A K5NZ 72 STX W3XYZ 2 B W3XYZ 55 MDC", "K5NZ", "W3XYZ"},
      {"QSO: 14000 CW 2023-11-04 2100 K5NZ 1 A K5NZ 72 STX", "K5NZ", ""},
      // The word at the place is no call: the rule by form.
      {"QSO: 14025 CW 2024-11-23 1200 DL1ABC 599 14 ZONE5 K1XYZ 599", "DL1ABC", "K1XYZ"},
      {"QSO: 14074 DG 2024-11-23 1200 DL1ABC -16 K1XYZ +03", "DL1ABC", "K1XYZ"},
  };
  for (const auto& c : cases) {
    CabrilloQso q;
    const bool ok = cabrilloQsoLine(c.line, c.own, q);
    EXPECT_EQ(ok, *c.call != '\0') << c.line;
    if (ok) {
      EXPECT_EQ(q.wrk, c.call) << c.line;
    }
  }
  CabrilloQso q;
  ASSERT_TRUE(cabrilloQsoLine("QSO: 14074 DG 2024-11-23 1200 DL1ABC -16 K1XYZ +03", "", q));
  EXPECT_EQ(q.rpt, "-16");
  ASSERT_TRUE(cabrilloQsoLine("QSO: 14042.5 CW 2024-11-23 1200 DL1ABC 599 K1XYZ 599", "", q));
  EXPECT_EQ(q.frq, "14.043");
  EXPECT_EQ(q.mhz, "14.0425");
}

// A log that gives no QSO card says so on standard error, and the run ends
// well: it did what was asked.
TEST(LogReader, LogWithoutQsoSaysWhatItLookedLike) {
  const struct {
    std::string log;
    const char* says;
  } cases[] = {
      {"no QSO here\njust words\n", "gives no QSO: no line is a QSO at the positions of the log program K1EA; -qptest shows why"},
      {adifHeader + rec("<CALL:5>K1ABC<QSO_DATE:8>20240101"), "gives no QSO: none of its 1 records gives a card; -qptest shows why"},
      {"START-OF-LOG: 3.0\nCALLSIGN: DL1ABC\nEND-OF-LOG:\n", "gives no QSO: it is a Cabrillo log without a QSO: line"},
      {"<?xml version=\"1.0\"?>\n<ADX><RECORDS></RECORDS></ADX>\n", "gives no QSO: it is an ADX log without a record"},
  };
  for (const auto& c : cases) {
    test::TempDir d;
    test::writeFile(d.file("K1EA.LOG"), c.log);
    ASSERT_EQ(test::runMorvak(d.path, {}).status, 0);
    const test::RunResult r = test::runMorvak(d.path, {});
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find(std::string("Log file K1EA.LOG ") + c.says), std::string::npos) << r.out;
  }
  // The line under the card count, and -qptest naming each record.
  test::TempDir d;
  test::writeFile(d.file("K1EA.LOG"), adifHeader + rec("<CALL:5>K1ABC<QSO_DATE:8>20240101<TIME_ON:4>1200") +
                                          rec("<CALL:5>K2ABC<QSO_DATE:8>20240101"));
  ASSERT_EQ(test::runMorvak(d.path, {}).status, 0);
  const test::RunResult r = test::runMorvak(d.path, {});
  EXPECT_NE(r.out.find("\nFinished, 2 cards generated.\nLeft out 1 of 2 records: 1 without TIME_ON.\n"),
            std::string::npos)
      << r.out;
  const test::RunResult listed = test::runMorvak(d.path, {"-qptest"});
  EXPECT_NE(listed.out.find("\n\nRecord 2: no card, without TIME_ON.\n"), std::string::npos) << listed.out;
}

}  // namespace
}  // namespace morvak
