/*
 * Checks how the 640 by 480 layout maps onto a real screen and how pictures are resized for it.
 * Both depend on four globals, the screen size and the play-area size, which the fixture changes
 * through SetScreen and puts back after each test. Without zoom the play area equals the screen;
 * with zoom it is larger in at least one direction and centred, so its margin falls off screen. A
 * picture's name selects a fit rule, the rule and the sizes give its new dimensions, and GetImage
 * applies this when the cache loads it, so a cached picture keeps its size until released.
 */
#include "game/base/virtual_screen.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/files/file_system.h"
#include "engine/resources/image_cache.h"
#include "engine/resources/image_loader.h"

namespace {

// Sets the screen and play area for one test and puts the previous values back afterwards.
class ScreenFixture : public ::testing::Test {
protected:
    void TearDown() override {
        screenWidth = savedWidth_;
        screenHeight = savedHeight_;
        playAreaWidth = savedAreaWidth_;
        playAreaHeight = savedAreaHeight_;
    }

    // Writes the globals directly. A failed ASSERT in here leaves only this helper, not the
    // calling test, which would then run on with the unzoomed area.
    static void SetScreen(int32_t width, int32_t height, bool zoom = false) {
        screenWidth = width;
        screenHeight = height;
        playAreaWidth = static_cast<float>(width);
        playAreaHeight = static_cast<float>(height);
        if (zoom) {
            ASSERT_TRUE(GetZoomedPlayArea(width, height, &playAreaWidth, &playAreaHeight));
        }
    }

private:
    // These initialisers run when the fixture object is built, before the test body, and each test
    // gets its own object, so they hold the values from before SetScreen.
    int32_t savedWidth_ = screenWidth;
    int32_t savedHeight_ = screenHeight;
    float savedAreaWidth_ = playAreaWidth;
    float savedAreaHeight_ = playAreaHeight;
};

using VirtualScreenTest = ScreenFixture;

TEST_F(VirtualScreenTest, FullScreen640x480MapsEveryPointOntoItself) {
    SetScreen(640, 480);
    // The end value 640 is included because a right-hand edge is a valid position to map, one past
    // the last pixel.
    for (int32_t x = 0; x <= 640; ++x) ASSERT_EQ(VirtualToScreenX(x), x) << x;
    for (int32_t y = 0; y <= 480; ++y) ASSERT_EQ(VirtualToScreenY(y), y) << y;
    for (int32_t x = 0; x < 640; ++x) ASSERT_EQ(ScreenToVirtualX(x), x) << x;
    for (float f : {0.0f, 1.0f, 2.5f, 100.0f, 250.0f, 1120.0f}) EXPECT_FLOAT_EQ(ScaleByScreenSize(f), f) << f;
    EXPECT_EQ(ScaleToScreenX(640), 640);
    EXPECT_EQ(ScaleToScreenY(480), 480);
}

// One screen setup with one point per axis; the two axes are independent and merely share a row.
struct MappingCase {
    int32_t width, height;
    bool zoom;
    int32_t virtualX, screenX;  // VirtualToScreenX
    int32_t virtualY, screenY;  // VirtualToScreenY
};

TEST_F(VirtualScreenTest, MapsTheVirtualLayoutOntoEachScreen) {
    // A position is scaled by play area / layout size, then moved back by half the excess over the
    // screen. For 320 zoomed to 400, the shift is (400 - 320) / 2 = 40, so 0 gives -40 and 640
    // gives 400 - 40 = 360.
    const MappingCase cases[] = {
        // 320 by 240 zoomed to 400 by 260: the layout's margin lies off screen, centred.
        {320, 240, true, 0, -40, 0, -10},
        {320, 240, true, 640, 360, 480, 250},
        {320, 240, false, 320, 160, 240, 120},
        {320, 240, false, 640, 320, 480, 240},
        // Upright 240 by 320, whole screen and zoomed to 300 by 320.
        {240, 320, false, 0, 0, 0, 0},
        {240, 320, false, 640, 240, 480, 320},
        {240, 320, true, 0, -30, 0, 0},
        {240, 320, true, 640, 270, 240, 160},
        // 176 by 220, whole screen and zoomed to 220 by 240.
        {176, 220, false, 320, 88, 240, 110},
        {176, 220, true, 0, -22, 0, -10},
        {176, 220, true, 640, 198, 480, 230},
    };
    for (const MappingCase& c : cases) {
        SetScreen(c.width, c.height, c.zoom);
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.zoom ? " zoomed" : ""));
        EXPECT_EQ(VirtualToScreenX(c.virtualX), c.screenX) << c.virtualX;
        EXPECT_EQ(VirtualToScreenY(c.virtualY), c.screenY) << c.virtualY;
    }
}

