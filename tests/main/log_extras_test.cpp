// End to end: what an ADIF log says beyond the seven boxes, on the card and
// in the sent log. A QSL manager (QSL_VIA) after the worked call and as the
// card's place in -sort=CALL, the greeting of a card received
// (-tnxgreeting, QSL_RCVD) and the choice by it (-qslrcvd), the own call of
// the QSOs (-station and the line of the own calls), satellites (PROP_MODE,
// SAT_NAME), the band of every sent-log record, and the position test's
// line of these fields. Each field present, absent, empty and malformed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/card_logs.hpp"
#include "support/ghostscript.hpp"
#include "support/run_morvak.hpp"

namespace morvak::test {
namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using Record = std::map<std::string, std::string>;

// A QSO of 5 January 2024 at 10:MM on 14.025 MHz in CW, with more fields.
std::string qso(const std::string& call, int minute, const Fields& more = {}) {
  Fields f = {{"CALL", call},
              {"QSO_DATE", "20240105"},
              {"TIME_ON", "10" + std::string(minute < 10 ? "0" : "") + std::to_string(minute)},
              {"FREQ", "14.025"},
              {"MODE", "CW"},
              {"RST_SENT", "599"}};
  f.insert(f.end(), more.begin(), more.end());
  return adifRecord(f);
}

// The record of a one-QSO card of qso(call, minute) with the marks after
// its placement.
std::string card(int no, const std::string& marks, const std::string& call, int minute, bool last) {
  return "posCard" + std::to_string(no) + marks + " (" + call + ") (599) (CW) (14.025) (10:" +
         std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ") (05) (Jan) (2024) print" +
         (last ? "1" : "") + "card";
}

// Sets the switches, makes the cards and checks the document in Ghostscript.
std::vector<std::string> makeCards(const TempDir& d, const std::vector<std::string>& switches, int pages,
                                   RunResult* run = nullptr) {
  if (!switches.empty()) {
    EXPECT_EQ(runMorvak(d.path, switches).status, 0);
  }
  const RunResult r = runMorvak(d.path, {});
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), pages));
  if (run != nullptr) *run = r;
  return cardRecords(readFile(d.file("LOG.PS")));
}

std::string blankCard(int no, bool last) {
  return "posCard" + std::to_string(no) + " (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (19) print" +
         (last ? "1" : "") + "card";
}

// The manager's call, one value after another: with a "via" word, in
// lower case, with an address; none, empty, two calls; a record whose
// QSL_VIA tag is malformed is no QSO at all.
const std::string managerLog =
    "<EOH>\n" + qso("K1ABC", 0, {{"QSL_VIA", "via EA5XX"}}) + qso("G9AAA", 1, {{"QSL_VIA", ""}}) +
    qso("DL9XY", 2, {{"QSL_VIA", "bureau"}}) + qso("3DA0XY", 3, {{"QSL_VIA", "ZS6ABC or ZS6DEF"}}) +
    qso("VP2EAA", 4, {{"QSL_VIA", "n2oo, PO Box 1, Springfield"}}) +
    "<CALL:5>OH9AA <QSO_DATE:8>20240105 <TIME_ON:4>1005 <QSL_VIA:x>EA5XX <EOR>\n" + qso("W1AW", 6);

