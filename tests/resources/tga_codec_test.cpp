#include "engine/resources/tga_codec.h"

#include <gtest/gtest.h>

#include "tests/resources/image_files.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

std::vector<uint16_t> Pixels(std::initializer_list<uint32_t> rgb) {
    std::vector<uint16_t> out;
    for (uint32_t c : rgb) out.push_back(Rgb(c));
    return out;
}

TEST(TgaPixel, ConvertsEachStoredSizeAndLeavesOthersAlone) {
    const uint8_t bgr[] = {0x07, 0x03, 0xFF, 0x80};  // the low bits are dropped
    uint16_t out = 0x1234;
    TgaPixelTo565(&out, bgr, 3);
    EXPECT_EQ(out, 0xF800);
    out = 0;
    TgaPixelTo565(&out, bgr, 4);
    EXPECT_EQ(out, 0xF800);
    const uint8_t argb1555[] = {0x1F, 0xFC};  // alpha, full red, no green, full blue
    TgaPixelTo565(&out, argb1555, 2);
    EXPECT_EQ(out, 0xF81F);
    const uint8_t greenOnly[] = {0xE0, 0x03};
    TgaPixelTo565(&out, greenOnly, 2);
    EXPECT_EQ(out, 0x07C0);  // five green bits moved up, the low green bit 0
    out = 0x1234;
    TgaPixelTo565(&out, bgr, 1);
    EXPECT_EQ(out, 0x1234);
}

// A 2 x 2 picture stored bottom row first: red green / blue white on screen.
TEST(DecodeTga, UncompressedTrueColourComesOutTopRowFirst) {
    for (uint8_t depth : {24, 32}) {
        SCOPED_TRACE(depth);
        auto pixel = [depth](uint32_t c) { return depth == 24 ? Bgr(c) : Bgra(c, 0x40); };
        TgaSpec spec;
        spec.depth = depth;
        spec.width = 2;
        spec.height = 2;
        spec.data = pixel(kBlue) + pixel(kWhite) + pixel(kRed) + pixel(kGreen);
        const Decoded d = Decode(DecodeTga, BuildTga(spec));
        ASSERT_EQ(d.result, kOk);
        EXPECT_EQ(d.width, 2);
        EXPECT_EQ(d.height, 2);
        EXPECT_EQ(d.pixels, Pixels({kRed, kGreen, kBlue, kWhite}));

        spec.descriptor = 0x20;  // top-left origin: stored as shown
        spec.data = pixel(kRed) + pixel(kGreen) + pixel(kBlue) + pixel(kWhite);
        EXPECT_EQ(Decode(DecodeTga, BuildTga(spec)).pixels, Pixels({kRed, kGreen, kBlue, kWhite}));
    }
}

TEST(DecodeTga, UncompressedSixteenBitWordsAreTakenAsTheyStand) {
    TgaSpec spec;
    spec.depth = 16;
    spec.width = 2;
    spec.height = 2;
    spec.data = Bytes("\x01\x00\x02\x00\x03\x00\x04\xF0", 8);
    const Decoded d = Decode(DecodeTga, BuildTga(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, (std::vector<uint16_t>{0x0001, 0x0002, 0x0003, 0xF004}));
}

TEST(DecodeTga, SkipsTheIdFieldAndTheColourMap) {
    TgaSpec spec;
    spec.width = 1;
    spec.height = 1;
    spec.id = "made by hand";
    spec.colourMapType = 1;
    spec.colourMapLength = 3;
    spec.colourMapBits = 15;  // two bytes an entry
    spec.data = Bgr(kGreen);
    const Decoded d = Decode(DecodeTga, BuildTga(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, Pixels({kGreen}));
}

TEST(DecodeTga, RunLengthPacketsFillThePictureAndStopWhenItIsFull) {
    // 3 x 2: a run of four reds over the bottom row and into the top one, then a literal packet of
    // green, blue, and a last run that claims 100 whites where one is left.
    TgaSpec spec;
    spec.imageType = 10;
    spec.width = 3;
    spec.height = 2;
    spec.data = "\x83" + Bgr(kRed) + "\x01" + Bgr(kGreen) + Bgr(kBlue) + "\xE3" + Bgr(kWhite);
    const Decoded d = Decode(DecodeTga, BuildTga(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, Pixels({kRed, kGreen, kBlue, kRed, kRed, kRed}));

    spec.descriptor = 0x20;
    EXPECT_EQ(Decode(DecodeTga, BuildTga(spec)).pixels, Pixels({kRed, kRed, kRed, kRed, kGreen, kBlue}));
}

TEST(DecodeTga, RunLengthSixteenBitPixelsAreConverted) {
    TgaSpec spec;
    spec.imageType = 10;
    spec.depth = 16;
    spec.width = 2;
    spec.height = 1;
    spec.data = Bytes("\x81\x1F\xFC", 3);
    const Decoded d = Decode(DecodeTga, BuildTga(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, (std::vector<uint16_t>{0xF81F, 0xF81F}));
}

}  // namespace
