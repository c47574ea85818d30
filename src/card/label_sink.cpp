/*
 * Turns the label settings into a sheet layout, then writes batches of QSOs or blanks as numbered
 * label records into the document. A LabelNumbering carries the state from batch to batch: the
 * next position, whether a sheet is still open, the count and the reused buffers. startLabels sets
 * it up from the configured start, the sink functions advance it through writeLabels,
 * completeLabels ends an open sheet and closes the file, and storeNextLabel keeps the next free
 * position for a later run.
 */
#include "card/label_sink.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "card/label_records.hpp"
#include "cfg/config.hpp"
#include "cfg/label_sheets.hpp"
#include "ps/label_face.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

DocumentLabels labelFaceOfSettings() {
  DocumentLabels d;
  // With labels off, or a sheet name that labelSheetOf does not find for the paper, d goes back
  // before it is switched on.
  if (!cfg.labels.b || !labelSheetOf(cfg.labels.s, cfg.paper.s == "LETTER", d.sheet)) return d;
  d.on = true;
  d.perSheet = labelsPerSheet(d.sheet);
  // The rows asked for are first held to 1 to labelRowsMost, then to what the sheet's labels can
  // hold: a setting of 0 gives 1, and a setting of 3 on a label that holds 2 gives 2.
  const int rows = std::min<int>(std::clamp<int>(cfg.rows.i, 1, labelRowsMost),
                                 labelRowsHeld(d.sheet, cfg.xchar.b));
  d.layout = labelLayout(d.sheet, rows, cfg.xchar.b);
  return d;
}

int labelRowsOfSettings() {
  const DocumentLabels d = labelFaceOfSettings();
  return d.on ? d.layout.rows : 0;
}

std::string labelSheetNote(const Document& doc) {
  if (!doc.labels.on) return std::string();
  const LabelSheet& s = doc.labels.sheet;
  // What the label can hold, which may be more than the rows the layout uses.
  const int held = labelRowsHeld(s, cfg.xchar.b);
  return "Labels " + s.name + ": " + std::to_string(labelsPerSheet(s)) + " a sheet (" +
         std::to_string(s.columns) + " x " + std::to_string(s.rows) + "), " +
         std::to_string(held) + (held == 1 ? " QSO row" : " QSO rows") + " a label.";
}

LabelNumbering startLabels(const Document& doc) {
  LabelNumbering n;
  n.next = cfg.labelStart.i;
  const int perSheet = doc.labels.perSheet;
  if (n.next < 1 || n.next > perSheet) {
    std::printf("\nThe stored start, label %d, is beyond the %d labels of sheet %s: the run "
                "starts at label 1.\n", n.next, perSheet, doc.labels.sheet.name.c_str());
    // The setting is reset too, not only this run's position.
    loadCfg(cfg.labelStart, "1");
    n.next = 1;
  }
  return n;
}

namespace {

// The records of `labels` labels, built by `build` (label k at out, at its
// position, the last of its sheet or not; at most labelRecordRoom bytes,
// giving its end), written at once.
template <typename Build>
void writeLabels(LabelNumbering& n, Document& doc, std::size_t labels, Build build) {
  const int perSheet = doc.labels.perSheet;
  // Records of one QSO are mostly shorter than this; the room grows when not.
  constexpr std::size_t usualRecord = 128;
  std::size_t filled = 0;
  // Sized ahead for a usual batch: 100 labels get 100 * 128 bytes plus one full labelRecordRoom.
  if (n.room.size() < labels * usualRecord + labelRecordRoom)
    n.room.resize(labels * usualRecord + labelRecordRoom);
  for (std::size_t k = 0; k < labels; ++k) {
    // Every record starts with labelRecordRoom bytes free, since build checks no bounds.
    if (n.room.size() < filled + labelRecordRoom) n.room.resize(2 * (filled + labelRecordRoom));
    const bool last = n.next >= perSheet;
    // Taken anew for each label, because the resize above may move the buffer; filled is an offset
    // and stays valid.
    char* start = n.room.data();
    filled = static_cast<std::size_t>(build(start + filled, k, n.next, last) - start);
    // The sheet counts as open until its last label is written. With 8 a sheet and next at 7,
    // three labels take positions 7, 8 and 1, leaving next at 2 and the sheet open.
    n.pageOpen = !last;
    n.next = last ? 1 : n.next + 1;
  }
  sPS(doc, std::string_view(n.room.data(), filled));
  n.count += static_cast<long>(labels);
}

// The procedures of the card marks, before the first record that needs them.
template <typename Marks>
void defineLabelMarksFor(Document& doc, std::size_t labels, Marks marksOf) {
  for (std::size_t k = 0; k < labels; ++k) {
    const CardMarks m = marksOf(k);
    // needsMarkProcs does not look at the received mark, so it is tested here as well: tnx_label
    // also needs these procedures.
    if (needsMarkProcs(m) || m.received) {
      PS_labelMarkProcs(doc);
      return;
    }
  }
}

}  // namespace

