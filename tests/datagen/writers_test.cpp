// The generator's writers: the deterministic zip, the PNG of the contact sheets and their layout.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/files/zip_package.h"
#include "tests/datagen/archive_reader.h"
#include "tests/datagen/generated_files.h"
#include "tests/support/scratch_folder.h"
#include "tools/datagen/contact_sheet.h"
#include "tools/datagen/output_files.h"
#include "tools/datagen/png_writer.h"
#include "tools/datagen/zip_writer.h"

namespace {

using datagen::Package;

// A linear congruential generator: the state wraps modulo 2^32 and each byte is bits 16 to 23 of
// it. The same seed therefore gives the same bytes in every run; seed 1 becomes 2745024, whose
// first byte is 41.
std::vector<uint8_t> Noise(size_t size, uint32_t seed) {
    std::vector<uint8_t> bytes(size);
    for (uint8_t& b : bytes) {
        seed = seed * 214013u + 2531011u;
        b = static_cast<uint8_t>(seed >> 16);
    }
    return bytes;
}

// The names are deliberately out of alphabetical order, so a writer that sorted its entries would
// fail the name checks.
TEST(ZipWriter, WritesDeflatedEntriesInTheGivenOrderThatTheEngineReads) {
    ScratchFolder folder;
    const std::vector<Package::Entry> files = {
        {"b.wav", Noise(70000, 1)},                                  // incompressible
        {"gui/blue/dialog.bmp", std::vector<uint8_t>(50000, 0x42)},  // very compressible
        {"aa.wav", {7}},
    };
    // Holds pointers into files, which stay valid because that vector is const and outlives the
    // write.
    std::vector<const Package::Entry*> order;
    for (const Package::Entry& file : files) order.push_back(&file);
    const std::string path = folder.File("demo.zip");
    std::string error;
    ASSERT_TRUE(datagen::WriteZipArchive(path, order, &error)) << error;

    std::vector<generated::ArchiveEntry> read;
    ASSERT_TRUE(generated::ReadArchive(path, &read));
    // Fatal on a mismatch, because the loop and the size check after it index read by the
    // positions in files.
    ASSERT_EQ(read.size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(files[i].name);
        EXPECT_EQ(read[i].name, files[i].name);
        EXPECT_EQ(read[i].bytes, files[i].bytes);
        EXPECT_TRUE(read[i].crcGood);
        // Holds for the noise and the one-byte entry too, although deflating cannot shrink them.
        EXPECT_EQ(read[i].info.compression_method, static_cast<uLong>(Z_DEFLATED));
        EXPECT_EQ(read[i].info.flag & 1u, 0u);  // not encrypted
        EXPECT_EQ(read[i].info.size_file_extra, 0u);
        EXPECT_EQ(read[i].info.dosDate, read[0].info.dosDate);
    }
    // The method field alone would not prove compression, since a deflate stream may carry its
    // data unpacked; 50000 equal bytes must really shrink.
    EXPECT_LT(read[1].info.compressed_size, 1000u);

    // The game's own reader finds them by name, backslashes and all.
    ZipPackage package;
    // Starts zeroed and exactly as long as the entry, so the comparison with the 0x42 bytes passes
    // only if the whole of it was filled.
    std::vector<uint8_t> buffer(50000);
    int size = static_cast<int>(buffer.size());
    ASSERT_EQ(package.ReadFile(path.c_str(), "gui\\blue\\dialog.bmp", buffer.data(), &size), kOk);
    EXPECT_EQ(buffer, files[1].bytes);
}

TEST(ZipWriter, TheSameEntriesGiveTheSameBytesWhenWrittenAgainLater) {
    ScratchFolder folder;
    const std::vector<Package::Entry> files = {{"a.bmp", Noise(5000, 3)}, {"b/c.wav", Noise(300, 4)}};
    std::vector<const Package::Entry*> order = {&files[0], &files[1]};
    std::string error;
    ASSERT_TRUE(datagen::WriteZipArchive(folder.File("one.zip"), order, &error)) << error;
    ASSERT_TRUE(datagen::WriteZipArchive(folder.File("two.zip"), order, &error)) << error;
    const std::vector<uint8_t> one = generated::ReadBytes(folder.File("one.zip"));
    // Two empty results would compare equal and hide a failure.
    EXPECT_FALSE(one.empty());
    EXPECT_EQ(one, generated::ReadBytes(folder.File("two.zip")));
}

// Reads a big-endian number, as PNG stores them: 00 00 00 0D gives 13. The caller must make sure
// that four bytes exist from at on. The casts come before the shifts because a byte of 128 or
// more, promoted to int, would overflow when shifted by 24.
uint32_t Big32(const std::vector<uint8_t>& bytes, size_t at) {
    return uint32_t(bytes[at]) << 24 | uint32_t(bytes[at + 1]) << 16 | uint32_t(bytes[at + 2]) << 8 | bytes[at + 3];
}

TEST(PngWriter, WritesChunksWithGoodCrcsAndRowsThatUnfilterToThePicture) {
    const int width = 3, height = 2;
    const std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 200, 100, 50, 1, 2, 3};
    const std::vector<uint8_t> png = datagen::EncodePng(width, height, rgb);
    ASSERT_GT(png.size(), 8u);
    EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1A\n", 8));

