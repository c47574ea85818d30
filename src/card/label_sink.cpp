#include "card/label_sink.hpp"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "card/label_records.hpp"
#include "cfg/config.hpp"
#include "cfg/label_sheets.hpp"
#include "ps/label_face.hpp"
#include "ps/ps_file.hpp"
#include "util/exit_status.hpp"

namespace morvak {

LabelNumbering labelNumbering;

void takeLabelSettings() {
  DocumentLabels& d = documentLabels;
  d = DocumentLabels{};
  if (!cfg.labels.b || !labelSheetOf(cfg.labels.s, cfg.paper.s == "LETTER", d.sheet)) return;
  d.on = true;
  labelNumbering.perSheet = labelsPerSheet(d.sheet);
  labelNumbering.rows = std::min<int>(std::clamp<int>(cfg.rows.i, 1, labelRowsMost),
                                      labelRowsHeld(d.sheet, cfg.xchar.b));
  d.layout = labelLayout(d.sheet, labelNumbering.rows, cfg.xchar.b);
}

bool labelsOn() { return documentLabels.on; }

int labelRows() { return labelNumbering.rows; }

std::string labelSheetNote() {
  if (!documentLabels.on) return std::string();
  const LabelSheet& s = documentLabels.sheet;
  const int held = labelRowsHeld(s, cfg.xchar.b);
  return "Labels " + s.name + ": " + std::to_string(labelsPerSheet(s)) + " a sheet (" +
         std::to_string(s.columns) + " x " + std::to_string(s.rows) + "), " +
         std::to_string(held) + (held == 1 ? " QSO row" : " QSO rows") + " a label.";
}

void startLabels() {
  LabelNumbering& n = labelNumbering;
  n.count = 0;
  n.pageOpen = false;
  n.next = cfg.labelStart.i;
  if (n.next < 1 || n.next > n.perSheet) {
    std::printf("\nThe stored start, label %d, is beyond the %d labels of sheet %s: the run "
                "starts at label 1.\n", n.next, n.perSheet, documentLabels.sheet.name.c_str());
    loadCfg(cfg.labelStart, "1");
    n.next = 1;
  }
}

namespace {

// The records of `labels` labels, built by `build` (label k at out, at its
// position, the last of its sheet or not; at most labelRecordRoom bytes,
// giving its end), written at once.
template <typename Build>
void writeLabels(std::size_t labels, Build build) {
  LabelNumbering& n = labelNumbering;
  // Records of one QSO are mostly shorter than this; the room grows when not.
  constexpr std::size_t usualRecord = 128;
  std::size_t filled = 0;
  if (n.room.size() < labels * usualRecord + labelRecordRoom)
    n.room.resize(labels * usualRecord + labelRecordRoom);
  for (std::size_t k = 0; k < labels; ++k) {
    if (n.room.size() < filled + labelRecordRoom) n.room.resize(2 * (filled + labelRecordRoom));
    const bool last = n.next >= n.perSheet;
    char* start = n.room.data();
    filled = static_cast<std::size_t>(build(start + filled, k, n.next, last) - start);
    n.pageOpen = !last;
    n.next = last ? 1 : n.next + 1;
  }
  sPS(std::string_view(n.room.data(), filled));
  n.count += static_cast<long>(labels);
}

}  // namespace

void sinkLabelQsos(std::span<const Qso> batch) {
  LabelNumbering& n = labelNumbering;
  writeLabels(batch.size(), [&](char* out, std::size_t k, int position, bool last) {
    return putLabelRecord(out, std::span<const CardTexts>(&batch[k].texts, 1), position, last,
                          n.buffers);
  });
}

void sinkLabelRows(std::span<const CardTexts> rows, std::span<const uint32_t> starts) {
  if (starts.size() < 2) return;
  LabelNumbering& n = labelNumbering;
  writeLabels(starts.size() - 1, [&](char* out, std::size_t k, int position, bool last) {
    return putLabelRecord(out, rows.subspan(starts[k], starts[k + 1] - starts[k]), position,
                          last, n.buffers);
  });
}

void sinkBlankLabels(long count) {
  const int rows = labelNumbering.rows;
  // In batches, so that the room does not grow with the number asked for.
  constexpr long batch = 4096;
  for (long left = count; left > 0; left -= batch) {
    writeLabels(static_cast<std::size_t>(std::min(left, batch)),
                [&](char* out, std::size_t, int position, bool last) {
                  return putBlankLabelRecord(out, rows, position, last);
                });
  }
}

bool completeLabels() {
  // The free labels of the last sheet stay empty, for the next run.
  if (labelNumbering.pageOpen) oPS("showpage");
  labelNumbering.pageOpen = false;
  if (!PS_close()) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    noteFailure();
    return false;
  }
  std::printf("\nFinished, %ld %s generated.\n", labelNumbering.count,
              labelNumbering.count == 1 ? "label" : "labels");
  return true;
}

void storeNextLabel() {
  const LabelNumbering& n = labelNumbering;
  if (!documentLabels.on || n.count == 0) return;
  loadCfg(cfg.labelStart, std::to_string(n.next));
  if (n.next == 1) return;
  if (n.next == n.perSheet) {
    std::printf("Label %d of the last sheet is free: the next run starts at label %d "
                "(-labelstart=1 for a new sheet).\n", n.next, n.next);
  } else {
    std::printf("Labels %d to %d of the last sheet are free: the next run starts at label %d "
                "(-labelstart=1 for a new sheet).\n", n.next, n.perSheet, n.next);
  }
}

}  // namespace morvak
