// The space-gas layer: loading and tinting the cloud pictures, filling the layer, cutting a cloud
// to the view and the two-pass draw.
#include <gtest/gtest.h>

#include <cstdio>

#include "game/effects/colour.h"
#include "game/effects/star_field.h"
#include "tests/game/background_layers_fixture.h"

namespace {

using layers_test::LayersTest;

class SpaceGasTest : public LayersTest {
protected:
    // Cloud pictures n of the given sizes, each a flat grey.
    void AddClouds(std::initializer_list<std::pair<int32_t, int32_t>> sizes) {
        int n = 0;
        for (const auto& [w, h] : sizes) {
            char name[32];
            std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", n++);
            pictureLoader.pictures[name] = {w, h, Grey565(200)};
        }
    }
};

TEST_F(SpaceGasTest, LoadingTintsEveryPictureThatLoadsAndRaisesTheClipTop) {
    AddClouds({{40, 30}, {60, 50}, {20, 10}});  // the other ten are missing
    spaceGas.Load(3);
    ASSERT_EQ(spaceGas.pictures.Count(), 3) << "a missing picture is left out, never added as null";
    for (Image* picture : spaceGas.pictures) ASSERT_NE(picture, nullptr);
    EXPECT_EQ(spaceGas.tallestHeight, 50);
    EXPECT_EQ(spaceGas.clipTop, 82 - 50);
    EXPECT_EQ(spaceGas.largestArea, 60 * 50);
    EXPECT_EQ(spaceGas.smallestArea, 20 * 10);
    // Picture 0 of level 3 takes one of the level's three hues at its saturation: a grey of 200
    // reads as the table entry 202 (its green field 50 expanded).
    const float saturation = static_cast<float>(((3 + 29) * 271) % 1000) * 0.001f * 0.5f + 0.1f;
    auto isTinted = [&](uint16_t pixel) {
        for (const int hue : {(3 + 11) * 257 % 360, (3 + 13) * 47 % 360, (3 + 17) * 107 % 360})
            if (pixel == RecolourPixel565(Grey565(202), static_cast<float>(hue), saturation)) return true;
        return false;
    };
    EXPECT_TRUE(isTinted(spaceGas.pictures[0]->GetPixel(5, 5)));
    // The next level fetches the pictures afresh: they are tinted from grey again, not twice.
    spaceGas.clipTop = 82;
    spaceGas.Load(3);
    ASSERT_EQ(spaceGas.pictures.Count(), 3);
    EXPECT_EQ(spaceGas.clipTop, 82 - 50);
    EXPECT_TRUE(isTinted(spaceGas.pictures[0]->GetPixel(5, 5)));
}

TEST_F(SpaceGasTest, TintingReadsTheGreenChannelAsGrey) {
    Image picture;
    picture.Create(3, 1);
    picture.pixels[0] = 0xFFFF;  // white
    picture.pixels[1] = 0x07E0;  // pure green reads as white too
    picture.pixels[2] = 0xF81F;  // no green: black
    spaceGas.AddTintedPicture(&picture, 120.0f, 0.0f);
    EXPECT_EQ(picture.pixels[0], picture.pixels[1]);
    EXPECT_EQ(picture.pixels[0], RecolourPixel565(Grey565(255), 120.0f, 0.0f));
    EXPECT_EQ(picture.pixels[2], 0);
    spaceGas.pictures.SetCount(0);
}

TEST_F(SpaceGasTest, TheFirstFillSpreadsCloudsLaterOnesEnterAtTheRaisedTop) {
    AddClouds({{40, 30}, {60, 50}});
    spaceGas.Load(0);
    spaceGas.Fill(40, 2.0f, 25.0f);
    ASSERT_EQ(spaceGas.particles.Count(), 40);
    int below = 0;
    for (const Particle& cloud : spaceGas.particles) {
        EXPECT_GE(cloud.y, 82.0f - 50.0f);
        EXPECT_LT(cloud.y, 448.0f);
        below += cloud.y > 200.0f ? 1 : 0;
        const Image* picture = spaceGas.PictureOf(cloud);
        ASSERT_NE(picture, nullptr);
        // The larger picture takes the highest speed, the smaller the lowest.
        EXPECT_FLOAT_EQ(cloud.vy, picture->width == 60 ? 25.0f : 2.0f);
        EXPECT_FLOAT_EQ(cloud.life, (448.0f - 32.0f) / cloud.vy);
    }
    EXPECT_GT(below, 10) << "spread over the whole field";

    spaceGas.particles.SetCount(30);
    spaceGas.Fill(40, 2.0f, 25.0f);
    for (int32_t i = 30; i < 40; ++i) EXPECT_FLOAT_EQ(spaceGas.particles[i].y, 32.0f);
}

TEST_F(SpaceGasTest, PicturesOfOneAreaTakeTheMiddleSpeed) {
    AddClouds({{40, 30}, {30, 40}});
    spaceGas.Load(0);
    spaceGas.Fill(3, 2.0f, 25.0f);
    for (const Particle& cloud : spaceGas.particles) EXPECT_FLOAT_EQ(cloud.vy, 13.5f);
}

TEST_F(SpaceGasTest, ACloudIsCutToTheView) {
    const struct {
        const char* name;
        int32_t dstX, dstY, w, h;
        bool visible;
        int32_t wantDstX, wantDstY, wantSrcX, wantSrcY, wantW, wantH;
    } cases[] = {
        {"inside", 100, 100, 40, 30, true, 100, 100, 0, 0, 40, 30},
        {"over the left edge", 50, 100, 40, 30, true, 63, 100, 13, 0, 27, 30},
        {"over the right and bottom", 560, 440, 40, 30, true, 560, 440, 0, 0, 17, 8},
        {"above the top", 100, 40, 40, 50, true, 100, 82, 0, 42, 40, 8},
        {"left of the view", 20, 100, 40, 30, false, 20, 100, 0, 0, 40, 30},
        {"touching the left edge", 23, 100, 40, 30, true, 63, 100, 40, 0, 0, 30},
        {"at the right edge", 577, 100, 40, 30, false, 577, 100, 0, 0, 40, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int32_t dx = c.dstX, dy = c.dstY, sx = 0, sy = 0, w = c.w, h = c.h;
        EXPECT_EQ(spaceGas.ClipToView(dx, dy, sx, sy, w, h), c.visible);
        EXPECT_EQ(dx, c.wantDstX);
        EXPECT_EQ(dy, c.wantDstY);
        EXPECT_EQ(sx, c.wantSrcX);
        EXPECT_EQ(sy, c.wantSrcY);
        EXPECT_EQ(w, c.wantW);
        EXPECT_EQ(h, c.wantH);
    }
}

// Two clouds side by side over a field filled with 0x0841: a cloud copied opaque replaces the field,
// an added one sums with it.
TEST_F(SpaceGasTest, TouchingCloudsCountAsOverlappingAndTheSmallerIsAdded) {
    Image large, small;
    large.Create(40, 20);
    large.Fill(0x1082);
    small.Create(20, 20);
    small.Fill(0x2104);
    spaceGas.pictures.Add(&large);
    spaceGas.pictures.Add(&small);
    for (const int32_t gap : {0, 1}) {
        SCOPED_TRACE(gap);
        spaceGas.particles.SetCount(0);
        // The small one first in the pool: the draw puts the larger first.
        spaceGas.Emit(250.0f + static_cast<float>(gap), 200.0f, 0, 0, 0, 10.0f, 0);
        spaceGas.particles[0].reserved = 1;
        spaceGas.Emit(200.0f + 20.0f, 200.0f, 0, 0, 0, 10.0f, 0);
        spaceGas.particles[1].reserved = 0;
        backBuffer.Fill(0x0841);
        spaceGas.Draw(backBuffer, false);
        EXPECT_EQ(backBuffer.GetPixel(210, 210), 0x1082) << "the larger is copied";
        const int32_t smallX = 240 + gap + 5;
        EXPECT_EQ(backBuffer.GetPixel(smallX, 210), gap == 0 ? 0x2945 : 0x2104);
        EXPECT_EQ(spaceGas.particles[0].extra, 40u * 20u) << "sorted largest first";
    }
    // With debug, the copied cloud is framed green and the added one red.
    spaceGas.particles.SetCount(0);
    spaceGas.Emit(230.0f, 200.0f, 0, 0, 0, 10.0f, 0);
    spaceGas.particles[0].reserved = 0;
    spaceGas.Emit(250.0f, 210.0f, 0, 0, 0, 10.0f, 0);
    spaceGas.particles[1].reserved = 1;
    spaceGas.Draw(backBuffer, true);
    EXPECT_EQ(backBuffer.GetPixel(210, 200), 0x07E0);
    EXPECT_EQ(backBuffer.GetPixel(240, 229), 0xF800);
    spaceGas.particles.SetCount(0);
    spaceGas.pictures.SetCount(0);
}

}  // namespace
