/*
 * Writes sent logs as ADIF and reads them back to compare them field by field. writeLog takes a
 * SentLogWriter through startSentLog, addSentQso for each QSO and finishSentLog on a temporary
 * file, and parseAdif turns the text into maps keyed by field name. Where whole maps are compared,
 * a missing, extra or changed field fails the test, while the order of fields within a record does
 * not matter. Further tests cover the reading of frequency texts and the report of failed writes.
 */
#include "card/sent_log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace morvak {
namespace {

using Record = std::map<std::string, std::string>;

struct Adif {
  std::string header;  // the text before the first field
  Record head;         // the fields before <EOH>
  std::vector<Record> records;
};

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A small ADIF reader: "<NAME:length>value" fields, the length in bytes,
// <EOH> ending the header and <EOR> each record. Fails the test on a field
// it cannot read or a record that does not end.
Adif parseAdif(const std::string& text) {
  Adif a;
  std::size_t at = text.find('<');
  a.header = text.substr(0, at);
  Record current;
  bool inHeader = true;
  while (at != std::string::npos && at < text.size()) {
    const std::size_t close = text.find('>', at);
    if (close == std::string::npos) {
      ADD_FAILURE() << "tag without '>' at " << at;
      break;
    }
    const std::string tag = text.substr(at + 1, close - at - 1);
    const std::size_t colon = tag.find(':');
    // EOH and EOR have no colon; find then gives npos and substr takes the whole tag.
    const std::string name = upper(tag.substr(0, colon));
    std::size_t next = close + 1;
    if (name == "EOH") {
      a.head = current;
      current.clear();
      inHeader = false;
    } else if (name == "EOR") {
      EXPECT_FALSE(inHeader);
      a.records.push_back(current);
      current.clear();
    } else {
      EXPECT_NE(colon, std::string::npos) << tag;
      // stoul stops at the first character that is no digit, so a type after the length, as in
      // 8:D, would be ignored.
      const std::size_t len = std::stoul(tag.substr(colon + 1));
      EXPECT_EQ(current.count(name), 0U) << "field twice: " << name;
      current[name] = text.substr(next, len);
      // Stepping over the value by its length keeps a '<' inside it from being taken for the next
      // tag.
      next += len;
    }
    at = text.find('<', next);
    // Only blanks and line ends between fields.
    const std::string gap = text.substr(next, (at == std::string::npos ? text.size() : at) - next);
    EXPECT_EQ(gap.find_first_not_of(" \n"), std::string::npos) << "junk: " << gap;
  }
  EXPECT_TRUE(current.empty()) << "record without <EOR>";
  return a;
}

Qso textQso(std::string_view frq) {
  Qso q;
  // The blank after the day, the small month and the one-digit hour are there to be normalised:
  // the records must show 20261207 and 0905.
  q.texts = {"7 ", "dec", "2026", "G9ABC/P", "9:05", frq, "CW", "599"};
  return q;
}

TEST(SentLog, TextLogFrequencyTexts) {
  const struct {
    const char *text, *freq, *band;
  } cases[] = {
      {"14.025", "14.025", ""}, {"7.0", "7.0", ""},         {".136", ".136", ""},    {"144.300", "144.300", ""},
      {"14025", "14.025", ""},  {"1000", "1.000", ""},       {"1825", "1.825", ""},   {"10368000", "10368.000", ""},
      {"20", "", "20m"},        {"20m", "", "20m"},          {"20M", "", "20m"},      {"160", "", "160m"},
      {"2", "", "2m"},          {"6m", "", "6m"},            {"60", "", "60m"},       {"17", "", "17m"},
      {"999", "", ""},          {"70", "", ""},              {"70cm", "", ""},        {"1000m", "", ""},
      {"14,025", "", ""},       {"14.0.25", "", ""},         {".", "", ""},           {"", "", ""},
      {"20 m", "", ""},         {"QRP", "", ""},             {" 14.025 ", "14.025", ""},
  };
  for (const auto& c : cases) {
    // A number with a point is kept as written, and the whole numbers from 1000 up are taken as
    // kHz, so 14025 becomes 14.025. Smaller ones count as a band in metres if there is such a
    // band: 20 gives 20m, while 999 and 70 give neither field.
    const FrequencyFields f = frequencyFields(c.text);
    EXPECT_EQ(f.freq, c.freq) << "'" << c.text << "'";
    EXPECT_EQ(f.band, c.band) << "'" << c.text << "'";
  }
}

// A whole sent log written through a temporary file and read back.
std::string writeLog(const std::vector<Qso>& qsos, char via, std::size_t repeat = 1) {
  std::FILE* f = std::tmpfile();
  EXPECT_NE(f, nullptr);
  SentLogWriter w;
  QsoMinute today{2026, 12, 10, 23, 59};
  startSentLog(w, f, today, via);
  for (std::size_t r = 0; r < repeat; ++r)
    for (const Qso& q : qsos) addSentQso(w, q);
  // finishSentLog comes before the rewind, since its result tells whether the whole log was
  // written. The file stays open and belongs to the caller, who closes it; tmpfile then removes
  // it.
  EXPECT_TRUE(finishSentLog(w));
  std::rewind(f);
  std::string text;
  char block[4096];
  std::size_t n = 0;
  while ((n = std::fread(block, 1, sizeof block, f)) > 0) text.append(block, n);
  std::fclose(f);
  return text;
}

TEST(SentLog, RecordsReadBackFieldByField) {
  Qso adif;
  adif.texts = {"31", "12", "2026", "K1ABC/VP9", "23:59", "14.195", "USB", "59"};
  adif.extras = {"R", "B", "20m", "14.195", "SSB", "USB", true};
  Qso adifBandOnly = adif;
  adifBandOnly.extras.freq = "";
  adifBandOnly.extras.submode = "";
  adifBandOnly.texts.wrk = "Ö1ÄB";  // bytes, not letters, are counted
  const std::vector<Qso> qsos = {textQso("14.025"), textQso("20"), textQso("QRP 5W"), adif, adifBandOnly};
  const std::string text = writeLog(qsos, 'B');
  const Adif a = parseAdif(text);
  EXPECT_EQ(a.header, "QSL cards sent, written by morvak\n");
  EXPECT_EQ(a.head, (Record{{"ADIF_VER", "3.1.4"}, {"PROGRAMID", "morvak"}}));
  ASSERT_EQ(a.records.size(), 5U);
  const Record common = {{"QSO_DATE", "20261207"}, {"TIME_ON", "0905"}, {"CALL", "G9ABC/P"}, {"MODE", "CW"},
                         {"RST_SENT", "599"},      {"QSL_SENT", "Y"},   {"QSLSDATE", "20261210"},
                         {"QSL_SENT_VIA", "B"}};
  Record r0 = common, r1 = common, r2 = common;
  r0["FREQ"] = "14.025";
  r0["BAND"] = "20m";  // the band that holds the frequency
  r1["BAND"] = "20m";
  r2["COMMENT"] = "QRP 5W";
  EXPECT_EQ(a.records[0], r0);
  EXPECT_EQ(a.records[1], r1);
  EXPECT_EQ(a.records[2], r2);
  // For an exchange record the mode fields come from extras: MODE is SSB with SUBMODE USB,
  // although the text column says USB.
  EXPECT_EQ(a.records[3], (Record{{"CALL", "K1ABC/VP9"}, {"QSO_DATE", "20261231"}, {"TIME_ON", "2359"},
                                   {"BAND", "20m"}, {"FREQ", "14.195"}, {"MODE", "SSB"}, {"SUBMODE", "USB"},
                                   {"RST_SENT", "59"}, {"QSL_SENT", "Y"}, {"QSLSDATE", "20261210"},
                                   {"QSL_SENT_VIA", "B"}}));
  EXPECT_EQ(a.records[4].at("CALL"), "Ö1ÄB");
  // Ö and Ä take two bytes each in UTF-8, so with 1 and B the length is 6.
  EXPECT_NE(text.find("<CALL:6>Ö1ÄB"), std::string::npos);
  EXPECT_EQ(a.records[4].count("FREQ"), 0U);
  EXPECT_EQ(a.records[4].count("SUBMODE"), 0U);
}

TEST(SentLog, WithoutViaAndWithoutDate) {
  Qso q = textQso("");
  q.texts.mon = "Dez";
  q.texts.mod = "";
  // Dez is not read as a month, so QSO_DATE and TIME_ON are left out together, although the time
  // itself is readable. The empty mode and frequency leave no field either.
  const Adif a = parseAdif(writeLog({q}, 0));
  ASSERT_EQ(a.records.size(), 1U);
  // No date to match by: the texts go to the comment, nothing is made up.
  EXPECT_EQ(a.records[0], (Record{{"CALL", "G9ABC/P"}, {"RST_SENT", "599"}, {"QSL_SENT", "Y"},
                                   {"QSLSDATE", "20261210"}, {"COMMENT", "7 Dez 2026 9:05"}}));
}

TEST(SentLog, ManyRecordsGoOutInBlocks) {
  const std::string text = writeLog({textQso("14025")}, 0, 5000);
  const Adif a = parseAdif(text);
  ASSERT_EQ(a.records.size(), 5000U);
  EXPECT_EQ(a.records[4999].at("FREQ"), "14.025");
}

TEST(SentLog, AFailedWriteIsReported) {
  // Writes to /dev/full fail as if the disk were full. The failure is looked for at the end, in
  // finishSentLog, not after each addSentQso.
  std::FILE* full = std::fopen("/dev/full", "w");
  if (full == nullptr) GTEST_SKIP() << "no /dev/full";
  SentLogWriter w;
  startSentLog(w, full, QsoMinute{2026, 1, 2, 0, 0}, 0);
  for (int k = 0; k < 2000; ++k) addSentQso(w, textQso("14.025"));
  EXPECT_FALSE(finishSentLog(w));
  std::fclose(full);
  SentLogWriter none;
  // A null file is accepted at the start and reported by finishSentLog as a failure.
  startSentLog(none, nullptr, QsoMinute{2026, 1, 2, 0, 0}, 0);
  EXPECT_FALSE(finishSentLog(none));
}

}  // namespace
}  // namespace morvak
