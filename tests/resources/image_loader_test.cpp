/*
 * Loads pictures and texts by name out of a zip package, both directly and through the shared
 * image cache. Each test writes demo.zip with the files it needs, then asks for them with
 * backslashes although the archive stores forward slashes. The file system, the program folder and
 * the cache are process-wide state, so the fixture sets them up before a test and resets them
 * afterwards.
 */
#include "engine/resources/image_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/text_loader.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/paths.h"
#include "engine/system/service.h"
#include "tests/support/scratch_folder.h"
#include "tests/resources/image_files.h"
#include "tests/support/zip_builder.h"

namespace {

// The row holds 6 bytes and is padded to 8 by the builder.
Bytes RedBmp() {
    BmpSpec spec;
    spec.width = 2;
    spec.height = 1;
    spec.rows = {Bgr(0xFF0000) + Bgr(0xFF0000)};
    return BuildBmp(spec);
}

// TGA rows are not padded, so the data is 9 bytes. With width 1 and height 3, swapped dimensions
// would show up.
Bytes GreenTga() {
    TgaSpec spec;
    spec.width = 1;
    spec.height = 3;
    spec.data = Bgr(0x00FF00) + Bgr(0x00FF00) + Bgr(0x00FF00);
    return BuildTga(spec);
}

Bytes BlueJpeg() { return EncodeJpeg(FlatBlocksJpeg(1, 1, 3, {0x0000FF})); }

// A program folder with "demo.zip" holding the test's files, the package as the only source, and a
// clock whose sleeps are only recorded.
class ImageLoaderTest : public ::testing::Test {
protected:
    ImageLoaderTest() {
        std::filesystem::create_directories(programFolder_);
        sys::SetProgramFolderForTesting(programFolder_);
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
    }
    ~ImageLoaderTest() override {
        // The cache outlives the fixture, and ReleaseAll alone would keep the names it refuses, so
        // the full reset is used between tests.
        imageCache.ResetForTesting();
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
    }

    // A failed assertion leaves only this helper; the calling test runs on.
    void Package(const std::vector<ZipItem>& items) { ASSERT_TRUE(WriteZip(package_, items)); }