TEST(LogExtras, ManagerAfterTheCallAndAsTheBureauOrder) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), managerLog);
  const std::vector<std::string> inLog = makeCards(d, {"-sentlog=sent.adi"}, 3);
  EXPECT_EQ(inLog, (std::vector<std::string>{
                       card(1, " (EA5XX) via_card", "K1ABC", 0, false), card(2, "", "G9AAA", 1, true),
                       card(1, "", "DL9XY", 2, false), card(2, "", "3DA0XY", 3, true),
                       card(1, " (N2OO) via_card", "VP2EAA", 4, false), card(2, "", "W1AW", 6, true)}));
  // The procedures come once, before the first card that names a manager.
  const std::string ps = readFile(d.file("LOG.PS"));
  const auto procs = ps.find("/via_card {");
  ASSERT_NE(procs, std::string::npos);
  EXPECT_EQ(ps.find("/via_card {", procs + 1), std::string::npos);
  EXPECT_LT(procs, ps.find("posCard1 (EA5XX)"));
  EXPECT_GT(procs, ps.find("/print1card {printcard showpage} def"));
  // The sent log keeps the QSO's own call.
  const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
  ASSERT_TRUE(sent.ok);
  ASSERT_EQ(sent.records.size(), 6u);
  EXPECT_EQ(sent.records[0].at("CALL"), "K1ABC");
  EXPECT_EQ(sent.records[0].count("QSL_VIA"), 0u);
  EXPECT_EQ(sent.records[4].at("CALL"), "VP2EAA");

  // -sort=CALL: K1ABC goes to EA5 and VP2EAA to N2, their managers' bureaus.
  const std::vector<std::string> byCall = makeCards(d, {"-sort=CALL", "-sentlog=0"}, 3);
  EXPECT_EQ(byCall, (std::vector<std::string>{
                        card(1, "", "3DA0XY", 3, false), card(2, "", "DL9XY", 2, true),
                        card(1, " (EA5XX) via_card", "K1ABC", 0, false), card(2, "", "G9AAA", 1, true),
                        card(1, " (N2OO) via_card", "VP2EAA", 4, false), card(2, "", "W1AW", 6, true)}));
}

// A log without these fields, and one with all of them empty, gives the
// document of today: no mark, no procedure of the marks.
TEST(LogExtras, EmptyFieldsAreAbsentFields) {
  TempDir absent, empty;
  writeFile(absent.file("K1EA.LOG"), "<EOH>\n" + qso("K1ABC", 0) + qso("G9AAA", 1));
  const Fields none = {{"QSL_VIA", ""}, {"QSL_RCVD", ""}, {"STATION_CALLSIGN", ""},
                       {"OPERATOR", ""}, {"PROP_MODE", ""}, {"SAT_NAME", ""}};
  writeFile(empty.file("K1EA.LOG"), "<EOH>\n" + qso("K1ABC", 0, none) + qso("G9AAA", 1, none));
  for (const TempDir* d : {&absent, &empty}) {
    RunResult r;
    EXPECT_EQ(makeCards(*d, {"-tnxgreeting=TNX", "-tnxgreeting=0"}, 1, &r),
              (std::vector<std::string>{card(1, "", "K1ABC", 0, false), card(2, "", "G9AAA", 1, true)}));
    EXPECT_FALSE(contains(r.out, "own call")) << r.out;
  }
  const std::string ps = readFile(absent.file("LOG.PS"));
  EXPECT_EQ(ps, readFile(empty.file("LOG.PS")));
  for (const char* name : {"via_card", "sat_card", "tnx_card", "qsl_rcvd"}) EXPECT_FALSE(contains(ps, name)) << name;
  const RunResult listed = runMorvak(empty.path, {"-qptest"});
  EXPECT_FALSE(contains(listed.out, "Fields:")) << listed.out;
}

// The greeting of a card received: one QSO a card, and on cards of several
// rows only when every QSO of the card has its card received.
TEST(LogExtras, TnxGreetingForCardsReceived) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" + qso("K1ABC", 0, {{"QSL_RCVD", "Y"}}) + qso("K1ABC", 1, {{"QSL_RCVD", "y"}}) +
                qso("G9AAA", 2, {{"QSL_RCVD", "Y"}}) + qso("G9AAA", 3, {{"QSL_RCVD", "N"}}) +
                qso("DL9XY", 4, {{"QSL_RCVD", "V"}}) + qso("W1AW", 5, {{"QSL_RCVD", "YES"}}) +
                qso("OH9AA", 6, {{"QSL_RCVD", ""}}) + qso("SM9AA", 7));
  // Off: the greeting stays, whatever the log says.
  std::vector<std::string> plain = makeCards(d, {}, 4);
  for (const std::string& r : plain) EXPECT_FALSE(contains(r, "tnx_card")) << r;
  EXPECT_FALSE(contains(readFile(d.file("LOG.PS")), "qsl_rcvd"));

  const std::vector<std::string> one = makeCards(d, {"-tnxgreeting=TNX_QSL,_73"}, 4);
  EXPECT_EQ(one, (std::vector<std::string>{
                     card(1, " tnx_card", "K1ABC", 0, false), card(2, " tnx_card", "K1ABC", 1, true),
                     card(1, " tnx_card", "G9AAA", 2, false), card(2, "", "G9AAA", 3, true),
                     card(1, " tnx_card", "DL9XY", 4, false), card(2, "", "W1AW", 5, true),
                     card(1, "", "OH9AA", 6, false), card(2, "", "SM9AA", 7, true)}));
  const std::string ps = readFile(d.file("LOG.PS"));
  EXPECT_TRUE(contains(ps, "(PSE QSL, 73)\n  qsl_rcvd {pop\n(TNX QSL, 73)\n  fit_greeting} if")) << ps;
  EXPECT_TRUE(contains(readFile(d.file("morvak.cfg")), "\n-TNXGREETING=TNX_QSL,_73\n"));

  const std::vector<std::string> rows = makeCards(d, {"-rows=2"}, 3);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_TRUE(rows[0].starts_with("posCard1 tnx_card (K1ABC) (599)")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("posCard2 (G9AAA) (599)")) << rows[1];  // one card not received
  EXPECT_TRUE(rows[2].starts_with("posCard1 tnx_card (DL9XY)")) << rows[2];
  EXPECT_TRUE(rows[3].starts_with("posCard2 (W1AW)")) << rows[3];
}