TEST_F(VirtualScreenTest, ScreenToVirtualIgnoresTheZoom) {
    SetScreen(320, 240, true);
    // Uses the screen size: 160 * 640 / 320 = 320, and below it 120 * 480 / 240 = 240.
    EXPECT_EQ(ScreenToVirtualX(160), 320);
    EXPECT_EQ(ScreenToVirtualY(120), 240);
    SetScreen(176, 220);
    EXPECT_EQ(ScreenToVirtualX(175), 636);  // 175 * 640 / 176 = 636.36, truncated
    EXPECT_EQ(ScreenToVirtualY(-1), -2);    // signed division truncates toward zero
}

// While the screen size is still 0 the coordinate comes back unchanged.
TEST_F(VirtualScreenTest, ScreenToVirtualBeforeTheDisplayIsSetUpDoesNotDivideByZero) {
    screenWidth = 0;
    screenHeight = 0;
    EXPECT_EQ(ScreenToVirtualX(100), 100);
    EXPECT_EQ(ScreenToVirtualY(50), 50);
}

// Lengths follow the play area on their own axis: 64 * 400 / 640 = 40 and 48 * 260 / 480 = 26.
// ScaleByScreenSize uses one factor for both axes, (width + height) / 1120, which is 1 on 640 by
// 480.
TEST_F(VirtualScreenTest, ScalesLengthsByThePlayAreaAndSizesByTheScreen) {
    SetScreen(320, 240, true);  // 400 by 260
    EXPECT_EQ(ScaleToScreenX(64), 40);
    EXPECT_EQ(ScaleToScreenY(48), 26);
    SetScreen(176, 220);
    EXPECT_FLOAT_EQ(ScaleByScreenSize(100.0f), 100.0f * 396.0f * 0.00089285715f);
    SetScreen(240, 320);
    // 240 + 320 = 560 is half of 1120; the tolerance is there because the factor is a rounded
    // float.
    EXPECT_NEAR(ScaleByScreenSize(1120.0f), 560.0f, 1e-3f);
}

TEST_F(VirtualScreenTest, ZoomKeepsTheWholeScreenOnScreensItDoesNotKnow) {
    float w = -1.0f, h = -1.0f;
    EXPECT_FALSE(GetZoomedPlayArea(640, 480, &w, &h));
    // The starting value of -1 shows that a refusal leaves the outputs untouched, so callers can
    // pass the live play-area variables.
    EXPECT_EQ(w, -1.0f);
    EXPECT_TRUE(GetZoomedPlayArea(220, 176, &w, &h));
    EXPECT_EQ(w, 276.0f);
    EXPECT_EQ(h, 200.0f);
    EXPECT_TRUE(GetZoomedPlayArea(240, 240, &w, &h));
    EXPECT_EQ(w, 300.0f);
    EXPECT_EQ(h, 260.0f);
}

// ---- fitting images -------------------------------------------------------------------------