    std::vector<std::string> types;
    std::vector<uint8_t> header, packed;
    // A chunk is a 4-byte length, a 4-byte type, the data and a 4-byte CRC, so 12 bytes besides
    // the data. The 13-byte header chunk at 8 puts the next one at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        const uint32_t length = Big32(png, at);
        // Must stay ahead of the reads below, which trust length.
        ASSERT_LE(at + 12 + length, png.size());
        const std::string type(png.begin() + at + 4, png.begin() + at + 8);
        // The CRC covers the type and the data but not the length.
        const uLong crc = crc32(crc32(0L, Z_NULL, 0), png.data() + at + 4, 4 + length);
        EXPECT_EQ(Big32(png, at + 8 + length), crc) << type;
        const std::vector<uint8_t> data(png.begin() + at + 8, png.begin() + at + 8 + length);
        if (type == "IHDR") header = data;
        if (type == "IDAT") packed.insert(packed.end(), data.begin(), data.end());
        types.push_back(type);
        at += 12 + length;
    }
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    ASSERT_EQ(header.size(), 13u);
    EXPECT_EQ(Big32(header, 0), 3u);
    EXPECT_EQ(Big32(header, 4), 2u);
    // Eight bits per channel, RGB colour, then the standard compression and filter methods and no
    // interlacing.
    EXPECT_EQ(std::vector<uint8_t>(header.begin() + 8, header.end()), (std::vector<uint8_t>{8, 2, 0, 0, 0}));

    // Each row has a filter byte before its pixels: 2 * (1 + 9) = 20 bytes here.
    std::vector<uint8_t> rows(height * (1 + width * 3));
    uLongf rowsSize = rows.size();
    ASSERT_EQ(uncompress(rows.data(), &rowsSize, packed.data(), packed.size()), Z_OK);
    ASSERT_EQ(rowsSize, rows.size());
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y) {
        const uint8_t* row = rows.data() + y * (1 + width * 3);
        ASSERT_LE(row[0], 1);  // none or Sub
        for (int i = 0; i < width * 3; ++i) {
            // Sub stores the difference from the same channel one pixel to the left, and a row's
            // first pixel has no such neighbour. The sum wraps at 256: in the second row, 1 after
            // 200 is stored as 57, and 57 + 200 gives 1 again.
            const uint8_t left = (row[0] == 1 && i >= 3) ? pixels[pixels.size() - 3] : 0;
            pixels.push_back(static_cast<uint8_t>(row[1 + i] + left));
        }
    }
    EXPECT_EQ(pixels, rgb);
    // A 2 x 2 picture needs 12 bytes, but rgb holds 18.
    EXPECT_TRUE(datagen::EncodePng(2, 2, rgb).empty());  // the data does not match the size
}

TEST(ContactSheet, ShowsEveryPictureWhereItSaysSmallOnesEnlarged) {
    // Pixels are 16-bit 5-6-5 colours. Both sides must be at least 1, as the first pixel is
    // overwritten.
    const auto make = [](const char* name, int width, int height, uint16_t colour) {
        Package::SheetPicture picture{"gui", name, width, height, {}};
        picture.pixels.assign(size_t(width) * size_t(height), colour);
        picture.pixels[0] = 0;  // the key pixel of a sprite
        return picture;
    };
    const Package::SheetPicture small = make("gui/bolt red.bmp", 8, 8, 0xF800);
    const Package::SheetPicture wide = make("fonts/wide.bmp", 1500, 30, 0x07E0);
    std::vector<datagen::SheetPlacement> placements;
    const datagen::RgbPicture sheet = datagen::DrawContactSheet("gui", {&small, &wide}, &placements);
    ASSERT_EQ(placements.size(), 2u);
    // A narrower sheet would make the lookup at x + 1499 below run into the next row.
    EXPECT_GE(sheet.width, 1500);
    EXPECT_EQ(placements[0].zoom, 4);
    EXPECT_EQ(placements[1].zoom, 1);

    // Packs a sheet pixel as 0xRRGGBB so that one comparison covers all three channels.
    const auto at = [&](int x, int y) {
        const uint8_t* p = &sheet.rgb[(size_t(y) * size_t(sheet.width) + size_t(x)) * 3];
        return uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
    };
    // The enlarged key pixel covers 4 x 4 pixels; red fills the rest of the 32 x 32 square.
    EXPECT_EQ(at(placements[0].x + 3, placements[0].y + 3), 0u);
    // Full 5-bit red, 31, has to become 255; a plain shift left by 3 would give only 248.
    EXPECT_EQ(at(placements[0].x + 4, placements[0].y), 0xFF0000u);
    EXPECT_EQ(at(placements[0].x + 31, placements[0].y + 31), 0xFF0000u);
    // One column past the square, so the enlargement must stop at exactly 8 * 4 = 32 pixels.
    EXPECT_NE(at(placements[0].x + 32, placements[0].y + 31), 0xFF0000u);
    EXPECT_EQ(at(placements[1].x + 1499, placements[1].y + 29), 0x00FF00u);
    // The wide picture does not overlap the small one.
    EXPECT_TRUE(placements[1].y >= placements[0].y + 32 || placements[1].x >= placements[0].x + 32);
    EXPECT_LE(placements[1].y + 30, sheet.height);
}

}  // namespace