// -qslrcvd chooses by the card received, and only among ADIF records.
TEST(LogExtras, QslRcvdChoosesTheCardsReceived) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"), "<EOH>\n" + qso("K1ABC", 0, {{"QSL_RCVD", "Y"}}) +
                                    qso("G9AAA", 1, {{"QSL_RCVD", "N"}}) + qso("DL9XY", 2, {{"QSL_RCVD", "v"}}) +
                                    qso("W1AW", 3, {{"QSL_RCVD", "R"}}) + qso("OH9AA", 4));
  RunResult r;
  EXPECT_EQ(makeCards(d, {"-qslrcvd=y"}, 1, &r),
            (std::vector<std::string>{card(1, "", "K1ABC", 0, false), card(2, "", "DL9XY", 2, true)}));
  EXPECT_TRUE(contains(r.out, "\nLeft out 3 QSOs: 3 by -qslrcvd.\n")) << r.out;
  EXPECT_TRUE(contains(readFile(d.file("morvak.cfg")), "\n-QSLRCVD=Y\n"));
  const std::vector<std::string> notYet = makeCards(d, {"-qslrcvd=N"}, 2);
  EXPECT_EQ(notYet, (std::vector<std::string>{card(1, "", "G9AAA", 1, false), card(2, "", "W1AW", 3, true),
                                              card(1, "", "OH9AA", 4, false), blankCard(2, true)}));
  const RunResult refused = runMorvak(d.path, {"-qslrcvd=R"});
  EXPECT_NE(refused.status, 0);
  EXPECT_TRUE(contains(refused.out, "One of Y N, 0 is off")) << refused.out;

  // A text log has no QSL_RCVD: its QSOs pass, and the position test says so.
  writeFile(d.file("K1EA.LOG"), eqfLine("03Mar 98", "07:12", "OZ9QXA", "14.025", "CW", "579"));
  EXPECT_EQ(makeCards(d, {"-slog=LOG-EQF", "-logfile=K1EA.LOG"}, 1).size(), 2u);
  const RunResult listed = runMorvak(d.path, {"-qptest"});
  EXPECT_TRUE(contains(listed.out, "-qslsent, -sentvia and -qslrcvd judge ADIF records only")) << listed.out;
}

