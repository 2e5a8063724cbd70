// The one 565 blend, seen through every operation that draws translucently, and the per-channel
// blend modes. Expected values are worked out by hand from the 565 formula:
//   rb = (d & F81F) + ((((s & F81F) - (d & F81F)) * a) >> 6), g likewise with 07E0,
//   result = (rb & F81F) | (g & 07E0), a = alpha >> 2.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image.h"
#include "tests/graphics/image_test_support.h"

namespace {

struct BlendCase {
    uint16_t destination;
    uint16_t source;
    uint8_t alpha;
    uint16_t expected;
};

const BlendCase kBlendCases[] = {
    // a = 63: rb = 0xF81F * 63 >> 6 = 62526 -> & F81F = F01E; g = 0x07E0 * 63 >> 6 = 0x07C0.
    {0x0000, 0xFFFF, 254, 0xF7DE},
    {0x0000, 0xFFFF, 255, 0xFFFF},  // a plain store
    {0x1234, 0xABCD, 3, 0x1234},    // a = 0
    {0x1234, 0xABCD, 0, 0x1234},
    // a = 32 halves each channel, rounding down: 31 -> 15, 63 -> 31.
    {0xFFFF, 0x0000, 128, 0x7BEF},
    {0x0000, 0xFFFF, 128, 0x7BEF},
    // a = 17: rb = 0x1014 + ((0xA80D - 0x1014) * 17 >> 6) = 0x3872 -> 0x3812;
    //         g = 0x0220 + ((0x03C0 - 0x0220) * 17 >> 6) = 0x028E -> 0x0280.
    {0x1234, 0xABCD, 68, 0x3A92},
    // a = 48: rb = 0xF81F + ((0 - 0xF81F) * 48 >> 6) = 0x3E07 -> 0x3807; g = 0x07E0 * 48 >> 6 =
    // 0x05E8 -> 0x05E0.
    {0xF81F, 0x07E0, 192, 0x3DE7},
    // a = 16 towards white from (1, 2, 1): red 1 + 30/4 = 8, green 2 + 61/4 = 17, blue 8.
    {0x0841, 0xFFFF, 64, 0x4228},
};

// The formula as written, on red-and-blue and green as two integers.
uint16_t TwoIntegerBlend(uint16_t d, uint16_t s, int32_t a) {
    const int32_t rb = (d & 0xF81F) + ((((s & 0xF81F) - (d & 0xF81F)) * a) >> 6);
    const int32_t g = (d & 0x07E0) + ((((s & 0x07E0) - (d & 0x07E0)) * a) >> 6);
    return static_cast<uint16_t>((rb & 0xF81F) | (g & 0x07E0));
}

TEST(BlendTest, ChannelwiseBlendIsTheTwoIntegerFormulaBitForBit) {
    // Every weight against pixels whose channels sit at and beside their limits, where a borrow
    // between red and blue could show, then a spread of arbitrary pixels.
    std::vector<uint16_t> edges;
    for (int r : {0, 1, 15, 16, 30, 31})
        for (int g : {0, 1, 31, 32, 62, 63})
            for (int b : {0, 1, 15, 16, 30, 31}) edges.push_back(static_cast<uint16_t>(r << 11 | g << 5 | b));
    for (int32_t a = 0; a <= 64; ++a)
        for (uint16_t d : edges)
            for (uint16_t s : edges)
                ASSERT_EQ(Blend565(d, s, a), TwoIntegerBlend(d, s, a)) << d << " " << s << " " << a;
    uint32_t x = 12345;
    for (int i = 0; i < 1000000; ++i) {
        x = x * 1664525u + 1013904223u;
        const uint16_t d = static_cast<uint16_t>(x >> 16), s = static_cast<uint16_t>(x);
        const int32_t a = static_cast<int32_t>(x >> 10) & 63;
        ASSERT_EQ(Blend565(d, s, a), TwoIntegerBlend(d, s, a)) << d << " " << s << " " << a;
    }
}

using TranslucentOp = std::function<void(Image& target, uint16_t colour, uint8_t alpha)>;

struct NamedOp {
    const char* name;
    TranslucentOp draw;  // draws colour at alpha onto pixel (1, 1) of a 3 x 3 target
};

Image SinglePixel(uint16_t colour) { return MakeImage(1, 1, colour); }

const NamedOp kTranslucentOps[] = {
    {"BlitAlpha", [](Image& t, uint16_t c, uint8_t a) { t.BlitAlpha(SinglePixel(c), 1, 1, a); }},
    {"BlitAlphaKeyed", [](Image& t, uint16_t c, uint8_t a) { t.BlitAlphaKeyed(SinglePixel(c), 1, 1, a, 0x0001); }},
    {"StretchBlit", [](Image& t, uint16_t c, uint8_t a) { t.StretchBlit(SinglePixel(c), 1, 1, 1, 1, 0, a, false); }},
    {"FillRect", [](Image& t, uint16_t c, uint8_t a) { t.FillRect(1, 1, 2, 2, c, a); }},
    {"BlendPixel", [](Image& t, uint16_t c, uint8_t a) { t.BlendPixel(1, 1, c, a); }},
    {"HLine", [](Image& t, uint16_t c, uint8_t a) { t.HLine(1, 1, 2, c, a); }},
    {"VLine", [](Image& t, uint16_t c, uint8_t a) { t.VLine(1, 1, 2, c, a); }},
    {"DrawCircle", [](Image& t, uint16_t c, uint8_t a) { t.DrawCircle(1, 1, 0, c, a); }},
    {"FillCircle", [](Image& t, uint16_t c, uint8_t a) { t.FillCircle(1, 1, 0, c, a); }},
    {"FillQuad", [](Image& t, uint16_t c, uint8_t a) { t.FillQuad(1, 1, 2, 1, 2, 2, 1, 2, c, a); }},
};

TEST(BlendTest, FormulaMatchesHandValues) {
    for (const BlendCase& c : kBlendCases) {
        if (c.alpha == 255) continue;
        EXPECT_EQ(Blend565(c.destination, c.source, c.alpha >> 2), c.expected)
            << std::hex << c.destination << " " << c.source << " alpha " << std::dec << int(c.alpha);
    }
}

TEST(BlendTest, EveryTranslucentOperationUsesTheSameBlend) {
    for (const NamedOp& op : kTranslucentOps) {
        for (const BlendCase& c : kBlendCases) {
            Image target = MakeImage(3, 3, c.destination);
            op.draw(target, c.source, c.alpha);
            EXPECT_EQ(At(target, 1, 1), c.expected) << op.name << ": " << std::hex << c.destination << " " << c.source
                                                    << " alpha " << std::dec << int(c.alpha);
            target.pixels[1 * 3 + 1] = c.destination;  // no other pixel was touched
            EXPECT_EQ(CountChanged(target, c.destination), 0) << op.name;
        }
    }
}

// ---- Blend modes ----

struct ModeCase {
    BlendMode mode;
    uint16_t destination;
    uint16_t source;
    uint16_t expected;
};

const ModeCase kModeCases[] = {
    {BlendMode::Add, 0xF800, 0xF800, 0xF800},  // red saturates at 31
    {BlendMode::Add, 0x0821, 0x0821, 0x1042},  // (1,1,1) + (1,1,1)
    {BlendMode::Add, 0x07E0, 0x0020, 0x07E0},  // green saturates at 63
    {BlendMode::Add, 0x001F, 0x0001, 0x001F},  // blue saturates, no carry into green
    {BlendMode::Add, 0x8410, 0x8410, 0xFFFF},  // (16,32,16) twice saturates every channel
    {BlendMode::Subtract, 0x0000, 0x0821, 0x0000},
    {BlendMode::Subtract, 0xFFFF, 0x0821, 0xF7DE},
    {BlendMode::Subtract, 0x0821, 0xFFFF, 0x0000},
    {BlendMode::Subtract, 0x1042, 0x0841, 0x0801},  // (2,2,2) - (1,2,1): green to 0
    {BlendMode::And, 0xF0F0, 0x0FF0, 0x00F0},
    {BlendMode::Or, 0x00F0, 0x0F00, 0x0FF0},
    {BlendMode::Xor, 0xFFFF, 0x0F0F, 0xF0F0},
    {BlendMode::Invert, 0x1234, 0x0000, 0xFFFF},  // the destination is not used
    {BlendMode::Invert, 0xFFFF, 0x1234, 0xEDCB},
};

TEST(BlendModeTest, BlitBlendCombinesChannels) {
    for (const ModeCase& c : kModeCases) {
        Image target = MakeImage(2, 1, c.destination);
        target.BlitBlend(SinglePixel(c.source), 1, 0, c.mode);
        EXPECT_EQ(At(target, 1, 0), c.expected)
            << "mode " << int(c.mode) << std::hex << " d " << c.destination << " s " << c.source;
        EXPECT_EQ(At(target, 0, 0), c.destination);
    }
}

TEST(BlendModeTest, FillRectBlendCombinesChannels) {
    for (const ModeCase& c : kModeCases) {
        Image target = MakeImage(2, 1, c.destination);
        target.FillRectBlend(1, 0, 2, 1, c.source, c.mode);
        EXPECT_EQ(At(target, 1, 0), c.expected) << "mode " << int(c.mode);
        EXPECT_EQ(At(target, 0, 0), c.destination);
    }
}

TEST(BlendModeTest, BlackSourceSkippingAndUnknownModes) {
    // Add, Subtract and Or skip black source pixels; And, Xor and Invert combine them.
    const struct {
        BlendMode mode;
        uint16_t expected;
    } cases[] = {{BlendMode::Add, 0x1234},
                 {BlendMode::Subtract, 0x1234},
                 {BlendMode::Or, 0x1234},
                 {BlendMode::And, 0x0000},
                 {BlendMode::Xor, 0x1234},
                 {BlendMode::Invert, 0xFFFF},
                 {static_cast<BlendMode>(6), 0x1234},
                 {static_cast<BlendMode>(-1), 0x1234}};
    for (const auto& c : cases) {
        Image target = MakeImage(1, 1, 0x1234);
        target.BlitBlend(SinglePixel(0x0000), 0, 0, c.mode);
        EXPECT_EQ(At(target, 0, 0), c.expected) << int(c.mode);
    }
    Image target = MakeImage(1, 1, 0x1234);
    target.FillRectBlend(0, 0, 1, 1, 0xFFFF, static_cast<BlendMode>(9));
    EXPECT_EQ(At(target, 0, 0), 0x1234);
}

// ---- Masks ----

TEST(MaskTest, WeightComesFromTheMaskBlueBits) {
    const struct {
        uint16_t mask;
        uint16_t expected;  // texture 0xFFFF over black
    } cases[] = {
        {0x001F, 0xF7BE},                    // a = 62: rb = 0xF81F * 62 >> 6 -> 0xF01E, g = 0x07E0 * 62 >> 6 -> 0x07A0
        {0x0010, 0x7BEF},                    // a = 32
        {0xFFF0, 0x7BEF},                    // only the blue bits count
        {0xF800, 0x0000},                    // not 0, but a = 0
        {0x07E0, 0x0000}, {0x0000, 0x0000},  // skipped
    };
    for (const auto& c : cases) {
        Image mask = MakeImage(1, 1, c.mask);
        Image texture = MakeImage(1, 1, 0xFFFF);
        Image target = MakeImage(1, 1, 0x0000);
        target.BlitAlphaMask(texture, mask, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(At(target, 0, 0), c.expected) << std::hex << c.mask;
        Image filled = MakeImage(1, 1, 0x0000);
        filled.FillThroughMask(mask, 0xFFFF, 0, 0, 1, 1, 0, 0);
        EXPECT_EQ(At(filled, 0, 0), c.expected) << std::hex << c.mask;
    }
}

// The mask fill blends on two packed lanes; it must agree with the per-channel formula for every
// destination pixel at every mask weight, towards colours at the channels' ends and between.
TEST(MaskTest, FillAgreesWithTheBlendForEveryPixelAndWeight) {
    Image mask;
    ASSERT_TRUE(mask.Create(32, 1));
    for (int m = 0; m < 32; ++m) mask.pixels[m] = static_cast<uint16_t>(m);
    for (uint16_t colour : {0x0000, 0xFFFF, 0xF800, 0x07E0, 0x001F, 0x8410, 0x5AEB, 0xA51C}) {
        Image target;
        ASSERT_TRUE(target.Create(32, 2048));
        for (int row = 0; row < 2048; ++row) {
            for (int m = 0; m < 32; ++m) target.pixels[row * 32 + m] = static_cast<uint16_t>(row * 32 + m);
        }
        for (int row = 0; row < 2048; ++row) target.FillThroughMask(mask, colour, 0, 0, 32, 1, 0, row);
        int wrong = 0;
        for (int row = 0; row < 2048; ++row) {
            for (int m = 0; m < 32; ++m) {
                const uint16_t d = static_cast<uint16_t>(row * 32 + m);
                const uint16_t expected = m == 0 ? d : Blend565(d, colour, MaskWeight(static_cast<uint16_t>(m)));
                if (At(target, m, row) != expected && wrong++ < 5) {
                    ADD_FAILURE() << std::hex << "colour " << colour << " over " << d << " at weight " << m * 2;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << std::hex << colour;
    }
}

TEST(MaskTest, TextureOfAnotherSizeDrawsNothing) {
    Image mask = MakeImage(4, 4, 0x001F);
    Image texture = MakeImage(4, 3, 0xFFFF);
    Image target = MakeImage(4, 4, 0x0000);
    target.BlitAlphaMask(texture, mask, 0, 0, 4, 3, 0, 0);
    EXPECT_EQ(CountChanged(target, 0x0000), 0);
}

TEST(MaskTest, TexturePixelsFollowTheMaskRectangle) {
    Image texture = MakePattern(4, 4);
    Image mask = MakeImage(4, 4, 0x0000);
    mask.FillRect(1, 1, 3, 3, 0xFFFF, 255);  // weight 62 inside, skipped outside
    Image target = MakeImage(6, 6, 0x0000);
    target.BlitAlphaMask(texture, mask, 1, 0, 3, 4, 2, 2);  // source columns 1..3 at column 2
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            const int sx = x - 1, sy = y - 2;  // source pixel drawn at (x, y)
            const bool masked = sx >= 1 && sx <= 2 && sy >= 1 && sy <= 2;
            EXPECT_EQ(At(target, x, y), masked ? Blend565(0, PatternPixel(sx, sy), 62) : 0) << x << "," << y;
        }
    }
}

}  // namespace
