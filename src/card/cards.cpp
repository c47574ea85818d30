#include "card/cards.hpp"

#include <cstdio>
#include <utility>

#include "cfg/config.hpp"
#include "log/positions.hpp"
#include "ps/encoding_vector.hpp"
#include "ps/ps_file.hpp"
#include "util/exit_status.hpp"
#include "util/strings.hpp"

namespace morvak {

int16_t crdNo = 0;
long crdCntTot = 0;

// Sizes of the texts on a card. A field is cut to its size before it is
// escaped, so a cut never falls inside an escape sequence and every field
// stays one well-formed string. The record itself is never cut: escapes can
// make it longer than a log line (159 characters), which PostScript does not
// mind, whereas a cut record would lose strings and break the page.
constexpr std::size_t fieldSize = 29;  // station, report, mode, day, month, time
constexpr std::size_t shortSize = 9;   // frequency, year with its century

std::string cardText(std::string_view text) { return psEscape(text); }

static std::string_view cut(std::string_view s, std::size_t n) { return s.substr(0, n); }

// The record of every card is built in this one buffer, which keeps its room
// from card to card.
static std::string record;

void QSO_hd(std::string& rec) {
  ++crdCntTot;
  ++crdNo;
  if (crdNo > cfg.cardsPerSheet.i) crdNo = 1;
  rec.assign("posCard");
  rec += std::to_string(crdNo);
  rec += " (";
}

void QSO_tail(std::string& rec) {
  rec += ") print";
  if (crdNo == cfg.cardsPerSheet.i) rec += "1";
  rec += "card";
}

// Stores a last-card text through the element's own rule, so that the
// configuration file can read it back; a refused text leaves the old value.
// The card run is not a configuration step, so a refusal leaves no error text.
// A text the element holds already was accepted before and is left alone:
// most cards share their year, month and day with the card before them.
static void rememberText(cfgElType& el, std::string_view text) {
  if (el.s == text) return;
  const std::string savedErr = errType;
  loadCfg(el, text);
  errType = savedErr;
}

void makeQSL(const std::string& day, const std::string& mon, std::string yr, std::string wrk,
             std::string time, std::string frq, std::string mod, std::string rpt) {
  yr.insert(0, cfg.century.s);
  makeCard(day, mon, yr, std::move(wrk), std::move(time), std::move(frq), std::move(mod),
           std::move(rpt));
}

void makeCard(const std::string& day, const std::string& mon, const std::string& yr,
              std::string wrk, std::string time, std::string frq, std::string mod,
              std::string rpt) {
  if (cfg.fixmod.b) mod = cfg.fixmod.s;
  if (cfg.fixrpt.b) rpt = cfg.fixrpt.s;
  const auto first = frq.find_first_not_of(' ');
  frq.erase(0, first == std::string::npos ? frq.size() : first);
  truncAtSpace(frq);
  truncAtSpace(wrk);
  truncAtSpace(rpt);
  truncAtSpace(mod);
  truncAtSpace(time);

  const std::string* texts[] = {&wrk, &rpt, &mod, &frq, &time, &day, &mon, &yr};
  constexpr std::size_t sizes[] = {fieldSize, fieldSize, fieldSize, shortSize,
                                   fieldSize, fieldSize, fieldSize, shortSize};
  std::string_view fields[8];
  QSO_hd(record);
  for (std::size_t k = 0; k < std::size(fields); ++k) {
    fields[k] = cut(*texts[k], sizes[k]);
    if (k > 0) record += ") (";
    // With the extended alphabet on, UTF-8 letters are written as the codes
    // of the encoding vector (before the cut, so that no letter is split);
    // the configuration keeps the texts as given.
    if (cfg.xchar.b)
      appendPsEscaped(record, cut(utf8ToVector(*texts[k]), sizes[k]));
    else
      appendPsEscaped(record, fields[k]);
  }
  QSO_tail(record);
  PS_outCard(record);

  rememberText(cfg.last_yr, fields[7]);
  rememberText(cfg.last_mon, fields[6]);
  // A day text may end in a blank ("7 "), which the day's integer rule would
  // refuse when the configuration file is read back.
  std::string_view lastDay = fields[5];
  while (!lastDay.empty() && lastDay.back() == ' ') lastDay.remove_suffix(1);
  rememberText(cfg.last_day, lastDay);
  rememberText(cfg.last_time, fields[4]);
}

void printCard(std::string_view line) {
  QsoFields f = cutQsoFields(line);
  makeQSL(f.day, f.mon, std::move(f.yr), std::move(f.wrk), f.hr + ":" + f.min, std::move(f.frq),
          std::move(f.mod), std::move(f.rpt));
}

void makeEmptyQSL() {
  QSO_hd(record);
  record += "____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (";
  appendPsEscaped(record, cfg.century.s);
  QSO_tail(record);
  PS_outCard(record);
}

bool QSL_completeSheet() {
  while (crdNo != cfg.cardsPerSheet.i) makeEmptyQSL();
  if (!PS_close()) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    noteFailure();
    return false;
  }
  std::printf("\nFinished, %ld cards generated.\n", crdCntTot);
  return true;
}

bool QSL_openDocument() {
  if (!PS_print_header()) return false;
  // Every document begins on a fresh sheet, with its own count, even when
  // the number of cards per sheet changed since an earlier one.
  crdNo = 0;
  crdCntTot = 0;
  return true;
}

bool QSL_blanks(long n) {
  if (!QSL_openDocument()) {
    noteFailure();
    return false;
  }
  // A failed write (a full disk) ends the blank cards early; the close
  // below reports it.
  for (long k = 0; k < n && std::ferror(p_psFile) == 0; ++k) makeEmptyQSL();
  return QSL_completeSheet();
}

}  // namespace morvak
