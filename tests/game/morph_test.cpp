/*
 * Checks the colour conversion and the particles that turn one picture into another, first on bare
 * images and then in a game world. The image tests fill small pictures with RGB 565 values, let
 * MorphImages put particles into a pool owned by the fixture, and find where a particle lands from
 * x + vx * life. The drawing test renders such a pool into an image and reads the pixels back. The
 * world tests go through the powerItemEffects hooks into the global morphParticles pool, so their
 * fixture has to install the hooks first and put the old ones back afterwards.
 */
#include "game/effects/morph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <utility>

#include "engine/core/random.h"
#include "game/base/game_state.h"
#include "game/effects/colour.h"
#include "game/effects/particle_pools.h"
#include "game/world/brick.h"
#include "game/world/power_item.h"
#include "paddle_fixture.h"

namespace {

// A hue outside 0 to 360 is brought back by one turn, so 420 equals 60 and -30 equals 330. Between
// the limits 0.2 and 0.8 the channel climbs over hues 0 to 60 and falls over 180 to 240, which
// puts 30 and 210 halfway, at 0.5.
TEST(Colour, HueWrapsOnceAndConvertsTheUsualWay) {
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 420.0f), HueToChannel(0.2f, 0.8f, 60.0f));
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, -30.0f), HueToChannel(0.2f, 0.8f, 330.0f));
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 30.0f), 0.5f);
    EXPECT_FLOAT_EQ(HueToChannel(0.2f, 0.8f, 210.0f), 0.5f);

    struct Case {
        float hue, saturation, lightness;
        uint32_t r, g, b;
    };
    // Half lightness without saturation expects 127, as 0.5 * 255 = 127.5 loses its fraction. With
    // saturation 0, or lightness 0 or 1, the hue must make no difference.
    const Case cases[] = {
        {0.0f, 1.0f, 0.5f, 255, 0, 0},     {120.0f, 1.0f, 0.5f, 0, 255, 0},    {240.0f, 1.0f, 0.5f, 0, 0, 255},
        {0.0f, 0.0f, 0.5f, 127, 127, 127}, {77.0f, 0.0f, 1.0f, 255, 255, 255}, {200.0f, 1.0f, 0.0f, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starts at 1, a value that no case expects, so a channel HslToRgb fails to write shows up
        // as a mismatch.
        uint32_t r = 1, g = 1, b = 1;
        HslToRgb(c.hue, c.saturation, c.lightness, &r, &g, &b);
        EXPECT_EQ(r, c.r) << c.hue << " " << c.saturation << " " << c.lightness;
        EXPECT_EQ(g, c.g) << c.hue << " " << c.saturation << " " << c.lightness;
        EXPECT_EQ(b, c.b) << c.hue << " " << c.saturation << " " << c.lightness;
    }
}

TEST(Colour, RecolourKeepsBlackAndLightness) {
    // Lightness 0 stays black under any tint. That matters to the morph, where pixel value 0 means
    // empty.
    for (float hue : {0.0f, 200.0f, 359.0f}) {
        for (float saturation : {0.0f, 0.25f, 1.0f}) EXPECT_EQ(RecolourPixel565(0, hue, saturation), 0);
    }
    EXPECT_EQ(RecolourPixel565(0xFFFF, 123.0f, 0.0f), 0xFFFF);
    EXPECT_EQ(RecolourPixel565(0xF800, 0.0f, 0.0f), RecolourPixel565(0x001F, 0.0f, 0.0f));  // same lightness
    // A grey tinted red gains red and loses blue; tinted blue the other way.
    const uint16_t grey = 0x8410;
    // 0x8410 holds red 16, green 32 and blue 16. Red and blue start level, so any difference
    // between them comes from the tint.
    const uint16_t red = RecolourPixel565(grey, 0.0f, 0.25f);
    const uint16_t blue = RecolourPixel565(grey, 200.0f, 0.25f);
    EXPECT_GT(red >> 11, red & 31);
    EXPECT_LT(blue >> 11, blue & 31);
}

// Create comes first because it sets up the pixels that the loop writes. With a width or height of
// 0 the loop writes nothing, which the cases without pixels rely on.
void Fill(Image* image, int32_t w, int32_t h, uint16_t colour) {
    image->Create(w, h);
    for (int32_t i = 0; i < w * h; ++i) image->pixels[i] = colour;
}

// Replacement pixels can be drawn at random, so the generator is reset before each test to make
// the runs repeatable. The clip limits lie far beyond the coordinates used here, so that clipping
// cannot change the particle counts.
class MorphTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRandom();
        pool.clipRight = pool.clipBottom = 10000;
    }
    MorphParticles pool;
};

