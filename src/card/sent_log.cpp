/*
 * Turns each QSO into an ADIF record and gathers the records in a memory buffer that goes to the
 * file in blocks. startSentLog comes first and resets the writer, addSentQso follows for each QSO,
 * and finishSentLog comes last to write the remainder. The writer carries what these calls share:
 * the buffer, the day and via letter for the records, and the first error. A failed write does not
 * stop later calls; it shows in the result of finishSentLog.
 */
#include "card/sent_log.hpp"

#include <algorithm>
#include <array>
#include <cerrno>

#include "util/radio_units.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// A decimal number with exactly one point and at least one digit.
bool isDecimal(std::string_view s) {
  DecimalText d;
  return s.find('.') != std::string_view::npos && splitDecimal(s, d);
}

void twoDigits(std::string& out, int n) {
  // Keeps the last two digits only: 7 gives "07", 123 gives "23".
  out += static_cast<char>('0' + n / 10 % 10);
  out += static_cast<char>('0' + n % 10);
}

constexpr std::size_t blockSize = std::size_t{64} * 1024;

// Marks the writer failed, keeping the first error.
void fail(SentLogWriter& w) {
  // The callers set errno to 0 beforehand, so an old error is not reported here; EIO stands in
  // when the failure left no code.
  if (!w.failed) w.error = errno != 0 ? errno : EIO;
  w.failed = true;
}

void writeOut(SentLogWriter& w) {
  if (w.buf.empty()) return;
  errno = 0;
  if (w.file == nullptr || std::fwrite(w.buf.data(), 1, w.buf.size(), w.file) != w.buf.size())
    fail(w);
  // Emptied after a failed write too, so the buffer cannot grow for the rest of the run.
  w.buf.clear();
}

}  // namespace

FrequencyFields frequencyFields(std::string_view text) {
  text = trimmed(text);
  FrequencyFields f;
  if (isDecimal(text)) {
    f.freq = std::string(text);
    return f;
  }
  std::string_view number = text;
  const bool metres = !number.empty() && (number.back() == 'm' || number.back() == 'M');
  if (metres) number.remove_suffix(1);
  if (number.empty() || !allDigits(number)) return f;
  while (number.size() > 1 && number.front() == '0') number.remove_prefix(1);
  // Tested after the leading zeros are gone, so "020M" becomes 20 and gives the band "20m".
  if (isTextLogBandMetres(number)) {
    f.band = std::string(number) + "m";
    return f;
  }
  // With no leading zeros, four digits mean at least 1000. "7025" is taken as kHz, while "7025m"
  // and "145" give neither field.
  if (!metres && number.size() >= 4) f.freq = mhzOfKhz({number, {}});  // kHz
  return f;
}

void appendAdifField(std::string& out, std::string_view name, std::string_view value) {
  if (value.empty()) return;
  out += '<';
  out += name;
  out += ':';
  out += std::to_string(value.size());
  out += '>';
  out += value;
  out += ' ';
}

std::string sentLogHeader() {
  std::string h = "QSL cards sent, written by morvak\n";
  appendAdifField(h, "ADIF_VER", "3.1.4");
  // Turns the blank that ends the field into the line end.
  h.back() = '\n';
  appendAdifField(h, "PROGRAMID", "morvak");
  h.back() = '\n';
  h += "<EOH>\n";
  return h;
}

std::string adifDate(const QsoMinute& m) {
  std::string s = std::to_string(m.year);
  twoDigits(s, m.month);
  twoDigits(s, m.day);
  return s;
}

void appendSentRecord(std::string& out, const Qso& q, std::string_view todayYmd, char via) {
  const CardTexts& t = q.texts;
  std::string comment;
  appendAdifField(out, "CALL", trimmed(t.wrk));
  QsoMinute m;
  if (cardMinute(t.yr, t.mon, t.day, t.time, m)) {
    appendAdifField(out, "QSO_DATE", adifDate(m));
    std::string hhmm;
    twoDigits(hhmm, m.hour);
    twoDigits(hhmm, m.minute);
    appendAdifField(out, "TIME_ON", hhmm);
  } else {
    // No date the logging program could match; the texts go to the comment.
    comment = std::string(trimmed(t.day)) + " " + std::string(trimmed(t.mon)) + " " +
              std::string(trimmed(t.yr)) + " " + std::string(trimmed(t.time));
  }
  if (q.extras.exchange) {
    appendAdifField(out, "BAND", trimmed(q.extras.band));
    appendAdifField(out, "FREQ", trimmed(q.extras.freq));
    appendAdifField(out, "MODE", trimmed(q.extras.mode));
    appendAdifField(out, "SUBMODE", trimmed(q.extras.submode));
  } else {
    const FrequencyFields f = frequencyFields(t.frq);
    appendAdifField(out, "BAND", f.band);
    appendAdifField(out, "FREQ", f.freq);
    // The unconverted text follows any date texts already in the comment, so neither is lost.
    if (f.band.empty() && f.freq.empty() && !trimmed(t.frq).empty()) {
      if (!comment.empty()) comment += ' ';
      comment += trimmed(t.frq);
    }
    appendAdifField(out, "MODE", trimmed(t.mod));
  }
  appendAdifField(out, "RST_SENT", trimmed(t.rpt));
  appendAdifField(out, "QSL_SENT", "Y");
  appendAdifField(out, "QSLSDATE", todayYmd);
  if (via != 0) appendAdifField(out, "QSL_SENT_VIA", std::string_view(&via, 1));
  appendAdifField(out, "COMMENT", comment);
  out += "<EOR>\n";
}

void startSentLog(SentLogWriter& w, std::FILE* file, const QsoMinute& today, char via) {
  w.file = file;
  w.buf.clear();
  w.buf.reserve(blockSize + 1024);
  w.today = adifDate(today);
  w.via = via;
  w.failed = false;
  w.error = 0;
  w.buf += sentLogHeader();
}

void addSentQso(SentLogWriter& w, const Qso& q) {
  appendSentRecord(w.buf, q, w.today, w.via);
  // Checked after a whole record is added, so a block ends at a record's end and may exceed
  // blockSize.
  if (w.buf.size() >= blockSize) writeOut(w);
}

bool finishSentLog(SentLogWriter& w) {
  writeOut(w);
  errno = 0;
  // fwrite may leave data in the stream's own buffer, so a full disk may show only at this flush.
  if (w.file == nullptr || std::fflush(w.file) != 0 || std::ferror(w.file) != 0) fail(w);
  return !w.failed;
}

}  // namespace morvak
