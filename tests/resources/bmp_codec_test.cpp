/*
 * Checks the BMP reader and writer against files built byte by byte in memory. The decoding tests
 * fill a BmpSpec, turn it into a file with BuildBmp, run DecodeBmp over it through Decode and
 * compare the resulting 16-bit pixels, top row first, with a hand-written picture. The writing
 * tests go the other way: WriteBmp puts an Image into a scratch folder, and the file is read back
 * as raw bytes or through DecodeBmp. Expected colours are mostly written as 24-bit RGB and
 * converted by Pixels, so both sides are compared in the game's own pixel format.
 */
#include "engine/resources/bmp_codec.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>

#include "engine/graphics/image.h"
#include "tests/resources/image_files.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/zip_builder.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kGrey = 0x404040;

std::vector<uint16_t> Pixels(std::initializer_list<uint32_t> rgb) {
    std::vector<uint16_t> out;
    for (uint32_t c : rgb) out.push_back(Rgb(c));
    return out;
}

// Low byte first, as BMP stores its numbers: Word(0x7C00) is the bytes 00 7C.
Bytes Word(uint16_t w) { return Bytes{static_cast<char>(w & 0xFF), static_cast<char>(w >> 8)}; }

// The stored rows hold the pixel bytes without padding, and in the opposite row order to the
// expected picture, so a reader that forgets to flip the rows fails here.
struct PaletteCase {
    const char* name;
    uint16_t bits;
    int32_t width;
    std::vector<Bytes> storedRows;   // bottom row first
    std::vector<uint32_t> expected;  // top row first
};

// The leftmost pixel sits in the highest bits of a byte. In the 4-bit case the top row 12 30 gives
// indices 1, 2, 3 (white, red, green) and leaves the last half byte unused; in the 1-bit case the
// ninth pixel is the top bit of the second byte.
TEST(DecodeBmp, PaletteDepthsReadPaddedRowsBottomUp) {
    std::vector<uint32_t> palette(256, 0);
    palette[0] = 0x000000;
    palette[1] = kWhite;
    palette[2] = kRed;
    palette[3] = kGreen;
    palette[255] = kBlue;
    const PaletteCase cases[] = {
        // Nine pixels: two bytes of data, rounded up to four per row.
        {"1 bit",
         1,
         9,
         {Bytes("\x55\x00", 2), Bytes("\xAA\x80", 2)},
         {kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0, kWhite, 0}},
        {"4 bits", 4, 3, {Bytes("\x32\x10", 2), Bytes("\x12\x30", 2)}, {kWhite, kRed, kGreen, kGreen, kRed, kWhite}},
        {"8 bits", 8, 2, {Bytes("\xFF\x02", 2), Bytes("\x03\x01", 2)}, {kGreen, kWhite, kBlue, kRed}},
    };
    for (const PaletteCase& c : cases) {
        SCOPED_TRACE(c.name);
        BmpSpec spec;
        spec.width = c.width;
        spec.height = 2;
        spec.bits = c.bits;
        // The palette is cut to what the depth can index: 2, 16 or 256 entries. Blue at index 255
        // is therefore reachable in the 8-bit case alone.
        spec.palette.assign(palette.begin(), palette.begin() + (1 << c.bits));
        spec.rows = c.storedRows;
        const Decoded d = Decode(DecodeBmp, BuildBmp(spec));
        ASSERT_EQ(d.result, kOk);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, 2);
        std::vector<uint16_t> expected;
        for (uint32_t rgb : c.expected) expected.push_back(Rgb(rgb));
        EXPECT_EQ(d.pixels, expected);
    }
}

TEST(DecodeBmp, TrueColourDepthsFlipBottomUpRowsOnly) {
    struct Case {
        uint16_t bits;
        Bytes top, bottom;  // red green / blue white
    } cases[] = {
        {16, Word(0x7C00) + Word(0x03E0), Word(0x001F) + Word(0x7FFF)},
        {24, Bgr(kRed) + Bgr(kGreen), Bgr(kBlue) + Bgr(kWhite)},
        {32, Bgra(kRed, 0) + Bgra(kGreen, 0), Bgra(kBlue, 0) + Bgra(kWhite, 0)},
    };
    // The 16-bit file has five bits per channel, the result six for green. Full green 0x03E0 is
    // 31, which becomes 62 in the wider field, 0x07C0; white loses the same bit and ends as
    // 0xFFDF.
    const std::vector<uint16_t> expected = {0xF800, 0x07C0, 0x001F, 0xFFDF};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        // 16-bit green has five bits: the lowest green bit of 565 stays 0.
        const std::vector<uint16_t> want = c.bits == 16 ? expected : Pixels({kRed, kGreen, kBlue, kWhite});
        BmpSpec spec;
        spec.width = 2;
        spec.bits = c.bits;
        spec.height = 2;
        spec.rows = {c.bottom, c.top};
        EXPECT_EQ(Decode(DecodeBmp, BuildBmp(spec)).pixels, want);
        // A negative height marks a file whose top row comes first. The rows are swapped along
        // with the sign, so the picture stays the same, and the reported height must be positive
        // again.
        spec.height = -2;
        spec.rows = {c.top, c.bottom};
        const Decoded topDown = Decode(DecodeBmp, BuildBmp(spec));
        EXPECT_EQ(topDown.height, 2);
        EXPECT_EQ(topDown.pixels, want);
    }
}

