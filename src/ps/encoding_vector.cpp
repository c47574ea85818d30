#include "ps/encoding_vector.hpp"

#include <algorithm>

namespace morvak {

// The vector. Besides the letters of ISO Latin-1 it gives the accents at 00
// to 0D, the typewriter quote, grave and bar at their ASCII places (where the
// standard encoding has other glyphs), the typographic signs at 80 to 9F, and
// a few glyphs of eastern Europe in place of ISO Latin-1 ones.
constexpr std::array<VectorEntry, isoVecSize> isoVec = {{
    {0x00, "grave"},          {0x01, "acute"},          {0x02, "circumflex"},
    {0x03, "tilde"},          {0x04, "macron"},         {0x05, "breve"},
    {0x06, "dotaccent"},      {0x07, "dieresis"},       {0x08, "ring"},
    {0x09, "cedilla"},        {0x0A, "hungarumlaut"},   {0x0B, "ogonek"},
    {0x0C, "caron"},          {0x0D, "dotlessi"},       {0x27, "quotesingle"},
    {0x60, "grave"},          {0x7C, "bar"},            {0x82, "quotesinglbase"},
    {0x83, "florin"},         {0x84, "quotedblbase"},   {0x85, "ellipsis"},
    {0x86, "dagger"},         {0x87, "daggerdbl"},      {0x89, "perthousand"},
    {0x8A, "Scaron"},         {0x8B, "guilsinglleft"},  {0x8C, "OE"},
    {0x91, "quoteleft"},      {0x92, "quoteright"},     {0x93, "quotedblleft"},
    {0x94, "quotedblright"},  {0x95, "bullet"},         {0x96, "endash"},
    {0x97, "emdash"},         {0x99, "trademark"},      {0x9A, "scaron"},
    {0x9B, "guilsinglright"}, {0x9C, "oe"},             {0x9F, "Ydieresis"},
    {0xA0, "space"},          {0xA4, "currency"},       {0xA6, "brokenbar"},
    {0xA7, "section"},        {0xA8, "dieresis"},       {0xA9, "Eth"},
    {0xAA, "Scaron"},         {0xAB, "T"},              {0xAC, "Zcaron"},
    {0xAD, "hyphen"},         {0xAE, "registered"},     {0xAF, "Nj"},
    {0xB0, "degree"},         {0xB1, "plusminus"},      {0xB2, "twosuperior"},
    {0xB3, "threesuperior"},  {0xB4, "acute"},          {0xB5, "mu"},
    {0xB6, "paragraph"},      {0xB7, "periodcentered"}, {0xB8, "cedilla"},
    {0xB9, "eth"},            {0xBA, "scaron"},         {0xBB, "t"},
    {0xBC, "zcaron"},         {0xBD, "onehalf"},        {0xBE, "threequarters"},
    {0xBF, "nj"},             {0xC0, "Agrave"},         {0xC1, "Aacute"},
    {0xC2, "Acircumflex"},    {0xC3, "Atilde"},         {0xC4, "Adieresis"},
    {0xC5, "Aring"},          {0xC6, "AE"},             {0xC7, "Ccedilla"},
    {0xC8, "Ccaron"},         {0xC9, "Eacute"},         {0xCA, "Ecircumflex"},
    {0xCB, "Edieresis"},      {0xCC, "Igrave"},         {0xCD, "Iacute"},
    {0xCE, "Icircumflex"},    {0xCF, "Idieresis"},      {0xD0, "Eth"},
    {0xD1, "Ntilde"},         {0xD2, "Ograve"},         {0xD3, "Oacute"},
    {0xD4, "Ocircumflex"},    {0xD5, "Otilde"},         {0xD6, "Odieresis"},
    {0xD7, "multiply"},       {0xD8, "Oslash"},         {0xD9, "Ugrave"},
    {0xDA, "Uacute"},         {0xDB, "Ucircumflex"},    {0xDC, "Udieresis"},
    {0xDD, "Yacute"},         {0xDE, "Thorn"},          {0xDF, "germandbls"},
    {0xE0, "agrave"},         {0xE1, "aacute"},         {0xE2, "acircumflex"},
    {0xE3, "atilde"},         {0xE4, "adieresis"},      {0xE5, "aring"},
    {0xE6, "ae"},             {0xE7, "ccedilla"},       {0xE8, "ccaron"},
    {0xE9, "eacute"},         {0xEA, "ecircumflex"},    {0xEB, "edieresis"},
    {0xEC, "igrave"},         {0xED, "iacute"},         {0xEE, "icircumflex"},
    {0xEF, "idieresis"},      {0xF0, "eth"},            {0xF1, "ntilde"},
    {0xF2, "ograve"},         {0xF3, "oacute"},         {0xF4, "ocircumflex"},
    {0xF5, "otilde"},         {0xF6, "odieresis"},      {0xF7, "divide"},
    {0xF8, "oslash"},         {0xF9, "ugrave"},         {0xFA, "uacute"},
    {0xFB, "ucircumflex"},    {0xFC, "udieresis"},      {0xFD, "yacute"},
    {0xFE, "thorn"},          {0xFF, "ydieresis"},
}};

namespace {

// The Unicode characters that the glyphs of the vector stand for, by the
// standard glyph names. The glyphs "T" and "t" (AB and BB) are the plain
// letters, which stay at their ASCII places; "È", "è", "©", "£" and the
// other Latin-1 characters whose places the vector gives to other glyphs
// have no code. The digraphs "Nj" and "nj" (AF and BF) are missing from the
// standard printer fonts and would print as nothing: their characters are
// spelled out in letters instead (see spelledChars).
struct UnicodeGlyph {
  char32_t ch;
  const char* glyph;
};

constexpr UnicodeGlyph unicodeGlyphs[] = {
    {0x0027, "quotesingle"},    {0x0060, "grave"},          {0x007C, "bar"},
    {0x00A0, "space"},          {0x00A4, "currency"},       {0x00A6, "brokenbar"},
    {0x00A7, "section"},        {0x00A8, "dieresis"},       {0x00AD, "hyphen"},
    {0x00AE, "registered"},     {0x00AF, "macron"},         {0x00B0, "degree"},
    {0x00B1, "plusminus"},      {0x00B2, "twosuperior"},    {0x00B3, "threesuperior"},
    {0x00B4, "acute"},          {0x00B5, "mu"},             {0x00B6, "paragraph"},
    {0x00B7, "periodcentered"}, {0x00B8, "cedilla"},        {0x00BD, "onehalf"},
    {0x00BE, "threequarters"},  {0x00C0, "Agrave"},         {0x00C1, "Aacute"},
    {0x00C2, "Acircumflex"},    {0x00C3, "Atilde"},         {0x00C4, "Adieresis"},
    {0x00C5, "Aring"},          {0x00C6, "AE"},             {0x00C7, "Ccedilla"},
    {0x00C9, "Eacute"},         {0x00CA, "Ecircumflex"},    {0x00CB, "Edieresis"},
    {0x00CC, "Igrave"},         {0x00CD, "Iacute"},         {0x00CE, "Icircumflex"},
    {0x00CF, "Idieresis"},      {0x00D0, "Eth"},            {0x00D1, "Ntilde"},
    {0x00D2, "Ograve"},         {0x00D3, "Oacute"},         {0x00D4, "Ocircumflex"},
    {0x00D5, "Otilde"},         {0x00D6, "Odieresis"},      {0x00D7, "multiply"},
    {0x00D8, "Oslash"},         {0x00D9, "Ugrave"},         {0x00DA, "Uacute"},
    {0x00DB, "Ucircumflex"},    {0x00DC, "Udieresis"},      {0x00DD, "Yacute"},
    {0x00DE, "Thorn"},          {0x00DF, "germandbls"},     {0x00E0, "agrave"},
    {0x00E1, "aacute"},         {0x00E2, "acircumflex"},    {0x00E3, "atilde"},
    {0x00E4, "adieresis"},      {0x00E5, "aring"},          {0x00E6, "ae"},
    {0x00E7, "ccedilla"},       {0x00E9, "eacute"},         {0x00EA, "ecircumflex"},
    {0x00EB, "edieresis"},      {0x00EC, "igrave"},         {0x00ED, "iacute"},
    {0x00EE, "icircumflex"},    {0x00EF, "idieresis"},      {0x00F0, "eth"},
    {0x00F1, "ntilde"},         {0x00F2, "ograve"},         {0x00F3, "oacute"},
    {0x00F4, "ocircumflex"},    {0x00F5, "otilde"},         {0x00F6, "odieresis"},
    {0x00F7, "divide"},         {0x00F8, "oslash"},         {0x00F9, "ugrave"},
    {0x00FA, "uacute"},         {0x00FB, "ucircumflex"},    {0x00FC, "udieresis"},
    {0x00FD, "yacute"},         {0x00FE, "thorn"},          {0x00FF, "ydieresis"},
    {0x010C, "Ccaron"},         {0x010D, "ccaron"},         {0x0131, "dotlessi"},
    {0x0152, "OE"},             {0x0153, "oe"},             {0x0160, "Scaron"},
    {0x0161, "scaron"},         {0x0178, "Ydieresis"},      {0x017D, "Zcaron"},
    {0x017E, "zcaron"},         {0x0192, "florin"},         {0x02C6, "circumflex"},
    {0x02C7, "caron"},
    {0x02C9, "macron"},         {0x02D8, "breve"},          {0x02D9, "dotaccent"},
    {0x02DA, "ring"},           {0x02DB, "ogonek"},         {0x02DC, "tilde"},
    {0x02DD, "hungarumlaut"},   {0x03BC, "mu"},             {0x2013, "endash"},
    {0x2014, "emdash"},         {0x2018, "quoteleft"},      {0x2019, "quoteright"},
    {0x201A, "quotesinglbase"}, {0x201C, "quotedblleft"},   {0x201D, "quotedblright"},
    {0x201E, "quotedblbase"},   {0x2020, "dagger"},         {0x2021, "daggerdbl"},
    {0x2022, "bullet"},         {0x2026, "ellipsis"},       {0x2030, "perthousand"},
    {0x2039, "guilsinglleft"},  {0x203A, "guilsinglright"}, {0x2122, "trademark"},
};

constexpr std::size_t glyphCharsSize = std::size(unicodeGlyphs);

// Characters written as plain letters: the digraphs of the Nj family.
struct SpelledChar {
  char32_t ch;
  const char* letters;
};
constexpr SpelledChar spelledChars[] = {
    {0x01CA, "NJ"},
    {0x01CB, "Nj"},
    {0x01CC, "nj"},
};

const char* spelledOut(char32_t ch) {
  for (const SpelledChar& s : spelledChars)
    if (s.ch == ch) return s.letters;
  return nullptr;
}

constexpr bool sameName(const char* a, const char* b) {
  while (*a != '\0' && *a == *b) {
    ++a;
    ++b;
  }
  return *a == *b;
}

// The code a character is written as: of the codes that carry its glyph, the
// one equal to the character itself, otherwise the lowest; -1 when none.
constexpr int chooseCode(char32_t ch, const char* glyph) {
  int lowest = -1;
  for (const VectorEntry& e : isoVec) {
    if (!sameName(e.glyph, glyph)) continue;
    if (e.code == ch) return e.code;
    if (lowest < 0) lowest = e.code;
  }
  return lowest;
}

constexpr std::array<GlyphChar, glyphCharsSize> buildGlyphChars() {
  std::array<GlyphChar, glyphCharsSize> t{};
  for (std::size_t k = 0; k < glyphCharsSize; ++k) {
    const int code = chooseCode(unicodeGlyphs[k].ch, unicodeGlyphs[k].glyph);
    t[k] = {unicodeGlyphs[k].ch, unicodeGlyphs[k].glyph,
            static_cast<unsigned char>(code < 0 ? 0 : code)};
  }
  return t;
}

constexpr bool wellFormed() {
  for (std::size_t k = 1; k < isoVec.size(); ++k)
    if (isoVec[k - 1].code >= isoVec[k].code) return false;
  for (std::size_t k = 0; k < glyphCharsSize; ++k) {
    if (chooseCode(unicodeGlyphs[k].ch, unicodeGlyphs[k].glyph) < 0) return false;
    if (k > 0 && unicodeGlyphs[k - 1].ch >= unicodeGlyphs[k].ch) return false;
    // ASCII characters are never moved.
    if (unicodeGlyphs[k].ch < 0x80 &&
        chooseCode(unicodeGlyphs[k].ch, unicodeGlyphs[k].glyph) != int(unicodeGlyphs[k].ch))
      return false;
  }
  return true;
}
static_assert(wellFormed(), "vector codes ascending, characters ascending, every glyph present");

constexpr std::array<GlyphChar, glyphCharsSize> glyphTable = buildGlyphChars();

// The character of the well-formed UTF-8 sequence at the start of s and its
// length in bytes; a length of 0 when s does not start with one.
struct Decoded {
  char32_t ch = 0;
  std::size_t len = 0;
};

Decoded decodeUtf8(std::string_view s) {
  const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  const auto cont = [&](std::size_t k) { return k < s.size() && (b(k) & 0xC0) == 0x80; };
  if (s.empty()) return {};
  const unsigned char lead = b(0);
  if (lead < 0x80) return {lead, 1};
  std::size_t len = 0;
  unsigned char lo = 0x80, hi = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    len = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    len = 3;
    if (lead == 0xE0) lo = 0xA0;  // shorter forms are overlong
    if (lead == 0xED) hi = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    len = 4;
    if (lead == 0xF0) lo = 0x90;
    if (lead == 0xF4) hi = 0x8F;  // beyond U+10FFFF
  } else {
    return {};
  }
  if (s.size() < len || b(1) < lo || b(1) > hi) return {};
  for (std::size_t k = 2; k < len; ++k)
    if (!cont(k)) return {};
  char32_t ch = lead & (0x7F >> len);
  for (std::size_t k = 1; k < len; ++k) ch = (ch << 6) | (b(k) & 0x3F);
  return {ch, len};
}

}  // namespace

