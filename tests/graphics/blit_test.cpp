// Source-rectangle clipping, shared by every blit family, and the keyed and opaque blits.
#include <gtest/gtest.h>

#include <climits>
#include <functional>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "tests/graphics/image_test_support.h"

namespace {

// Draws small known images onto a uniform background and compares every destination pixel with a
// value computed independently of the blit. A table of source rectangles with hand-worked landing
// areas is crossed with a table of blit families, each pairing a draw call with a function that
// predicts one pixel. A blit that clips wrongly, reads the wrong source pixel or writes outside
// its area therefore fails at a named case and coordinate. The remaining tests cover empty images,
// colour keys, the alpha limits and copies whose source and destination overlap.
constexpr uint16_t kBackground = 0xAAAA;

// One blit request and the area it must cover. For example, "clip rectangle" asks for 8 x 4 at (3,
// 1), which is columns 3..10 and rows 1..4. The clip leaves columns 5..10 and rows 2..4, so 6 x 3
// pixels land at (5, 2) and show the source from (2, 1).
struct ClipCase {
    const char* name;
    // (dx, dy) is where source pixel (sx, sy) would land before any clipping, even if that pixel
    // does not exist. Cutting the source rectangle on the left or top must therefore shift the
    // destination by the same amount: sx = -5 with dx = 10 starts drawing at column 15.
    int32_t sx, sy, sw, sh, dx, dy;
    bool narrowClip;  // destination clip rectangle (5, 2) - (12, 7) instead of the whole image
    // Where the blit must land: w x h destination pixels at (left, top) showing the source from
    // (fromX, fromY). w = 0 means nothing is drawn.
    int32_t left, top, w, h, fromX, fromY;
};

// Source 8 x 4, destination 20 x 10.
const ClipCase kClipCases[] = {
    {"whole source", 0, 0, 8, 4, 2, 1, false, 2, 1, 8, 4, 0, 0},
    {"negative sx moves the destination right", -5, 0, 8, 4, 10, 0, false, 15, 0, 3, 4, 0, 0},
    {"negative sy moves the destination down", 0, -2, 8, 4, 0, 0, false, 0, 2, 8, 2, 0, 0},
    {"width cut to the source", 6, 1, 100, 100, 0, 0, false, 0, 0, 2, 3, 6, 1},
    {"sub-rectangle", 2, 1, 3, 2, 4, 4, false, 4, 4, 3, 2, 2, 1},
    {"left of the destination", 0, 0, 8, 4, -3, 0, false, 0, 0, 5, 4, 3, 0},
    {"above the destination", 0, 0, 8, 4, 0, -3, false, 0, 0, 8, 1, 0, 3},
    {"at the right edge", 0, 0, 8, 4, 17, 8, false, 17, 8, 3, 2, 0, 0},
    {"clip rectangle", 0, 0, 8, 4, 3, 1, true, 5, 2, 6, 3, 2, 1},
    {"clip rectangle right and bottom", 0, 0, 8, 4, 10, 5, true, 10, 5, 2, 2, 0, 0},
    {"wholly left", 0, 0, 8, 4, -8, 0, false, 0, 0, 0, 0, 0, 0},
    {"wholly right", 0, 0, 8, 4, 20, 0, false, 0, 0, 0, 0, 0, 0},
    {"wholly below", 0, 0, 8, 4, 0, 10, false, 0, 0, 0, 0, 0, 0},
    {"left of the clip rectangle", 0, 0, 8, 4, -4, 2, true, 0, 0, 0, 0, 0, 0},
    {"sx at the source width", 8, 0, 8, 4, 0, 0, false, 0, 0, 0, 0, 0, 0},
    {"sy beyond the source", 0, 9, 8, 4, 0, 0, false, 0, 0, 0, 0, 0, 0},
    {"empty width", 0, 0, 0, 4, 0, 0, false, 0, 0, 0, 0, 0, 0},
    {"negative size", 0, 0, -3, -3, 0, 0, false, 0, 0, 0, 0, 0, 0},
    {"negative rectangle wholly left of the source", -10, 0, 8, 4, 0, 0, false, 0, 0, 0, 0, 0, 0},
    // Extremes whose 32-bit arithmetic would overflow.
    {"most negative sx", INT_MIN, 0, INT_MAX, 4, 0, 0, false, 0, 0, 0, 0, 0, 0},
    {"most negative sx, largest dx", INT_MIN, 0, 8, 4, INT_MAX, 0, false, 0, 0, 0, 0, 0, 0},
    {"largest size, most negative destination", 0, 0, INT_MAX, INT_MAX, INT_MIN, INT_MIN, false, 0, 0, 0, 0, 0, 0},
    {"largest size at the origin", 0, 0, INT_MAX, INT_MAX, 0, 0, false, 0, 0, 8, 4, 0, 0},
    {"negative sx with the largest width", -2, -1, INT_MAX, INT_MAX, 1, 1, false, 3, 2, 8, 4, 0, 0},
    {"largest destination", 0, 0, 8, 4, INT_MAX, INT_MAX, false, 0, 0, 0, 0, 0, 0},
};

struct Family {
    const char* name;
    std::function<void(Image& dst, const Image& src, const ClipCase& c)> blit;
    // Called only for pixels inside the landing area; everything outside must keep the background.
    std::function<uint16_t(uint16_t destination, uint16_t source)> expected;
};

// Each family drawn so that its result is predictable from the source pixel alone.
const Family kFamilies[] = {
    {"BlitRect", [](Image& d, const Image& s, const ClipCase& c) { d.BlitRect(s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy); },
     [](uint16_t, uint16_t s) { return s; }},
    {"BlitKeyedRect",
     [](Image& d, const Image& s, const ClipCase& c) {
         // The prediction returns the source pixel unconditionally, so it holds only while the
         // pattern contains no pixel equal to kColourKey.
         d.BlitKeyedRect(s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, kColourKey);
     },
     [](uint16_t, uint16_t s) { return s; }},
    {"BlitAlphaRect",
     [](Image& d, const Image& s, const ClipCase& c) { d.BlitAlphaRect(s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, 128); },
     [](uint16_t d, uint16_t s) { return Blend565(d, s, 32); }},
    {"BlitAlphaKeyedRect",
     [](Image& d, const Image& s, const ClipCase& c) {
         // Alpha 200 becomes weight 200 >> 2 = 50, the weight used in the prediction below.
         d.BlitAlphaKeyedRect(s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, 200, kColourKey);
     },
     [](uint16_t d, uint16_t s) { return Blend565(d, s, 50); }},
    {"BlitBlendRect",
     [](Image& d, const Image& s, const ClipCase& c) {
         d.BlitBlendRect(s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy, BlendMode::Xor);
     },
     [](uint16_t d, uint16_t s) { return static_cast<uint16_t>(d ^ s); }},
    {"BlitAlphaMask",
     [](Image& d, const Image& s, const ClipCase& c) { d.BlitAlphaMask(s, s, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy); },
     [](uint16_t d, uint16_t s) { return Blend565(d, s, (s & 31) * 2); }},
    {"FillThroughMask",
     [](Image& d, const Image& s, const ClipCase& c) {
         // The source serves as the mask here, so only its low five bits matter: blue 31 gives
         // weight 62, and blue 0 leaves the destination alone, which is also what a blend at
         // weight 0 yields.
         d.FillThroughMask(s, 0x07E0, c.sx, c.sy, c.sw, c.sh, c.dx, c.dy);
     },
     [](uint16_t d, uint16_t s) { return Blend565(d, 0x07E0, (s & 31) * 2); }},
};

TEST(BlitClipTest, EveryFamilyClipsTheSourceRectangleAlike) {
    const Image source = MakePattern(8, 4);
    for (const Family& family : kFamilies) {
        for (const ClipCase& c : kClipCases) {
            Image target = MakeImage(20, 10, kBackground);
            // Set after MakeImage, because creating an image resets its clip to the whole image.
            if (c.narrowClip) target.SetClipRect(5, 2, 12, 7);
            family.blit(target, source, c);
            for (int32_t y = 0; y < 10; ++y) {
                for (int32_t x = 0; x < 20; ++x) {
                    // With w = 0 this is false everywhere, so the "nothing is drawn" cases demand
                    // an untouched target and their other landing fields are not used.
                    const bool inside = x >= c.left && x < c.left + c.w && y >= c.top && y < c.top + c.h;
                    const uint16_t want =
                        inside ? family.expected(kBackground, PatternPixel(c.fromX + x - c.left, c.fromY + y - c.top))
                               : kBackground;
                    // Read through At, since GetPixel returns 0 outside the clip rectangle and
                    // would hide what those pixels hold.
                    ASSERT_EQ(At(target, x, y), want) << family.name << ", " << c.name << ", at " << x << "," << y;
                }
            }
        }
    }
}

TEST(BlitClipTest, EmptyImagesDrawNothing) {
    Image empty;
    Image target = MakeImage(4, 4, kBackground);
    target.Blit(empty, 0, 0);
    target.BlitAlpha(empty, 0, 0, 128);
    target.StretchBlit(empty, 0, 0, 4, 4, 0, 255, false);
    EXPECT_EQ(CountChanged(target, kBackground), 0);

    Image source = MakePattern(4, 4);
    // Now the empty image is the destination: with no pixel buffer behind it, any write would go
    // through a null pointer.
    empty.Blit(source, 0, 0);
    empty.BlitKeyed(source, 0, 0, kColourKey);
    empty.FillRect(0, 0, 4, 4, 0xFFFF, 255);
    empty.Fill(0xFFFF);
    empty.PutPixel(0, 0, 1);
    EXPECT_EQ(empty.GetPixel(0, 0), 0);
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(KeyedBlitTest, KeyPixelsLeaveTheDestination) {
    Image keyOnly = MakeImage(3, 3, kColourKey);
    Image target = MakePattern(5, 5);
    target.BlitKeyed(keyOnly, 1, 1, kColourKey);
    // Alpha 128 takes the blending route rather than the plain store, so the key has to be
    // honoured there too; the two stretches below repeat the pair with alpha 255 and 100.
    target.BlitAlphaKeyed(keyOnly, 1, 1, 128, kColourKey);
    target.StretchBlit(keyOnly, 0, 0, 5, 5, kColourKey, 255, true);
    target.StretchBlit(keyOnly, 0, 0, 5, 5, kColourKey, 100, true);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(At(target, x, y), PatternPixel(x, y));

    target.BlitRect(keyOnly, 0, 0, 3, 3, 1, 1);  // the opaque blit copies the key like any colour
    // CountChanged counts pixels that differ from the given colour, so the nine copied key pixels
    // drop out and the 16 around them remain.
    EXPECT_EQ(CountChanged(target, kColourKey), 25 - 9);
}

TEST(KeyedBlitTest, MixedPixelsAndOtherKeys) {
    // A sprite: key, red, key / white, key, blue.
    Image sprite;
    const uint16_t pixels[] = {kColourKey, 0xF800, kColourKey, 0xFFFF, kColourKey, 0x001F};
    ASSERT_TRUE(sprite.CreateFromPixels(pixels, 3, 2));

    Image opaque = MakeImage(3, 2, 0x0000);
    opaque.BlitKeyed(sprite, 0, 0, kColourKey);
    const uint16_t opaqueWant[] = {0x0000, 0xF800, 0x0000, 0xFFFF, 0x0000, 0x001F};
    Image half = MakeImage(3, 2, 0x0000);
    half.BlitAlphaKeyed(sprite, 0, 0, 128, kColourKey);
    // Weight 32 over black halves each channel, rounding down: red 31 becomes 15, giving 0x7800,
    // and white becomes (15, 31, 15), giving 0x7BEF.
    const uint16_t halfWant[] = {0x0000, 0x7800, 0x0000, 0x7BEF, 0x0000, 0x000F};
    Image full = MakeImage(3, 2, 0x0000);
    full.BlitAlphaKeyed(sprite, 0, 0, 255, kColourKey);  // alpha 255: exactly the keyed blit
    // A background found nowhere in the sprite, so a skipped pixel can be told from a copied one.
    Image blackKey = MakeImage(3, 2, 0x1111);
    blackKey.BlitKeyed(sprite, 0, 0, 0xF800);  // the key is a parameter: here red is transparent
    const uint16_t blackKeyWant[] = {kColourKey, 0x1111, kColourKey, 0xFFFF, kColourKey, 0x001F};
    // Rows are stored back to back, so index 3 is the first pixel of the second row.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(opaque.pixels[i], opaqueWant[i]) << i;
        EXPECT_EQ(half.pixels[i], halfWant[i]) << i;
        EXPECT_EQ(full.pixels[i], opaqueWant[i]) << i;
        EXPECT_EQ(blackKey.pixels[i], blackKeyWant[i]) << i;
    }
}

TEST(OpaqueBlitTest, AlphaLimitsAndFullRows) {
    Image source = MakePattern(6, 3);
    Image viaAlpha = MakeImage(6, 5, kBackground);
    // Alpha 255 must be an exact copy; blending at weight 63 would fall short, turning white over
    // black into 0xF7DE.
    viaAlpha.BlitAlpha(source, 0, 1, 255);
    Image viaBlit = MakeImage(6, 5, kBackground);
    viaBlit.Blit(source, 0, 1);  // equal widths from column 0: the block path
    Image none = MakeImage(6, 5, kBackground);
    none.BlitAlpha(source, 0, 1, 0);
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 6; ++x) {
            // The source's three rows are drawn from row 1, so rows 0 and 4 must keep the
            // background.
            const uint16_t want = y >= 1 && y <= 3 ? PatternPixel(x, y - 1) : kBackground;
            EXPECT_EQ(At(viaBlit, x, y), want);
            EXPECT_EQ(At(viaAlpha, x, y), want);
        }
    }
    EXPECT_EQ(CountChanged(none, kBackground), 0);
}

TEST(OpaqueBlitTest, ScrollingWithinOneImage) {
    for (int dy : {-1, 0, 1}) {
        for (int dx : {-1, 0, 1}) {
            // Rebuilt for each offset, because the copy overwrites part of its own source.
            Image image = MakePattern(6, 6);
            // Source and destination overlap, so the copy order matters. With dy = 1, copying top
            // row first would overwrite row 2 before it was read, and dx = 1 poses the same
            // problem within a row. The 4 x 4 block moves at most one pixel and so stays inside
            // the 6 x 6 image, unclipped.
            image.BlitRect(image, 1, 1, 4, 4, 1 + dx, 1 + dy);
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(At(image, 1 + dx + x, 1 + dy + y), PatternPixel(1 + x, 1 + y)) << dx << "," << dy;
        }
    }
}

}  // namespace