TEST_F(MorphTest, TenByTenIntoTwentyByTwentySendsFourParticlesPerPixelOntoEveryTargetPixel) {
    Image a, b;
    Fill(&a, 10, 10, 0xF800);
    Fill(&b, 20, 20, 0x001F);
    // The offsets are added to the centre (100, 200): a's corner lies at (95, 195) and b's at (90,
    // 190). The larger size sets the count, 20 * 20 = 400.
    MorphParticles::MorphImages(pool, 100, 200, -5, -5, -10, -10, a, b, 0.5f);
    ASSERT_EQ(pool.particles.Count(), 400);
    std::map<std::pair<int, int>, int> starts;
    std::set<std::pair<int, int>> ends;
    for (const Particle& p : pool.particles) {
        ++starts[{static_cast<int>(p.x), static_cast<int>(p.y)}];
        // Rounded rather than truncated, since x + vx * life may come out slightly below the whole
        // number. An end at x 93 belongs to block (93 - 90) / 2 = 1, so its particle must start at
        // 95 + 1 = 96.
        const int ex = static_cast<int>(std::lround(p.x + p.vx * p.life));
        const int ey = static_cast<int>(std::lround(p.y + p.vy * p.life));
        ends.insert({ex, ey});
        // The start pixel's block of four in b.
        EXPECT_EQ((ex - 90) / 2, static_cast<int>(p.x) - 95);
        EXPECT_EQ((ey - 190) / 2, static_cast<int>(p.y) - 195);
        EXPECT_EQ(p.colour, 0xF800);
        EXPECT_EQ(p.extra, 0x001Fu);
        EXPECT_FLOAT_EQ(p.life, 0.5f);
    }
    // 100 starts used four times each and 400 different ends together prove that no target pixel
    // is missed or hit twice.
    EXPECT_EQ(starts.size(), 100u);
    for (const auto& [where, count] : starts) EXPECT_EQ(count, 4);
    EXPECT_EQ(ends.size(), 400u);
    // Pairs sort by x first, so the first and last entries hold the smallest and largest x: 90 and
    // 90 + 19.
    EXPECT_EQ(ends.begin()->first, 90);
    EXPECT_EQ(ends.rbegin()->first, 109);

    // The other way: every b pixel gets one particle; a pixels send one each.
    pool.particles.SetCount(0);
    MorphParticles::MorphImages(pool, 100, 200, -10, -10, -5, -5, b, a, 1.0f);
    EXPECT_EQ(pool.particles.Count(), 400);
}

// Value 0 marks an empty pixel. A pair with one empty side gets a substitute from the same
// picture, while a pair that is empty on both sides sends nothing: of the 25 pairs here only (0,
// 0) and (1, 1) give a particle.
TEST_F(MorphTest, AnEmptyPixelIsReplacedOnTheWayToTheCentreOrAtRandom) {
    Image a, b;
    Fill(&a, 5, 5, 0);
    a.pixels[0] = 0xFFFF;
    Fill(&b, 5, 5, 0);
    b.pixels[1 * 5 + 1] = 0x07E0;  // on the way from (0, 0) to the centre (2, 2)
    MorphParticles::MorphImages(pool, 0, 0, 0, 0, 0, 0, a, b, 1.0f);
    // (0, 0) flies to b's (1, 1); (1, 1) of b takes a random pixel of a.
    ASSERT_EQ(pool.particles.Count(), 2);
    // From (0, 0) to (1, 1) in a life of 1 second is a speed of 1 on both axes.
    EXPECT_FLOAT_EQ(pool.particles[0].vx, 1.0f);
    EXPECT_FLOAT_EQ(pool.particles[0].vy, 1.0f);
    EXPECT_EQ(pool.particles[0].extra, 0x07E0u);

    // Only the centre is opaque: the walk never looks there, a random pixel (0) is taken.
    uint16_t pixel = 1;
    // px and py go in as the place to start from and come back as the place of the pixel found.
    int32_t px = 0, py = 0;
    b.pixels[6] = 0;
    b.pixels[12] = 0x07E0;
    EXPECT_TRUE(FindPixelTowardCentre(b, &pixel, &px, &py, 5, 5));
    EXPECT_GE(px, 0);
    EXPECT_LT(px, 5);
    EXPECT_GE(py, 0);
    EXPECT_LT(py, 5);
    // The random choice is not fixed by the test, only that the colour returned belongs to the
    // position returned.
    EXPECT_EQ(pixel, b.pixels[py * 5 + px]);
    // A walk along x from the right edge finds the first opaque pixel left of it.
    b.pixels[2 * 5 + 3] = 0x1234;
    px = 4;
    py = 2;
    EXPECT_TRUE(FindPixelTowardCentre(b, &pixel, &px, &py, 5, 5));
    EXPECT_EQ(pixel, 0x1234);
    EXPECT_EQ(px, 3);
    EXPECT_EQ(py, 2);
}