TEST(DecodeBmp, PaletteFollowsTheHeaderAndHoldsTheColoursUsed) {
    // An 8-bit file with only two colours is far shorter than a full palette would be; indices
    // beyond the colours used are black.
    BmpSpec spec;
    spec.width = 3;
    spec.height = 1;
    spec.bits = 8;
    // Two palette entries are stored, so index 7 in the row below has no colour of its own and
    // must come out black without reading pixel data as palette.
    spec.coloursUsed = 2;
    spec.palette = {kGrey, kRed};
    spec.rows = {Bytes("\x01\x00\x07", 3)};
    Decoded d = Decode(DecodeBmp, BuildBmp(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, Pixels({kRed, kGrey, 0}));

    // The palette now starts at 14 + 124 = 138 instead of 14 + 40 = 54. A reader with a fixed
    // palette position would pick up header bytes as colours.
    spec.infoSize = 124;  // a newer header: the palette starts behind it
    d = Decode(DecodeBmp, BuildBmp(spec));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, Pixels({kRed, kGrey, 0}));
}

// RLE8 over a 4 x 3 picture; palette colour 0 is grey so that filled pixels show.
BmpSpec Rle8(const Bytes& codes, int32_t width = 4, int32_t height = 3) {
    BmpSpec spec;
    spec.width = width;
    spec.height = height;
    spec.bits = 8;
    // Compression 1 is RLE8 in the BMP header; the codes then take the place of the plain rows.
    spec.compression = 1;
    spec.palette = {kGrey, kRed, kGreen, kBlue};
    spec.coloursUsed = 4;
    spec.rle = codes;
    return spec;
}

// A count byte above zero repeats the next index; a zero byte starts an escape. The three literals
// 02 03 02 are followed by a padding byte to reach an even length, and a reader that missed it
// would take 00 05 for a new literal run. The run of five reds finds one free pixel in its row and
// must not spill into the next.
TEST(DecodeBmp, Rle8CodesRunUpFromTheBottomRow) {
    const Bytes codes = Bytes(
                            "\x02\x01"
                            "\x00\x00",
                            4)  // bottom: R R, end of line
                        + Bytes(
                              "\x00\x03\x02\x03\x02\x00"
                              "\x05\x01"
                              "\x00\x00",
                              10)  // G B G, a run cut at the row's end
                        + Bytes(
                              "\x00\x02\x01\x00"
                              "\x01\x03"
                              "\x00\x01",
                              8);  // skip one, B, end of bitmap
    const Decoded d = Decode(DecodeBmp, BuildBmp(Rle8(codes)));
    ASSERT_EQ(d.result, kOk);
    EXPECT_EQ(d.pixels, Pixels({kGrey, kBlue, kGrey, kGrey,   //
                                kGreen, kBlue, kGreen, kRed,  //
                                kRed, kRed, kGrey, kGrey}));
}

// Colour zero is grey here, so a pixel filled from the palette differs from memory that was merely
// cleared to black. The second case has no end code at all: its skip of 200 rows has already left
// the three-row picture. In the third, four pixels fill the row and the skip of five then starts
// from its end.
TEST(DecodeBmp, Rle8LeavesWhatItDoesNotReachInColourZero) {
    struct Case {
        const char* name;
        Bytes codes;
    } cases[] = {
        {"end of bitmap halfway", Bytes("\x01\x01\x00\x01", 4)},
        // The skip runs far past the top row: it stops there instead of writing beyond the picture.
        {"delta past the top", Bytes("\x01\x01\x00\x02\x00\xC8", 6)},
        {"delta after a full row", Bytes("\x01\x01\x03\x02\x00\x02\x05\x00\x00\x01", 10)},
    };
    // Paired with the cases by position, so a new case needs its picture at the same index.
    const std::vector<uint16_t> filled[] = {
        Pixels({kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kRed, kGrey, kGrey, kGrey}),
        Pixels({kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kRed, kGrey, kGrey, kGrey}),
        Pixels({kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kGrey, kRed, kGreen, kGreen, kGreen}),
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Decoded d = Decode(DecodeBmp, BuildBmp(Rle8(cases[i].codes)));
        ASSERT_EQ(d.result, kOk);
        EXPECT_EQ(d.pixels, filled[i]);
    }
}

// ---- WriteBmp ----

