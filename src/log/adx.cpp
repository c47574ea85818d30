#include "log/adx.hpp"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <string>

#include "util/stream_feed.hpp"

namespace morvak {

namespace {

// The most of a field's data handed on: more than the ADIF reader keeps,
// so that it cuts the data as in an ADI file.
constexpr std::size_t maxFieldData = 4 * adifMaxData;

struct Reader {
  XML_Parser parser = nullptr;
  AdifFeed adif;
  int depth = 0;           // of the element being read: ADX 1, RECORDS 2, RECORD 3, a field 4
  bool inRecords = false;  // within ADX/RECORDS
  bool inRecord = false;
  std::string fieldName;   // the field being read, empty outside one
  std::string data;        // its data so far
  std::string adi;         // the field as ADI text
  bool stopped = false;    // the document was malformed; nothing more is read
  std::string start;       // the first bytes, held until expat can tell their encoding
  bool started = false;
};

// Expat tells the encoding of a document by its first four bytes (a byte
// order mark, UTF-16 "<?"): it is given them at once, wherever the start
// of the log ended.
constexpr std::size_t encodingBytes = 4;

bool named(const XML_Char* name, std::string_view what) { return std::string_view(name) == what; }

void onStart(void* ctx, const XML_Char* name, const XML_Char** /*attributes*/) {
  Reader& r = *static_cast<Reader*>(ctx);
  ++r.depth;
  if (r.depth == 2 && named(name, "RECORDS")) r.inRecords = true;
  if (r.depth == 3 && r.inRecords && named(name, "RECORD")) r.inRecord = true;
  if (r.depth == 4 && r.inRecord) {
    r.fieldName = name;
    r.data.clear();
  }
}

void onText(void* ctx, const XML_Char* text, int len) {
  Reader& r = *static_cast<Reader*>(ctx);
  if (r.depth != 4 || r.fieldName.empty() || len <= 0) return;
  const std::size_t room = maxFieldData - std::min(maxFieldData, r.data.size());
  r.data.append(text, std::min(static_cast<std::size_t>(len), room));
}

void onEnd(void* ctx, const XML_Char* /*name*/) {
  Reader& r = *static_cast<Reader*>(ctx);
  if (r.depth == 4 && !r.fieldName.empty()) {
    // APP and USERDEF hold a program's own fields: the ADIF reader skips
    // them as fields of a name it does not take.
    r.adi = "<" + r.fieldName + ":" + std::to_string(r.data.size()) + ">";
    r.adi += r.data;
    feedAdif(r.adif, r.adi);
    r.fieldName.clear();
  } else if (r.depth == 3 && r.inRecord) {
    feedAdif(r.adif, "<EOR>");
    r.inRecord = false;
  } else if (r.depth == 2) {
    r.inRecords = false;
  }
  --r.depth;
}

void parse(Reader& r, const char* p, std::size_t n, bool last) {
  if (r.stopped) return;
  while (n > 0 || last) {
    const int part = static_cast<int>(std::min<std::size_t>(n, INT_MAX / 2));
    const bool final = last && static_cast<std::size_t>(part) == n;
    if (XML_Parse(r.parser, p, part, final ? 1 : 0) != XML_STATUS_OK) {
      r.stopped = true;
      return;
    }
    p += part;
    n -= static_cast<std::size_t>(part);
    if (final) return;
  }
}

void parseBlock(const char* p, std::size_t n, void* ctx) {
  Reader& r = *static_cast<Reader*>(ctx);
  if (!r.started) {
    const std::size_t take = std::min(n, encodingBytes - r.start.size());
    r.start.append(p, take);
    p += take;
    n -= take;
    if (r.start.size() < encodingBytes) return;
    r.started = true;
    parse(r, r.start.data(), r.start.size(), false);
  }
  parse(r, p, n, false);
}

std::string_view withoutBlanks(std::string_view s) {
  if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' ||
                        s.front() == '\n'))
    s.remove_prefix(1);
  return s;
}

}  // namespace

bool isAdxStart(std::string_view head) {
  std::string_view s = withoutBlanks(head);
  // The XML declaration, processing instructions and comments before the
  // root element.
  for (;;) {
    if (s.starts_with("<?")) {
      const std::size_t end = s.find("?>");
      if (end == std::string_view::npos) return false;
      s = withoutBlanks(s.substr(end + 2));
    } else if (s.starts_with("<!--")) {
      const std::size_t end = s.find("-->");
      if (end == std::string_view::npos) return false;
      s = withoutBlanks(s.substr(end + 3));
    } else {
      break;
    }
  }
  if (!s.starts_with("<ADX")) return false;
  const std::string_view after = s.substr(4);
  return after.empty() || after[0] == '>' || after[0] == ' ' || after[0] == '\t' ||
         after[0] == '\r' || after[0] == '\n' || after[0] == '/';
}

bool adx_readLog(std::FILE* f, bool band, AdifQsoHandler onQso, void* ctx, AdifStats* stats,
                 std::string_view head, AdifLeftOutHandler onLeftOut, AdxError* error) {
  Reader r;
  r.parser = XML_ParserCreate(nullptr);
  if (r.parser == nullptr) return false;
  XML_SetUserData(r.parser, &r);
  XML_SetElementHandler(r.parser, onStart, onEnd);
  XML_SetCharacterDataHandler(r.parser, onText);
  startAdifFeed(r.adif, band, onQso, ctx, onLeftOut);
  const bool ok = feedHeadAndStream(head, f, parseBlock, &r);
  if (ok) {
    if (!r.started) parse(r, r.start.data(), r.start.size(), false);
    parse(r, nullptr, 0, true);
  }
  if (error != nullptr) {
    *error = AdxError{};
    if (r.stopped) {
      error->line = static_cast<unsigned long>(XML_GetCurrentLineNumber(r.parser));
      error->what = XML_ErrorString(XML_GetErrorCode(r.parser));
    }
  }
  XML_ParserFree(r.parser);
  // A record that the malformed part broke off gives no card: it ends as a
  // record that the file ends in the middle of, in a field's data.
  AdifFeed& adif = r.adif;
  if (r.stopped && r.inRecord) feedAdif(adif, "<ADX_BROKEN_OFF:1>");
  const AdifStats counted = endAdifFeed(adif);
  if (stats != nullptr) *stats = counted;
  return ok;
}

}  // namespace morvak
