/*
 * Checks reading and writing of JPEG data against pictures whose pixels are known. The reading
 * tests encode a picture in memory, pass it through Decode and compare result, size and, for flat
 * blocks, colours; noise serves where only the amount of data matters. The writing tests go
 * through a real file in a scratch folder, decode it again, and check that a failed write leaves
 * neither a new file nor a damaged old one.
 */
#include "engine/resources/jpeg_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "tests/support/scratch_folder.h"
#include "tests/resources/image_files.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/zip_builder.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF;

// Every pixel of a flat-block picture is within one 565 step of its block's colour.
void ExpectFlatBlocks(const Decoded& d, const JpegSpec& spec, const std::vector<uint32_t>& colours) {
    // The checks are fatal because At indexes the pixels by d.width without a bounds check, so a
    // wrong size must end the comparison.
    ASSERT_EQ(d.result, kOk);
    ASSERT_EQ(d.width, spec.width);
    ASSERT_EQ(d.height, spec.height);
    const int blocksWide = spec.width / 8;
    int misses = 0;
    for (int y = 0; y < spec.height; ++y) {
        for (int x = 0; x < spec.width; ++x) {
            // This is the same block numbering as in FlatBlocksJpeg; the two must change together.
            uint32_t c = colours[static_cast<size_t>((y / 8) * blocksWide + x / 8) % colours.size()];
            // The multiplication copies the grey byte into all three channels: 0x40 becomes
            // 0x404040.
            if (spec.components == 1) c = (c & 0xFF) * 0x010101;
            // Misses are counted so that a wrong picture gives one failure, not hundreds: 4 x 3
            // blocks already hold 768 pixels.
            if (!Near565(d.At(x, y), Rgb(c), 1)) ++misses;
        }
    }
    EXPECT_EQ(misses, 0);
}