// The own calls of a log: counted in one line, or chosen with -station.
TEST(LogExtras, OwnCallsToldAndChosen) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" + qso("K1ABC", 0, {{"STATION_CALLSIGN", "LA1XYZ"}}) +
                qso("G9AAA", 1, {{"STATION_CALLSIGN", "la1xyz"}, {"OPERATOR", "LA9ZZZ"}}) +
                qso("DL9XY", 2, {{"OPERATOR", "LA1XYZ/P"}}) +
                qso("W1AW", 3, {{"STATION_CALLSIGN", "LA1XYZ/P"}, {"OPERATOR", "LA9ZZZ"}}) +
                qso("OH9AA", 4, {{"STATION_CALLSIGN", ""}, {"OPERATOR", ""}}) + qso("SM9AA", 5));
  RunResult r;
  EXPECT_EQ(makeCards(d, {"-mysig=LA1XYZ"}, 3, &r).size(), 6u);
  EXPECT_TRUE(contains(r.out, "\nFinished, 6 cards generated.\nThe log holds QSOs of 2 own calls: LA1XYZ 4, "
                              "LA1XYZ/P 2; all get cards with LA1XYZ (choose with -station=)\n"))
      << r.out;

  EXPECT_EQ(makeCards(d, {"-station=la1xyz/p"}, 1, &r),
            (std::vector<std::string>{card(1, "", "DL9XY", 2, false), card(2, "", "W1AW", 3, true)}));
  EXPECT_TRUE(contains(r.out, "\nLeft out 4 QSOs: 4 by -station.\n")) << r.out;
  EXPECT_FALSE(contains(r.out, "own calls")) << r.out;
  // The QSOs that name no own call are those of -mysig.
  EXPECT_EQ(makeCards(d, {"-station=LA1XYZ"}, 2).size(), 4u);
  const RunResult listed = runMorvak(d.path, {"-qptest"});
  EXPECT_TRUE(contains(listed.out, "\nFields: own call LA1XYZ/P\nQSO 3: no card, own call LA1XYZ/P\n"))
      << listed.out;

  // One own call that is not -mysig is told too.
  writeFile(d.file("K1EA.LOG"), "<EOH>\n" + qso("K1ABC", 0, {{"STATION_CALLSIGN", "LA1XYZ/P"}}));
  makeCards(d, {"-station=0"}, 1, &r);
  EXPECT_TRUE(contains(r.out, "The log holds QSOs of 1 own call: LA1XYZ/P 1; all get cards with LA1XYZ")) << r.out;
}

// A satellite QSO names its satellite in the frequency box; the caption
// SAT only on a card of satellite QSOs alone.
TEST(LogExtras, SatellitesInTheFrequencyBox) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" + qso("K1ABC", 0, {{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-91"}}) +
                qso("K1ABC", 1, {{"PROP_MODE", "sat"}, {"SAT_NAME", "SO-50"}}) +
                qso("G9AAA", 2, {{"PROP_MODE", "SAT"}, {"SAT_NAME", "QO-100"}}) + qso("G9AAA", 3) +
                qso("DL9XY", 4, {{"PROP_MODE", "SAT"}}) + qso("W1AW", 5, {{"PROP_MODE", "EME"}, {"SAT_NAME", "AO-7"}}) +
                qso("OH9AA", 6, {{"PROP_MODE", "SAT"}, {"SAT_NAME", ""}}));
  const auto sat = [](int no, const std::string& marks, const std::string& call, int minute, const std::string& name,
                      bool last) {
    std::string r = card(no, marks, call, minute, last);
    r.replace(r.find("(14.025)"), 8, "(" + name + ")");
    return r;
  };
  EXPECT_EQ(makeCards(d, {"-sentlog=sent.adi"}, 4),
            (std::vector<std::string>{sat(1, " sat_card", "K1ABC", 0, "AO-91", false),
                                      sat(2, " sat_card", "K1ABC", 1, "SO-50", true),
                                      sat(1, " sat_card", "G9AAA", 2, "QO-100", false), card(2, "", "G9AAA", 3, true),
                                      card(1, "", "DL9XY", 4, false), card(2, "", "W1AW", 5, true),
                                      card(1, "", "OH9AA", 6, false), blankCard(2, true)}));
  const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
  ASSERT_TRUE(sent.ok);
  ASSERT_EQ(sent.records.size(), 7u);
  EXPECT_EQ(sent.records[1].at("PROP_MODE"), "sat");
  EXPECT_EQ(sent.records[1].at("SAT_NAME"), "SO-50");
  EXPECT_EQ(sent.records[1].at("FREQ"), "14.025");
  EXPECT_EQ(sent.records[1].at("BAND"), "20m");
  EXPECT_EQ(sent.records[3].count("PROP_MODE"), 0u);
  EXPECT_EQ(sent.records[5].at("PROP_MODE"), "EME");
  EXPECT_EQ(sent.records[6].count("SAT_NAME"), 0u);

  // Rows: the caption when every QSO of the card is a satellite QSO, the
  // name in its row otherwise.
  const std::vector<std::string> rows = makeCards(d, {"-rows=2", "-sentlog=0"}, 3);
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_TRUE(rows[0].starts_with("posCard1 sat_card (K1ABC) (599) (CW) (AO-91) (10:00)")) << rows[0];
  EXPECT_TRUE(contains(rows[0], " (599) (CW) (SO-50) (10:01)")) << rows[0];
  EXPECT_TRUE(rows[1].starts_with("posCard2 (G9AAA) (599) (CW) (QO-100) (10:02)")) << rows[1];
  EXPECT_TRUE(contains(rows[1], " (599) (CW) (14.025) (10:03)")) << rows[1];
}

