/*
 * Builds the line of PostScript that prints one label, either from the texts of its QSOs or as an
 * empty form. Each helper writes at a pointer into the caller's buffer and gives back the new end,
 * so a record is a chain of such calls: marks, position, call sign, seven fields a row, then the
 * row count with the print command. No length is checked on the way, so the caller must provide
 * labelRecordRoom bytes.
 */
#include "card/label_records.hpp"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "cfg/config.hpp"
#include "ps/label_face.hpp"
#include "ps/ps_string.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

char* put(char* out, std::string_view text) {
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

char* putTail(char* out, std::size_t rows, bool last) {
  *out++ = ' ';
  out = std::to_chars(out, out + 8, rows).ptr;
  return put(out, last ? " print1label\n" : " printlabel\n");
}

// The marks, each with the blank after it.
char* putLabelMarks(char* out, const CardMarks& m) {
  if (!m.manager.empty()) {
    *out++ = '(';
    // Not cut here: cardMarks has already cut the call to maxCallSign.
    out = putPsEscaped(out, m.manager);
    out = put(out, ") via_label ");
  }
  if (m.satellite) out = put(out, "sat_label ");
  if (m.received) out = put(out, "tnx_label ");
  return out;
}

}  // namespace

char* putLabelRecord(char* out, std::span<const CardTexts> rows, int position, bool last,
                     CardBuffers& b, const CardMarks& marks) {
  static_assert(labelRecordRoom >= 16 + 4 * (fieldSize + std::size_t{labelRowsMost} *
                                                            (5 * fieldSize + 2 * shortSize)) +
                                       std::size_t{3} * (1 + 7 * labelRowsMost) + 32 +
                                       marksRoom,
                "room for every byte of a field escaped in four");
  if (rows.empty()) return putBlankLabelRecord(out, 1, position, last);
  // QSOs beyond labelRowsMost are left out, which keeps the record within the room asserted above.
  const std::size_t count = std::min(rows.size(), static_cast<std::size_t>(labelRowsMost));
  out = putLabelMarks(out, marks);
  out = std::to_chars(out, out + 8, position).ptr;
  out = put(out, " (");
  out = putField(out, shownTexts(rows.front()).wrk, fieldSize, b);
  *out++ = ')';
  for (std::size_t r = 0; r < count; ++r) out = putRowFields(out, rows[r], RowOrder::label, b);
  return putTail(out, count, last);
}

char* putBlankLabelRecord(char* out, int rows, int position, bool last) {
  const auto count = static_cast<std::size_t>(std::clamp(rows, 1, labelRowsMost));
  out = std::to_chars(out, out + 8, position).ptr;
  out = put(out, " (____________)");
  for (std::size_t r = 0; r < count; ++r) {
    out = put(out, " (");
    // Cut before escaping, so that no escape sequence is split.
    out = putPsEscaped(out, cfg.century.s.substr(0, shortSize));
    out = put(out, ") ( ) ( ) (  :  ) ( ) ( ) ( )");
  }
  return putTail(out, count, last);
}

}  // namespace morvak
