// The gameplay pictures: every file that the three gameplay art modules list
// (tools/datagen/gameplay_assets_<area>.txt) loads from the generated package through the game's
// own GetImage, keyed pictures keep their transparent corner and no holes where the game turns
// pixels into particles, the brick look table finds every file and frame it asks for, and a brick
// looks solid exactly in the frames in which it stops the ball.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/graphics/image.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"
#include "engine/system/fake/fake_clock.h"
#include "engine/system/paths.h"
#include "game/base/virtual_screen.h"
#include "game/world/brick.h"
#include "game/world/brick_looks.h"
#include "game/world/game_object.h"
#include "tests/datagen/generated_files.h"
#include "tests/game/whole_screen.h"

namespace {

const char* const kAreas[] = {"bricks", "items", "sprites"};

// The names of a manifest; false when the file cannot be read.
bool ReadManifest(const std::string& area, std::vector<std::string>* names) {
    std::ifstream in(generated::kSourceFolder + "tools/datagen/gameplay_assets_" + area + ".txt");
    if (!in) return false;
    for (std::string line; std::getline(in, line);) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (!line.empty() && line[0] != '#') names->push_back(line);
    }
    return true;
}

// Pictures drawn with their top-left pixel as the transparent colour. `solid` ones are also turned
// into particles pixel by pixel (shattered, morphed, assembled), where 0 counts as empty: a black
// pixel enclosed by the figure would be a hole in it. Bricks count as solid because the level's
// pop-up draws every one of them, still looks included, with black transparent. The first
// matching prefix decides.
struct KeyedRule {
    const char* prefix;
    bool solid;
};
const KeyedRule kKeyedRules[] = {
    {"bricks\\", true},
    {"powerups\\", true},
    {"balls\\ball00", true},
    {"objects\\saucer", true},
    {"gui\\pad1", true},
    {"gui\\pad2", true},
    {"gui\\pad3", true},
    {"gui\\small pad", true},
    {"balls\\", false},
    {"effects\\elec", false},
    {"effects\\bmshine", false},
    {"effects\\aspark", false},
    {"effects\\abrspark", false},
    {"gui\\blaster", false},
    {"gui\\tractor", false},
    {"gui\\eye", false},
    {"gui\\brick star", false},
    {"gui\\small brick star", false},
    {"gui\\smaller brick star", false},
};

const KeyedRule* FindKeyedRule(const std::string& name) {
    for (const KeyedRule& rule : kKeyedRules) {
        if (name.rfind(rule.prefix, 0) == 0) return &rule;
    }
    return nullptr;
}

// Black pixels that cannot be reached from the picture's edge through other black pixels.
int CountEnclosedBlack(const Image& image) {
    const int w = image.width, h = image.height;
    std::vector<uint8_t> reached(size_t(w) * size_t(h), 0);
    std::vector<int> open;
    const auto visit = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const int i = y * w + x;
        if (reached[i] || image.pixels[i] != 0) return;
        reached[i] = 1;
        open.push_back(i);
    };
    for (int x = 0; x < w; ++x) {
        visit(x, 0);
        visit(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        visit(0, y);
        visit(w - 1, y);
    }
    while (!open.empty()) {
        const int i = open.back();
        open.pop_back();
        visit(i % w - 1, i / w);
        visit(i % w + 1, i / w);
        visit(i % w, i / w - 1);
        visit(i % w, i / w + 1);
    }
    int enclosed = 0;
    for (int i = 0; i < w * h; ++i) enclosed += image.pixels[i] == 0 && !reached[i];
    return enclosed;
}

// The game as it runs full screen at 640 by 480, reading the generated package beside it.
class GameplayAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetProgramFolderForTesting(generated::kProgramFolder);
        FileSystem::ResetForTesting();
        FileSystem::EnableZipPackages(true);
        imageCache.ResetForTesting();
        UseWholeScreen(640, 480);
    }
    void TearDown() override {
        imageCache.ResetForTesting();
        FileSystem::ResetForTesting();
        sys::SetProgramFolderForTesting("");
    }

    // A file that fails to load is retried after short sleeps; this clock only counts them.
    sys::ManualClock clock;
    sys::ScopedService<sys::Clock> clockService{clock};
};

class GameplayManifest : public GameplayAssetsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameplayManifest, EveryListedPictureLoadsThroughGetImage) {
    std::vector<std::string> names;
    ASSERT_TRUE(ReadManifest(GetParam(), &names))
        << "tools/datagen/gameplay_assets_" << GetParam() << ".txt is missing";
    ASSERT_FALSE(names.empty());
    std::set<std::string> seen;
    for (const std::string& name : names) {
        EXPECT_TRUE(seen.insert(name).second) << "\"" << name << "\" is listed twice";
        EXPECT_EQ(name.find('/'), std::string::npos) << "\"" << name << "\": the game asks with backslashes";
        Image* image = nullptr;
        EXPECT_TRUE(GetImage(name.c_str(), &image) && image != nullptr && !image->IsEmpty())
            << "\"" << name << "\" does not load through GetImage";
    }
}

