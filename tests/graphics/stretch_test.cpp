// Nearest-neighbour stretching: the fixed-point opaque path, the float path, clipping and the
// sample positions that float rounding carries onto the source's edge.
#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "tests/graphics/image_test_support.h"

namespace {

constexpr uint16_t kBackground = 0x5555;

TEST(StretchBlitTest, EnlargesAndShrinksByNearestNeighbour) {
    const Image source = MakePattern(2, 2);
    // Opaque (fixed point), keyed with an absent key and translucent-free float path alike.
    for (bool useKey : {false, true}) {
        Image target = MakeImage(4, 4, kBackground);
        target.StretchBlit(source, 0, 0, 4, 4, kColourKey, 255, useKey);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) EXPECT_EQ(At(target, x, y), PatternPixel(x / 2, y / 2)) << useKey;
    }
    const Image wide = MakePattern(4, 2);
    for (bool useKey : {false, true}) {
        Image target = MakeImage(2, 1, kBackground);
        target.StretchBlit(wide, 0, 0, 2, 1, kColourKey, 255, useKey);
        EXPECT_EQ(At(target, 0, 0), PatternPixel(0, 0));
        EXPECT_EQ(At(target, 1, 0), PatternPixel(2, 0));
    }
}

TEST(StretchBlitTest, ClipsToTheClipRectangle) {
    const Image source = MakePattern(2, 1);
    // Two columns cut off on the left: the first drawn column samples source position 2 * 0.5.
    Image left = MakeImage(4, 1, kBackground);
    left.StretchBlit(source, -2, 0, 4, 1, 0, 255, false);
    EXPECT_EQ(At(left, 0, 0), PatternPixel(1, 0));
    EXPECT_EQ(At(left, 1, 0), PatternPixel(1, 0));
    EXPECT_EQ(At(left, 2, 0), kBackground);

    Image clipped = MakeImage(4, 4, kBackground);
    clipped.SetClipRect(0, 0, 2, 2);
    clipped.StretchBlit(source, 2, 0, 2, 2, 0, 255, false);   // wholly right of the clip
    clipped.StretchBlit(source, 0, 2, 2, 2, 0, 128, false);   // wholly below it
    clipped.StretchBlit(source, 0, 0, 0, 2, 0, 255, false);   // no width
    clipped.StretchBlit(source, 0, 0, 2, -2, 0, 255, false);  // negative height
    clipped.StretchBlit(source, 0, 0, 2, 2, 0, 0, false);     // alpha 0
    EXPECT_EQ(CountChanged(clipped, kBackground), 0);
    clipped.StretchBlit(source, 1, 1, 40, 40, 0, 255, false);
    EXPECT_EQ(Render(clipped, kBackground), "....\n.#..\n....\n....\n");
}

TEST(StretchBlitTest, RoundingNeverSamplesPastTheSourceEdge) {
    // A 3 x 2 source in a buffer with a poisoned column and row beyond it: stretched enormously and
    // seen only through its far corner, float rounding puts the first sample at position 3.0000002.
    const uint16_t corner = 0x0123;
    uint16_t* buffer = new uint16_t[12];
    for (int i = 0; i < 12; ++i) buffer[i] = i < 6 ? corner : 0xDEAD;
    Image source;
    ASSERT_TRUE(source.Attach(buffer, 3, 2));
    const int32_t w = 100000007;
    for (auto [alpha, useKey] : {std::pair{255, false}, std::pair{255, true}, std::pair{128, false}}) {
        Image target = MakeImage(1, 1, corner);
        target.StretchBlit(source, -(w - 1), -(w - 1), w, w, kColourKey, static_cast<uint8_t>(alpha), useKey);
        EXPECT_EQ(At(target, 0, 0), corner) << alpha << useKey;
    }
}

}  // namespace
