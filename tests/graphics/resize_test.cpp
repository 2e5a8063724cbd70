// Resizing in place: nearest neighbour, exact halving, fixed-point and float bilinear sampling,
// and the sizes that cannot be made.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/graphics/image.h"
#include "tests/graphics/image_test_support.h"

namespace {

TEST(ResizeTest, RefusedSizesLeaveTheImageAsItWas) {
    Image image = MakePattern(4, 3);
    uint16_t* before = image.pixels;
    EXPECT_TRUE(image.Resize(4, 3, 0));  // already that size
    for (auto [w, h] :
         {std::pair{0, 3}, std::pair{4, 0}, std::pair{-2, -2}, std::pair{65536, 1}, std::pair{1, 100000}}) {
        for (uint32_t flags : {0u, kResizeNearest, kResizeFloatBilinear}) {
            EXPECT_FALSE(image.Resize(w, h, flags)) << w << "x" << h;
            EXPECT_EQ(image.pixels, before);
            EXPECT_EQ(image.width, 4);
            EXPECT_EQ(image.height, 3);
            EXPECT_EQ(At(image, 3, 2), PatternPixel(3, 2));
        }
    }
    Image empty;
    EXPECT_FALSE(empty.Resize(2, 2, 0));
    EXPECT_TRUE(empty.IsEmpty());
}

TEST(ResizeTest, NearestNeighbourRepeatsAndDropsPixels) {
    Image image = MakePattern(2, 2);
    image.SetClipRect(0, 0, 1, 1);
    ASSERT_TRUE(image.Resize(4, 4, kResizeNearest));
    EXPECT_FALSE(image.HasClip());
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(At(image, x, y), PatternPixel(x / 2, y / 2));
    Image shrink = MakePattern(4, 4);
    ASSERT_TRUE(shrink.Resize(2, 2, kResizeNearest));  // nearest, not the halving average
    EXPECT_EQ(At(shrink, 1, 1), PatternPixel(2, 2));
}

TEST(ResizeTest, ExactHalvingAveragesTwoByTwo) {
    // Row 0: red, black, green, blue. Row 1: red, red, white, black.
    const uint16_t pixels[] = {0xF800, 0x0000, 0x07E0, 0x001F, 0xF800, 0xF800, 0xFFFF, 0x0000};
    Image image;
    ASSERT_TRUE(image.CreateFromPixels(pixels, 4, 2));
    ASSERT_TRUE(image.Resize(2, 1, 0));
    EXPECT_EQ(At(image, 0, 0), 0xB800);  // red (31 + 0 + 31 + 31) >> 2 = 23
    EXPECT_EQ(At(image, 1, 0), 0x3BEF);  // red 31 >> 2 = 7, green 126 >> 2 = 31, blue 62 >> 2 = 15
}

// 101 x 51: black even columns, white odd ones, and a white last column and row.
Image Stripes() {
    Image image = MakeImage(101, 51, 0);
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 101; ++x)
            if (x % 2 == 1 || x == 100 || y == 50) image.pixels[y * 101 + x] = 0xFFFF;
    return image;
}

TEST(ResizeTest, OddSizesHalveByDroppingTheLastColumnAndRow) {
    Image image = Stripes();
    ASSERT_TRUE(image.Resize(50, 25, 0));
    for (int i = 0; i < 50 * 25; ++i) ASSERT_EQ(image.pixels[i], 0x7BEF) << i;  // half black, half white
    Image floatFlag = Stripes();
    ASSERT_TRUE(floatFlag.Resize(50, 25, kResizeFloatBilinear));  // halving wins over the flag
    EXPECT_EQ(std::memcmp(floatFlag.pixels, image.pixels, 50 * 25 * 2), 0);
}

TEST(ResizeTest, OtherSizesSampleBilinearlyInFixedPoint) {
    Image image = Stripes();
    ASSERT_TRUE(image.Resize(51, 25, 0));
    // stepX = trunc(101 / 51 * 4096) = 8111, stepY = trunc(51 / 25 * 4096) = 8355.
    EXPECT_EQ(At(image, 0, 0), 0x0000);  // exactly on black column 0
    EXPECT_EQ(At(image, 1, 0), 0x0020);  // fx 8111: column 1 (white) weighted 81/4096: green 1
    EXPECT_EQ(At(image, 2, 0), 0x0841);  // fx 16222: column 3 (white) weighted 3934, then column 4
    EXPECT_EQ(At(image, 25, 12), 0x7BEF);
    EXPECT_EQ(At(image, 50, 24), 0xFFFF);  // columns 99 and 100, both white
}

TEST(ResizeTest, EnlargingNeverSamplesPastTheSource) {
    // A 2 x 2 picture, black over white, in a buffer with a poisoned row after it. Output pixels
    // whose sample lies on the last row or column must read that row or column, not the poison.
    for (uint32_t flags : {0u, kResizeFloatBilinear, kResizeNearest}) {
        uint16_t* buffer = new uint16_t[6]{0x0000, 0x0000, 0xFFFF, 0xFFFF, 0xF800, 0xF800};
        Image image;
        ASSERT_TRUE(image.Attach(buffer, 2, 2));
        ASSERT_TRUE(image.Resize(4, 4, flags));
        const uint16_t rows[4] = {0x0000, flags == kResizeNearest ? uint16_t{0x0000} : uint16_t{0x7BEF}, 0xFFFF,
                                  0xFFFF};
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(At(image, x, y), rows[y]) << "flags " << flags << " at " << x << "," << y;
    }
    // Along a row too: the right neighbour of the last column is that column itself.
    for (uint32_t flags : {0u, kResizeFloatBilinear}) {
        const uint16_t pixels[] = {0x0000, 0x0000, 0xFFFF, 0xFFFF};
        Image image;
        ASSERT_TRUE(image.CreateFromPixels(pixels, 2, 2));
        ASSERT_TRUE(image.Resize(4, 2, flags));
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(At(image, x, 0), 0x0000) << flags << " column " << x;
            EXPECT_EQ(At(image, x, 1), 0xFFFF) << flags << " column " << x;
        }
    }
}

}  // namespace