    // The order of the members matters: each path is built from the member above it, and the clock
    // is declared before the service entry that refers to it, so it is destroyed after it.
    ScratchFolder scratch_;
    std::string programFolder_ = scratch_.File("program/");
    std::string package_ = programFolder_ + "demo.zip";
    sys::ManualClock clock_;
    sys::ScopedService<sys::Clock> useClock_{clock_};
};

TEST_F(ImageLoaderTest, TheDecoderFollowsTheNameCaseSensitively) {
    // Names and contents disagree in several entries, so a result shows which decoder was chosen:
    // JPEG bytes named shot.jpg.bmp load only if the .bmp ending loses, and BMP bytes without an
    // extension load only if BMP is the fallback.
    Package({{"gui/red.bmp", RedBmp()},
             {"gui/green.tga", GreenTga()},
             {"slides/blue.jpg", BlueJpeg()},
             {"shots/shot.jpg.bmp", BlueJpeg()},
             {"shots/both.tga.jpg", BlueJpeg()},
             {"shots/photo.JPG", BlueJpeg()},
             {"shots/noext", RedBmp()}});
    struct Case {
        const char* name;
        Result result;
        int width, height;
        uint32_t colour;
    } cases[] = {
        {"gui\\red.bmp", kOk, 2, 1, 0xFF0000},
        {"gui\\green.tga", kOk, 1, 3, 0x00FF00},
        {"slides\\blue.jpg", kOk, 8, 8, 0x0000FF},
        {"shots\\shot.jpg.bmp", kOk, 8, 8, 0x0000FF},  // ".jpg" anywhere in the name
        {"shots\\both.tga.jpg", kOk, 8, 8, 0x0000FF},  // ".jpg" is tested first
        {"shots\\photo.JPG", kFail, 0, 0, 0},          // read as BMP
        {"shots\\noext", kOk, 2, 1, 0xFF0000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image image;
        EXPECT_EQ(LoadImageFile(c.name, &image, package_.c_str()), c.result);
        // The size is checked for failing rows too: a failed load leaves the image at 0 x 0.
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        if (Succeeded(c.result)) {
            EXPECT_TRUE(Near565(image.pixels[0], Rgb(c.colour), 1));
            EXPECT_FALSE(image.HasClip());
        }
    }
}

TEST_F(ImageLoaderTest, FailuresPassThroughAndEmptyPicturesAreNoImage) {
    BmpSpec empty;
    // With no rows given, the file is just its 54 bytes of headers.
    empty.width = 0;
    empty.height = 1;
    Package({{"gui/empty.bmp", BuildBmp(empty)}, {"gui/broken.tga", "not a picture"}});
    Image image;
    EXPECT_EQ(LoadImageFile(nullptr, &image, package_.c_str()), kInvalidArgument);
    // This package has no red.bmp, so kInvalidArgument instead of kNotInPackage shows that the
    // null target is noticed before the missing file.
    EXPECT_EQ(LoadImageFile("gui\\red.bmp", nullptr, package_.c_str()), kInvalidArgument);
    EXPECT_EQ(LoadImageFile("gui\\gone.bmp", &image, package_.c_str()), kNotInPackage);
    EXPECT_EQ(LoadImageFile("gui\\empty.bmp", &image, package_.c_str()), kFail);
    EXPECT_EQ(LoadImageFile("gui\\broken.tga", &image, package_.c_str()), kFail);
    // The same image went through the failing calls above and must still hold nothing.
    EXPECT_TRUE(image.IsEmpty());
    // No failure may wait on the clock before it is reported.
    EXPECT_TRUE(clock_.sleeps.empty());
}

TEST_F(ImageLoaderTest, TheImageCacheSharesImagesAndRemembersFailures) {
    Package({{"gui/red.bmp", RedBmp()}, {"gui/empty.bmp", Bytes("BM")}});
    Image* first = nullptr;
    ASSERT_EQ(imageCache.Get("gui\\red.bmp", &first, package_.c_str()), kOk);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 2);
    EXPECT_EQ(first->pixels[1], Rgb(0xFF0000));
    Image* again = nullptr;
    EXPECT_EQ(imageCache.Get("gui\\red.bmp", &again, package_.c_str()), kAlreadyPresent);
    EXPECT_EQ(again, first);

    // An undecodable file is a failed load, not an empty image in the cache.
    Image* none = first;
    // none starts out pointing at a real image, so the null below proves that a failed Get
    // overwrites it.
    EXPECT_EQ(imageCache.Get("gui\\empty.bmp", &none, package_.c_str()), kFail);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(imageCache.Get("gui\\gone.bmp", nullptr, package_.c_str()), kNotInPackage);
    // Only red.bmp counts; refused names are not entries.
    EXPECT_EQ(imageCache.GetCount(), 1);

    // The package gains the files; the names stay refused, also after the cache is emptied.
    Package({{"gui/red.bmp", RedBmp()}, {"gui/empty.bmp", RedBmp()}, {"gui/gone.bmp", RedBmp()}});
    // The file system starts afresh with the new archive, so the refusals below come from the
    // names the cache remembers.
    FileSystem::ResetForTesting();
    FileSystem::EnableZipPackages(true);
    EXPECT_EQ(imageCache.ReleaseAll(), kOk);
    EXPECT_EQ(imageCache.Get("gui\\empty.bmp", nullptr, package_.c_str()), kFail);
    // The first request gave kNotInPackage; a remembered refusal gives plain kFail.
    EXPECT_EQ(imageCache.Get("gui\\gone.bmp", nullptr, package_.c_str()), kFail);
    EXPECT_EQ(imageCache.Get("gui\\red.bmp", &again, package_.c_str()), kOk);
    EXPECT_EQ(imageCache.Release("gui\\red.bmp", nullptr), kOk);
    EXPECT_EQ(imageCache.GetCount(), 0);
}

TEST_F(ImageLoaderTest, ReadTextFileAddsATerminator) {
    // The explicit length keeps the zero inside the text; without it the string would end after
    // Hallo.
    Package({{"languages/de.txt", Bytes("Hallo\0Welt", 10)}});
    char* text = nullptr;
    ASSERT_EQ(ReadTextFile("languages\\de.txt", &text, package_.c_str()), kOk);
    // Ten bytes come from the file and the eleventh is the added terminator.
    EXPECT_EQ(Bytes(text, 11), Bytes("Hallo\0Welt\0", 11));
    EXPECT_EQ(textLoader.Free("languages\\de.txt", text), kOk);

    // Any non-null address serves here, as it is only compared: a failing Load leaves the pointer
    // alone, whereas the image cache sets it to null.
    char* untouched = reinterpret_cast<char*>(&clock_);
    EXPECT_EQ(textLoader.Load("languages\\fr.txt", &untouched, package_.c_str()), kNotInPackage);
    EXPECT_EQ(untouched, reinterpret_cast<char*>(&clock_));
    EXPECT_EQ(ReadTextFile(nullptr, &text, package_.c_str()), kInvalidArgument);
}

}  // namespace