class WriteBmpTest : public ::testing::Test {
protected:
    // Must stay declared before path_, whose initializer already uses the folder.
    ScratchFolder scratch_;
    std::string path_ = scratch_.File("shot.bmp");
};

TEST_F(WriteBmpTest, WritesA24BitBottomUpFileWithPaddedRows) {
    Image image;
    ASSERT_TRUE(image.Create(5, 2));
    image.Fill(0);
    image.PutPixel(0, 0, 0xFFFF);
    // Low values next to full ones check how channels widen to eight bits: 1 of 31 and 2 of 63
    // both become 8, while the full values must reach 255, which a bare shift (31 << 3 = 248)
    // would miss.
    image.PutPixel(1, 0, 1 << 11 | 2 << 5 | 1);  // red 1, green 2, blue 1
    ASSERT_TRUE(WriteBmp(path_.c_str(), &image));

    const Bytes file = ScratchFolder::Read(path_);
    ASSERT_EQ(file.size(), 54u + 2 * 16);
    // The numbers follow from the 5 by 2 picture: a row is 15 bytes padded to 16, the pixel data
    // 32 (0x20), and the file 54 + 32 = 86 (0x56). Pixels start at 54 (0x36), behind the 14-byte
    // file header and the 40-byte info header.
    const Bytes header = Bytes("BM", 2) +
                         Bytes(
                             "\x56\x00\x00\x00"
                             "\x00\x00\x00\x00"
                             "\x36\x00\x00\x00",
                             12) +
                         Bytes(
                             "\x28\x00\x00\x00"
                             "\x05\x00\x00\x00"
                             "\x02\x00\x00\x00"
                             "\x01\x00"
                             "\x18\x00"
                             "\x00\x00\x00\x00"
                             "\x20\x00\x00\x00"
                             "\x01\x00\x00\x00"
                             "\x01\x00\x00\x00"
                             "\x00\x00\x00\x00"
                             "\x00\x00\x00\x00",
                             40);
    EXPECT_EQ(file.substr(0, 54), header);
    // The bottom row first: 15 bytes of pixels and one of padding, each.
    const Bytes bottomRow(16, '\0');
    const Bytes topRow = Bytes(
                             "\xFF\xFF\xFF"
                             "\x08\x08\x08",
                             6) +
                         Bytes(10, '\0');
    EXPECT_EQ(file.substr(54, 16), bottomRow);
    EXPECT_EQ(file.substr(70, 16), topRow);
}

TEST_F(WriteBmpTest, WhatItWritesReadsBackAsTheSamePixels) {
    // At three bytes per pixel these widths need 1, 2, 3, 0 and 3 bytes of padding, so every
    // possible amount occurs.
    for (int32_t width : {1, 2, 3, 4, 7}) {
        SCOPED_TRACE(width);
        Image image;
        ASSERT_TRUE(image.Create(width, 3));
        // The cast wraps the growing values at 16 bits, spreading them over the three channels;
        // the width term gives each picture different contents.
        for (int32_t i = 0; i < width * 3; ++i) image.pixels[i] = static_cast<uint16_t>(i * 0x1234 + 0x0841 * width);
        ASSERT_TRUE(WriteBmp(path_.c_str(), &image));
        const Decoded d = Decode(DecodeBmp, ScratchFolder::Read(path_));
        ASSERT_EQ(d.result, kOk);
        // Compared bit for bit: widening to 24 bits and narrowing again must not change a pixel.
        EXPECT_EQ(d.pixels, std::vector<uint16_t>(image.pixels, image.pixels + width * 3));
    }
}

TEST_F(WriteBmpTest, AFailedWriteReportsFalseAndKeepsTheOldFile) {
    Image image;
    ASSERT_TRUE(image.Create(64, 64));
    image.Fill(0x1234);
    Image empty;
    EXPECT_FALSE(WriteBmp(path_.c_str(), &empty));
    EXPECT_FALSE(WriteBmp(path_.c_str(), nullptr));
    EXPECT_FALSE(WriteBmp(scratch_.File("missing/shot.bmp").c_str(), &image));
    // None of the three refused writes may leave a file behind, not even a partial one.
    EXPECT_TRUE(scratch_.IsEmpty());

    ASSERT_TRUE(WriteBinaryFile(path_, "old picture"));
    {
        // The picture needs 54 + 64 * 64 * 3 = 12342 bytes, so the write breaks off partway, after
        // output has begun. The block ends the limit before the results are examined.
        ScopedFileSizeLimit diskFull(4096);  // the new file needs more than 12 kilobytes
        ASSERT_TRUE(diskFull.Active());
        EXPECT_FALSE(WriteBmp(path_.c_str(), &image));
    }
    EXPECT_EQ(ScratchFolder::Read(path_), "old picture");
    // One entry means that the old picture is alone in the folder and no half-written file lies
    // beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch_.Path()), {}), 1);
}

}  // namespace
