#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/text_style.h"
#include "tools/datagen/fonts_face.h"

class Image;

// Lays the glyphs of one font out as the picture that BitmapFont cuts: one strip of cells, left
// to right in code order, each marked in the top row by a run of 0x07FF as wide as the cell and
// followed by one unmarked column; the cells below hold what the font's glyph mode draws from.
namespace datagen::fonts {

struct Colour {
    uint8_t r = 0, g = 0, b = 0;
};

// How the cells are filled, after the glyph mode the game draws the font in:
// - Solid: coverage as grey (the engine reads the blue channel, 0..31) on black;
// - ColourKey: the glyph's colours on 0xF81F, with hard outer edges (there is no alpha);
// - Opaque: the glyph's colours anti-aliased onto black, which is copied along.
struct CellLook {
    GlyphMode mode = GlyphMode::Solid;
    int rim = 0;  // width in pixels of the dark outline round every glyph (not for Solid)
    // Cells as wide as the ink, spaced by the game alone, rather than the typeface's advances:
    // for rimmed glyphs (always) and for a monospaced pixel face, which this makes proportional.
    bool cutToInk = false;
    Colour fillTop, fillBottom;  // the glyph's face, shaded from the capitals' top to the baseline
    Colour rimColour;
};

// glyphs: the 224 characters 32..255, drawn at one size. Each cell is as wide as the glyph's ink
// and rim; blanks (glyphs without ink) are sized for the charSpacing the game adds after every
// glyph, so that word gaps come out as the typeface means them. False (with the reason) when a
// cell or the picture would be too wide for the font's tables.
bool BuildFontPicture(const std::vector<GlyphInk>& glyphs, const CellLook& look, int charSpacing, Image* picture,
                      std::string* error);

}  // namespace datagen::fonts
