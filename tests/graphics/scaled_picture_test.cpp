// The window's own pixels written from the RGB 565 picture: every destination pixel against the
// nearest-neighbour rule worked out on its own, at integer and uneven scales, for every layout a
// window surface comes in, with the border around the area left alone; and a rectangle's write
// touching exactly the pixels it reports.
#include "engine/graphics/scaled_picture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/core/random.h"

namespace {

// The surface is filled with this byte before a write, so a pixel whose bytes all still hold it
// counts as not written.
constexpr uint8_t kUntouched = 0xA5;

struct Layout {
    const char* name;
    // The values are bytes per pixel, then the red, green, blue and alpha masks. A zero alpha mask
    // means that the remaining bits are expected to be zero.
    PixelLayout layout;
};

// The rectangle test takes entry 0 and builds its surface with four bytes per pixel, so the first
// entry has to stay a four-byte layout.
const Layout kLayouts[] = {
    {"XRGB8888", {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0}},
    {"ARGB8888", {4, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}},
    {"XBGR8888", {4, 0x000000FF, 0x0000FF00, 0x00FF0000, 0}},
    {"RGB565", {2, 0xF800, 0x07E0, 0x001F, 0}},
    {"RGB555", {2, 0x7C00, 0x03E0, 0x001F, 0}},
    {"RGB24", {3, 0xFF0000, 0x00FF00, 0x0000FF, 0}},
};

// The colour of a 565 pixel in a layout, channel by channel, the long way.
uint32_t Expected(uint16_t pixel, const PixelLayout& layout) {
    // Widens the channel to eight bits, then keeps as many top bits as the mask has. Green 33 of
    // 63 gives (33 * 255 + 31) / 63 = 134, and the five-bit green of RGB555 gets 134 >> 3 = 16.
    auto channel = [](uint32_t value, int bits, uint32_t mask) {
        // Adding half the divisor rounds to the nearest value: 16 of 31 becomes 4095 / 31 = 132.
        const uint32_t eight = bits == 5 ? (value * 255 + 15) / 31 : (value * 255 + 31) / 63;
        // The mask must be one unbroken run of bits, not zero and not reaching bit 31, or the
        // loops would shift past the end of the word.
        int shift = 0, width = 0;
        while (((mask >> shift) & 1) == 0) ++shift;
        while (((mask >> (shift + width)) & 1) != 0) ++width;
        return (eight >> (8 - width)) << shift;
    };
    // The alpha mask goes in whole, so a layout with alpha expects fully opaque pixels. It does
    // not pass through the lambda, whose loops could not measure a mask that reaches bit 31.
    return channel(pixel >> 11, 5, layout.redMask) | channel((pixel >> 5) & 0x3F, 6, layout.greenMask) |
           channel(pixel & 0x1F, 5, layout.blueMask) | layout.alphaMask;
}

// Puts the pixel together from its lowest byte upwards, so the bytes 11 22 33 (hex) read as
// 0x332211. Going byte by byte also handles three-byte pixels and addresses that are not aligned.
uint32_t ReadPixel(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = 0; i < bytes; ++i) value |= static_cast<uint32_t>(at[i]) << (8 * i);
    return value;
}

struct Surface {
    int width, height, bytes, pitch;
    std::vector<uint8_t> pixels;
    // Eight spare bytes end each row, so the pitch differs from width times bytes. A 13-pixel row
    // of RGB24 takes 39 + 8 = 47 bytes, and a writer that ignored the pitch would skew the
    // picture.
    Surface(int w, int h, int b) : width(w), height(h), bytes(b), pitch(w * b + 8) {
        pixels.assign(static_cast<size_t>(pitch) * h, kUntouched);
    }
    uint32_t At(int x, int y) const { return ReadPixel(pixels.data() + y * pitch + x * bytes, bytes); }
    // Holds only if no byte of the pixel changed, so a partial write that spills over from a
    // neighbour is noticed too.
    bool Untouched(int x, int y) const {
        for (int i = 0; i < bytes; ++i)
            if (pixels[static_cast<size_t>(y * pitch + x * bytes + i)] != kUntouched) return false;
        return true;
    }
};

std::vector<uint16_t> RandomPicture(int width, int height) {
    std::vector<uint16_t> picture(static_cast<size_t>(width) * height);
    for (uint16_t& pixel : picture) pixel = static_cast<uint16_t>(Random() ^ (Random() << 1));
    // The two fixed entries need a picture of at least two pixels.
    picture[0] = 0xFFFF;  // white and black are among them
    picture[1] = 0;
    return picture;
}

