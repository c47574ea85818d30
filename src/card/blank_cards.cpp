#include "card/blank_cards.hpp"

#include <algorithm>
#include <cstdio>

#include "card/label_sink.hpp"
#include "cfg/config.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

bool QSL_completeSheet(CardSink& sink) {
  if (sink.doc.labels.on) return completeLabels(sink.labels, sink.doc);
  // The empty cards up to the end of the sheet; none when no card was
  // written and the sheet holds none.
  sinkBlankCards(sink, cardsToFillSheet(crdNo));
  if (!PS_close(sink.doc)) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    return false;
  }
  std::printf("\nFinished, %ld cards generated.\n", crdCntTot);
  return true;
}

bool QSL_blanks(const ConfigFileState& config, long n) {
  CardSink sink;
  takeDocumentSettings(sink.doc);
  if (!QSL_openDocument(sink.doc, runFilesOfSettings(config))) return false;
  if (sink.doc.labels.on) sink.labels = startLabels(sink.doc);
  // A failed write (a full disk) ends the blank cards early; the close
  // below reports it.
  constexpr long batch = 4096;
  for (long left = n; left > 0 && std::ferror(sink.doc.file) == 0; left -= batch)
    sinkBlankCards(sink, std::min(left, batch));
  if (!QSL_completeSheet(sink)) return false;
  storeNextLabel(sink.labels, sink.doc);
  // A file the header copies that could not be read fails the blank cards
  // too, though their document is whole.
  return !sink.doc.inputFailed;
}

}  // namespace morvak