TEST(FitRuleTest, TheFirstMatchingRuleDecides) {
    // Several names would suit more than one rule, so the order of the rules is part of what is
    // checked; reordering them changes how pictures are sized.
    const struct {
        const char* name;
        FitRule rule;
    } cases[] = {
        {"bricks\\metal.bmp", FitRule::Bricks},
        {"bricks\\balls\\x.bmp", FitRule::Bricks},  // rule 1 before rule 2
        {"powerups\\ppu0000.bmp", FitRule::ScreenSize},
        {"balls\\ball0000.bmp", FitRule::ScreenSize},
        {"effects\\bullet.bmp", FitRule::ScreenSize},
        {"effects\\ELEC00.bmp", FitRule::ScreenSize},
        {"effects\\elec00.bmp", FitRule::PlayArea},  // case-sensitive
        {"background\\stars.jpg", FitRule::ScreenSize},
        {"gui\\bolt green small.bmp", FitRule::ScreenSize},  // "gui\bolt" before "gui\small"
        {"gui\\good item.bmp", FitRule::ScreenSize},
        {"panels\\title.jpg", FitRule::Picture},
        {"slides\\slide1.bmp", FitRule::Picture},
        {"gui\\small\\dialog.bmp", FitRule::Unchanged},
        {"gui\\blue\\button.bmp", FitRule::Unchanged},
        {"panels\\splash.bmp", FitRule::Unchanged},
        {"gui\\brick star.bmp", FitRule::Unchanged},
        {"gui\\div_metal_short.bmp", FitRule::PlayArea},
        {"gui\\button large.bmp", FitRule::PlayArea},
    };
    for (const auto& c : cases) EXPECT_EQ(GetFitRule(c.name), c.rule) << c.name;
}

using FitImageTest = ScreenFixture;

struct FitCase {
    const char* name;
    int32_t screenW, screenH;
    bool zoom;
    int32_t w, h;        // loaded
    int32_t fitW, fitH;  // fitted
};

TEST_F(FitImageTest, ResizesByRuleAndScreen) {
    const FitCase cases[] = {
        // 14 x 240 / 480 and 14 x 480 / 480 come out just above 7 and 14 in floats: rounded up.
        {"bricks\\a.bmp", 320, 240, false, 25, 14, 13, 8},
        {"bricks\\a.bmp", 640, 480, false, 25, 14, 25, 15},
        // 16 x 396 / 1120 x 1.3 = 7.35 on the smallest screen.
        {"balls\\ball0000.bmp", 176, 220, false, 16, 16, 7, 7},
        {"powerups\\ppu0000.bmp", 176, 220, false, 16, 16, 5, 5},  // not enlarged
        {"balls\\ball0000.bmp", 240, 320, false, 16, 16, 8, 8},    // 240 is not below 240
        {"objects\\saucer0000.bmp", 640, 480, false, 40, 20, 40, 20},
        {"panels\\title.jpg", 320, 240, false, 640, 480, 320, 240},
        {"panels\\title.jpg", 320, 240, true, 640, 480, 400, 260},
        {"gui\\button large.bmp", 240, 320, false, 100, 40, 37, 26},
        {"gui\\small\\dialog.bmp", 240, 320, false, 30, 30, 30, 30},
        {"panels\\splash.bmp", 176, 220, false, 200, 100, 200, 100},
    };
    for (const FitCase& c : cases) {
        SetScreen(c.screenW, c.screenH, c.zoom);
        Image* image = new Image;
        ASSERT_TRUE(image->Create(c.w, c.h));
        image->Fill(0x1234);
        // The function takes the address of the pointer, so the sizes are read through image after
        // the call, and the test deletes whatever it then points to.
        FitImageToScreen(&image, c.name);
        EXPECT_EQ(image->width, c.fitW) << c.name << " on " << c.screenW << "x" << c.screenH;
        EXPECT_EQ(image->height, c.fitH) << c.name << " on " << c.screenW << "x" << c.screenH;
        delete image;
    }
}

// A side that scales to 0 cannot make a picture, so the 1 by 1 original must survive.
TEST_F(FitImageTest, AnImpossibleSizeLeavesTheImageAsLoaded) {
    SetScreen(176, 220);
    Image* image = new Image;
    ASSERT_TRUE(image->Create(1, 1));
    FitImageToScreen(&image, "powerups\\dot.bmp");  // 1 x 396 / 1120 truncates to 0
    EXPECT_EQ(image->width, 1);
    EXPECT_EQ(image->height, 1);
    delete image;

    // A null picture and a null address must both be accepted; the calls only have to return.
    Image* none = nullptr;
    FitImageToScreen(&none, "bricks\\a.bmp");
    FitImageToScreen(nullptr, "bricks\\a.bmp");
}