TEST(DecodeJpeg, GreyAndColourFilesGive565Pixels) {
    struct Case {
        const char* name;
        int components;
        bool progressive;
        std::vector<uint32_t> colours;
    } cases[] = {
        {"grey", 1, false, {0x00, 0x40, 0x80, 0xC0, 0xFF}},
        {"colour", 3, false, {kRed, kGreen, kBlue, kWhite, 0x000000}},
        {"progressive colour", 3, true, {kRed, kGreen, kBlue, kWhite, 0x000000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With 4 blocks a row and 5 colours, the rows start at colours 0, 4 and 3, so neighbouring
        // blocks differ in both directions.
        const JpegSpec spec = FlatBlocksJpeg(4, 3, c.components, c.colours);
        ExpectFlatBlocks(Decode(DecodeJpeg, EncodeJpeg(spec)), spec, c.colours);
    }
}

TEST(DecodeJpeg, GreySamplesBecomeGrey565) {
    const JpegSpec spec = FlatBlocksJpeg(1, 1, 1, {0x84});
    const Decoded d = Decode(DecodeJpeg, EncodeJpeg(spec));
    ASSERT_EQ(d.result, kOk);
    // The match is exact, without tolerance. A flat 0x84 block has the DC value (132 - 128) * 8 =
    // 32, which the step of 2 at quality 95 divides evenly. Dropping the low bits gives 16, 33 and
    // 16, that is 0x8430.
    for (uint16_t p : d.pixels) EXPECT_EQ(p, Rgb(0x848484));
}

TEST(DecodeJpeg, LargeFilesAndLongMarkersCrossManyRefills) {
    // Noise at top quality makes a file of several times the source's 4096-byte buffer; a comment
    // of 10000 bytes is skipped across refills.
    JpegSpec spec = NoiseJpeg(64, 64);
    spec.commentBytes = 10000;
    const Bytes file = EncodeJpeg(spec);
    // More than 12288 bytes cannot fit into three buffers, so the source has to be refilled at
    // least three times after the first fill.
    ASSERT_GT(file.size(), 3 * 4096u);
    const Decoded d = Decode(DecodeJpeg, file);
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.width, 64);
    EXPECT_EQ(d.height, 64);

    // Noise has no colours to check, so a flat picture with the same long comment shows that
    // skipping stopped at the right byte.
    const JpegSpec flat = FlatBlocksJpeg(2, 2, 3, {kRed, kBlue});
    JpegSpec commented = flat;
    commented.commentBytes = 10000;
    ExpectFlatBlocks(Decode(DecodeJpeg, EncodeJpeg(commented)), flat, {kRed, kBlue});
}

TEST(DecodeJpeg, AFileThatEndsEarlyIsCompletedWithAFakeEnd) {
    const JpegSpec spec = NoiseJpeg(64, 64);
    const Bytes file = EncodeJpeg(spec);
    // Cutting 2 bytes removes just the end marker; the other two cuts fall inside the compressed
    // data. Only result and size are checked, since the lost part has no expected colours.
    for (size_t keep : {file.size() - 2, file.size() * 3 / 4, file.size() / 2}) {
        SCOPED_TRACE(keep);
        const Decoded d = Decode(DecodeJpeg, file.substr(0, keep));
        ASSERT_EQ(d.result, kOk);
        EXPECT_EQ(d.width, 64);
        EXPECT_EQ(d.height, 64);
    }
}

TEST(DecodeJpeg, InputWithoutAnImageFails) {
    const Bytes colour = EncodeJpeg(FlatBlocksJpeg(1, 1, 3, {kRed}));
    // In turn: no data, a start marker alone, a foreign signature, and a real file cut after its
    // start marker and JFIF header, before any frame.
    const Bytes cases[] = {Bytes(), Bytes("\xFF\xD8", 2), Bytes("BM not a jpeg at all"), colour.substr(0, 20)};
    for (const Bytes& file : cases) {
        const Decoded d = Decode(DecodeJpeg, file);
        EXPECT_EQ(d.result, kFail);
        EXPECT_TRUE(d.nullOnFailure);
    }
    // Decode passes the data pointer of a string, which is not null even when empty, so null data
    // and a negative size need direct calls.
    uint16_t* pixels = nullptr;
    int32_t w = 0, h = 0;
    EXPECT_EQ(DecodeJpeg(nullptr, 0, &pixels, &w, &h), kFail);
    EXPECT_EQ(DecodeJpeg(nullptr, -5, &pixels, &w, &h), kFail);
}

TEST(DecodeJpeg, AProgressiveFileWithTooManyScansIsRefused) {
    JpegSpec grey = FlatBlocksJpeg(2, 2, 1, {0x30, 0x90});
    grey.scanPerCoefficient = true;  // 64 scans: a lot, but allowed
    // Checking the colours proves that a file with one scan per coefficient decodes properly as
    // long as the count is accepted.
    ExpectFlatBlocks(Decode(DecodeJpeg, EncodeJpeg(grey)), grey, {0x30, 0x90});
    JpegSpec colour = FlatBlocksJpeg(2, 2, 3, {kRed});
    colour.scanPerCoefficient = true;  // 190 scans
    const Decoded d = Decode(DecodeJpeg, EncodeJpeg(colour));
    EXPECT_EQ(d.result, kFail);
    EXPECT_TRUE(d.nullOnFailure);
}

// ---- WriteJpeg ----

class WriteJpegTest : public ::testing::Test {
protected:
    ScratchFolder scratch_;
    std::string path_ = scratch_.File("shot.jpg");
};

TEST_F(WriteJpegTest, WhatItWritesReadsBackCloseToThePixels) {
    // Flat 16 x 16 areas of 565 colours, so the writer's 565-to-8-bit expansion decides what comes
    // back. Colour is kept at half resolution: only the pixels inside an area are compared.
    const int w = 48, h = 32;
    const uint16_t colours[] = {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410};
    // The areas form 3 columns and 2 rows, one for each colour: pixel (40, 20) lies in area 1 * 3
    // + 2 = 5 and gets 0x8410.
    std::vector<uint16_t> pixels(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = colours[((y / 16) * 3 + x / 16) % 6];
    ASSERT_EQ(WriteJpeg(path_.c_str(), pixels.data(), w, h, kJpegWriteQuality), kOk);

    const Bytes file = ScratchFolder::Read(path_);
    const Decoded d = Decode(DecodeJpeg, file);
    ASSERT_EQ(d.result, kOk);
    ASSERT_EQ(d.width, w);
    ASSERT_EQ(d.height, h);
    int misses = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The margin of 2 pixels leaves 12 x 12 of each area. A colour sample covers 2 x 2
            // pixels and may be blended with its neighbour on decoding, so pixels at an edge can
            // mix two colours.
            const bool inside = x % 16 >= 2 && x % 16 < 14 && y % 16 >= 2 && y % 16 < 14;
            if (inside && !Near565(d.At(x, y), pixels[y * w + x], 1)) ++misses;
        }
    }
    EXPECT_EQ(misses, 0);
    // Baseline: a start-of-frame 0 marker, no progressive one.
    EXPECT_NE(file.find("\xFF\xC0"), Bytes::npos);
    // Compressed data carries a zero after each 0xFF byte, so this pair cannot turn up there by
    // chance.
    EXPECT_EQ(file.find("\xFF\xC2"), Bytes::npos);
}

TEST_F(WriteJpegTest, FailuresComeBackAsResultsAndLeaveNoPartialFile) {
    // Large enough for each call below that names a real size, including 70000 x 1 and 256 x 256,
    // so a failure does not come from reading past the pixels.
    std::vector<uint16_t> pixels(70000, 0x1234);
    EXPECT_EQ(WriteJpeg(path_.c_str(), nullptr, 4, 4, 95), kInvalidArgument);
    EXPECT_EQ(WriteJpeg(path_.c_str(), pixels.data(), 0, 4, 95), kInvalidArgument);
    EXPECT_EQ(WriteJpeg(nullptr, pixels.data(), 4, 4, 95), kInvalidArgument);
    // Wider than JPEG allows: libjpeg's error comes back instead of ending the program.
    EXPECT_EQ(WriteJpeg(path_.c_str(), pixels.data(), 70000, 1, 95), kFail);
    EXPECT_EQ(WriteJpeg(scratch_.File("missing/shot.jpg").c_str(), pixels.data(), 16, 16, 95), kFail);
    EXPECT_TRUE(scratch_.IsEmpty());

    ASSERT_TRUE(WriteBinaryFile(path_, "old picture"));
    {
        ScopedFileSizeLimit diskFull(100);
        // Without an active limit the write would succeed and the next check would fail for the
        // wrong reason.
        ASSERT_TRUE(diskFull.Active());
        EXPECT_EQ(WriteJpeg(path_.c_str(), pixels.data(), 256, 256, 95), kFail);
    }
    EXPECT_EQ(ScratchFolder::Read(path_), "old picture");
    // The one entry is the old picture, so no temporary file was left beside it either.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Path()), {}), 1);
}

}  // namespace
