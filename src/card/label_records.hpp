// Label records: one line of PostScript for each label, its position on the
// sheet, the call sign and the seven texts of each of its QSOs.
#pragma once

#include <cstddef>
#include <span>

#include "card/cards.hpp"
#include "log/qso.hpp"

namespace morvak {

// The most a label record takes with its line end: the position, the call
// sign and seven fields for each of labelRowsMost rows, every byte escaped
// in four, the parentheses, the number of rows and the print command.
// With the marks of a card before the position.
constexpr std::size_t labelRecordRoom = 3600 + marksRoom;

// Writes the record of the label at `position` for the QSOs of rows, one row
// each in their order (the call sign is the first QSO's), at out (room for
// labelRecordRoom bytes); print1label when it is the last of its sheet.
// The marks of its QSOs (the manager, the satellite, the card received) go
// before the position, as "(EA5XX) via_label sat_label tnx_label"; a label
// without them has none. Gives the end of what it wrote; changes nothing
// but b.
char* putLabelRecord(char* out, std::span<const CardTexts> rows, int position, bool last,
                     CardBuffers& b, const CardMarks& marks = {});
// The record of an empty label of `rows` rows, to be filled in by hand: a
// line for the call sign, the century in the year and the colon of the time.
char* putBlankLabelRecord(char* out, int rows, int position, bool last);

}  // namespace morvak
