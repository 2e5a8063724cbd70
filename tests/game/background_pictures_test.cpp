// The drifting background pictures and the layer step: the picture and style of a level, the
// bounce, the frame-rate condition, the field clearing and the layer speed.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/background_layers_fixture.h"

namespace {

using layers_test::LayersTest;

// Walks the global object list and uses the type tag to make the downcast valid. The pointers
// still belong to the list, so use them before the next ClearGameObjects.
std::vector<BackgroundObject*> BackgroundObjects() {
    std::vector<BackgroundObject*> found;
    for (GameObject* o = objectList.First(); o != nullptr; o = o->next)
        if (o->type == static_cast<uint32_t>(ObjectType::Background))
            found.push_back(static_cast<BackgroundObject*>(o));
    return found;
}

// The rows follow picture = level % 10 and style = level / 8 % 5, with whole-number division.
// Level 25 gives picture 5 and style 3, level 39 gives 9 and 4, and level 40 wraps both back to 0.
TEST_F(LayersTest, TheLevelIndexChoosesThePictureAndItsStyle) {
    const struct {
        uint16_t level;
        int32_t picture, style;
    } cases[] = {{25, 5, 3}, {7, 7, 0}, {0, 0, 0}, {13, 3, 1}, {39, 9, 4}, {40, 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // Without this the objects of the previous row would be counted too, and the check for ten
        // would fail from the second row on.
        ClearGameObjects();
        CreateBackgroundObjects(c.level);
        EXPECT_EQ(gameState.backgroundStyle, c.style);
        EXPECT_EQ(backgroundPictureIndex, c.picture + 1) << "the index names the next picture";
        EXPECT_EQ(BackgroundObjects().size(), 10u);
    }

    // A level loaded from a file keeps both, and the pictures go on to the next number.
    gameState.cheatUsed = 1;
    gameState.backgroundStyle = 4;
    backgroundPictureIndex = 3;
    // Level 12 on its own would give picture 2 and style 1. Style 4 staying and the index going
    // from 3 to 4 show that the level number is not used here.
    CreateBackgroundObjects(12);
    EXPECT_EQ(gameState.backgroundStyle, 4);
    EXPECT_EQ(backgroundPictureIndex, 4);

    // With the option off nothing is made.
    ClearGameObjects();
    gameState.backgroundsEnabled = 0;
    CreateBackgroundObjects(0);
    EXPECT_TRUE(BackgroundObjects().empty());
}

TEST_F(LayersTest, APictureIsAScaledDarkenedCopyPlacedAndSpeededAtRandom) {
    // Level 5 picks picture 5, hence the name. The width of 100 makes the scale easy to read: 25
    // to 50 pixels means a quarter to a half.
    pictureLoader.pictures["background\\05.bmp"] = {100, 60, 0xFFFF};
    CreateBackgroundObjects(5);
    for (BackgroundObject* o : BackgroundObjects()) {
        EXPECT_GE(o->picture.width, 25);
        EXPECT_LE(o->picture.width, 50);
        // In 5-6-5 colour each channel is halved by itself and rounded down: 31, 63, 31 becomes
        // 15, 31, 15, which packs to 0x7BEF.
        EXPECT_EQ(o->picture.GetPixel(1, 1), 0x7BEF) << "white halved";
        EXPECT_EQ(o->layer, 1);
        EXPECT_GE(o->x, 0.0f);
        EXPECT_LT(o->x, 640.0f);
        // The direction may be either way along each axis, so only the size of the speed is
        // checked.
        EXPECT_GE(std::fabs(o->vx), 10.0f);
        EXPECT_LE(std::fabs(o->vx), 40.0f);
        EXPECT_GE(std::fabs(o->vy), 10.0f);
        EXPECT_LE(std::fabs(o->vy), 40.0f);
    }
    // The cached picture itself is left as it was.
    Image* cached = nullptr;
    // The assertion ends the test if the lookup fails, so the null pointer is not read below.
    ASSERT_TRUE(GetImage("background\\05.bmp", &cached));
    EXPECT_EQ(cached->GetPixel(1, 1), 0xFFFF);
}

// Positions are the picture's top left corner, so a 20 by 10 picture in the field 63..577 by
// 82..448 may have x from 63 to 557 and y from 82 to 438. In the second row 560 + 100 * 0.1 gives
// 570, which is put back to 557 while vx changes sign.
TEST_F(LayersTest, APictureBouncesOffEveryEdgeOfThePlayField) {
    struct Case {
        const char* name;
        float x, y, vx, vy;
        float wantX, wantY, wantVx, wantVy;
    } cases[] = {
        {"exactly at the right edge", 577.0f - 20.0f, 200.0f, 0.0f, 0.0f, 557.0f, 200.0f, -0.0f, 0.0f},
        {"past the right edge", 560.0f, 200.0f, 100.0f, 0.0f, 557.0f, 200.0f, -100.0f, 0.0f},
        {"past the left edge", 70.0f, 200.0f, -100.0f, 0.0f, 63.0f, 200.0f, 100.0f, 0.0f},
        {"past the top", 200.0f, 85.0f, 0.0f, -100.0f, 200.0f, 82.0f, 0.0f, 100.0f},
        {"at the bottom", 200.0f, 448.0f - 10.0f, 0.0f, 0.0f, 200.0f, 438.0f, 0.0f, 0.0f},
        {"inside", 200.0f, 200.0f, 100.0f, 100.0f, 210.0f, 210.0f, 100.0f, 100.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackgroundObject o;
        o.picture.Create(20, 10);
        o.x = c.x;
        o.y = c.y;
        o.vx = c.vx;
        o.vy = c.vy;
        o.Update(0.1f);
        EXPECT_FLOAT_EQ(o.x, c.wantX);
        EXPECT_FLOAT_EQ(o.y, c.wantY);
        EXPECT_FLOAT_EQ(o.vx, c.wantVx);
        EXPECT_FLOAT_EQ(o.vy, c.wantVy);
        // The free end position differs from the wanted one only in rows where a side edge put x
        // back, so prevX is checked just there. The first row ends at 557 by itself and is left
        // out.
        if (c.wantX != c.x + c.vx * 0.1f) {
            EXPECT_FLOAT_EQ(o.prevX, c.wantX) << "the previous x is put back too";
        }
    }
    // An exact touch turns the motion: a picture moving right turns left.
    BackgroundObject o;
    o.picture.Create(20, 10);
    // 547 + 100 * 0.1 lands on 557 exactly, so this fails if the edge test leaves out equality.
    o.x = 547.0f;
    o.y = 200.0f;
    o.vx = 100.0f;
    o.Update(0.1f);
    EXPECT_FLOAT_EQ(o.x, 557.0f);
    EXPECT_FLOAT_EQ(o.vx, -100.0f);
}

TEST_F(LayersTest, BelowThirtyFramesPerSecondThePicturesNeitherMoveNorDraw) {
    BackgroundObject o;
    o.picture.Create(20, 10);
    o.picture.Fill(0x0841);
    o.x = 200.0f;
    o.y = 200.0f;
    o.vx = 100.0f;
    gameState.backgroundStyle = 0;  // Add
    // The slow rate comes first, while x is still 200; 30 itself must already count as fast
    // enough.
    for (const float rate : {29.9f, 30.0f}) {
        SCOPED_TRACE(rate);
        frontEnd.frameRate = rate;
        backBuffer.Fill(0);
        const float before = o.x;
        o.Update(0.1f);
        o.Draw(255);
        const bool runs = rate >= 30.0f;
        EXPECT_EQ(o.x != before, runs);
        // One pixel in from the corner is inside the picture. Adding 0x0841 to the black buffer
        // gives 0x0841 again, so the expected value needs no blending sum.
        EXPECT_EQ(backBuffer.GetPixel(static_cast<int32_t>(o.x) + 1, 201), runs ? 0x0841 : 0);
    }
}

TEST_F(LayersTest, TheFieldIsClearedByTheBorderOrByBlack) {
    Image border;
    border.Create(640, 480);
    border.Fill(0x1234);
    border.FillRect(63, 82, 577, 448, 0, 255);
    for (const bool withBorder : {true, false}) {
        for (const bool fieldOnly : {false, true}) {
            SCOPED_TRACE(testing::Message() << "border " << withBorder << ", field only " << fieldOnly);
            borderImage = withBorder ? &border : nullptr;
            frontEnd.playfieldOnly = fieldOnly;
            // White is neither the border's colour nor black, so a pixel that is still white was
            // not written at all.
            backBuffer.Fill(0xFFFF);
            DrawBackgroundLayers(0.02f, 1.0f);
            EXPECT_EQ(backBuffer.GetPixel(100, 300), 0) << "the field";
            const uint16_t outside = fieldOnly ? 0xFFFF : (withBorder ? 0x1234 : 0);
            EXPECT_EQ(backBuffer.GetPixel(10, 10), outside) << "outside the field";
        }
    }
    // The image is local to this test but the pointer is global, so it must be dropped before the
    // image goes out of scope.
    borderImage = nullptr;
    frontEnd.playfieldOnly = false;
}

// The frame picture's black field is cleared rather than copied: whatever field it recorded, the
// screen must equal the picture, also when the record is of another buffer.
TEST_F(LayersTest, TheBorderWithItsFieldClearedEqualsTheBorderCopied) {
    Image border;
    border.Create(640, 480);
    // The factor is odd, so the values repeat only after 65536 pixels, and neighbouring pixels
    // differ. A row or column copied to the wrong place would therefore show.
    for (int i = 0; i < 640 * 480; ++i) border.pixels[i] = static_cast<uint16_t>(i * 40503u + 7);
    // Besides the usual field these are the whole screen, a single pixel at the left edge, the
    // last column, and a field of no width, where nothing may be cleared.
    const Rect fields[] = {{63, 82, 577, 448}, {0, 0, 640, 480}, {0, 5, 1, 6}, {639, 0, 640, 480}, {5, 5, 5, 9}};
    for (const Rect& field : fields) {
        for (const bool recorded : {true, false}) {
            SCOPED_TRACE(testing::Message() << field.left << "," << field.top << "," << field.right << ","
                                            << field.bottom << (recorded ? "" : ", another buffer"));
            // The picture must really be black where the record says so, because drawing may clear
            // that area instead of copying it.
            border.FillRect(field.left, field.top, field.right, field.bottom, 0, 255);
            borderImage = &border;
            borderBlackField = field;
            // The record holds only for the buffer it names. A null pointer does not match this
            // border, so the field must then have no effect on the result.
            borderBlackPixels = recorded ? border.pixels : nullptr;
            backBuffer.Fill(0xFFFF);
            DrawBackgroundLayers(0.02f, 1.0f);
            EXPECT_TRUE(std::equal(border.pixels, border.pixels + 640 * 480, backBuffer.pixels));
        }
    }
    borderImage = nullptr;
    borderBlackField = Rect{};
    borderBlackPixels = nullptr;
}

TEST_F(LayersTest, CompleteXpSpeedsTheLayersUpFiveFoldOverTwoSecondsOfLayerTime) {
    gameState.xpRank = 1;
    DrawBackgroundLayers(0.1f, 1.0f);
    EXPECT_FLOAT_EQ(layerSpeed, 1.0f) << "the target follows the rank after the easing step";
    EXPECT_FLOAT_EQ(layerSpeedTarget, 5.0f);
    // The speed moves by 2 per second of layer time, so ten steps of 0.1 take it from 1 to 3.
    for (int i = 0; i < 10; ++i) DrawBackgroundLayers(0.1f, 1.0f);
    EXPECT_NEAR(layerSpeed, 3.0f, 1e-4f) << "after one second";
    // The game speed scales the layer time; a pause (baseSpeed 0) stops the easing.
    for (int i = 0; i < 10; ++i) DrawBackgroundLayers(0.1f, 0.0f);
    EXPECT_NEAR(layerSpeed, 3.0f, 1e-4f);
    // Each step counts as 0.2 seconds and adds 0.4. Six would bring 3 to 5.4, so the last one has
    // to stop at 5.
    for (int i = 0; i < 6; ++i) DrawBackgroundLayers(0.1f, 2.0f);
    EXPECT_FLOAT_EQ(layerSpeed, 5.0f) << "never past its target";
    // Back to normal, at the same pace.
    gameState.xpRank = 0;
    // This call only sets the target back to 1, as the easing runs before it. The ten calls after
    // it bring 5 down to 3.
    DrawBackgroundLayers(0.1f, 1.0f);
    for (int i = 0; i < 10; ++i) DrawBackgroundLayers(0.1f, 1.0f);
    EXPECT_NEAR(layerSpeed, 3.0f, 1e-4f);
}

TEST_F(LayersTest, EachLayerRunsOnlyWithItsOption) {
    pictureLoader.pictures["spacegas\\00.jpg"] = {40, 30, 0x07E0};
    spaceGas.Load(0);
    // Off has to come first: both layers start empty, and the stars made in the second round are
    // needed by the check after the loop.
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        gameState.spaceGas = on;
        gameState.starField = on;
        DrawBackgroundLayers(0.02f, 1.0f);
        EXPECT_EQ(spaceGas.particles.Count() > 0, on);
        EXPECT_EQ(starField.particles.Count(), on ? starLimit : 0);
    }
    // Switched off again, the stars stay (set-up clears them) but move no more.
    gameState.starField = 0;
    // The stored integer is compared, not a converted position, so even the smallest movement
    // would be noticed.
    const int64_t y = starField.particles[0].y.value;
    DrawBackgroundLayers(0.5f, 1.0f);
    EXPECT_EQ(starField.particles.Count(), starLimit);
    EXPECT_EQ(starField.particles[0].y.value, y);
}

}  // namespace
