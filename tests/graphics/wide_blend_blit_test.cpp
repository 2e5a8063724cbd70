// The eight-pixel Add and Subtract blit must draw what the pixel-by-pixel blend blit draws, for
// any clipping and any width (the remainder after the groups of eight), and saturate each channel
// on its own.
#include "engine/graphics/wide_blend_blit.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/graphics/image.h"

namespace {

// Pixels whose channels sit at and beside their limits (where a wrong clamp or a carry into the
// next channel shows), black among them, in a scrambled order.
Image MakeEdgePixels(int32_t w, int32_t h, uint32_t seed) {
    std::vector<uint16_t> edges;
    for (int r : {0, 1, 15, 16, 30, 31})
        for (int g : {0, 1, 31, 32, 62, 63})
            for (int b : {0, 1, 15, 16, 30, 31}) edges.push_back(static_cast<uint16_t>(r << 11 | g << 5 | b));
    Image image;
    image.Create(w, h);
    uint32_t x = seed;
    for (int32_t i = 0; i < w * h; ++i) {
        x = x * 1103515245u + 12345u;
        image.pixels[i] = (x >> 28) < 3 ? static_cast<uint16_t>(x >> 8) : edges[(x >> 8) % edges.size()];
    }
    return image;
}

struct Placement {
    const char* what;
    int32_t sx, sy, sw, sh, dx, dy;
};

TEST(WideBlendBlitTest, DrawsWhatTheBlendBlitDraws) {
    const Placement placements[] = {
        {"inside", 0, 0, 29, 19, 5, 3},
        {"past the clip's left", 0, 0, 29, 19, -7, 4},
        {"past the clip's top", 0, 0, 29, 19, 6, -5},
        {"past the clip's right", 0, 0, 29, 19, 30, 2},
        {"past the clip's bottom", 0, 0, 29, 19, 1, 25},
        {"over every edge", 0, 0, 29, 19, -3, -2},
        {"a part of the source", 3, 2, 17, 9, 8, 8},
        {"a rectangle beyond the source", -4, -3, 40, 30, 2, 2},
        {"wholly outside", 0, 0, 29, 19, 60, 0},
    };
    const BlendMode modes[] = {BlendMode::Add, BlendMode::Subtract, BlendMode::Or, BlendMode::Xor};
    const Image source = MakeEdgePixels(29, 19, 7);
    for (const BlendMode mode : modes) {
        for (const Placement& p : placements) {
            // Every width up to the placement's at this place, so that each remainder after the
            // groups of eight is drawn.
            for (int32_t sw = 1; sw <= p.sw; ++sw) {
                Image plain = MakeEdgePixels(41, 27, 99);
                plain.SetClipRect(2, 1, 38, 26);
                Image fast = MakeEdgePixels(41, 27, 99);
                fast.SetClipRect(2, 1, 38, 26);
                plain.BlitBlendRect(source, p.sx, p.sy, sw, p.sh, p.dx, p.dy, mode);
                BlitBlendRectWide(fast, source, p.sx, p.sy, sw, p.sh, p.dx, p.dy, mode);
                ASSERT_EQ(0, std::memcmp(plain.pixels, fast.pixels, 41 * 27 * sizeof(uint16_t)))
                    << p.what << ", width " << sw << ", mode " << static_cast<int>(mode);
            }
        }
    }
}

TEST(WideBlendBlitTest, EachChannelSaturatesAlone) {
    struct Case {
        uint16_t d, s;
        BlendMode mode;
        uint16_t expected;
    };
    const Case cases[] = {
        {0xF800, 0x0800, BlendMode::Add, 0xF800},  // red full: green and blue stay 0
        {0x07E0, 0x0020, BlendMode::Add, 0x07E0},      {0x001F, 0x0001, BlendMode::Add, 0x001F},
        {0x8410, 0x8410, BlendMode::Add, 0xFFFF},  // half of each, twice, reaches each limit
        {0x1234, 0x0000, BlendMode::Add, 0x1234},      {0x0800, 0xF800, BlendMode::Subtract, 0x0000},
        {0x0821, 0x07FF, BlendMode::Subtract, 0x0800},  // green and blue stop at 0, red keeps 1
        {0xFFFF, 0x8410, BlendMode::Subtract, 0x7BEF},
    };
    for (const Case& c : cases) {
        // Nine pixels: a group of eight and one more, each side of the split.
        Image target;
        target.Create(9, 1);
        target.Fill(c.d);
        Image source;
        source.Create(9, 1);
        source.Fill(c.s);
        BlitBlendWide(target, source, 0, 0, c.mode);
        for (int32_t x = 0; x < 9; ++x) EXPECT_EQ(c.expected, target.pixels[x]) << std::hex << c.d << " " << c.s;
    }
}

}  // namespace
