// Level files all the way to pixels: the test writes level files and brick pictures (real BMPs, in
// the data package and loose), loads the levels into currentLevel as the game does and checks
// the captured frame brick by brick.

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/graphics/image.h"
#include "engine/resources/bmp_codec.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/service.h"
#include "game/base/virtual_screen.h"
#include "game/play/level.h"
#include "game/play/level_file.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "tests/game/level_files_fixture.h"
#include "tests/game/whole_screen.h"

namespace {

constexpr uint16_t kBackground = 0x2945;  // never a brick colour

// A still brick look with the picture the test gives it: a distinct size and a solid colour that
// survives the round trip through a 24-bit BMP. Brick pictures are fitted to the play area
// rounded up, and 1/480 as a float is a hair above it, so on this screen a height of 20 or 24
// comes out one row taller while 16 stays (widths stay).
struct LookPicture {
    BrickLook look;
    const char* file;  // in the data package, '/' separators
    int32_t width, height;
    int32_t shownWidth, shownHeight;
    uint16_t colour;
};
const LookPicture kPictures[] = {
    {1, "bricks/b_greend.bmp", 40, 20, 40, 21, 0x07E0},
    {9, "bricks/b_red.bmp", 32, 16, 32, 16, 0xF800},
    {11, "bricks/b_yellow.bmp", 48, 24, 48, 25, 0xFFE0},
    {21, "bricks/b_mgold.bmp", 40, 20, 40, 21, 0x001F},
};

const LookPicture& PictureOf(BrickLook look) {
    for (const LookPicture& p : kPictures) {
        if (p.look == look) return p;
    }
    ADD_FAILURE() << "no picture for look " << look;
    return kPictures[0];
}

std::string BmpBytes(const LookPicture& picture) {
    Image image;
    EXPECT_TRUE(image.Create(picture.width, picture.height));
    image.Fill(picture.colour);
    // Test programs run side by side, so the scratch file carries the process's number.
    const std::string path = testing::TempDir() + "level_draw_picture_" + std::to_string(getpid()) + ".bmp";
    EXPECT_TRUE(WriteBmp(path.c_str(), &image));
    std::string bytes = ReadBinaryFile(path);
    std::remove(path.c_str());
    return bytes;
}

std::string LevelFileBytes(const char* name, const std::vector<LevelCell>& cells) {
    const uint8_t noItems[kPowerItemKindCount] = {};  // no stars over the bricks
    Array<uint8_t> out;
    EXPECT_TRUE(WriteLevelFile(name, noItems, cells.data(), static_cast<uint32_t>(cells.size()), &out));
    return std::string(reinterpret_cast<const char*>(out.Data()), static_cast<size_t>(out.Count()));
}

// Two levels: the first (in the data package) has two bricks edge to edge and one of each other
// look; the second (a loose file) replaces it with fewer bricks elsewhere.
const std::vector<LevelCell> kFirstCells = {
    {100, 400, 1}, {140, 400, 1}, {200, 400, 9}, {320, 300, 11}, {500, 200, 21}, {600, 60, 9},
};
const std::vector<LevelCell> kSecondCells = {{320, 240, 9}, {150, 100, 21}, {420, 100, 11}};

class LevelDrawTest : public LevelFilesTest {
protected:
    void SetUp() override {
        LevelFilesTest::SetUp();
        // The display set-up of a 640 by 480 screen: the play area is the whole screen.
        UseWholeScreen(640, 480);
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        ClearGameObjects();
        backBuffer.Create(640, 480);
        level_ = std::make_unique<Level>();
        currentLevel = level_.get();

        std::vector<ZipItem> items;
        for (const LookPicture& p : kPictures) items.push_back({p.file, BmpBytes(p)});
        items.push_back({"levels/Draw/first.lvl", LevelFileBytes("First", kFirstCells)});
        WriteDataPackage(items);
        WriteLoose("levels/Draw/second.lvl", LevelFileBytes("Second", kSecondCells));
    }
    void TearDown() override {
        ClearGameObjects();
        currentLevel = nullptr;
        level_.reset();
        imageCache.ResetForTesting();
        LevelFilesTest::TearDown();
    }