void sinkLabelQsos(LabelNumbering& n, Document& doc, std::span<const Qso> batch) {
  const auto marksOf = [&](std::size_t k) { return cardMarks(batch.subspan(k, 1)); };
  defineLabelMarksFor(doc, batch.size(), marksOf);
  writeLabels(n, doc, batch.size(), [&](char* out, std::size_t k, int position, bool last) {
    return putLabelRecord(out, std::span<const CardTexts>(&batch[k].texts, 1), position, last,
                          n.buffers, marksOf(k));
  });
}

void sinkLabelRows(LabelNumbering& n, Document& doc, std::span<const Qso> rows,
                   std::span<const uint32_t> starts) {
  // starts has one entry more than there are labels, so fewer than two means none. With starts 0,
  // 2, 3 the first label takes rows 0 and 1, the second row 2.
  if (starts.size() < 2) return;
  const auto qsosOf = [&](std::size_t k) {
    return rows.subspan(starts[k], starts[k + 1] - starts[k]);
  };
  const auto marksOf = [&](std::size_t k) { return cardMarks(qsosOf(k)); };
  defineLabelMarksFor(doc, starts.size() - 1, marksOf);
  writeLabels(n, doc, starts.size() - 1, [&](char* out, std::size_t k, int position, bool last) {
    // Emptied and refilled for each label, which reuses its memory. The entries only view the
    // texts of rows, so they must not be used after the call.
    n.texts.clear();
    for (const Qso& q : qsosOf(k)) n.texts.push_back(q.texts);
    return putLabelRecord(out, n.texts, position, last, n.buffers, marksOf(k));
  });
}

void sinkBlankLabels(LabelNumbering& n, Document& doc, long count) {
  const int rows = doc.labels.layout.rows;
  // In batches, so that the room does not grow with the number asked for.
  constexpr long batch = 4096;
  // For 10000 blanks the batches are 4096, 4096 and 1808; a count of zero or less writes nothing.
  for (long left = count; left > 0; left -= batch) {
    writeLabels(n, doc, static_cast<std::size_t>(std::min(left, batch)),
                [&](char* out, std::size_t, int position, bool last) {
                  return putBlankLabelRecord(out, rows, position, last);
                });
  }
}

bool completeLabels(LabelNumbering& n, Document& doc) {
  // The free labels of the last sheet stay empty, for the next run.
  if (n.pageOpen) oPS(doc, "showpage");
  // Cleared so that the same sheet is not ended twice.
  n.pageOpen = false;
  if (!PS_close(doc)) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    return false;
  }
  std::printf("\nFinished, %ld %s generated.\n", n.count, n.count == 1 ? "label" : "labels");
  return true;
}

void storeNextLabel(const LabelNumbering& n, const Document& doc) {
  // A run without labels leaves the configured start as it was.
  if (!doc.labels.on || n.count == 0) return;
  const int perSheet = doc.labels.perSheet;
  loadCfg(cfg.labelStart, std::to_string(n.next));
  // Position 1 means the last sheet was filled, so there are no free labels to report.
  if (n.next == 1) return;
  if (n.next == perSheet) {
    std::printf("Label %d of the last sheet is free: the next run starts at label %d "
                "(-labelstart=1 for a new sheet).\n", n.next, n.next);
  } else {
    std::printf("Labels %d to %d of the last sheet are free: the next run starts at label %d "
                "(-labelstart=1 for a new sheet).\n", n.next, perSheet, n.next);
  }
}

}  // namespace morvak
