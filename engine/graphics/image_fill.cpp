// The per-pixel loops here run over whole frames every frame: let GCC vectorise them even where
// that needs a remainder loop (its -O2 cost model does not). Clang does so at -O2 already.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
#endif

#include <algorithm>
#include <cstring>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

void Image::Clear() { Fill(0); }

void Image::Fill(uint16_t colour) {
    if (!pixels) return;
    if (HasClip()) {
        FillRect(clipLeft, clipTop, clipRight, clipBottom, colour, 255);
        return;
    }
    std::fill_n(pixels, static_cast<size_t>(width) * height, colour);
}

void Image::FillRect(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, uint8_t alpha) {
    const ClipBox clip = ClipBoxOf(*this);
    if (left >= clip.right || top >= clip.bottom || right <= clip.left || bottom <= clip.top) return;
    const ClipBox box{std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                      std::min(bottom, clip.bottom)};
    if (box.IsEmpty()) return;

    if (alpha == 255) {
        if (colour == 0 && box.left == 0 && box.right == width) {
            // Whole rows: one clear of the block.
            std::memset(pixels + static_cast<int64_t>(box.top) * width, 0,
                        static_cast<size_t>(box.bottom - box.top) * width * 2);
            return;
        }
        ForEachPixel(*this, box, [colour](uint16_t) { return colour; });
        return;
    }
    const int32_t a = AlphaWeight(alpha);
    if (a == 0) return;
    ForEachPixel(*this, box, [colour, a](uint16_t p) { return Blend565(p, colour, a); });
}

void Image::ReplaceColour(uint16_t from, uint16_t to) {
    ForEachPixel(*this, ClipBoxOf(*this), [from, to](uint16_t p) { return p == from ? to : p; });
}
