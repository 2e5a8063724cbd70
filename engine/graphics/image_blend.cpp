// The per-pixel loops here run over whole frames every frame: let GCC vectorise them even where
// that needs a remainder loop (its -O2 cost model does not). Clang does so at -O2 already.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
#endif

#include "engine/graphics/image_blend.h"

#include <algorithm>

#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

namespace {

// The mode is a template argument, so the choice is made at compile time and the pixel loop
// carries no switch.
template <BlendMode kMode>
void BlendRows(Image& destination, const Image& source, const BlitArea& area) {
    BlitRows(destination, source, area, [](uint16_t d, uint16_t s) {
        // The other modes have no such test because black acts there: under And it clears the
        // destination, under Invert it stores 0xFFFF.
        if constexpr (kSkipsBlackSource<kMode>) {
            if (s == 0) return d;
        }
        return CombinePixel<kMode>(d, s);
    });
}

template <BlendMode kMode>
void BlendFill(Image& image, const ClipBox& box, uint16_t colour) {
    // The pixel is the destination operand and the colour the source, which matters for Subtract:
    // red 10 less a colour's red 12 stops at 0.
    ForEachPixel(image, box, [colour](uint16_t p) { return CombinePixel<kMode>(p, colour); });
}

}  // namespace

void Image::BlitBlendRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                          BlendMode mode) {
    BlitArea area;
    // From here on only the clipped area is used, so the caller's rectangle may reach outside
    // either image.
    if (!ClipBlitArea(ClipBoxOf(*this), SourceWidth(src), SourceHeight(src), sx, sy, sw, sh, dx, dy, area)) return;
    switch (mode) {
        case BlendMode::Add: BlendRows<BlendMode::Add>(*this, src, area); break;
        case BlendMode::Subtract: BlendRows<BlendMode::Subtract>(*this, src, area); break;
        case BlendMode::And: BlendRows<BlendMode::And>(*this, src, area); break;
        case BlendMode::Or: BlendRows<BlendMode::Or>(*this, src, area); break;
        case BlendMode::Xor: BlendRows<BlendMode::Xor>(*this, src, area); break;
        case BlendMode::Invert: BlendRows<BlendMode::Invert>(*this, src, area); break;
    }
}

void Image::BlitBlend(const Image& src, int32_t dx, int32_t dy, BlendMode mode) {
    BlitBlendRect(src, 0, 0, src.width, src.height, dx, dy, mode);
}

void Image::FillRectBlend(int32_t left, int32_t top, int32_t right, int32_t bottom, uint16_t colour, BlendMode mode) {
    const ClipBox clip = ClipBoxOf(*this);
    // The edges are half-open, so a rectangle ending exactly at clip.left covers no column of the
    // clip.
    if (left >= clip.right || top >= clip.bottom || right <= clip.left || bottom <= clip.top) return;
    // The overlap of both rectangles: left -5 and right 40 in a clip of 0 to 30 leave columns 0 to
    // 29.
    const ClipBox box{std::max(left, clip.left), std::max(top, clip.top), std::min(right, clip.right),
                      std::min(bottom, clip.bottom)};
    // A reversed rectangle can pass the test above: left 20 and right 10 in that same clip do, yet
    // enclose nothing.
    if (box.IsEmpty()) return;
    // A fill combines every pixel, a black colour included; Invert fills with the complement, as
    // the blit does.
    switch (mode) {
        // There is no default case, so a value outside the six modes leaves the image unchanged.
        case BlendMode::Add: BlendFill<BlendMode::Add>(*this, box, colour); break;
        case BlendMode::Subtract: BlendFill<BlendMode::Subtract>(*this, box, colour); break;
        case BlendMode::And: BlendFill<BlendMode::And>(*this, box, colour); break;
        case BlendMode::Or: BlendFill<BlendMode::Or>(*this, box, colour); break;
        case BlendMode::Xor: BlendFill<BlendMode::Xor>(*this, box, colour); break;
        case BlendMode::Invert: BlendFill<BlendMode::Invert>(*this, box, colour); break;
    }
}