// Every sent-log record gets its band: from FREQ when the record has no
// BAND, as written when it has one; none outside the bands.
TEST(LogExtras, SentLogBandOfEveryRecord) {
  TempDir d;
  const auto at = [](const std::string& call, int minute, const Fields& radio) {
    Fields f = {{"CALL", call}, {"QSO_DATE", "20240105"}, {"TIME_ON", "100" + std::to_string(minute)}};
    f.insert(f.end(), radio.begin(), radio.end());
    return adifRecord(f);
  };
  writeFile(d.file("K1EA.LOG"), "<EOH>\n" + at("K1ABC", 0, {{"FREQ", "7.074"}}) +
                                    at("G9AAA", 1, {{"FREQ", "145.8500"}, {"BAND", "2M"}}) +
                                    at("DL9XY", 2, {{"FREQ", "12.5"}}) + at("W1AW", 3, {{"FREQ", "x"}}) +
                                    at("OH9AA", 4, {{"FREQ", "10368.1"}}) + at("SM9AA", 5, {{"FREQ", "1.8"}}));
  makeCards(d, {"-sentlog=sent.adi"}, 3);
  const AdifFile sent = parseAdif(readFile(d.file("sent.adi")));
  ASSERT_TRUE(sent.ok);
  ASSERT_EQ(sent.records.size(), 6u);
  const std::vector<std::string> bands = {"40m", "2M", "", "", "3cm", "160m"};
  for (std::size_t k = 0; k < bands.size(); ++k) {
    const auto band = sent.records[k].find("BAND");
    EXPECT_EQ(band == sent.records[k].end() ? std::string() : band->second, bands[k]) << k;
  }
}

// The position test shows each field and what it does to the card.
TEST(LogExtras, PositionTestShowsTheFields) {
  TempDir d;
  writeFile(d.file("K1EA.LOG"),
            "<EOH>\n" + qso("K1ABC", 0, {{"QSL_VIA", "via EA5XX"}, {"QSL_RCVD", "Y"}}) +
                qso("G9AAA", 1, {{"QSL_VIA", "bureau"}, {"OPERATOR", "LA1XYZ/P"}}) +
                qso("DL9XY", 2, {{"PROP_MODE", "SAT"}, {"SAT_NAME", "AO-91"}}) + qso("W1AW", 3, {{"PROP_MODE", "SAT"}}) +
                qso("OH9AA", 4));
  ASSERT_EQ(runMorvak(d.path, {"-mysig=LA1XYZ", "-tnxgreeting=TNX_QSL", "-sort=CALL"}).status, 0);
  const RunResult r = runMorvak(d.path, {"-qptest"});
  EXPECT_TRUE(contains(r.out, "Wrk: K1ABC, Hr: 10, Min: 00, Frq: 14.025, Mod: CW, Rpt: 599\n"
                              "Fields: QSL_VIA via EA5XX: via EA5XX on the card, sorted under EA5XX; "
                              "QSL_RCVD Y: greeting TNX QSL\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "\nFields: QSL_VIA bureau: no one call sign, nothing on the card; "
                              "own call LA1XYZ/P: the card says LA1XYZ\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "Frq: AO-91, Mod: CW, Rpt: 599\n"
                              "Fields: PROP_MODE SAT; SAT_NAME AO-91: the satellite in the frequency box\n"))
      << r.out;
  EXPECT_TRUE(contains(r.out, "\nFields: PROP_MODE SAT: no SAT_NAME, the frequency on the card\n")) << r.out;
  EXPECT_TRUE(contains(r.out, "Wrk: OH9AA, Hr: 10, Min: 04, Frq: 14.025, Mod: CW, Rpt: 599\n\n")) << r.out;
  // With a rule of the choice on, the verdict follows the fields.
  ASSERT_EQ(runMorvak(d.path, {"-station=LA1XYZ"}).status, 0);
  const RunResult chosen = runMorvak(d.path, {"-qptest"});
  EXPECT_TRUE(contains(chosen.out, "\nFields: QSL_VIA bureau: no one call sign, nothing on the card; "
                                   "own call LA1XYZ/P\nQSO 2: no card, own call LA1XYZ/P\n"))
      << chosen.out;
}

