// What the modules hand the generator: names as the game asks for them, pictures through the
// engine's writers, and every mistake a module can make recorded rather than written.
#include "tools/datagen/package.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/jpeg_codec.h"

namespace {

using datagen::Package;

// Arbitrary non-empty content. AddFile and AddLooseFile take it under picture and sound names
// alike, so the name tests need no real file behind a name.
const std::vector<uint8_t> kSomeBytes = {1, 2, 3};

// A small picture whose pixels all differ, so a swapped row or channel shows.
Image Picture(int width, int height) {
    Image image;
    image.Create(width, height);
    for (int y = 0; y < height; ++y) {
        // In 5-6-5 pixels 0x0821 is one step of red, green and blue, and 0x1000 is two steps of
        // red. Pixel (1, 2) is 0x1042 + 0x2000 = 0x3042: red 6, green 2, blue 2. Blue tells the
        // column and the extra red tells the row. The largest picture here, 5 by 3, ends at
        // 0x48A5, so no channel overflows into the next.
        for (int x = 0; x < width; ++x) image.PutPixel(x, y, static_cast<uint16_t>(0x0821 * (x + 1) + 0x1000 * y));
    }
    return image;
}

// Copies width * height pixels in one run, which relies on the image's rows lying back to back.
std::vector<uint16_t> Pixels(const Image& image) { return {image.pixels, image.pixels + image.width * image.height}; }

TEST(PackageNames, AreStoredWithForwardSlashesAndTheirExactCase) {
    Package package;
    package.AddFile("gui\\blue\\Button Large.bmp", kSomeBytes);
    package.AddLooseFile("languages\\English.txt", kSomeBytes);
    ASSERT_TRUE(package.Failures().empty());
    EXPECT_EQ(package.Entries().at(0).name, "gui/blue/Button Large.bmp");
    EXPECT_EQ(package.Entries().at(0).bytes, kSomeBytes);
    EXPECT_EQ(package.LooseFiles().at(0).name, "languages/English.txt");
}

TEST(PackageNames, NamesTheGameCannotAskForAreRefused) {
    // 259 characters is the longest name accepted. It has neither folder nor extension, so a plain
    // name needs neither.
    const std::string longest(259, 'a');
    const struct {
        std::string name;
        bool accepted;
    } cases[] = {
        {longest, true},
        {longest + "a", false},  // the game refuses to look up 260 characters
        {"", false},
        {"\\gui\\stub.bmp", false},
        {"gui\\", false},
        {"gui\\\\stub.bmp", false},
        {"gui\\..\\stub.bmp", false},
        {".\\stub.bmp", false},
        {"gui\\st\tub.bmp", false},
        {"gui\\st\xE9.bmp", false},
        {"sounds\\brick popup\\click1.wav", true},
    };
    for (const auto& c : cases) {
        // Entries and loose files are held to the same name rules, so each case runs once through
        // each method. The package is new every time, which lets the counts below be exactly 0 or
        // 1.
        for (bool loose : {false, true}) {
            SCOPED_TRACE((loose ? "loose file " : "entry ") + c.name);
            Package package;
            loose ? package.AddLooseFile(c.name, kSomeBytes) : package.AddFile(c.name, kSomeBytes);
            EXPECT_EQ(package.Failures().empty(), c.accepted);
            EXPECT_EQ((loose ? package.LooseFiles() : package.Entries()).size(), c.accepted ? 1u : 0u);
        }
    }
}

// Duplicates are found on the stored name: "sounds\\vap.wav" and "sounds/vap.wav" both become
// "sounds/vap.wav" and collide.
TEST(PackageNames, ASecondFileOfTheSameNameIsAnErrorButAnotherCaseIsAnotherName) {
    Package package;
    package.AddFile("sounds\\vap.wav", kSomeBytes);
    package.AddFile("sounds/vap.wav", {9});
    package.AddLooseFile("help.html", kSomeBytes);
    package.AddLooseFile("help.html", kSomeBytes);
    // One refusal from the entries and one from the loose files, gathered in the same list.
    EXPECT_EQ(package.Failures().size(), 2u);
    ASSERT_EQ(package.Entries().size(), 1u);
    EXPECT_EQ(package.Entries()[0].bytes, kSomeBytes);  // the first one stays
    EXPECT_EQ(package.LooseFiles().size(), 1u);

    // Lookups are case-sensitive, so an alias in another case is a file of its own.
    package.AddFile("sounds\\Vap.wav", kSomeBytes);
    EXPECT_EQ(package.Entries().size(), 2u);
    // Still the two failures from above, as the list accumulates over the package's life.
    EXPECT_EQ(package.Failures().size(), 2u);
}

TEST(PackageNames, AFileWithoutDataIsAnError) {
    Package package;
    package.AddFile("gui\\stub.bmp", {});
    package.AddLooseFile("help.html", {});
    EXPECT_EQ(package.Failures().size(), 2u);
    EXPECT_TRUE(package.Entries().empty());
    EXPECT_TRUE(package.LooseFiles().empty());
}

TEST(PackagePictures, ABmpIsTheEngineWritersFileAndItsSheetShowsWhatTheDecoderReads) {
    // At 3 bytes a pixel a row takes 15 bytes and is padded to 16.
    Image picture = Picture(5, 3);    // 5 wide: rows need padding
    picture.SetClipRect(1, 1, 2, 2);  // a clip must not blacken the file
    Package package;
    package.AddBmp("gui\\stub.bmp", picture, "gui");
    ASSERT_TRUE(package.Failures().empty()) << package.Failures()[0];
    ASSERT_EQ(package.Entries().size(), 1u);
    const std::vector<uint8_t>& file = package.Entries()[0].bytes;
    // Offset 28 is the low byte of the bit count: 14 bytes of file header, then 14 into the info
    // header.
    EXPECT_EQ(file[28], 24);  // bits per pixel

    uint16_t* decoded = nullptr;
    int32_t width = 0, height = 0;
    ASSERT_EQ(DecodeBmp(file.data(), static_cast<int32_t>(file.size()), &decoded, &width, &height), kOk);
    // The decoder hands over an array the caller must free; owning it here releases it even when
    // an ASSERT below returns early.
    std::unique_ptr<uint16_t[]> owned(decoded);
    ASSERT_EQ(width, 5);
    ASSERT_EQ(height, 3);
    // 15 is 5 * 3, valid only because both sizes were asserted first. The match can be exact,
    // since 5 and 6 bit channels survive widening to 8 bits and back.
    EXPECT_EQ(std::vector<uint16_t>(decoded, decoded + 15), Pixels(picture));

    ASSERT_EQ(package.SheetPictures().size(), 1u);
    const Package::SheetPicture& shown = package.SheetPictures()[0];
    EXPECT_EQ(shown.sheet, "gui");
    EXPECT_EQ(shown.name, "gui/stub.bmp");
    EXPECT_EQ(shown.width, 5);
    EXPECT_EQ(shown.height, 3);
    EXPECT_EQ(shown.pixels, Pixels(picture));
}

TEST(PackagePictures, AJpegIsBaselineAtTheGamesQualityAndItsSheetShowsTheDecodedPicture) {
    Image picture;
    picture.Create(32, 16);
    // 0x8410 is red 16 of 31, green 32 of 63 and blue 16 of 31, the values the loop below expects
    // back.
    picture.Fill(0x8410);
    Package package;
    package.AddJpeg("panels\\title.jpg", picture, "panels");
    ASSERT_TRUE(package.Failures().empty()) << package.Failures()[0];
    const std::vector<uint8_t>& file = package.Entries().at(0).bytes;
    ASSERT_GE(file.size(), 4u);
    // FF D8 is the start-of-image marker that opens a JPEG stream.
    EXPECT_EQ(file[0], 0xFF);
    EXPECT_EQ(file[1], 0xD8);
    const Package::SheetPicture& shown = package.SheetPictures().at(0);
    EXPECT_EQ(shown.width, 32);
    EXPECT_EQ(shown.height, 16);
    // A flat grey survives JPEG within a step of each channel.
    for (uint16_t p : shown.pixels) {
        EXPECT_NEAR(p >> 11, 0x10, 1);
        EXPECT_NEAR((p >> 5) & 63, 0x20, 1);
        EXPECT_NEAR(p & 31, 0x10, 1);
    }
}

TEST(PackagePictures, NamesThatWouldPickTheWrongDecoderAndBadSheetsAreRefused) {
    const Image picture = Picture(4, 4);
    // Never given a size, so it has no pixels to write.
    const Image empty;
    const struct {
        const char* name;
        bool jpeg;
        const char* sheet;
        const Image* image;
    } cases[] = {
        {"gui\\stub.BMP", false, "gui", &picture},        // not a ".bmp" to the game's eyes
        {"gui\\shot.jpg.bmp", false, "gui", &picture},    // read as JPEG
        {"gui\\old.tga.bmp", false, "gui", &picture},     // read as TGA
        {"panels\\title.JPG", true, "panels", &picture},  // read as BMP
        {"panels\\title.jpg.bmp", true, "panels", &picture},
        {"gui\\stub.bmp", false, "", &picture},
        {"gui\\stub.bmp", false, "../gui", &picture},
        {"gui\\stub.bmp", false, "Gui", &picture},
        {"gui\\stub.bmp", false, "gui", &empty},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " on sheet \"" + c.sheet + "\"");
        Package package;
        c.jpeg ? package.AddJpeg(c.name, *c.image, c.sheet) : package.AddBmp(c.name, *c.image, c.sheet);
        // A refused picture is recorded once and leaves nothing behind, neither a file nor a
        // picture on a sheet.
        EXPECT_EQ(package.Failures().size(), 1u);
        EXPECT_TRUE(package.Entries().empty());
        EXPECT_TRUE(package.SheetPictures().empty());
    }
}

// The two pictures differ in size, so the width shows which one was kept: 2 means the first.
TEST(PackagePictures, ARefusedDuplicateLeavesNoSecondPictureOnTheSheet) {
    Package package;
    package.AddBmp("gui\\stub.bmp", Picture(2, 2), "gui");
    package.AddBmp("gui\\stub.bmp", Picture(3, 3), "gui");
    EXPECT_EQ(package.Failures().size(), 1u);
    EXPECT_EQ(package.Entries().size(), 1u);
    ASSERT_EQ(package.SheetPictures().size(), 1u);
    EXPECT_EQ(package.SheetPictures()[0].width, 2);
}

}  // namespace
