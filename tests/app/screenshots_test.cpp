// The screenshot keys' files: the first free numbered name, counted per extension, and a picture
// that never replaces a file that is there.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/files/numbered_name.h"
#include "engine/graphics/image.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/world/text_names.h"
#include "tests/support/scratch_folder.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own scratch program folder, an existing save folder and a filled 64 by 48
// back buffer for SaveScreenshot to work from. The program folder setting and backBuffer live
// outside the fixture, so TearDown has to put them back or they would carry over into the next
// test.
class ScreenshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before GetSaveFolder, so that the save folder is looked up with the scratch
        // folder already in place.
        sys::SetProgramFolderForTesting(folder_.Path() + "/");
        GetSaveFolder(&save_);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs.
        ASSERT_FALSE(save_.IsEmpty());
        saveNative_ = sys::NativePath(save_.c_str());
        fs::create_directories(saveNative_);
        ASSERT_TRUE(backBuffer.Create(64, 48));
        backBuffer.Fill(0x07E0);
    }
    void TearDown() override {
        backBuffer.Free();
        sys::SetProgramFolderForTesting("");
    }
    void Touch(const std::string& name, const std::string& bytes = "old") {
        std::ofstream(fs::path(saveNative_) / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) { return ScratchFolder::Read((fs::path(saveNative_) / name).string()); }
    // Returns the bare file name, so tests need not spell out the folder, or "" when the search
    // finds no free name. The 4 is the digit count, as in shot0000.
    std::string FreeName(const char* extension) {
        String name;
        if (!FindFreeNumberedName(save_.c_str(), "shot", extension, 4, &name)) return "";
        return fs::path(sys::NativePath(name.c_str())).filename().string();
    }

    ScratchFolder folder_;
    // The same folder in two forms: save_ is what the engine calls take, saveNative_ what
    // std::filesystem takes.
    String save_;
    std::string saveNative_;
};

TEST_F(ScreenshotTest, TheFirstNameThatDoesNotExistIsFreeForEachExtensionApart) {
    const struct {
        std::vector<std::string> present;
        const char* extension;
        const char* expected;
    } cases[] = {
        {{}, ".jpg", "shot0000.jpg"},
        {{"shot0000.jpg", "shot0002.jpg"}, ".jpg", "shot0001.jpg"},
        {{"shot0000.bmp"}, ".jpg", "shot0000.jpg"},  // BMP and JPEG count apart
        {{"shot0000.jpg", "shot0001.jpg"}, ".bmp", "shot0000.bmp"},
        {{"shot0000.jpg", "shot0001.jpg"}, ".jpg", "shot0002.jpg"},
    };
    // The folder is emptied for each case, so files from one row can't shift the next. With 0000
    // and 0002 present the answer is 0001: the lowest gap wins, not the number after the highest.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        fs::remove_all(saveNative_);
        fs::create_directories(saveNative_);
        for (const std::string& name : c.present) Touch(name);
        EXPECT_EQ(FreeName(c.extension), c.expected);
    }
}

TEST_F(ScreenshotTest, AnExistingFileThatCannotBeReadIsNotFree) {
    Touch("shot0000.jpg", "keep me");
    // With no permissions the file can't be opened for reading by an ordinary user, yet it exists.
    // A search that took a failed open for a free name would return shot0000.jpg here.
    fs::permissions(fs::path(saveNative_) / "shot0000.jpg", fs::perms::none);
    EXPECT_EQ(FreeName(".jpg"), "shot0001.jpg");
    ASSERT_TRUE(app.SaveScreenshot(false));
    // Access has to come back before Read can check that the old bytes survived.
    fs::permissions(fs::path(saveNative_) / "shot0000.jpg", fs::perms::owner_all);
    EXPECT_EQ(Read("shot0000.jpg"), "keep me");
    EXPECT_TRUE(fs::exists(fs::path(saveNative_) / "shot0001.jpg"));
}

// A link that leads nowhere holds its name too: the picture takes the next number, and the link stays.
TEST_F(ScreenshotTest, ALinkToNothingIsNotFree) {
    const fs::path link = fs::path(saveNative_) / "shot0000.jpg";
    // A check that follows links would report this name as absent, because the target doesn't
    // exist.
    fs::create_symlink("nowhere.jpg", link);
    EXPECT_EQ(FreeName(".jpg"), "shot0001.jpg");
    ASSERT_TRUE(app.SaveScreenshot(false));
    EXPECT_EQ(fs::read_symlink(link), "nowhere.jpg");
    // FF D8 are the bytes every JPEG starts with.
    EXPECT_EQ(Read("shot0001.jpg").substr(0, 2), "\xFF\xD8");
}

// The argument picks the format: false writes a JPEG, true a BMP, each with its own numbering from
// 0000.
TEST_F(ScreenshotTest, ScreenshotsNumberOnAndFillTheGaps) {
    ASSERT_TRUE(app.SaveScreenshot(false));
    ASSERT_TRUE(app.SaveScreenshot(false));
    ASSERT_TRUE(app.SaveScreenshot(true));
    EXPECT_EQ(Read("shot0000.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(Read("shot0001.jpg").substr(0, 2), "\xFF\xD8");
    EXPECT_EQ(Read("shot0000.bmp").substr(0, 2), "BM");
    fs::remove(fs::path(saveNative_) / "shot0000.jpg");
    ASSERT_TRUE(app.SaveScreenshot(false));
    EXPECT_TRUE(fs::exists(fs::path(saveNative_) / "shot0000.jpg")) << "a deleted number is used again";
    // Nothing but the pictures: no temporary file is left behind.
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(saveNative_)) ++files;
    // Four saves less one deletion: shot0000.jpg (taken again), shot0001.jpg and shot0000.bmp.
    EXPECT_EQ(files, 3);
}

TEST_F(ScreenshotTest, WithEveryNameTakenNothingIsWritten) {
    char name[32];
    // Four digits allow 0000 to 9999, so these 10000 empty files use up every BMP name.
    for (int n = 0; n < 10000; ++n) {
        std::snprintf(name, sizeof name, "shot%04d.bmp", n);
        std::ofstream(fs::path(saveNative_) / name);
    }
    EXPECT_EQ(FreeName(".bmp"), "");
    EXPECT_FALSE(app.SaveScreenshot(true));
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(saveNative_)) ++files;
    // An unchanged count also rules out a leftover temporary file.
    EXPECT_EQ(files, 10000);
}

// A save folder that refuses writes: no picture, and the player is told so (in a box away from the
// screens that show popups).
TEST_F(ScreenshotTest, AScreenshotThatCannotBeWrittenIsTold) {
    sys::FakeMessageBoxes boxes;
    // Declared after boxes, so it is destroyed first and the fake outlives its installation.
    sys::ScopedService<sys::MessageBoxes> installed(boxes);
    sys::SetSaveFolderReadOnly(true);
    // These checks are EXPECT, not ASSERT, so a failure still reaches the line that makes the
    // folder writable again.
    EXPECT_FALSE(app.SaveScreenshot(false));
    EXPECT_FALSE(app.SaveScreenshot(true));
    sys::SetSaveFolderReadOnly(false);
    EXPECT_EQ(FreeName(".jpg"), "shot0000.jpg") << "nothing was written";
    // One box for each failed save. This one is ASSERT because shown[0] is read next.
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.shown[0].text, languageTable.GetText(Text::ScreenshotNotSaved));

    EXPECT_TRUE(app.SaveScreenshot(false));
    EXPECT_EQ(boxes.shown.size(), 2u) << "a picture written is not told";
}

}  // namespace
