#pragma once

#include <cstdint>

#include "engine/graphics/image.h"

// Internal helpers of the Image drawing code.

// A rectangle [left, right) x [top, bottom) that is known to lie inside an image.
struct ClipBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;

    bool IsEmpty() const { return left >= right || top >= bottom; }
    bool Contains(int64_t x, int64_t y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The image's clip rectangle, cut to its bounds so that a hand-set rectangle cannot lead drawing
// outside the buffer; empty for an image without pixels.
ClipBox ClipBoxOf(const Image& image);

// The whole image; empty for an image without pixels.
ClipBox BoundsOf(const Image& image);

// Width and height that may be read from a source image: 0 when it holds no pixels.
inline int32_t SourceWidth(const Image& image) { return image.pixels ? image.width : 0; }
inline int32_t SourceHeight(const Image& image) { return image.pixels ? image.height : 0; }

// A blit after clipping: w x h pixels from (sx, sy) of the source to (dx, dy) of the
// destination, all inside both images.
struct BlitArea {
    int32_t sx;
    int32_t sy;
    int32_t dx;
    int32_t dy;
    int32_t w;
    int32_t h;
};

// Clips a source rectangle against the source size and the destination's clip box. False when
// nothing is left to draw. The arithmetic is 64-bit, so no coordinate can overflow it.
bool ClipBlitArea(const ClipBox& destination, int32_t sourceWidth, int32_t sourceHeight, int32_t sx, int32_t sy,
                  int32_t sw, int32_t sh, int32_t dx, int32_t dy, BlitArea& out);

// Walks the rows of a clipped blit: pixel = op(destination pixel, source pixel).
template <typename PixelOp>
void BlitRows(Image& destination, const Image& source, const BlitArea& area, PixelOp op) {
    for (int32_t row = 0; row < area.h; ++row) {
        uint16_t* d = destination.pixels + static_cast<int64_t>(area.dy + row) * destination.width + area.dx;
        const uint16_t* s = source.pixels + static_cast<int64_t>(area.sy + row) * source.width + area.sx;
        for (int32_t i = 0; i < area.w; ++i) d[i] = op(d[i], s[i]);
    }
}

// Walks the rows of a rectangle inside an image: pixel = op(pixel).
template <typename PixelOp>
void ForEachPixel(Image& image, const ClipBox& box, PixelOp op) {
    const int32_t count = box.right - box.left;
    for (int32_t y = box.top; y < box.bottom; ++y) {
        uint16_t* p = image.pixels + static_cast<int64_t>(y) * image.width + box.left;
        for (int32_t i = 0; i < count; ++i) p[i] = op(p[i]);
    }
}

// A span on row y from column x1 up to x2 (excluded), cut to the image bounds; 64-bit so that
// shapes far outside the image can hand over their spans unchecked.
void DrawSpan(Image& image, int64_t y, int64_t x1, int64_t x2, uint16_t colour, uint8_t alpha);
