// Reads arbitrary bytes as a font picture (a BMP whose top row marks the glyphs), builds its glyph
// table and draws every character with it, into a small picture and past its edges.
#include <cstdint>
#include <string>

#include "engine/graphics/bitmap_font.h"
#include "engine/resources/bmp_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (1u << 22)) return 0;
    uint16_t* pixels = nullptr;
    int32_t width = 0, height = 0;
    if (Failed(DecodeBmp(data, static_cast<int32_t>(size), &pixels, &width, &height))) return 0;
    BitmapFont font;
    const bool made = font.CreateFromPixels(pixels, width, height);
    delete[] pixels;
    if (!made || !font.BuildGlyphTable()) return 0;

    std::string text;
    for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
    Image target;
    if (!target.Create(64, 32)) return 0;
    font.SetCharSpacing(-3);
    for (const int x : {-40, 0, 50}) {
        font.DrawTextTo(&target, x, -5, 0, text.c_str());
        font.DrawTextTo(&target, x, 20, 0, text.c_str());
    }
    return 0;
}
