#pragma once

#include <cstdint>

// The game's text is single-byte Windows-1252 and its font pictures hold glyphs 32..255 in that
// order; the typefaces they are drawn from are indexed by Unicode.
namespace datagen::fonts {

constexpr int kFirstCode = 32;
constexpr int kGlyphCount = 224;  // codes 32..255

// The Unicode character of a Windows-1252 code, or 0 for the codes that stand for nothing (DEL
// and the five holes of 0x80..0x9F), which get an empty glyph.
uint32_t UnicodeOfCode(uint8_t code);

// Windows-1252 text to draw in place of a code whose character the typeface lacks ("OE" for the
// ligature, "'" for a curly quote); null when there is none.
const char* StandInForCode(uint8_t code);

}  // namespace datagen::fonts