// The via text and the greeting of a card received stay on their card and
// meet no other text: every layout, one QSO and three rows a card, calls
// of every length, the longest leaving no room for the manager at all.
TEST(LogExtras, ViaAndGreetingStayInsideTheCard) {
  const std::vector<std::string> calls = {"K1ABC", "VP2E/K1ABC/P", "3DA0XY/MM", "ABCDEFGHIJKLMNOPQRSTUVWXYZ123"};
  std::string log = "<EOH>\n";
  for (std::size_t k = 0; k < calls.size(); ++k)
    log += qso(calls[k], static_cast<int>(k), {{"QSL_VIA", "EA5XX/P"}, {"QSL_RCVD", "Y"}});
  for (const char* perSheet : {"1", "2", "3", "4"}) {
    for (const char* rows : {"1", "3"}) {
      SCOPED_TRACE(std::string("-qsls=") + perSheet + " -rows=" + rows);
      TempDir d;
      writeFile(d.file("K1EA.LOG"), log);
      // A wider margin leaves the greeting less room than it takes.
      const std::string margin = std::stoi(perSheet) % 2 == 1 ? "-margin=60" : "-margin=18";
      ASSERT_EQ(runMorvak(d.path, {"-qsls=" + std::string(perSheet), "-rows=" + std::string(rows), margin,
                                   "-tnxgreeting=THANKS_FOR_YOUR_CARD,_73_ES_GUD_DX_OM"})
                    .status,
                0);
      ASSERT_EQ(runMorvak(d.path, {}).status, 0);
      const std::vector<ShownText> texts = shownTexts(d.file("LOG.PS"));
      ASSERT_FALSE(texts.empty());
      int vias = 0, greetings = 0;
      for (std::size_t k = 0; k < texts.size(); ++k) {
        Box box = texts[k].glyphs;
        std::size_t pieces = 1;
        if (texts[k].text == " via " && k + 1 < texts.size()) {
          EXPECT_EQ(texts[k + 1].text, "EA5XX/P");
          const Box& call = texts[k + 1].glyphs;
          box = {std::min(box.llx, call.llx), std::min(box.lly, call.lly), std::max(box.urx, call.urx),
                 std::max(box.ury, call.ury)};
          pieces = 2;
          ++vias;
        } else if (texts[k].text == "THANKS FOR YOUR CARD, 73 ES GUD DX OM") {
          ++greetings;
        } else {
          continue;
        }
        EXPECT_TRUE(box.inside(texts[k].card, 0.5)) << texts[k].text << " of card " << vias;
        for (std::size_t j = 0; j < texts.size(); ++j) {
          if ((j >= k && j < k + pieces) || texts[j].page != texts[k].page) continue;
          EXPECT_FALSE(box.meets(texts[j].glyphs)) << texts[k].text << " meets " << texts[j].text;
        }
      }
      // The longest call leaves the manager out, and with the wider margin
      // the two next longest too; every card answers a card.
      EXPECT_EQ(vias, margin == "-margin=60" ? 1 : 3);
      EXPECT_EQ(greetings, 4);
      EXPECT_TRUE(printsCleanly(d.file("LOG.PS"), (4 + std::stoi(perSheet) - 1) / std::stoi(perSheet)));
    }
  }
}

}  // namespace
}  // namespace morvak::test
