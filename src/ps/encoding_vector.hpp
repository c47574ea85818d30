// The encoding vector ISOvec of the re-encoded card fonts, and the mapping of
// UTF-8 texts onto its codes.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace morvak {

// One pair of the vector: the code that is given a glyph, and the glyph name.
struct VectorEntry {
  unsigned char code;
  const char* glyph;
};

constexpr std::size_t isoVecSize = 131;

// The 131 pairs of ISOvec in ascending code order. Codes not listed keep the
// base font's own encoding.
extern const std::array<VectorEntry, isoVecSize> isoVec;

// One pair as the prolog writes it: "16#" and the code in upper-case
// hexadecimal without leading zeros, then the glyph name with its slash, as
// in "16#E5/aring".
std::string vectorPair(const VectorEntry& e);

// A Unicode character that has a glyph in the vector.
struct GlyphChar {
  char32_t ch;
  const char* glyph;
  unsigned char code;  // the code the character is written as
};

// Every Unicode character with a glyph in the vector, in ascending order of
// the character. Where a glyph stands at two codes, the code chosen is the
// one that equals the character's own value (the Latin-1 place: grave 60,
// acute B4, dieresis A8, cedilla B8, Eth D0, eth F0), and otherwise the lower
// one (Scaron 8A, scaron 9A), so that no character becomes a control code
// when a printable code shows the same glyph.
const GlyphChar* glyphChars();
std::size_t glyphCharCount();

// The vector code of a Unicode character, or -1 when the vector has no glyph
// for it. ASCII characters are their own codes.
int vectorCode(char32_t ch);

// A text with every well-formed UTF-8 sequence whose character has a glyph in
// the vector written as that one code byte, and the digraphs "NJ", "Nj" and
// "nj" (U+01CA to U+01CC) as their two letters. Everything else stays as it is,
// byte for byte: ASCII, characters without a glyph, and bytes that are no
// part of a well-formed sequence (8-bit code page texts, overlong forms,
// surrogates, a sequence cut short).
std::string utf8ToVector(std::string_view text);

}  // namespace morvak
