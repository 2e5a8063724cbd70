/*
 * Draws a whole source image scaled into a rectangle by picking the nearest lower source pixel for
 * each destination pixel. The rectangle is cut to the clip box first, and the source start is
 * moved along by the part cut off, so clipping does not shift the picture. Plain opaque copies
 * then step through the source in 16.16 fixed point, while keyed or translucent ones step in
 * floats.
 */
#include <algorithm>
#include <cstdint>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

namespace {

// 16.16 fixed point from a non-negative float, kept inside 32 bits.
uint64_t ToFixed16(float value) {
    const double scaled = static_cast<double>(value) * 65536.0;
    // 2.5 becomes 163840. Larger values stop at the 32-bit limit, while the 64-bit result leaves
    // the callers' running sums room to grow past it.
    return scaled >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint64_t>(scaled);
}

}  // namespace

void Image::StretchBlit(const Image& src, int32_t x, int32_t y, int32_t w, int32_t h, uint16_t key, uint8_t alpha,
                        bool useKey) {
    const int32_t sourceWidth = SourceWidth(src);
    const int32_t sourceHeight = SourceHeight(src);
    // Must come before the divisions by w and h below; a negative size draws nothing rather than
    // mirroring.
    if (alpha == 0 || sourceWidth == 0 || sourceHeight == 0 || w <= 0 || h <= 0) return;
    const ClipBox clip = ClipBoxOf(*this);
    if (clip.IsEmpty()) return;

    const float stepX = static_cast<float>(sourceWidth) / static_cast<float>(w);
    const float stepY = static_cast<float>(sourceHeight) / static_cast<float>(h);
    // Added in 64 bits, since x + w may pass the int32_t range.
    const int64_t right = std::min<int64_t>(static_cast<int64_t>(x) + w, clip.right);
    const int64_t bottom = std::min<int64_t>(static_cast<int64_t>(y) + h, clip.bottom);
    int64_t left = x;
    int64_t top = y;
    float uStart = 0.0f;
    float vStart = 0.0f;
    if (left < clip.left) {
        // A source 10 wide drawn 20 wide has stepX 0.5; with x = -4 and a clip from 0, uStart is
        // 2, so drawing begins at source column 2.
        uStart = static_cast<float>(clip.left - left) * stepX;
        left = clip.left;
    }
    if (top < clip.top) {
        vStart = static_cast<float>(clip.top - top) * stepY;
        top = clip.top;
    }
    if (left >= right || top >= bottom) return;

    // Float rounding may carry a sample position onto the source's edge; the last column and row
    // are the furthest any read goes.
    const int64_t lastColumn = sourceWidth - 1;
    const int64_t lastRow = sourceHeight - 1;
    const int32_t count = static_cast<int32_t>(right - left);

    if (alpha == 255 && !useKey) {
        const uint64_t uFirst = ToFixed16(uStart);
        const uint64_t uStep = ToFixed16(stepX);
        const uint64_t vStep = ToFixed16(stepY);
        uint64_t v = ToFixed16(vStart);
        for (int64_t row = top; row < bottom; ++row, v += vStep) {
            const uint16_t* s = src.pixels + std::min<int64_t>(v >> 16, lastRow) * src.width;
            uint16_t* d = pixels + row * width + left;
            uint64_t u = uFirst;
            for (int32_t i = 0; i < count; ++i, u += uStep) d[i] = s[std::min<int64_t>(u >> 16, lastColumn)];
        }
        return;
    }

    const int32_t a = AlphaWeight(alpha);
    float v = vStart;
    for (int64_t row = top; row < bottom; ++row, v += stepY) {
        const uint16_t* s = src.pixels + std::min<int64_t>(static_cast<int64_t>(v), lastRow) * src.width;
        uint16_t* d = pixels + row * width + left;
        float u = uStart;
        for (int32_t i = 0; i < count; ++i, u += stepX) {
            const uint16_t p = s[std::min<int64_t>(static_cast<int64_t>(u), lastColumn)];
            // The key is compared with the raw source pixel, before any blending, and a match
            // leaves the destination as it was.
            if (useKey && p == key) continue;
            d[i] = alpha == 255 ? p : Blend565(d[i], p, a);
        }
    }
}
