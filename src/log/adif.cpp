#include "log/adif.hpp"

#include <cstring>
#include <memory>

#include "util/dates.hpp"
#include "util/radio_units.hpp"
#include "util/stream_feed.hpp"
#include "util/strings.hpp"

namespace morvak {

namespace {

// A tag longer than this is not a tag but text that happens to hold a "<".
constexpr std::size_t maxTagText = 255;
// Lengths beyond this are all the same: more than any file holds.
constexpr unsigned long long maxLength = 1ULL << 60;

// The characters a field name may hold: printable ASCII but for the
// separators of the format.
bool isNameByte(char c) {
  const auto u = static_cast<unsigned char>(c);
  return u > 0x20 && u < 0x7F && c != ',' && c != ':' && c != '<' && c != '>' && c != '{' &&
         c != '}';
}

enum class TagKind {
  text,       // not a tag: a "<" in running text
  eoh,        // end of the header
  eor,        // end of a record
  field,      // a field with `length` bytes of data
  bare,       // a name without a length: a tag without data
  malformed,  // a field name with a length that is no number
};

struct Tag {
  TagKind kind = TagKind::text;
  std::string_view name;
  unsigned long long length = 0;
};

// The text between "<" and ">": NAME, NAME:LENGTH or NAME:LENGTH:TYPE.
Tag parseTag(std::string_view t) {
  Tag tag;
  const std::size_t colon = t.find(':');
  tag.name = trimmed(t.substr(0, colon), whiteSpace);
  if (tag.name.empty()) return tag;
  for (char c : tag.name)
    if (!isNameByte(c)) return tag;
  if (sameLetters(tag.name, "EOH")) {
    tag.kind = TagKind::eoh;
    return tag;
  }
  if (sameLetters(tag.name, "EOR")) {
    tag.kind = TagKind::eor;
    return tag;
  }
  if (colon == std::string_view::npos) {
    tag.kind = TagKind::bare;
    return tag;
  }
  const std::string_view rest = t.substr(colon + 1);
  const std::string_view len = trimmed(rest.substr(0, rest.find(':')));
  if (len.empty() || !allDigits(len)) {
    tag.kind = TagKind::malformed;
    return tag;
  }
  unsigned long long n = 0;
  for (char c : len) {
    n = n * 10 + static_cast<unsigned long long>(c - '0');
    if (n > maxLength) n = maxLength;
  }
  tag.kind = TagKind::field;
  tag.length = n;
  return tag;
}

std::string_view withoutBom(std::string_view s) {
  if (s.size() >= 3 && s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  return s;
}

// ---- the reader ----------------------------------------------------------

// The fields of one record that a card needs; every other field is skipped.
struct Record {
  std::string call, rst, mode, submode, freq, band, date, time, qslSent, qslSentVia;
  bool damaged = false;
  bool any = false;  // a field of any name began since the last record
};

void clearRecord(Record& r) {
  for (std::string* s : {&r.call, &r.rst, &r.mode, &r.submode, &r.freq, &r.band, &r.date, &r.time,
                         &r.qslSent, &r.qslSentVia})
    s->clear();
  r.damaged = false;
  r.any = false;
}

std::string* fieldOf(Record& r, std::string_view name) {
  if (sameLetters(name, "CALL")) return &r.call;
  if (sameLetters(name, "RST_SENT")) return &r.rst;
  if (sameLetters(name, "MODE")) return &r.mode;
  if (sameLetters(name, "SUBMODE")) return &r.submode;
  if (sameLetters(name, "FREQ")) return &r.freq;
  if (sameLetters(name, "BAND")) return &r.band;
  if (sameLetters(name, "QSO_DATE")) return &r.date;
  if (sameLetters(name, "TIME_ON")) return &r.time;
  if (sameLetters(name, "QSL_SENT")) return &r.qslSent;
  if (sameLetters(name, "QSL_SENT_VIA")) return &r.qslSentVia;
  return nullptr;
}

enum class State { text, tag, data };

struct Reader {
  State state = State::text;
  std::string tagText;
  std::string* target = nullptr;  // the field being filled, null for a skipped one
  bool cut = false;               // the field's data is longer than what is kept
  unsigned long long remaining = 0;
  Record rec;
  AdifQso qso;
  bool band = false;
  AdifQsoHandler onQso = nullptr;
  AdifLeftOutHandler onLeftOut = nullptr;
  void* ctx = nullptr;
  AdifStats stats;
};

// Data cut in the middle of a UTF-8 sequence loses the broken sequence, so
// that the cut never leaves half a character behind.
void dropPartialUtf8(std::string& s) {
  std::size_t k = s.size();
  std::size_t cont = 0;
  while (k > 0 && cont < 3 && (static_cast<unsigned char>(s[k - 1]) & 0xC0) == 0x80) {
    --k;
    ++cont;
  }
  if (k == 0) return;
  const auto lead = static_cast<unsigned char>(s[k - 1]);
  std::size_t need = 0;
  if (lead >= 0xC2 && lead <= 0xDF) need = 1;
  else if (lead >= 0xE0 && lead <= 0xEF) need = 2;
  else if (lead >= 0xF0 && lead <= 0xF4) need = 3;
  if (need > cont) s.resize(k - 1);
}

// The frequency box of a record: FREQ in MHz, rounded to the kHz; the band
// when FREQ is absent, and when it does not lie in the record's BAND (a
// frequency written in Hz or kHz, say), since then its unit is wrong.
std::string frequencyBoxText(std::string_view freqField, std::string_view bandField) {
  std::string freq = adifFrequency(freqField);
  if (freq.empty()) return std::string(bandField);
  const std::string_view band = adifBandName(bandField);
  uint64_t hz = 0;
  if (!band.empty() && hzOfMhz(freqField, hz) && adifBandOfHz(hz) != band)
    return std::string(band);
  return freq;
}

// The card texts of a record; false, with the reason, when the record is no QSO.
bool qsoOf(const Record& r, bool band, AdifQso& q, LeftOut& why) {
  const std::string_view call = trimmed(r.call, whiteSpace);
  const std::string_view date = trimmed(r.date, whiteSpace);
  const std::string_view time = trimmed(r.time, whiteSpace);
  why = LeftOut::noCall;
  if (call.empty()) return false;
  why = date.empty() ? LeftOut::noDate : LeftOut::badDate;
  if (date.size() != 8 || !allDigits(date)) return false;
  const int month = (date[4] - '0') * 10 + (date[5] - '0');
  if (month < 1 || month > 12) return false;
  why = time.empty() ? LeftOut::noTime : LeftOut::badTime;
  if ((time.size() != 4 && time.size() != 6) || !allDigits(time)) return false;

  // A call sign is printed in capitals, whatever the logging program wrote.
  q.wrk.assign(call);
  upperCase(q.wrk);
  q.rpt.assign(trimmed(r.rst, whiteSpace));
  const std::string_view submode = trimmed(r.submode, whiteSpace);
  q.mod.assign(submode.empty() ? trimmed(r.mode, whiteSpace) : submode);
  const std::string_view bandText = trimmed(r.band, whiteSpace);
  if (band && !bandText.empty())
    q.frq.assign(bandText);
  else
    q.frq = frequencyBoxText(trimmed(r.freq, whiteSpace), bandText);
  q.time.assign(time.substr(0, 2));
  q.time += ':';
  q.time.append(time.substr(2, 2));
  q.day.assign(date.substr(6, 2));
  q.mon.assign(shortMonthName(month));
  q.yr.assign(date.substr(0, 4));
  q.qslSent.assign(trimmed(r.qslSent, whiteSpace));
  q.qslSentVia.assign(trimmed(r.qslSentVia, whiteSpace));
  q.band.assign(bandText);
  q.freq.assign(trimmed(r.freq, whiteSpace));
  q.mode.assign(trimmed(r.mode, whiteSpace));
  q.submode.assign(submode);
  return true;
}

void leaveOut(Reader& r, LeftOut why) {
  ++r.stats.leftOut[static_cast<std::size_t>(why)];
  if (r.onLeftOut != nullptr) r.onLeftOut(why, r.stats.records, r.ctx);
}

void endRecord(Reader& r) {
  ++r.stats.records;
  LeftOut why = LeftOut::damaged;
  if (!r.rec.damaged && qsoOf(r.rec, r.band, r.qso, why)) {
    ++r.stats.qsos;
    if (r.onQso != nullptr) r.onQso(r.qso, r.ctx);
  } else {
    leaveOut(r, why);
  }
  clearRecord(r.rec);
}

void endField(Reader& r) {
  if (r.target != nullptr && r.cut) dropPartialUtf8(*r.target);
  r.target = nullptr;
  r.state = State::text;
}

void endTag(Reader& r) {
  r.state = State::text;
  const Tag tag = parseTag(r.tagText);
  switch (tag.kind) {
    case TagKind::text:
    case TagKind::bare:
      break;
    case TagKind::eoh:
      // Whatever came before belongs to the header.
      clearRecord(r.rec);
      break;
    case TagKind::eor:
      endRecord(r);
      break;
    case TagKind::malformed:
      // The length of its data is unknown, so what follows cannot be trusted.
      r.rec.damaged = true;
      break;
    case TagKind::field:
      r.rec.any = true;
      r.target = fieldOf(r.rec, tag.name);
      if (r.target != nullptr) r.target->clear();
      r.cut = false;
      r.remaining = tag.length;
      if (r.remaining > 0) r.state = State::data;
      break;
  }
}

// Runs the bytes of one buffer through the reader.
void feed(Reader& r, const char* p, std::size_t n) {
  std::size_t i = 0;
  while (i < n) {
    switch (r.state) {
      case State::text: {
        const void* lt = std::memchr(p + i, '<', n - i);
        if (lt == nullptr) return;
        i = static_cast<std::size_t>(static_cast<const char*>(lt) - p) + 1;
        r.state = State::tag;
        r.tagText.clear();
        break;
      }
      case State::tag: {
        // The tag text runs up to the next ">" or "<".
        const char* end = static_cast<const char*>(std::memchr(p + i, '>', n - i));
        if (end == nullptr) end = p + n;
        const char* lt = static_cast<const char*>(std::memchr(p + i, '<', end - (p + i)));
        if (lt != nullptr) end = lt;
        const std::size_t j = static_cast<std::size_t>(end - p);
        if (r.tagText.size() + (j - i) > maxTagText) {
          r.state = State::text;  // too long for a tag: text that holds a "<"
          i = j;
          break;
        }
        r.tagText.append(p + i, j - i);
        i = j;
        if (i == n) break;
        ++i;
        if (*end == '>')
          endTag(r);
        else
          r.tagText.clear();  // the "<" before was text
        break;
      }
      case State::data: {
        const std::size_t avail = n - i;
        const std::size_t take =
            r.remaining < avail ? static_cast<std::size_t>(r.remaining) : avail;
        if (r.target != nullptr) {
          const std::size_t room = adifMaxData - r.target->size();
          r.target->append(p + i, take < room ? take : room);
          if (take > room) r.cut = true;
        }
        i += take;
        r.remaining -= take;
        if (r.remaining == 0) endField(r);
        break;
      }
    }
  }
}

// feed for feedHeadAndStream.
void feedBlock(const char* p, std::size_t n, void* ctx) { feed(*static_cast<Reader*>(ctx), p, n); }

}  // namespace

// ---- recognition ------------------------------------------------------------

bool isAdifContent(std::string_view text) {
  text = withoutBom(text);
  std::size_t i = 0;
  while (i < text.size() && isOneOf(text[i], whiteSpace)) ++i;
  const bool startsWithTag = i < text.size() && text[i] == '<';
  bool sawEoh = false;
  while (true) {
    const std::size_t lt = text.find('<', i);
    if (lt == std::string_view::npos) return false;
    std::size_t gt = lt + 1;
    while (gt < text.size() && text[gt] != '>' && text[gt] != '<' && gt - lt <= maxTagText) ++gt;
    if (gt >= text.size()) return false;
    if (text[gt] != '>') {
      i = gt;  // a new "<", or a tag too long to be one
      continue;
    }
    const Tag tag = parseTag(text.substr(lt + 1, gt - lt - 1));
    i = gt + 1;
    if (tag.kind == TagKind::eor) return sawEoh || startsWithTag;
    if (tag.kind == TagKind::eoh) sawEoh = true;
    if (tag.kind == TagKind::field) {
      // Data may hold anything, even text that looks like a tag.
      if (tag.length > text.size() - i) return false;
      i += static_cast<std::size_t>(tag.length);
    }
  }
}

Qso adifCardQso(const AdifQso& q) {
  Qso qso;
  qso.texts = {q.day, q.mon, q.yr, q.wrk, q.time, q.frq, q.mod, q.rpt};
  qso.extras = {q.qslSent, q.qslSentVia, q.band, q.freq, q.mode, q.submode, true, true};
  return qso;
}

// ---- reading ----------------------------------------------------------------

struct AdifFeed::State {
  Reader r;
};

AdifFeed::AdifFeed() = default;
AdifFeed::~AdifFeed() = default;

void startAdifFeed(AdifFeed& feed, bool band, AdifQsoHandler onQso, void* ctx,
                   AdifLeftOutHandler onLeftOut) {
  feed.state = std::make_unique<AdifFeed::State>();
  Reader& r = feed.state->r;
  r.band = band;
  r.onQso = onQso;
  r.onLeftOut = onLeftOut;
  r.ctx = ctx;
  r.tagText.reserve(maxTagText);
  for (std::string* s : {&r.rec.call, &r.rec.rst, &r.rec.mode, &r.rec.submode, &r.rec.freq,
                         &r.rec.band, &r.rec.date, &r.rec.time, &r.rec.qslSent, &r.rec.qslSentVia})
    s->reserve(adifMaxData);
}

void feedAdif(AdifFeed& adif, std::string_view bytes) {
  feed(adif.state->r, bytes.data(), bytes.size());
}

AdifStats endAdifFeed(AdifFeed& feed) {
  Reader& r = feed.state->r;
  // A last record that lacks only its <EOR> is whole; one that the file
  // ends in the middle of a field's data is not.
  if (r.state == State::data) {
    ++r.stats.records;
    leaveOut(r, LeftOut::cutShort);
  } else if (r.rec.any) {
    endRecord(r);
  }
  const AdifStats stats = r.stats;
  feed.state.reset();
  return stats;
}

bool adif_readLog(std::FILE* f, bool band, AdifQsoHandler onQso, void* ctx, AdifStats* stats,
                  std::string_view head, AdifLeftOutHandler onLeftOut) {
  AdifFeed feed;
  startAdifFeed(feed, band, onQso, ctx, onLeftOut);
  const bool ok = feedHeadAndStream(head, f, feedBlock, &feed.state->r);
  const AdifStats counted = endAdifFeed(feed);
  if (stats != nullptr) *stats = counted;
  return ok;
}

std::string adifFrequency(std::string_view freq) {
  DecimalText d;
  if (!splitDecimal(freq, d)) return std::string(freq);
  const std::string trimmedZeros = withoutTrailingZeros(freq, d);
  DecimalText t;
  splitDecimal(trimmedZeros, t);
  return roundedToThousandths(trimmedZeros, t);
}

}  // namespace morvak