// A loader that makes 20 by 10 images and counts its loads; names starting "missing" fail.
class CountingImageLoader final : public ResourceLoader<Image> {
public:
    // Counts before the name is checked, so failed attempts are included, and on failure leaves
    // *out unwritten.
    Result Load(const String& name, Image** out, const char* /*packagePath*/) override {
        ++loads;
        if (name.Find("missing") == 0) return kFail;
        Image* image = new Image;
        image->Create(20, 10);
        *out = image;
        return kOk;
    }
    // Counterpart of the new in Load: pictures handed out there are deleted here.
    Result Free(const String& /*name*/, Image* image) override {
        delete image;
        return kOk;
    }
    int loads = 0;
};

// Swaps the loader of the global image cache for a counting one, so a test can tell a cache hit
// from a fresh load.
class GetImageTest : public ScreenFixture {
protected:
    void SetUp() override {
        imageCache.ResetForTesting();
        imageCache.SetLoader(&loader_);
    }
    // loader_ dies with the fixture while the cache is global, so the cache must be given
    // imageLoader again. The base TearDown is called explicitly because this override would
    // otherwise leave the screen globals changed.
    void TearDown() override {
        imageCache.ResetForTesting();
        imageCache.SetLoader(&imageLoader);
        ScreenFixture::TearDown();
    }
    CountingImageLoader loader_;
};

// The 20 by 10 picture is halved at 320 by 240. A second fitting would make it 5 wide, so the
// unchanged width, the equal pointer and the single load together show that the cached picture is
// returned as it is.
TEST_F(GetImageTest, AnImageIsFittedOnceWhenItIsLoaded) {
    SetScreen(320, 240);
    Image* first = nullptr;
    ASSERT_TRUE(GetImage("gui\\bar.bmp", &first));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->width, 10);
    EXPECT_EQ(first->height, 5);

    Image* second = nullptr;
    ASSERT_TRUE(GetImage(String("gui\\bar.bmp"), &second));
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->width, 10);  // not halved again
    EXPECT_EQ(loader_.loads, 1);
}

TEST_F(GetImageTest, AReleasedImageIsFittedAgainAtTheSizesOfThen) {
    SetScreen(320, 240);
    Image* image = nullptr;
    ASSERT_TRUE(GetImage("gui\\bar.bmp", &image));
    // Without this release the cached 10-wide picture would be returned again; with it, the next
    // request loads 20 by 10 anew and fits it to 640 by 480, where the width stays 20.
    ReleaseImage("gui\\bar.bmp");
    SetScreen(640, 480);
    ASSERT_TRUE(GetImage("gui\\bar.bmp", &image));
    EXPECT_EQ(image->width, 20);
    EXPECT_EQ(loader_.loads, 2);
}

// The pointer starts at a local picture, so a caller's fallback is seen to survive a failed load.
TEST_F(GetImageTest, AFailedLoadLeavesTheCallersPointer) {
    Image stub;
    Image* image = &stub;
    EXPECT_FALSE(GetImage("missing.bmp", &image));
    EXPECT_EQ(image, &stub);
    EXPECT_FALSE(GetImage("missing.bmp", &image));  // refused from then on, without a new search
    EXPECT_EQ(loader_.loads, 1);
}

TEST(DataPackagePathTest, IsTheProgramFolderAndDemoZip) {
    String path;
    GetDataPackagePath(&path);
    const std::string text = path.c_str();
    // Stops the test for a shorter text, where size() - 8 would wrap round to a huge position and
    // substr would throw.
    ASSERT_GE(text.size(), 8u);
    EXPECT_EQ(text.substr(text.size() - 8), "demo.zip");
    // Nothing may stand between folder and file name, so the folder text has to bring its own
    // trailing separator.
    EXPECT_EQ(text.substr(0, text.size() - 8), GetExeDirectory().c_str());
    String again;
    GetDataPackagePath(&again);
    EXPECT_EQ(again, path);
}

}  // namespace
