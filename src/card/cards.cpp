#include "card/cards.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>

#include "cfg/config.hpp"
#include "card/label_sink.hpp"
#include "ps/placement.hpp"
#include "ps/prolog.hpp"
#include "ps/ps_string.hpp"
#include "ps/encoding_vector.hpp"
#include "ps/ps_file.hpp"
#include "util/call_signs.hpp"
#include "util/strings.hpp"

namespace morvak {

int16_t crdNo = 0;
long crdCntTot = 0;

// A field is cut to its size before it is escaped. The record itself is
// never cut: escapes can make it longer than a log line (159 characters),
// which PostScript does not mind, whereas a cut record would lose strings
// and break the page.
static std::string_view cut(std::string_view s, std::size_t n) { return s.substr(0, n); }

// The text up to its first blank.
static std::string_view upToBlank(std::string_view s) { return s.substr(0, s.find(' ')); }

CardTexts shownTexts(CardTexts t) {
  if (cfg.fixmod.b) t.mod = cfg.fixmod.s;
  if (cfg.fixrpt.b) t.rpt = cfg.fixrpt.s;
  t.frq.remove_prefix(std::min(t.frq.find_first_not_of(' '), t.frq.size()));
  t.frq = upToBlank(t.frq);
  t.wrk = upToBlank(t.wrk);
  t.rpt = upToBlank(t.rpt);
  t.mod = upToBlank(t.mod);
  t.time = upToBlank(t.time);
  return t;
}

static char* put(char* out, std::string_view text) {
  // An empty view may have no data at all, which memcpy must not be given.
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

int16_t sheetNumber(int16_t before, long k) {
  const int16_t perSheet = cfg.cardsPerSheet.i;
  // A number beyond the sheet (the sheet size changed) starts a new sheet,
  // as does every card when a sheet holds none.
  if (perSheet < 1) return 1;
  const long first = before > perSheet ? 0 : before;
  return static_cast<int16_t>((first + k) % perSheet + 1);
}

long cardsToFillSheet(int16_t before) {
  const int16_t perSheet = cfg.cardsPerSheet.i;
  if (before == perSheet || perSheet < 1) return 0;
  // A number beyond the sheet (the sheet size changed) starts a new sheet.
  return perSheet - (before > perSheet ? 0 : before);
}


CardMarks cardMarks(std::span<const Qso> qsos) {
  CardMarks m;
  if (qsos.empty()) return m;
  m.manager = qsos.front().extras.manager.substr(0, maxCallSign);
  m.satellite = true;
  m.received = cfg.tnxGreeting.b;
  for (const Qso& q : qsos) {
    // Most QSOs name no propagation mode and no card received.
    m.satellite = m.satellite && !q.extras.propMode.empty() && isSatelliteQso(q.extras);
    m.received = m.received && !q.extras.qslRcvd.empty() && isCardReceived(q.extras);
  }
  return m;
}

bool needsMarkProcs(const CardMarks& m) { return !m.manager.empty() || m.satellite; }

// The marks after the placement of a record, each with the blank before it.
static char* putMarks(char* out, const CardMarks& m) {
  if (!m.manager.empty()) {
    out = put(out, " (");
    out = putPsEscaped(out, m.manager.substr(0, maxCallSign));
    out = put(out, ") via_card");
  }
  if (m.satellite) out = put(out, " sat_card");
  if (m.received) out = put(out, " tnx_card");
  return out;
}

char* putCardRecord(char* out, const CardTexts& given, int16_t no, CardBuffers& b,
                    const CardMarks& marks) {
  const CardTexts t = shownTexts(given);
  const std::string_view texts[] = {t.wrk, t.rpt, t.mod, t.frq, t.time, t.day, t.mon, t.yr};
  constexpr std::size_t sizes[] = {fieldSize, fieldSize, fieldSize, shortSize,
                                   fieldSize, fieldSize, fieldSize, shortSize};
  static_assert(recordRoom >= 32 + 4 * (6 * fieldSize + 2 * shortSize) + std::size_t{8} * 3 + 16 +
                                  marksRoom,
                "room for every byte of a field escaped in four");
  out = put(out, "posCard");
  out = std::to_chars(out, out + 8, no).ptr;
  out = putMarks(out, marks);
  out = put(out, " (");
  for (std::size_t k = 0; k < std::size(texts); ++k) {
    if (k > 0) out = put(out, ") (");
    // With the extended alphabet on, UTF-8 letters are written as the codes
    // of the encoding vector (before the cut, so that no letter is split);
    // the configuration keeps the texts as given.
    if (cfg.xchar.b) {
      b.converted = utf8ToVector(texts[k]);
      out = putPsEscaped(out, cut(b.converted, sizes[k]));
    } else {
      out = putPsEscaped(out, cut(texts[k], sizes[k]));
    }
  }
  out = put(out, ") print");
  if (no == cfg.cardsPerSheet.i) *out++ = '1';
  return put(out, "card\n");
}

void takeDocumentSettings(Document& doc) {
  doc.cardRows = cfg.rows.i;
  doc.letterPaper = cfg.paper.s == "LETTER";
  // A label sheet has its paper; a plain form CxR that of -paper.
  doc.labels = labelFaceOfSettings();
  if (doc.labels.on) doc.letterPaper = doc.labels.sheet.letter;
}

bool QSL_openDocument(Document& doc, const RunFiles& files) {
  if (!PS_print_header(doc, files)) return false;
  // Cards that reach the edges of a Letter sheet: said as -shcfg says it.
  if (const std::string note = letterMarginNote(doc); !note.empty()) std::printf("\n%s\n", note.c_str());
  // Every document begins on a fresh sheet, with its own count, even when
  // the number of cards per sheet changed since an earlier one.
  crdNo = 0;
  crdCntTot = 0;
  return true;
}

char* putField(char* out, std::string_view text, std::size_t size, CardBuffers& b) {
  if (!cfg.xchar.b) return putPsEscaped(out, cut(text, size));
  b.converted = utf8ToVector(text);
  return putPsEscaped(out, cut(b.converted, size));
}

// The end of a record of several rows: the number of rows and the print
// command, print1rows for the last card of its sheet.
static char* putRowsTail(char* out, std::size_t count, int16_t no) {
  *out++ = ' ';
  out = std::to_chars(out, out + 8, count).ptr;
  out = put(out, " print");
  if (no == cfg.cardsPerSheet.i) *out++ = '1';
  return put(out, "rows\n");
}

static char* putRowsHead(char* out, int16_t no) {
  out = put(out, "posCard");
  return std::to_chars(out, out + 8, no).ptr;
}

char* putCardRecordRows(const Document& doc, char* out, std::span<const CardTexts> rows, int16_t no,
                        CardBuffers& b, const CardMarks& marks) {
  static_assert(recordRowsRoom >= 32 + 4 * (fieldSize + std::size_t{cardRowsMax} *
                                                           (5 * fieldSize + 2 * shortSize)) +
                                       std::size_t{3} * (1 + 7 * cardRowsMax) + 32 + marksRoom,
                "room for every byte of a field escaped in four");
  // A card without QSOs is a blank card.
  if (rows.empty()) return putEmptyRecordRows(doc, out, no);
  if (tableRows(doc) <= 1) return putCardRecord(out, rows.front(), no, b, marks);
  const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(tableRows(doc)));
  out = putRowsHead(out, no);
  out = putMarks(out, marks);
  out = put(out, " (");
  out = putField(out, shownTexts(rows.front()).wrk, fieldSize, b);
  *out++ = ')';
  for (std::size_t r = 0; r < count; ++r) out = putRowFields(out, rows[r], RowOrder::card, b);
  return putRowsTail(out, count, no);
}

char* putRowFields(char* out, const CardTexts& row, RowOrder order, CardBuffers& b) {
  const CardTexts t = shownTexts(row);
  const std::string_view texts[] = {t.yr, t.mon, t.day, t.time, t.frq, t.mod, t.rpt};
  constexpr std::size_t sizes[] = {shortSize, fieldSize, fieldSize, fieldSize,
                                   shortSize, fieldSize, fieldSize};
  constexpr std::size_t n = std::size(texts);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = order == RowOrder::label ? i : n - 1 - i;
    out = put(out, " (");
    out = putField(out, texts[k], sizes[k], b);
    *out++ = ')';
  }
  return out;
}

char* putBlankRecord(char* out, int16_t no) {
  out = putRowsHead(out, no);
  out = put(out, " (____________) ( ) ( ) ( ) (  :  ) ( ) ( ) (");
  // The century is a configured text of at most 159 bytes, escaped in four at most.
  out = putPsEscaped(out, cut(cfg.century.s, maxText));
  out = put(out, ") print");
  if (no == cfg.cardsPerSheet.i) *out++ = '1';
  return put(out, "card\n");
}

char* putEmptyRecordRows(const Document& doc, char* out, int16_t no) {
  const std::size_t count = static_cast<std::size_t>(tableRows(doc));
  // A table of one row: the blank card of one QSO.
  if (count == 1) return putBlankRecord(out, no);
  out = putRowsHead(out, no);
  out = put(out, " (____________)");
  for (std::size_t r = 0; r < count; ++r) {
    out = put(out, " ( ) ( ) ( ) (  :  ) ( ) ( ) (");
    out = putPsEscaped(out, cut(cfg.century.s, shortSize));
    *out++ = ')';
  }
  return putRowsTail(out, count, no);
}

}  // namespace morvak