// The expected count is the larger width times the larger height: 2x3 into 5x1 gives 5 * 3 = 15,
// and 7x1 into 1x7 gives 49. It is 0 when both pictures are black throughout or when either has no
// pixels. One black picture still gives the full count, with 0 as its colour.
TEST_F(MorphTest, EmptyPicturesEndAndStayInside) {
    struct Case {
        const char* what;
        int32_t wA, hA;
        uint16_t colourA;
        int32_t wB, hB;
        uint16_t colourB;
        int32_t expected;
    };
    const Case cases[] = {
        {"both empty", 6, 4, 0, 3, 7, 0, 0},
        {"a empty", 4, 4, 0, 2, 2, 0x07E0, 16},
        {"b empty", 2, 3, 0xF800, 5, 1, 0, 15},
        {"a without pixels", 0, 0, 0, 4, 4, 0x07E0, 0},
        {"b without pixels", 4, 4, 0xF800, 0, 0, 0, 0},
        {"one row into one column", 7, 1, 0xF800, 1, 7, 0x1F, 49},
    };
    for (const Case& c : cases) {
        Image a, b;
        Fill(&a, c.wA, c.hA, c.colourA);
        Fill(&b, c.wB, c.hB, c.colourB);
        pool.particles.SetCount(0);
        MorphParticles::MorphImages(pool, 50, 50, 0, 0, 0, 0, a, b, 1.0f);
        ASSERT_EQ(pool.particles.Count(), c.expected) << c.what;
        for (const Particle& p : pool.particles) {
            // Both offsets are 0, so b's corner is at (50, 50). Taking 50 off leaves a position
            // inside b, which must stay below its width and height even where the two shapes
            // differ.
            const float ex = p.x + p.vx * p.life - 50.0f;
            const float ey = p.y + p.vy * p.life - 50.0f;
            EXPECT_GE(ex, 0.0f) << c.what;
            EXPECT_LT(ex, static_cast<float>(c.wB)) << c.what;
            EXPECT_GE(ey, 0.0f) << c.what;
            EXPECT_LT(ey, static_cast<float>(c.hB)) << c.what;
            EXPECT_EQ(p.colour, c.colourA) << c.what;  // an empty a starts black
            EXPECT_EQ(p.extra, c.colourB) << c.what;   // an empty b fades to black
        }
    }
}

TEST_F(MorphTest, DrawingBlendsStartTowardsEndAndSkipsTheBorder) {
    Image target;
    Fill(&target, 8, 6, 0x1111);
    pool.Emit(3.5f, 2.5f, 0.0f, 0.0f, 0xF800, 1.0f, 0x001F);
    pool.Emit(5.5f, 2.5f, 0.0f, 0.0f, 0xF800, 1.0f, 0x001F);
    // Half of the life of 1 second. The age is set directly, so no update moves or removes a
    // particle before drawing.
    pool.particles[1].age = 0.5f;
    // These four land in columns 0 and 7 and rows 0 and 5, the outermost pixels of the 8x6 target,
    // and must leave no trace.
    for (float x : {0.5f, 7.5f}) pool.Emit(x, 3.5f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0);
    for (float y : {0.5f, 5.5f}) pool.Emit(3.5f, y, 0.0f, 0.0f, 0xFFFF, 1.0f, 0);
    DrawMorphParticles(pool, target, 0, 0);
    EXPECT_EQ(target.GetPixel(3, 2), 0xF800);  // not blended with the target
    const uint16_t half = target.GetPixel(5, 2);
    // Half the life gives a weight of 31 out of 64. Red falls by 961 / 64 = 15.02, which floors to
    // -16 and leaves 15; cutting towards zero would leave 16.
    EXPECT_EQ(half >> 11, 15);  // 31 + floor(-31 * 31 / 64)
    EXPECT_EQ(half & 31, 15);   // floor(31 * 31 / 64)
    for (int32_t i = 0; i < 8 * 6; ++i) {
        if (i != 2 * 8 + 3 && i != 2 * 8 + 5) {
            EXPECT_EQ(target.pixels[i], 0x1111) << i;
        }
    }
    // Offsets move the picture.
    Fill(&target, 8, 6, 0);
    // The offset is subtracted from the position, so the particle at (3, 2) now appears at (1, 1).
    DrawMorphParticles(pool, target, 2, 1);
    EXPECT_EQ(target.GetPixel(1, 1), 0xF800);
}

