#pragma once

// A font for tests that lay out or draw text without the game's art.

#include <gtest/gtest.h>

#include <cstdint>

#include "engine/graphics/bitmap_font.h"

namespace test_font {

constexpr uint16_t GlyphColour(int code) { return static_cast<uint16_t>(0x0100 + code); }

// Characters 32..127, each a solid 3 x 4 block of its own colour, GlyphColour (code) (the blank is
// transparent); with character spacing 1 every character advances 4 and rows are 4 high.
inline void PaintBlockFont(BitmapFont& font) {
    const int glyphs = 96;
    const int pictureWidth = glyphs * 4 - 1;
    ASSERT_TRUE(font.Create(pictureWidth, 5));
    font.Fill(0);
    for (int i = 0; i < glyphs; ++i) {
        for (int x = 0; x < 3; ++x) {
            font.pixels[i * 4 + x] = BitmapFont::kWidthColour;
            for (int y = 1; y < 5; ++y)
                font.pixels[y * pictureWidth + i * 4 + x] = i == 0 ? kColourKey : GlyphColour(32 + i);
        }
    }
    ASSERT_TRUE(font.BuildGlyphTable());
    font.SetCharSpacing(1);
}

}  // namespace test_font
