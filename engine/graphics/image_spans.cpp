// The per-pixel loops here run over whole frames every frame: let GCC vectorise them even where
// that needs a remainder loop (its -O2 cost model does not). Clang does so at -O2 already.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
#endif

#include <algorithm>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

// Spans clip to the image bounds, not to the clip rectangle: the shapes built on them are drawn
// in full wherever they lie on the image.

void DrawSpan(Image& image, int64_t y, int64_t x1, int64_t x2, uint16_t colour, uint8_t alpha) {
    if (!image.pixels || y < 0 || y >= image.height || x2 < 0 || x1 >= image.width) return;
    const int64_t first = std::max<int64_t>(x1, 0);
    const int64_t end = std::min<int64_t>(x2, image.width);
    if (first >= end) return;
    uint16_t* p = image.pixels + y * image.width + first;
    const int64_t count = end - first;
    if (alpha == 255) {
        std::fill_n(p, count, colour);
        return;
    }
    const int32_t a = AlphaWeight(alpha);
    for (int64_t i = 0; i < count; ++i) p[i] = Blend565(p[i], colour, a);
}

void Image::HLine(int32_t y, int32_t x1, int32_t x2, uint16_t colour, uint8_t alpha) {
    DrawSpan(*this, y, x1, x2, colour, alpha);
}

void Image::VLine(int32_t x, int32_t y1, int32_t y2, uint16_t colour, uint8_t alpha) {
    if (!pixels || x < 0 || x >= width || y2 < 0 || y1 >= height) return;
    const int32_t first = std::max(y1, 0);
    const int32_t end = std::min<int32_t>(y2, height);
    uint16_t* p = pixels + static_cast<int64_t>(first) * width + x;
    for (int32_t row = first; row < end; ++row, p += width) *p = ApplyAlpha(*p, colour, alpha);
}

void Image::FrameRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, uint8_t alpha) {
    if (left >= width || top >= height || right < 1 || bottom < 1) return;
    HLine(top, left, right, colour, alpha);
    HLine(bottom - 1, left, right, colour, alpha);
    VLine(left, top + 1, bottom - 1, colour, alpha);
    VLine(right - 1, top + 1, bottom - 1, colour, alpha);
}
