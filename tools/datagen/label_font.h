#pragma once

#include <cstdint>

// A 5 by 7 pixel font of printable ASCII for the captions of the contact sheets. It is the
// generator's own: the game's fonts are data the generator makes, and may be missing or broken
// while someone works on them, which is when the sheets are most useful.
namespace datagen {

constexpr int kLabelGlyphWidth = 5;
constexpr int kLabelGlyphHeight = 7;
constexpr int kLabelAdvance = kLabelGlyphWidth + 1;

// Column c (0..4) of the glyph of code: bit r set means row r (0 at the top) is inked. Codes
// outside 32..126 have the glyph of '?'.
uint8_t LabelGlyphColumn(unsigned char code, int column);

}  // namespace datagen