TEST(ScaledPictureTest, EveryPixelShowsItsNearestPicturePixelInEveryLayout) {
    ResetRandom();
    struct Case {
        int width, height, areaWidth, areaHeight;
    };
    // Scale 1, 2 and 3, an uneven stretch (2.5 and 1.5), and a shrink.
    const Case cases[] = {{8, 6, 8, 6}, {8, 6, 16, 12}, {7, 5, 21, 15}, {8, 6, 20, 9}, {9, 7, 4, 3}};
    for (const Layout& layout : kLayouts)
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << layout.name << ", " << c.width << "x" << c.height << " to "
                                            << c.areaWidth << "x" << c.areaHeight);
            const std::vector<uint16_t> picture = RandomPicture(c.width, c.height);
            // With the area placed at (2, 3), the five extra columns leave two on the left and
            // three on the right, and the four extra rows leave three above and one below.
            Surface surface(c.areaWidth + 5, c.areaHeight + 4, layout.layout.bytesPerPixel);
            ScaledPicture scaled;
            scaled.Configure(c.width, c.height, 2, 3, c.areaWidth, c.areaHeight, layout.layout);
            // The full picture is passed as the rectangle, so the reported area must be the whole
            // configured one, including its offset of (2, 3).
            const PixelArea written =
                scaled.Write(picture.data(), c.width, 0, 0, c.width, c.height, surface.pixels.data(), surface.pitch);
            EXPECT_EQ(written.left, 2);
            EXPECT_EQ(written.top, 3);
            EXPECT_EQ(written.right, 2 + c.areaWidth);
            EXPECT_EQ(written.bottom, 3 + c.areaHeight);
            for (int y = 0; y < surface.height; ++y)
                for (int x = 0; x < surface.width; ++x) {
                    const bool inside = x >= 2 && x < 2 + c.areaWidth && y >= 3 && y < 3 + c.areaHeight;
                    if (!inside) {
                        ASSERT_TRUE(surface.Untouched(x, y)) << "border pixel " << x << "," << y;
                        continue;
                    }
                    // Integer division rounds down. Stretching 8 columns to 20 shows column 0
                    // three times (0, 8 and 16 over 20), then column 1 twice (24 and 32 over 20).
                    // Shrinking 9 columns to 4 picks columns 0, 2, 4 and 6.
                    const int px = (x - 2) * c.width / c.areaWidth, py = (y - 3) * c.height / c.areaHeight;
                    ASSERT_EQ(surface.At(x, y),
                              Expected(picture[static_cast<size_t>(py * c.width + px)], layout.layout))
                        << "pixel " << x << "," << y;
                }
        }
}

TEST(ScaledPictureTest, ARectangleWritesExactlyTheAreaItReports) {
    ResetRandom();
    const PixelLayout layout = kLayouts[0].layout;
    struct Case {
        int areaWidth, areaHeight, left, top, right, bottom;
    };
    // On a 10 by 8 picture: inside, at the edges, clipped, empty and inverted rectangles.
    const Case cases[] = {{20, 16, 3, 2, 6, 5},   {25, 12, 3, 2, 6, 5},   {20, 16, 0, 0, 10, 1}, {20, 16, 9, 7, 10, 8},
                          {20, 16, -4, -2, 3, 2}, {20, 16, 8, 6, 30, 20}, {20, 16, 4, 4, 4, 6},  {20, 16, 6, 5, 2, 1}};
    // At 25 by 12, columns 3 to 5 cover x 8 to 14, as 7 * 10 / 25 is still 2 and 15 * 10 / 25 is
    // already 6. Rows 2 to 4 cover y 3 to 7, so the area is (8, 3) to (15, 8).
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "area " << c.areaWidth << "x" << c.areaHeight << ", rectangle " << c.left
                                        << "," << c.top << " to " << c.right << "," << c.bottom);
        const std::vector<uint16_t> picture = RandomPicture(10, 8);
        Surface surface(c.areaWidth, c.areaHeight, 4);
        ScaledPicture scaled;
        scaled.Configure(10, 8, 0, 0, c.areaWidth, c.areaHeight, layout);
        const PixelArea reported = scaled.AreaOf(c.left, c.top, c.right, c.bottom);
        const PixelArea written =
            scaled.Write(picture.data(), 10, c.left, c.top, c.right, c.bottom, surface.pixels.data(), surface.pitch);
        // The two areas must agree in all their bounds, for empty and inverted rectangles as well.
        EXPECT_EQ(std::memcmp(&reported, &written, sizeof reported), 0);
        for (int y = 0; y < c.areaHeight; ++y)
            for (int x = 0; x < c.areaWidth; ++x) {
                const int px = x * 10 / c.areaWidth, py = y * 8 / c.areaHeight;
                // The rectangle needs no clipping here because px stays in 0 to 9 and py in 0 to
                // 7. With left -4 and right 3 it selects columns 0 to 2, and an inverted rectangle
                // selects nothing.
                const bool inRectangle = px >= c.left && px < c.right && py >= c.top && py < c.bottom;
                const bool inArea = x >= written.left && x < written.right && y >= written.top && y < written.bottom;
                ASSERT_EQ(inRectangle, inArea) << "pixel " << x << "," << y;
                if (inArea) ASSERT_EQ(surface.At(x, y), Expected(picture[static_cast<size_t>(py * 10 + px)], layout));
                else ASSERT_TRUE(surface.Untouched(x, y));
            }
    }
}

}  // namespace