TEST_P(GameplayManifest, KeyedPicturesAreTransparentAtTheirCornerAndSolidWhereTheyBreakUp) {
    std::vector<std::string> names;
    ASSERT_TRUE(ReadManifest(GetParam(), &names))
        << "tools/datagen/gameplay_assets_" << GetParam() << ".txt is missing";
    for (const std::string& name : names) {
        const KeyedRule* rule = FindKeyedRule(name);
        if (rule == nullptr) continue;
        // The file as drawn, before any fit to the screen smooths it.
        Image image;
        if (Failed(LoadImageFile(name.c_str(), &image, generated::kPackagePath.c_str())) || image.IsEmpty()) {
            ADD_FAILURE() << "\"" << name << "\" does not load";
            continue;
        }
        EXPECT_EQ(image.pixels[0], 0) << "\"" << name << "\": its top-left pixel, the transparent colour, is not black";
        if (rule->solid) {
            EXPECT_EQ(CountEnclosedBlack(image), 0) << "\"" << name << "\" has pure black inside the figure";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Areas, GameplayManifest, ::testing::ValuesIn(kAreas),
                         [](const ::testing::TestParamInfo<const char*>& testInfo) {
                             return std::string(testInfo.param);
                         });

TEST(EnclosedBlack, CountsOnlyBlackThatTheEdgeCannotReach) {
    // 0 = black: a ring closed round one black pixel.
    const uint16_t pixels[5 * 5] = {
        0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 0, 1, 0, 0, 1, 1, 1, 0, 0, 0, 1, 0, 0,
    };
    Image ring;
    ASSERT_TRUE(ring.CreateFromPixels(pixels, 5, 5));
    EXPECT_EQ(CountEnclosedBlack(ring), 1);
    ring.pixels[2 * 5 + 3] = 0;  // the ring opened: its centre now reaches the edge
    ring.pixels[2 * 5 + 4] = 0;
    EXPECT_EQ(CountEnclosedBlack(ring), 0);
}

// Every look of the look table gets the pictures it asks for, loaded the way a brick loads them:
// each still image and every frame of each animation, one size for all frames of a look and the
// grid cell's 25 by 14 fitted to 25 by 15 at 640 by 480. And the manifest names exactly those files.
TEST_F(GameplayAssetsTest, EveryBrickLookFindsAllItsPicturesAtTheCellSize) {
    std::set<std::string> asked;
    for (BrickLook look = 0; look < kBrickLookCount; ++look) {
        SCOPED_TRACE("look " + std::to_string(look));
        const BrickLookInfo& info = GetBrickLookInfo(look);
        std::vector<const Sprite*> pictures;
        Sprite still;
        AnimatedObject animation;
        if (info.frames == 0) {
            still.LoadImage(info.image, false);
            pictures.push_back(&still);
        } else {
            animation.LoadFrames(info.image, info.frames, info.fps, 0, 0.0f, true);
            for (int32_t i = 0; i < info.frames; ++i) pictures.push_back(&animation.frames[i]);
        }
        for (size_t i = 0; i < pictures.size(); ++i) {
            const Sprite* picture = pictures[i];
            const std::string name = picture->imageName.c_str();
            if (name.empty() || name == "gui\\stub.bmp") {
                ADD_FAILURE() << info.image << ": picture " << i << " is missing";
                continue;
            }
            EXPECT_EQ(picture->imageWidth, 25u) << name;
            EXPECT_EQ(picture->imageHeight, 15u) << name;
            asked.insert(name);
        }
    }
    std::vector<std::string> listed;
    ASSERT_TRUE(ReadManifest("bricks", &listed));
    EXPECT_EQ(std::set<std::string>(listed.begin(), listed.end()), asked);
}

// A brick the ball passes through must look it: in every frame the game treats as solid the picture
// fills its cell (black, the transparent colour, only at its rounded or chipped corners); in every
// frame the ball passes, much of the cell is see-through. This is what tells the player which doors
// are shut and which switches are on, and it catches frames painted in the wrong order.
TEST_F(GameplayAssetsTest, EveryBrickFrameLooksSolidExactlyWhenTheBallBouncesOffIt) {
    for (BrickLook look = 0; look < kBrickLookCount; ++look) {
        Brick brick;
        brick.SetLook(look);
        const int32_t frames = brick.animation != nullptr ? brick.GetFrameCount() : 1;
        for (int32_t frame = 0; frame < frames; ++frame) {
            if (brick.animation != nullptr) brick.animation->currentFrame = frame;
            const Sprite* sprite = brick.GetCurrentSprite();
            ASSERT_TRUE(sprite != nullptr && sprite->image != nullptr) << "look " << look << " frame " << frame;
            const Image& image = *sprite->image;
            int black = 0;
            for (int i = 0; i < image.width * image.height; ++i) black += image.pixels[i] == 0;
            const float seeThrough = float(black) / float(image.width * image.height);
            if (brick.IsSolid()) {
                EXPECT_LT(seeThrough, 0.12f) << sprite->imageName.c_str() << " stops the ball but shows holes";
            } else {
                EXPECT_GT(seeThrough, 0.3f) << sprite->imageName.c_str() << " lets the ball through but looks solid";
            }
        }
    }
}

}  // namespace