    // Lets the bricks wait out their start delays and pop up (at most 4.5 s and 0.7 s), as the
    // game's frames would, then draws the play field's objects.
    static void DrawPoppedUpBricks() {
        for (int step = 0; step < 100 && !AllBricksPoppedUp(); ++step) {
            for (GameObject* o = objectList.First(); o != nullptr; o = o->next) o->Update(0.1f);
        }
        ASSERT_TRUE(AllBricksPoppedUp());
        for (GameObject* o = objectList.First(); o != nullptr; o = o->next) o->Draw(255);
    }

    // The background with each cell's picture at its place: centred (half sizes rounded down) on
    // the cell mapped to the screen, y measured from the bottom.
    static std::vector<uint16_t> ExpectedFrame(const std::vector<LevelCell>& cells) {
        std::vector<uint16_t> frame(640 * 480, kBackground);
        for (const LevelCell& cell : cells) {
            const LookPicture& p = PictureOf(cell.look);
            const int32_t left = VirtualToScreenX(cell.x) - p.shownWidth / 2;
            const int32_t top = 480 - VirtualToScreenY(cell.y) - p.shownHeight / 2;
            for (int32_t row = top; row < top + p.shownHeight; ++row) {
                for (int32_t col = left; col < left + p.shownWidth; ++col) frame[row * 640 + col] = p.colour;
            }
        }
        return frame;
    }

    // Compares backBuffer with the expected frame and saves it for a look by eye.
    static void ExpectFrame(const std::vector<LevelCell>& cells, const std::string& capture) {
        const std::string path = testing::TempDir() + capture;
        EXPECT_TRUE(WriteBmp(path.c_str(), &backBuffer)) << path;
        const std::vector<uint16_t> expected = ExpectedFrame(cells);
        int wrong = 0;
        for (int32_t row = 0; row < 480; ++row) {
            for (int32_t col = 0; col < 640; ++col) {
                const uint16_t want = expected[row * 640 + col];
                const uint16_t got = backBuffer.GetPixel(col, row);
                if (got != want && ++wrong <= 5) {
                    ADD_FAILURE() << capture << ": pixel (" << col << ", " << row << ") is " << std::hex << got
                                  << ", expected " << want;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << capture << " (saved as " << path << ")";
    }

    sys::FakeMessageBoxes boxes_;
    sys::ScopedService<sys::MessageBoxes> installedBoxes_{boxes_};
    std::unique_ptr<Level> level_;
};

TEST_F(LevelDrawTest, BuiltLevelsDrawEachBrickPictureAtItsCell) {
    // The mapping at this size is one to one, so the expected places are the cells themselves.
    ASSERT_EQ(VirtualToScreenX(100), 100);
    ASSERT_EQ(VirtualToScreenY(400), 400);

    ASSERT_TRUE(LoadLevelFileAndBuild("levels\\Draw\\first.lvl"));
    backBuffer.Fill(kBackground);
    DrawPoppedUpBricks();
    ExpectFrame(kFirstCells, "level_draw_first.bmp");

    // The next level's file takes the old bricks away with it.
    ASSERT_TRUE(LoadLevelFileAndBuild("levels\\Draw\\second.lvl"));
    backBuffer.Fill(kBackground);
    DrawPoppedUpBricks();
    ExpectFrame(kSecondCells, "level_draw_second.bmp");
    EXPECT_TRUE(boxes_.shown.empty());
}

TEST_F(LevelDrawTest, EditorDrawsTheLoadedCellsAsTheBuiltBricksWouldBe) {
    // The editor keeps the placements and draws them through its prototypes, bricks never built.
    ASSERT_TRUE(LoadLevelFile("levels\\Draw\\first.lvl"));
    ASSERT_EQ(level_->cells.Count(), static_cast<int>(kFirstCells.size()));
    level_->InitPrototypes();
    backBuffer.Fill(kBackground);
    level_->Draw(255);
    EXPECT_TRUE(objectList.IsEmpty());
    ExpectFrame(kFirstCells, "level_draw_editor.bmp");
}

}  // namespace
