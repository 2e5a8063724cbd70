#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/graphics/bitmap_font.h"

// Draws lines of text as BitmapFont::DrawTextTo does, keeping the last drawing of each of a few
// lines: the pixels of the line's box before and after. A line drawn again with the same font (and
// build of it), style, spacing, text, place, flags and destination clipping onto the same pixels
// as last time gets last time's result copied in, in place of a blend per glyph pixel; the HUD
// draws the same lines over the same frame picture nearly every frame. Anything else draws as
// DrawTextTo, and the kept drawing is renewed. The pixels are the same either way.
class TextLineCache {
public:
    static constexpr int32_t kMaxLines = 32;
    // Larger boxes are drawn every time rather than kept.
    static constexpr int32_t kMaxPixels = 64 * 1024;

    int32_t DrawTextTo(const BitmapFont& font, Image* destination, int32_t x, int32_t y, uint32_t flags,
                       const char* text);
    void Clear() { lines.clear(); }
    // Lines whose kept drawing was copied in, counted since the cache was made.
    uint64_t Hits() const { return hits; }

private:
    struct Line {
        // What the drawing depends on besides the pixels under it.
        const BitmapFont* font = nullptr;
        uint32_t fontStamp = 0;
        const uint16_t* fontPixels = nullptr;
        TextStyle style;
        int32_t charSpacing = 0;
        const Image* destination = nullptr;
        const uint16_t* destinationPixels = nullptr;
        uint16_t destinationWidth = 0, destinationHeight = 0;
        uint16_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
        int32_t x = 0, y = 0;
        uint32_t flags = 0;
        std::string text;
        // The box clipped to the destination, and its pixels before and after the drawing.
        int32_t left = 0, top = 0, right = 0, bottom = 0;
        std::vector<uint16_t> before, after;
        int32_t width = 0;
        uint64_t lastUse = 0;

        bool Matches(const Line& other) const;
    };

    std::vector<Line> lines;
    uint64_t uses = 0;
    uint64_t hits = 0;
};
