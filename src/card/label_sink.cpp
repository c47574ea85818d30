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

void takeLabelSettings() {
  DocumentLabels& d = documentLabels;
  d = DocumentLabels{};
  if (!cfg.labels.b || !labelSheetOf(cfg.labels.s, cfg.paper.s == "LETTER", d.sheet)) return;
  d.on = true;
  d.perSheet = labelsPerSheet(d.sheet);
  const int rows = std::min<int>(std::clamp<int>(cfg.rows.i, 1, labelRowsMost),
                                 labelRowsHeld(d.sheet, cfg.xchar.b));
  d.layout = labelLayout(d.sheet, rows, cfg.xchar.b);
}

bool labelsOn() { return documentLabels.on; }

int labelRows() { return documentLabels.layout.rows; }

std::string labelSheetNote() {
  if (!documentLabels.on) return std::string();
  const LabelSheet& s = documentLabels.sheet;
  const int held = labelRowsHeld(s, cfg.xchar.b);
  return "Labels " + s.name + ": " + std::to_string(labelsPerSheet(s)) + " a sheet (" +
         std::to_string(s.columns) + " x " + std::to_string(s.rows) + "), " +
         std::to_string(held) + (held == 1 ? " QSO row" : " QSO rows") + " a label.";
}

LabelNumbering startLabels() {
  LabelNumbering n;
  n.next = cfg.labelStart.i;
  const int perSheet = documentLabels.perSheet;
  if (n.next < 1 || n.next > perSheet) {
    std::printf("\nThe stored start, label %d, is beyond the %d labels of sheet %s: the run "
                "starts at label 1.\n", n.next, perSheet, documentLabels.sheet.name.c_str());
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
void writeLabels(LabelNumbering& n, std::size_t labels, Build build) {
  const int perSheet = documentLabels.perSheet;
  // Records of one QSO are mostly shorter than this; the room grows when not.
  constexpr std::size_t usualRecord = 128;
  std::size_t filled = 0;
  if (n.room.size() < labels * usualRecord + labelRecordRoom)
    n.room.resize(labels * usualRecord + labelRecordRoom);
  for (std::size_t k = 0; k < labels; ++k) {
    if (n.room.size() < filled + labelRecordRoom) n.room.resize(2 * (filled + labelRecordRoom));
    const bool last = n.next >= perSheet;
    char* start = n.room.data();
    filled = static_cast<std::size_t>(build(start + filled, k, n.next, last) - start);
    n.pageOpen = !last;
    n.next = last ? 1 : n.next + 1;
  }
  sPS(std::string_view(n.room.data(), filled));
  n.count += static_cast<long>(labels);
}

}  // namespace

void sinkLabelQsos(LabelNumbering& n, std::span<const Qso> batch) {
  writeLabels(n, batch.size(), [&](char* out, std::size_t k, int position, bool last) {
    return putLabelRecord(out, std::span<const CardTexts>(&batch[k].texts, 1), position, last,
                          n.buffers);
  });
}

void sinkLabelRows(LabelNumbering& n, std::span<const CardTexts> rows,
                   std::span<const uint32_t> starts) {
  if (starts.size() < 2) return;
  writeLabels(n, starts.size() - 1, [&](char* out, std::size_t k, int position, bool last) {
    return putLabelRecord(out, rows.subspan(starts[k], starts[k + 1] - starts[k]), position,
                          last, n.buffers);
  });
}

void sinkBlankLabels(LabelNumbering& n, long count) {
  const int rows = labelRows();
  // In batches, so that the room does not grow with the number asked for.
  constexpr long batch = 4096;
  for (long left = count; left > 0; left -= batch) {
    writeLabels(n, static_cast<std::size_t>(std::min(left, batch)),
                [&](char* out, std::size_t, int position, bool last) {
                  return putBlankLabelRecord(out, rows, position, last);
                });
  }
}

bool completeLabels(LabelNumbering& n) {
  // The free labels of the last sheet stay empty, for the next run.
  if (n.pageOpen) oPS("showpage");
  n.pageOpen = false;
  if (!PS_close()) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    return false;
  }
  std::printf("\nFinished, %ld %s generated.\n", n.count, n.count == 1 ? "label" : "labels");
  return true;
}

void storeNextLabel(const LabelNumbering& n) {
  if (!documentLabels.on || n.count == 0) return;
  const int perSheet = documentLabels.perSheet;
  loadCfg(cfg.labelStart, std::to_string(n.next));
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