class MorphWorldTest : public paddle_test::PaddleFixture {
protected:
    void SetUp() override {
        PaddleFixture::SetUp();
        // Read before InstallPowerItemEffects replaces the hooks; any later and TearDown would put
        // back the installed ones instead of the old.
        saved_ = powerItemEffects;
        morphParticles.Clear();
        morphParticles.clipRight = morphParticles.clipBottom = 10000;
        morphParticleLimit = 600;
        gameState.itemMorph = 1;
        gameState.particlesEnabled = 1;
        InstallPowerItemEffects();
    }
    void TearDown() override {
        powerItemEffects = saved_;
        morphParticles.Clear();
        morphParticles.clipRight = morphParticles.clipBottom = 0;
        gameState.itemMorph = 0;
        gameState.particlesEnabled = 0;
        PaddleFixture::TearDown();
    }
    PowerItemEffects saved_;
};

TEST_F(MorphWorldTest, ADroppedItemMorphsOutOfItsBrickAndSparkles) {
    ASSERT_NE(powerItemEffects.morph, nullptr);
    ASSERT_NE(powerItemEffects.morphHasRoom, nullptr);
    ASSERT_NE(powerItemEffects.sparkle, nullptr);
    Brick* brick = MakeBrick(5, 300, 300);
    Sprite* look = brick->GetCurrentSprite();
    ASSERT_NE(look, nullptr);
    ASSERT_NE(look->image, nullptr);
    AnimatedObject item;
    item.LoadFrames("powerups\\pmball0000.bmp", 2, 30.0f, 0, 0.0f, true);
    item.width = item.frames[0].width;
    item.height = item.frames[0].height;
    item.x = 300.0f;  // where the brick drops it
    item.y = 300.0f;
    EXPECT_TRUE(powerItemEffects.morphHasRoom());
    powerItemEffects.morph(look, &item);
    // The fake images are fully opaque: one particle per pixel of the larger picture, both pictures
    // centred on the brick's screen position.
    const Image& from = *look->image;
    const Image& to = *item.frames[0].image;
    const int32_t pairs = std::max(from.width, to.width) * std::max(from.height, to.height);
    ASSERT_EQ(morphParticles.particles.Count(), pairs);
    const Particle& first = morphParticles.particles[0];
    EXPECT_FLOAT_EQ(first.x, 300.0f - static_cast<float>(static_cast<int32_t>(look->width) / 2));
    // World y grows upwards and screen y downwards on a 480-line screen, so the brick's 300
    // becomes 180. The size is halved as an integer, which drops the half of an odd height.
    EXPECT_FLOAT_EQ(first.y, 480.0f - 300.0f - static_cast<float>(static_cast<int32_t>(look->height) / 2));
    // The top-left pixels meet: the offset between the two pictures' corners is all it flies.
    EXPECT_FLOAT_EQ(first.vx, static_cast<float>(static_cast<int32_t>(look->width) / 2 - to.width / 2));
    EXPECT_EQ(first.colour, look->image->pixels[0]);
    EXPECT_EQ(first.extra, item.frames[0].image->pixels[0]);
    // A pool that holds exactly the limit is already full: there is room only while the count is
    // below it.
    morphParticleLimit = pairs;
    EXPECT_FALSE(powerItemEffects.morphHasRoom());

    powerItemEffects.sparkle(300, 300);
    int32_t sparks = 0;
    // The sparks are Debris objects in the object list, not morph particles, so they are counted
    // by walking the list.
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type == static_cast<uint32_t>(ObjectType::Debris)) ++sparks;
    }
    EXPECT_EQ(sparks, 15);
}

TEST_F(MorphWorldTest, ThePaddleIsTintedBySpeed) {
    struct Case {
        float speed;
        bool red, blue;
    };
    // Faster than 400 tints towards red and slower towards blue; at 400 the picture stays as
    // loaded. The tint only reaches the sprite through RebuildImage, so that follows each change
    // of speed.
    for (const Case& c : {Case{600.0f, true, false}, Case{200.0f, false, true}, Case{400.0f, false, false}}) {
        pad->speed = c.speed;
        pad->RebuildImage();
        ASSERT_NE(pad->padSprite.image, nullptr);
        const uint16_t pixel = pad->padSprite.image->pixels[5 * 20 + 5];
        const int32_t r = pixel >> 11, b = pixel & 31;
        if (c.red) {
            EXPECT_GT(r, b) << c.speed;
        }
        if (c.blue) {
            EXPECT_GT(b, r) << c.speed;
        }
        if (!c.red && !c.blue) {
            EXPECT_EQ(pixel & 0xFF00, 0x1000);  // as loaded (the fake's colour)
        }
    }
    pad->speed = pad->baseSpeed;
}

}  // namespace
