// The per-pixel loops here run over whole frames every frame: let GCC vectorise them even where
// that needs a remainder loop (its -O2 cost model does not). Clang does so at -O2 already.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("tree-vectorize", "vect-cost-model=dynamic")
#endif

#include <cstring>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "engine/graphics/image_clip.h"

namespace {

bool ClipFrom(const Image& destination, const Image& source, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx,
              int32_t dy, BlitArea& area) {
    return ClipBlitArea(ClipBoxOf(destination), SourceWidth(source), SourceHeight(source), sx, sy, sw, sh, dx, dy,
                        area);
}

// Blend565 towards one colour, on red-and-blue and green as two integers (the form blend565.h
// states): half the work of three channels, for the short rows of glyphs where no vector lanes
// come into play. Equal to Blend565 for every pixel, colour and weight (tested).
class TowardsColour {
public:
    explicit TowardsColour(uint16_t colour) : rb_(colour & 0xF81F), g_(colour & 0x07E0) {}
    uint16_t operator()(uint16_t d, int32_t a) const {
        const int32_t rb = (d & 0xF81F) + (((rb_ - (d & 0xF81F)) * a) >> 6);
        const int32_t g = (d & 0x07E0) + (((g_ - (d & 0x07E0)) * a) >> 6);
        return static_cast<uint16_t>((rb & 0xF81F) | (g & 0x07E0));
    }

private:
    int32_t rb_, g_;
};

}  // namespace

void Image::BlitRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy) {
    BlitArea area;
    if (!ClipFrom(*this, src, sx, sy, sw, sh, dx, dy, area)) return;
    const size_t rowBytes = static_cast<size_t>(area.w) * 2;
    if (area.sx == 0 && area.dx == 0 && area.w == width && src.width == width) {
        // Full rows of equally wide images: one block.
        std::memmove(pixels + static_cast<int64_t>(area.dy) * width, src.pixels + static_cast<int64_t>(area.sy) * width,
                     rowBytes * area.h);
        return;
    }
    // Rows are moved rather than copied, and walked bottom-up when an image is blitted onto itself
    // further down, so that scrolling within one image reads no row it has already written.
    const bool upward = &src == this && area.dy > area.sy;
    for (int32_t i = 0; i < area.h; ++i) {
        const int32_t row = upward ? area.h - 1 - i : i;
        std::memmove(pixels + static_cast<int64_t>(area.dy + row) * width + area.dx,
                     src.pixels + static_cast<int64_t>(area.sy + row) * src.width + area.sx, rowBytes);
    }
}

void Image::Blit(const Image& src, int32_t dx, int32_t dy) { BlitRect(src, 0, 0, src.width, src.height, dx, dy); }

void Image::BlitKeyedRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                          uint16_t key) {
    BlitArea area;
    if (!ClipFrom(*this, src, sx, sy, sw, sh, dx, dy, area)) return;
    BlitRows(*this, src, area, [key](uint16_t d, uint16_t s) { return s == key ? d : s; });
}

void Image::BlitKeyed(const Image& src, int32_t dx, int32_t dy, uint16_t key) {
    BlitKeyedRect(src, 0, 0, src.width, src.height, dx, dy, key);
}

void Image::BlitAlphaRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                          uint8_t alpha) {
    if (alpha == 0) return;
    if (alpha == 255) {
        BlitRect(src, sx, sy, sw, sh, dx, dy);
        return;
    }
    BlitArea area;
    if (!ClipFrom(*this, src, sx, sy, sw, sh, dx, dy, area)) return;
    const int32_t a = AlphaWeight(alpha);
    BlitRows(*this, src, area, [a](uint16_t d, uint16_t s) { return Blend565(d, s, a); });
}

void Image::BlitAlpha(const Image& src, int32_t dx, int32_t dy, uint8_t alpha) {
    BlitAlphaRect(src, 0, 0, src.width, src.height, dx, dy, alpha);
}

void Image::BlitAlphaKeyedRect(const Image& src, int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy,
                               uint8_t alpha, uint16_t key) {
    if (alpha == 0) return;
    if (alpha == 255) {
        BlitKeyedRect(src, sx, sy, sw, sh, dx, dy, key);
        return;
    }
    BlitArea area;
    if (!ClipFrom(*this, src, sx, sy, sw, sh, dx, dy, area)) return;
    const int32_t a = AlphaWeight(alpha);
    BlitRows(*this, src, area, [a, key](uint16_t d, uint16_t s) { return s == key ? d : Blend565(d, s, a); });
}

void Image::BlitAlphaKeyed(const Image& src, int32_t dx, int32_t dy, uint8_t alpha, uint16_t key) {
    BlitAlphaKeyedRect(src, 0, 0, src.width, src.height, dx, dy, alpha, key);
}

void Image::BlitAlphaMask(const Image& texture, const Image& mask, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                          int32_t dx, int32_t dy) {
    if (SourceWidth(texture) != SourceWidth(mask) || SourceHeight(texture) != SourceHeight(mask)) return;
    BlitArea area;
    if (!ClipFrom(*this, mask, sx, sy, sw, sh, dx, dy, area)) return;
    for (int32_t row = 0; row < area.h; ++row) {
        const int64_t sourceOffset = static_cast<int64_t>(area.sy + row) * mask.width + area.sx;
        const uint16_t* m = mask.pixels + sourceOffset;
        const uint16_t* t = texture.pixels + sourceOffset;
        uint16_t* d = pixels + static_cast<int64_t>(area.dy + row) * width + area.dx;
        for (int32_t i = 0; i < area.w; ++i) {
            if (m[i] != 0) d[i] = Blend565(d[i], t[i], MaskWeight(m[i]));
        }
    }
}

void Image::FillThroughMask(const Image& mask, uint16_t colour, int32_t sx, int32_t sy, int32_t sw, int32_t sh,
                            int32_t dx, int32_t dy) {
    BlitArea area;
    if (!ClipFrom(*this, mask, sx, sy, sw, sh, dx, dy, area)) return;
    const TowardsColour blend(colour);
    BlitRows(*this, mask, area, [blend](uint16_t d, uint16_t m) { return m == 0 ? d : blend(d, MaskWeight(m)); });
}
