#include "card/blank_cards.hpp"

#include <algorithm>
#include <cstdio>

#include "card/label_sink.hpp"
#include "cfg/config.hpp"
#include "ps/ps_file.hpp"

namespace morvak {

bool QSL_completeSheet(CardSink& sink) {
  if (labelsOn()) return completeLabels(sink.labels);
  // The empty cards up to the end of the sheet; none when no card was
  // written and the sheet holds none.
  sinkBlankCards(sink, cardsToFillSheet(crdNo));
  if (!PS_close()) {
    std::printf("\nError in writing to PostScript file %s\n", cfg.dest.s.c_str());
    return false;
  }
  std::printf("\nFinished, %ld cards generated.\n", crdCntTot);
  return true;
}

bool QSL_blanks(long n) {
  takeDocumentSettings();
  if (!QSL_openDocument()) return false;
  CardSink sink;
  if (labelsOn()) sink.labels = startLabels();
  // A failed write (a full disk) ends the blank cards early; the close
  // below reports it.
  constexpr long batch = 4096;
  for (long left = n; left > 0 && std::ferror(p_psFile) == 0; left -= batch)
    sinkBlankCards(sink, std::min(left, batch));
  if (!QSL_completeSheet(sink)) return false;
  storeNextLabel(sink.labels);
  return true;
}

}  // namespace morvak
