#pragma once

#include <cstdint>

class Image;

// How a font puts its glyphs on the target.
enum class GlyphMode : uint32_t {
    ColourKey = 0,  // the cell's pixels, 0xF81F transparent
    Solid = 1,      // one colour through the cell's blue channel as coverage (0 none .. 31 full)
    Textured = 2,   // a picture of the font picture's size, through the same coverage
    Opaque = 3,     // the cell copied as it stands
};

// A plain record, copied whole: callers save a font's style, change it and put it back.
struct TextStyle {
    GlyphMode mode = GlyphMode::ColourKey;
    // Solid and Textured: a shadow under every glyph. Opaque: the character-spacing gap after every
    // glyph is filled, so that an opaque line has no holes.
    uint8_t shadow = 0;
    int32_t shadowDx = 1;
    int32_t shadowDy = 1;
    uint16_t shadowColour = 0;
    uint16_t colour = 0xFFFF;        // Solid glyphs
    const Image* texture = nullptr;  // Textured glyphs; not owned
};
