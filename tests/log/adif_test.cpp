/*
 * Checks the ADIF reader against logs held in memory, written to temporary files and taken from
 * the examples. Most tests hand adif_readLog a stream, a callback and a context pointer; the
 * callback stores or counts the QSOs in that context, and the test then compares them, and often
 * the counters, with what it expects. Telling ADIF from other logs, shortening a frequency and
 * turning a record into a card are tested by direct calls. The later tests add a large generated
 * log and a log whose start was taken off the stream beforehand.
 */
#include "log/adif.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "log/log_source.hpp"
#include "util/line_reader.hpp"
#include "support/run_morvak.hpp"

namespace morvak {
namespace {

using Texts = std::array<std::string, 8>;  // station, report, mode, frequency, time, day, month, year

// The order is the one in which the expected rows are written. All eight members are strings, so a
// swap here would still compile and show only as failed comparisons.
Texts textsOf(const AdifQso& q) { return {q.wrk, q.rpt, q.mod, q.frq, q.time, q.day, q.mon, q.yr}; }

// ctx must point to a std::vector<Texts>, because the cast is unchecked. The texts go into strings
// the vector owns, so they stay valid once the callback has returned.
void collect(const AdifQso& q, void* ctx) { static_cast<std::vector<Texts>*>(ctx)->push_back(textsOf(q)); }

// ok starts as false and stays so when no stream could be had, so a test that expects ok also
// catches a failed set-up.
struct ReadResult {
  bool ok = false;
  std::vector<Texts> qsos;
  AdifStats stats;
};

// Passes content through a real stream, because the reader takes a FILE*. band is handed on as the
// wish to have BAND on the card instead of FREQ.
ReadResult readAdif(const std::string& content, bool band = false) {
  ReadResult r;
  // tmpfile opens for binary update, so line ends stay as they are, and the file disappears when
  // it is closed.
  std::FILE* f = std::tmpfile();
  if (f == nullptr) return r;
  std::fwrite(content.data(), 1, content.size(), f);
  // Besides going back to the start, this is the positioning call that C demands between writing
  // to a stream and reading from it.
  std::rewind(f);
  r.ok = adif_readLog(f, band, collect, &r.qsos, &r.stats);
  std::fclose(f);
  return r;
}

// It begins with plain text, not with '<', so a log built on it is known as ADIF only through its
// <EOH>.
const std::string header = "Exported for the card run\n<ADIF_VER:5>3.1.4 <PROGRAMID:4>TEST\n<EOH>\n";

// Taken together the rows ask for an <EOR> outside field data, and before it either an <EOH> or a
// '<' as the first character after white space and a byte order mark.
TEST(Adif, RecognisedByContent) {
  struct Case {
    const char* what;
    std::string text;
    bool adif;
  };
  // Field data is skipped by its length. In "<COMMENT:5><EOR> <EOH>" the five bytes after the tag
  // are the text "<EOR>", so no record end is left and the answer is false. A length of 500
  // likewise swallows the <EOR> behind "short".
  const Case cases[] = {
      {"header ended by <EOH>", header + "<CALL:5>N0ABC <EOR>\n", true},
      {"no header, first character '<'", "<CALL:5>N0ABC<QSO_DATE:8>20240101<EOR>", true},
      {"white space before the first '<'", "\n\t  <CALL:5>N0ABC<EOR>", true},
      {"tags in lower case", "my log\n<eoh>\n<call:5>N0ABC<eor>", true},
      {"tags in mixed case", "my log <Eoh> <Call:5>N0ABC <eOr>", true},
      {"byte order mark before the first '<'", "\xEF\xBB\xBF<CALL:5>N0ABC<EOR>", true},
      {"header but no record yet", header, false},
      {"first '<' but no <EOR>", "<<< my log >>>\nN0ABC 599 14.025\n", false},
      {"text log holding a '<' somewhere", "01 Jan 98 1234 N0ABC 599 <qrp> 14.025\n", false},
      {"text log with <EOR> but no header end", "N0ABC 599 <EOR>\n", false},
      {"<EOH> only after the first <EOR>", "N0ABC <EOR> <EOH>", false},
      {"<EOR> only inside field data", "notes <COMMENT:5><EOR> <EOH>", false},
      {"data running past the prefix", "<COMMENT:500>short<EOR>", false},
      {"empty file", "", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isAdifContent(c.text), c.adif) << c.what;
}

TEST(Adif, FilesRecognisedByTheirStart) {
  test::TempDir dir;
  // Gives false both for a log of another kind and for one that cannot be opened, which is how the
  // missing none.adi passes. closeLog is called in either case.
  const auto isAdifFile = [](const std::string& name) {
    LogSource source;
    const bool adif = openLog(source, name) && source.kind == LogKind::adif;
    closeLog(source);
    return adif;
  };
  EXPECT_TRUE(isAdifFile(test::examplePath("sample.adi")));
  EXPECT_TRUE(isAdifFile(test::examplePath("mixed.adi")));
  EXPECT_FALSE(isAdifFile(test::examplePath("LOG-EQF.LOG")));
  EXPECT_FALSE(isAdifFile(dir.file("none.adi")));
  // Only the first adifProbeSize bytes are looked at: a header that long
  // leaves the first record out of sight, and the file reads as a text log.
  std::string longHeader(adifProbeSize, 'x');
  // The filler takes up exactly adifProbeSize bytes, so <EOH> starts at the first byte that is not
  // looked at.
  test::writeFile(dir.file("long.adi"), longHeader + "<EOH><CALL:5>N0ABC<EOR>");
  EXPECT_FALSE(isAdifFile(dir.file("long.adi")));
  // The tags and the call after the filler are 23 bytes long. With 100 bytes less filler they end
  // 77 bytes before the limit, so both <EOH> and <EOR> are seen.
  longHeader.resize(adifProbeSize - 100);
  test::writeFile(dir.file("long.adi"), longHeader + "<EOH><CALL:5>N0ABC<EOR>");
  EXPECT_TRUE(isAdifFile(dir.file("long.adi")));
}

// Three decimals are the most a card shows. Shorter fractions stay as written, so 7.0 does not
// become 7.000, and text that is no plain number comes back unchanged.
TEST(Adif, FrequencyText) {
  // Longer fractions are rounded, not cut: 14.076634 gives 14.077, 145.987129 gives 145.987, and
  // the half in 28.0755 goes up to 28.076. Zeros are dropped only beyond the third decimal, so
  // 14.0250 gives 14.025 but 14.000 stays.
  const std::pair<const char*, const char*> cases[] = {
      {"14.025000", "14.025"}, {"7.0", "7.0"},       {"14.0250", "14.025"},
      {"3.5", "3.5"},          {"144.30000", "144.300"}, {"14.02512", "14.025"},
      {"14.0251000", "14.025"}, {"14", "14"},       {"10368.100000", "10368.100"},
      {"14.076634", "14.077"}, {"145.987129", "145.987"}, {"28.0755", "28.076"},
      {"14.000", "14.000"},    {"abc", "abc"},     {"14.025.0", "14.025.0"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(adifFrequency(in), out) << in;
}

TEST(Adif, RecordsGiveTheEightTexts) {
  struct Case {
    const char* what;
    std::string body;
    bool band;
    std::vector<Texts> qsos;
  };
  // A record known to be good. Placed after damaged input, it shows that the reader finds its way
  // back to the next record; placed before, that earlier QSOs are kept.
  const std::string rec2 =
      "<CALL:5>LA1AB<QSO_DATE:8>20240229<TIME_ON:4>2359<FREQ:5>3.500<MODE:2>CW<RST_SENT:3>599<EOR>\n";
  // The date 20240229 is split into 29, Feb and 2024, so the leap day has to be accepted, and 2359
  // gains its colon.
  const Texts la1ab = {"LA1AB", "599", "CW", "3.500", "23:59", "29", "Feb", "2024"};
  const std::string huge(10000, 'x');
  // Lengths count the blanks: <CALL:11> covers one blank, the seven characters of N0ABC/P and
  // three more blanks, which are then trimmed. In the UTF-8 row 158 letters, a two-byte character
  // and 40 letters make up the 200 bytes; the expected text ends after the 158 letters, as a limit
  // inside the character drops it whole. A record that ends with the file counts if its needed
  // fields are complete, but not with two of the four digits of its time.
  const Case cases[] = {
      {"all fields",
       "<CALL:6>N0CALL<QSO_DATE:8>19980101<TIME_ON:4>1234<FREQ:9>14.025000<MODE:2>CW"
       "<RST_SENT:3>599<EOR>",
       false,
       {{"N0CALL", "599", "CW", "14.025", "12:34", "01", "Jan", "1998"}}},
      {"any field order, names in lower case",
       "<rst_sent:2>57<mode:3>SSB<freq:3>7.0<time_on:4>0815<qso_date:8>20231224<call:5>OZ1XY<eor>",
       false,
       {{"OZ1XY", "57", "SSB", "7.0", "08:15", "24", "Dec", "2023"}}},
      {"a type in the tag, six-digit time",
       "<Call:5:S>SM5AA<Qso_Date:8:D>20240615<Time_On:6:T>071530<Freq:7:N>14.0250<Mode:3>FT8"
       "<Rst_Sent:3:S>-10<Eor>",
       false,
       {{"SM5AA", "-10", "FT8", "14.025", "07:15", "15", "Jun", "2024"}}},
      {"SUBMODE before MODE",
       "<CALL:5>DL1AA<QSO_DATE:8>20240301<TIME_ON:4>1000<MODE:3>SSB<SUBMODE:3>USB<EOR>"
       "<SUBMODE:3>FT4<CALL:5>DL2BB<MODE:4>MFSK<QSO_DATE:8>20240302<TIME_ON:4>1100<EOR>",
       false,
       {{"DL1AA", "", "USB", "", "10:00", "01", "Mar", "2024"},
        {"DL2BB", "", "FT4", "", "11:00", "02", "Mar", "2024"}}},
      {"FREQ before BAND by default",
       "<CALL:5>G4ABC<QSO_DATE:8>20240410<TIME_ON:4>0900<BAND:3>20m<FREQ:6>14.074<EOR>", false,
       {{"G4ABC", "", "", "14.074", "09:00", "10", "Apr", "2024"}}},
      {"BAND when asked for",
       "<CALL:5>G4ABC<QSO_DATE:8>20240410<TIME_ON:4>0900<BAND:3>20m<FREQ:6>14.074<EOR>", true,
       {{"G4ABC", "", "", "20m", "09:00", "10", "Apr", "2024"}}},
      {"BAND when FREQ is absent",
       "<CALL:5>G4ABC<QSO_DATE:8>20240410<TIME_ON:4>0900<BAND:4>70CM<EOR>", false,
       {{"G4ABC", "", "", "70CM", "09:00", "10", "Apr", "2024"}}},
      {"FREQ when BAND is asked for but absent",
       "<CALL:5>G4ABC<QSO_DATE:8>20240410<TIME_ON:4>0900<FREQ:5>7.030<EOR>", true,
       {{"G4ABC", "", "", "7.030", "09:00", "10", "Apr", "2024"}}},
      {"blanks around the data, a stroke in the call",
       "<CALL:11> N0ABC/P   <QSO_DATE:8>20240501<TIME_ON:5>1200 <RST_SENT:5> 599 <EOR>", false,
       {{"N0ABC/P", "599", "", "", "12:00", "01", "May", "2024"}}},
      {"records that are no QSO are skipped",
       "<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>"                    // no CALL
       "<CALL:0><QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>"            // empty CALL
       "<CALL:5>N0ABC<QSO_DATE:7>2024010<TIME_ON:4>1200<EOR>"        // seven-digit date
       "<CALL:5>N0ABC<QSO_DATE:8>20241301<TIME_ON:4>1200<EOR>"       // month 13
       "<CALL:5>N0ABC<QSO_DATE:8>20240001<TIME_ON:4>1200<EOR>"       // month 00
       "<CALL:5>N0ABC<QSO_DATE:10>2024-01-01<TIME_ON:4>1200<EOR>"    // not digits
       "<CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:5>12000<EOR>"      // five-digit time
       "<CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:4>12h0<EOR>"       // not digits
       "<CALL:5>N0ABC<QSO_DATE:8>20240101<EOR>"                      // no TIME_ON
       + rec2,
       false,
       {la1ab}},
      {"garbage between records", "junk < not a tag > <br> 3 < 4\n" + rec2 + "\x1A more junk <" + rec2,
       false, {la1ab, la1ab}},
      {"a header without <EOH> but a first '<'",
       "<ADIF_VER:5>3.1.0<PROGRAMID:4>TEST\n" + rec2, false, {la1ab}},
      {"a length running past the end of the file", rec2 + "<CALL:50>N0ABC<EOR>\n", false, {la1ab}},
      {"a huge LENGTH", rec2 + "<COMMENT:99999999999999999999999999>abc<EOR>" + rec2, false,
       {la1ab}},
      {"a truncated last record", rec2 + "<CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:4>12", false,
       {la1ab}},
      {"a whole last record without <EOR>", rec2 + "<CALL:5>n0abc<QSO_DATE:8>20240101<TIME_ON:4>1200\n",
       false, {la1ab, {"N0ABC", "", "", "", "12:00", "01", "Jan", "2024"}}},
      {"a whole last record ending in a broken tag",
       rec2 + "<CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<EO", false,
       {la1ab, {"N0ABC", "", "", "", "12:00", "01", "Jan", "2024"}}},
      {"a malformed tag spoils its record only",
       "<CALL:5>N0ABC<QSO_DATE:x8>20240101<TIME_ON:4>1200<EOR>" + rec2, false, {la1ab}},
      {"tag-like text inside field data",
       "<COMMENT:10>a <EOR> b <x><CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>", false,
       {{"N0ABC", "", "", "", "12:00", "01", "Jan", "2024"}}},
      {"long data is cut, its length still honoured",
       "<NOTES:10000>" + huge + "<CALL:300>" + std::string(300, 'C') +
           "<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>",
       false, {{std::string(adifMaxData, 'C'), "", "", "", "12:00", "01", "Jan", "2024"}}},
      {"a cut never splits a UTF-8 character",
       "<CALL:200>" + std::string(158, 'A') + "\xC3\xB8" + std::string(40, 'B') +
           "<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>",
       false, {{std::string(158, 'A'), "", "", "", "12:00", "01", "Jan", "2024"}}},
      {"header fields are not a record",
       "<CALL:5>N0HDR<QSO_DATE:8>20240101<TIME_ON:4>1200<EOH>" + rec2, false, {la1ab}},
  };
  for (const Case& c : cases) {
    // Adds the name of the row to each failure below, including those inside the loop over the
    // QSOs.
    SCOPED_TRACE(c.what);
    const ReadResult r = readAdif(header + c.body, c.band);
    EXPECT_TRUE(r.ok);
    // Has to be an ASSERT: the loop indexes r.qsos by the expected size and would run past the end
    // of a shorter result.
    ASSERT_EQ(r.qsos.size(), c.qsos.size());
    for (std::size_t k = 0; k < c.qsos.size(); ++k) EXPECT_EQ(r.qsos[k], c.qsos[k]) << "QSO " << k;
  }
}

// The second record has a call but neither date nor time. It counts as a record and not as a QSO,
// hence 3 and 2.
TEST(Adif, CountsRecordsAndQsos) {
  const ReadResult r = readAdif(header +
                                "<CALL:5>N0ABC<QSO_DATE:8>20240101<TIME_ON:4>1200<EOR>"
                                "<CALL:5>N0ABC<EOR>"
                                "<CALL:5>N0DEF<QSO_DATE:8>20240102<TIME_ON:4>1300<EOR>");
  EXPECT_EQ(r.stats.records, 3);
  EXPECT_EQ(r.stats.qsos, 2);
}

// A failed read must be told from an empty log, which also gives no QSOs; only the return value
// makes the difference.
TEST(Adif, ReadErrorsAreReported) {
  test::TempDir dir;
  std::vector<Texts> qsos;
  EXPECT_FALSE(adif_readLog(nullptr, false, collect, &qsos));
  // Opening succeeds here, and the error comes up only at the first read. The reader therefore has
  // to check the stream for an error and not take the missing bytes for the end of the file.
  std::FILE* f = std::fopen(dir.file("out.adi").c_str(), "w");  // not open for reading
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(adif_readLog(f, false, collect, &qsos));
  std::fclose(f);
  EXPECT_TRUE(qsos.empty());
}

TEST(Adif, SampleLogs) {
  const auto readFile = [](const std::string& name, bool band) {
    ReadResult r;
    // Binary mode matters because the lengths in the tags count bytes, which a translation of line
    // ends would shift.
    std::FILE* f = std::fopen(test::examplePath(name).c_str(), "rb");
    if (f == nullptr) return r;
    r.ok = adif_readLog(f, band, collect, &r.qsos, &r.stats);
    std::fclose(f);
    return r;
  };
  const ReadResult s = readFile("sample.adi", false);
  EXPECT_TRUE(s.ok);
  EXPECT_EQ(s.qsos.size(), 12u);
  EXPECT_EQ(s.stats.records, 12);
  // front() on an empty vector is undefined, so the test stops here if nothing was read.
  ASSERT_FALSE(s.qsos.empty());
  EXPECT_EQ(s.qsos.front(), (Texts{"N0CALL", "599", "CW", "14.025", "12:34", "01", "Jan", "1998"}));
  const ReadResult m = readFile("mixed.adi", true);
  EXPECT_TRUE(m.ok);
  // Text between the records, records without a call or with a date in
  // another form, a malformed tag and the record cut off are left out.
  EXPECT_EQ(m.stats.records, 8);
  // Each record that gives no QSO has to be counted under one of these four reasons. A record
  // counted twice, or under no reason, would upset the sum.
  EXPECT_EQ(m.stats.records - m.stats.qsos,
            m.stats.leftOut[static_cast<std::size_t>(LeftOut::noCall)] +
                m.stats.leftOut[static_cast<std::size_t>(LeftOut::badDate)] +
                m.stats.leftOut[static_cast<std::size_t>(LeftOut::damaged)] +
                m.stats.leftOut[static_cast<std::size_t>(LeftOut::cutShort)]);
  EXPECT_EQ(m.stats.leftOut[static_cast<std::size_t>(LeftOut::cutShort)], 1);
  // Band and mode keep the case of the log, as 80M and cw show. With BAND asked for, 7.074 in the
  // third row is the fallback to the frequency.
  const std::vector<Texts> mixed = {
      {"OZ9QXA", "579", "CW", "80m", "07:12", "03", "Jan", "2024"},
      {"SM9ZQB", "", "cw", "80M", "07:31", "03", "Jan", "2024"},
      {"EA9QZN", "-12", "FT4", "7.074", "01:22", "01", "Feb", "2024"},
      {"JA9XQP/P", "59", "SSB", "15m", "07:10", "01", "Feb", "2024"},
  };
  EXPECT_EQ(m.qsos, mixed);
}

// A generated log of n records, and a text log of about the same size.
std::string manyRecords(int n) {
  std::string s = header;
  char rec[256];
  for (int k = 0; k < n; ++k) {
    // The call has five characters, N7X07 for k = 7, so its length of 6 takes in the blank behind
    // it. k % 28 + 1 keeps the day between 1 and 28, which exists in every month, so no record is
    // refused for its date. A line comes to 131 bytes and fits rec.
    std::snprintf(rec, sizeof rec,
                  "<CALL:6>N%dX%02d <QSO_DATE:8>2024%02d%02d <TIME_ON:4>%02d%02d <FREQ:9>14.025000 "
                  "<MODE:2>CW <RST_SENT:3>599 <COMMENT:16>generated record <EOR>\n",
                  k % 10, k % 100, k % 12 + 1, k % 28 + 1, k % 24, k % 60);
    s += rec;
  }
  return s;
}

// How long the reader takes beside the line reader is measured in
// bench/adif_read_bench.cpp.
TEST(Adif, ReadsALargeLog) {
  test::TempDir dir;
  // At 131 bytes a record this makes a log of about 13 MB, far more than one read buffer would
  // hold.
  constexpr int n = 100000;
  test::writeFile(dir.file("big.adi"), manyRecords(n));
  std::FILE* f = std::fopen(dir.file("big.adi").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  long count = 0;
  // The callback only counts, so memory does not grow with the log. A lambda without captures
  // converts to the plain function pointer; the counter reaches it through ctx.
  EXPECT_TRUE(adif_readLog(
      f, false, [](const AdifQso&, void* ctx) { ++*static_cast<long*>(ctx); }, &count));
  std::fclose(f);
  EXPECT_EQ(count, n);
}

// The fields the card texts do not keep reach the cards as they were
// written, beside the texts.
TEST(Adif, QsoCarriesTheRecordsOwnFields) {
  const std::string log = header +
                          "<CALL:6>LA9QZK <QSO_DATE:8>20240530 <TIME_ON:4>2102 <FREQ:9>144.30000"
                          " <BAND:2>2m <MODE:4>MFSK <SUBMODE:3>FT8 <QSL_SENT:2> R"
                          " <QSL_SENT_VIA:1>B <EOR>\n"
                          "<CALL:4>N0XX <QSO_DATE:8>20240531 <TIME_ON:4>0000 <EOR>\n";
  std::vector<Qso> qsos;
  std::vector<AdifQso> records;
  std::FILE* f = std::tmpfile();
  ASSERT_NE(f, nullptr);
  std::fwrite(log.data(), 1, log.size(), f);
  std::rewind(f);
  ASSERT_TRUE(adif_readLog(
      f, false, [](const AdifQso& q, void* ctx) { static_cast<std::vector<AdifQso>*>(ctx)->push_back(q); },
      &records));
  std::fclose(f);
  ASSERT_EQ(records.size(), 2u);
  // The conversion waits until records has stopped growing. Card texts can be views into their
  // record, and a push_back that moved the records would leave them dangling; for the same reason
  // q is a reference and not a copy.
  for (const AdifQso& q : records) qsos.push_back(adifCardQso(q));
  const QsoExtras& e = qsos[0].extras;
  EXPECT_TRUE(e.exchange);
  EXPECT_EQ(e.qslSent, "R");  // trimmed, as every field
  EXPECT_EQ(e.qslSentVia, "B");
  EXPECT_EQ(e.band, "2m");
  EXPECT_EQ(e.freq, "144.30000");
  EXPECT_EQ(e.mode, "MFSK");
  EXPECT_EQ(e.submode, "FT8");
  // The card has the shortened frequency and the submode, while the extras above keep 144.30000
  // and both modes as the log gave them.
  EXPECT_EQ(qsos[0].texts.frq, "144.300");
  EXPECT_EQ(qsos[0].texts.mod, "FT8");
  EXPECT_EQ(qsos[0].texts.yr, "2024");
  // Fields the record lacks give empty strings, yet it still counts as an exchange.
  const QsoExtras& none = qsos[1].extras;
  EXPECT_TRUE(none.exchange);
  EXPECT_TRUE(none.qslSent.empty() && none.qslSentVia.empty() && none.band.empty() &&
              none.freq.empty() && none.mode.empty() && none.submode.empty());
}

// A head already read from the stream is read first, then the stream.
TEST(Adif, HeadReadBeforeIsHandedOn) {
  const std::string log = header + "<CALL:6>LA9QZK <QSO_DATE:8>20240530 <TIME_ON:4>2102 <EOR>\n" +
                          "<CALL:4>N0XX <QSO_DATE:8>20240531 <TIME_ON:4>0000 <EOR>\n";
  // The cuts stand for no head at all, a head ending in the header text, one ending inside the
  // first <CALL tag, and one that holds the whole log and leaves the stream empty.
  for (std::size_t cut : {std::size_t{0}, std::size_t{5}, header.size() + 3, log.size()}) {
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    // The stream gets only the bytes behind the cut. A reader that ignored the head would lose
    // QSOs, and one that read it twice would find too many.
    std::fwrite(log.data() + cut, 1, log.size() - cut, f);
    std::rewind(f);
    ReadResult r;
    r.ok = adif_readLog(f, false, collect, &r.qsos, &r.stats, std::string_view(log).substr(0, cut));
    std::fclose(f);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.qsos.size(), 2u) << cut;
  }
}

}  // namespace
}  // namespace morvak