std::string vectorPair(const VectorEntry& e) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out = "16#";
  if (e.code >= 16) out += hex[e.code >> 4];
  out += hex[e.code & 15];
  out += '/';
  out += e.glyph;
  return out;
}

const GlyphChar* glyphChars() { return glyphTable.data(); }
std::size_t glyphCharCount() { return glyphTable.size(); }

int vectorCode(char32_t ch) {
  if (ch < 0x80) return static_cast<int>(ch);
  const auto it = std::lower_bound(glyphTable.begin(), glyphTable.end(), ch,
                                   [](const GlyphChar& g, char32_t c) { return g.ch < c; });
  if (it == glyphTable.end() || it->ch != ch) return -1;
  return it->code;
}

std::string utf8ToVector(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const Decoded d = decodeUtf8(text.substr(i));
    if (d.len == 0) {
      out += text[i++];  // not UTF-8: the byte as it stands
      continue;
    }
    const int code = d.len > 1 ? vectorCode(d.ch) : -1;
    const char* letters = d.len > 1 ? spelledOut(d.ch) : nullptr;
    if (code >= 0)
      out += static_cast<char>(code);
    else if (letters != nullptr)
      out += letters;
    else
      out.append(text.substr(i, d.len));
    i += d.len;
  }
  return out;
}

}  // namespace morvak
