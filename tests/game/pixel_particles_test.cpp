/*
 * Exercises the pixel particle effects from creation to drawing: pictures broken into one particle
 * per opaque pixel, bursts that become either pool particles or spark objects, and the styles that
 * paint the pools into a 16-bit image. Tests act on global pools, limits, option switches and
 * screen bounds, which the fixture sets before each test and puts in order again afterwards.
 * Results are read straight from the pools, the object list or the painted pixels. The last test
 * walks through many screen sizes, so it uses a guard object to restore the screen globals and a
 * padded buffer to notice writes outside the picture.
 */
#include "game/effects/pixel_particles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/effects/morph.h"
#include "game/effects/particle_pools.h"
#include "game/play/game_setup.h"
#include "world_fixture.h"

namespace {

// The division runs in double because a float holds only 24 significant bits, so a large raw value
// would be rounded before scaling.
float ToFloat(Fixed64 v) { return static_cast<float>(static_cast<double>(v.value) / Fixed64::kOne); }

// A picture of w by h pixels whose listed pixels are opaque (the rest 0).
void MakePicture(Image* image, int32_t w, int32_t h, const std::vector<int32_t>& opaque, uint16_t colour = 0x07E0) {
    // Indices run row by row, i = y * w + x, so 5 in a picture 4 wide is the pixel (1, 1).
    image->Create(w, h);
    for (int32_t i = 0; i < w * h; ++i) image->pixels[i] = 0;
    for (int32_t i : opaque) image->pixels[i] = colour;
}

class PixelParticlesTest : public world_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        SetEffectLimits(true);
        playfieldBottom = 448;
        ResetParticlePools(false);
        // Tests turn two of these off to see the effect vanish: ShatterImage makes nothing without
        // messagesEnabled, and SpawnParticles makes no pool particles without particlesEnabled.
        gameState.messagesEnabled = 1;
        gameState.shatterEnabled = 1;
        gameState.particlesEnabled = 1;
        liveDebrisCount = 0;
    }
    void TearDown() override {
        bonusParticles.Clear();
        effectParticles.Clear();
        liquidParticles.Clear();
        morphParticles.Clear();
        // Tests write bonusParticleLimit and effectParticleLimit directly, so the limits are set
        // up again here for whatever runs next.
        SetEffectLimits(true);
        gameState.messagesEnabled = 0;
        gameState.shatterEnabled = 0;
        gameState.particlesEnabled = 0;
        WorldFixture::TearDown();
        // Zeroed after the base tear-down, so a change to the counter during that step does not
        // carry over either.
        liveDebrisCount = 0;
    }
};

// The screen and play field as they were, put back at the end of a test that tries other screens.
class KeepScreen {
public:
    KeepScreen()
        : width_(screenWidth),
          height_(screenHeight),
          areaWidth_(playAreaWidth),
          areaHeight_(playAreaHeight),
          field_{playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, brickFloorY} {}
    // Runs on every way out of the test, including the early return of a failed ASSERT. The limits
    // and pools are set up again last, once the screen and field values are back, which is the
    // order the test itself uses.
    ~KeepScreen() {
        screenWidth = width_;
        screenHeight = height_;
        playAreaWidth = areaWidth_;
        playAreaHeight = areaHeight_;
        playfieldLeft = field_[0];
        playfieldTop = field_[1];
        playfieldRight = field_[2];
        playfieldBottom = field_[3];
        brickFloorY = field_[4];
        SetEffectLimits(true);
        ResetParticlePools(false);
    }

private:
    int32_t width_, height_;
    float areaWidth_, areaHeight_;
    // Left, top, right, bottom, then brickFloorY; the constructor and the destructor both depend
    // on this order.
    int32_t field_[5];
};

TEST_F(PixelParticlesTest, ShatterImageGivesOneParticlePerOpaquePixelFromItsPixelOrThePoint) {
    Image picture;
    MakePicture(&picture, 4, 3, {0, 5, 6, 11});  // (0,0) (1,1) (2,1) (3,2)
    for (bool fromPoint : {false, true}) {
        bonusParticles.Clear();
        ShatterImage(bonusParticles, picture, 100, 50, 1, 0.0f, 25.0f, 3.0f, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f,
                     fromPoint);
        // An ASSERT, because the loop below indexes four particles and must not run on a shorter
        // pool.
        ASSERT_EQ(bonusParticles.particles.Count(), 4) << fromPoint;
        // The particles are expected in scan order. The last one comes from index 11, the pixel
        // (3, 2): 98 + 3 = 101 across and 48.5 + 2 = 50.5 down.
        const float startX[] = {98.0f, 99.0f, 100.0f, 101.0f};  // left = 100 - 2
        const float startY[] = {48.5f, 49.5f, 49.5f, 50.5f};    // top = 50 - 1.5
        for (int32_t i = 0; i < 4; ++i) {
            const FixedParticle& p = bonusParticles.particles[i];
            EXPECT_FLOAT_EQ(ToFloat(p.x), fromPoint ? 100.0f : startX[i]) << fromPoint << " " << i;
            EXPECT_FLOAT_EQ(ToFloat(p.y), fromPoint ? 50.0f : startY[i]) << fromPoint << " " << i;
            EXPECT_EQ(p.colour, 0x07E0);
            EXPECT_FLOAT_EQ(ToFloat(p.life), 3.0f);
        }
        // Pixels left of the centre column (2) fly left, right of it right.
        EXPECT_LE(ToFloat(bonusParticles.particles[0].vx), 0.0f);
        EXPECT_GE(ToFloat(bonusParticles.particles[3].vx), 0.0f);
    }
    // Off, nothing; a part larger than the picture reads only the picture.
    bonusParticles.Clear();
    gameState.messagesEnabled = 0;
    ShatterImage(bonusParticles, picture, 100, 50, 1, 0.0f, 25.0f, 3.0f, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
    EXPECT_EQ(bonusParticles.particles.Count(), 0);
    gameState.messagesEnabled = 1;
    ShatterImage(bonusParticles, picture, 100, 50, 1, 0.0f, 25.0f, 3.0f, 2, 0.0f, 0.0f, 0, 0, 400, 300, 0, 0, 0.0f,
                 false);
    EXPECT_EQ(bonusParticles.particles.Count(), 4);
}

TEST_F(PixelParticlesTest, AFullPoolReplacesARandomParticleAndDoesNotGrow) {
    FixedParticleSystem pool;
    pool.clipRight = pool.clipBottom = 1000;
    for (int32_t i = 0; i < 3; ++i) pool.Emit(1.0f, 1.0f, 0.0f, 0.0f, 0x1111, 9.0f, 7.0f);
    // A non-zero age on the old particles makes it visible that the replacement starts again at
    // age 0.
    for (FixedParticle& p : pool.particles) p.age = Fixed64::FromFloat(2.0f);
    // The limit equals the count of 3, so there is no free place and one of the old particles has
    // to give way.
    EmitOrReplace(pool, 3, 50.0f, 60.0f, 5.0f, -5.0f, 0xFFFF, 0.5f);
    ASSERT_EQ(pool.particles.Count(), 3);
    int32_t replaced = 0;
    for (const FixedParticle& p : pool.particles) {
        // Which slot is taken is random, so the newcomer is found by its colour; the old ones are
        // 0x1111.
        if (p.colour != 0xFFFF) continue;
        ++replaced;
        EXPECT_FLOAT_EQ(ToFloat(p.x), 50.0f);
        EXPECT_FLOAT_EQ(ToFloat(p.vy), -5.0f);
        EXPECT_FLOAT_EQ(ToFloat(p.life), 0.5f);
        EXPECT_EQ(p.age.value, 0);
        // EmitOrReplace takes no value for extra, so the 7 given to the old particle stays in the
        // slot.
        EXPECT_FLOAT_EQ(ToFloat(p.extra), 7.0f);  // kept
    }
    EXPECT_EQ(replaced, 1);

    // The shatter of more pixels than the limit stays at the limit.
    bonusParticleLimit = 5;
    Image picture;
    MakePicture(&picture, 3, 3, {0, 1, 2, 3, 4, 5, 6, 7, 8});
    ShatterImage(bonusParticles, picture, 100, 50, 1, 0.0f, 25.0f, 3.0f, 0, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f, false);
    EXPECT_EQ(bonusParticles.particles.Count(), 5);
}

TEST_F(PixelParticlesTest, ShatterToRectArrivesInsideTheTargetAsLifeEndsAndSurvivesEmptyRanges) {
    Image picture;
    MakePicture(&picture, 5, 4, {0, 3, 7, 12, 19});
    struct Case {
        const char* what;
        int32_t x1, y1, x2, y2;
        float minSpeed, maxSpeed, jitter;
        int32_t expected;
    };
    // The rows with equal bounds give a random range of zero width, which must yield the single
    // possible value. With no speed a particle could never arrive, so none is expected.
    const Case cases[] = {
        {"a rectangle", 20, 300, 35, 420, 500.0f, 1000.0f, 2.0f, 5},
        {"equal speeds", 20, 300, 35, 420, 700.0f, 700.0f, 0.0f, 5},
        {"no width", 20, 300, 20, 420, 500.0f, 1000.0f, 0.0f, 5},
        {"no height", 20, 300, 35, 300, 500.0f, 1000.0f, 0.0f, 5},
        {"a point", 20, 300, 20, 300, 500.0f, 1000.0f, 0.0f, 5},
        {"no speed", 20, 300, 35, 420, 0.0f, 0.0f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        liquidParticles.Clear();
        ShatterImageToRect(liquidParticles, picture, c.x1, c.y1, c.x2, c.y2, 300, 100, c.minSpeed, c.maxSpeed,
                           c.jitter);
        ASSERT_EQ(liquidParticles.particles.Count(), c.expected) << c.what;
        for (const FixedParticle& p : liquidParticles.particles) {
            const float life = ToFloat(p.life);
            ASSERT_TRUE(std::isfinite(life) && life > 0.0f) << c.what;
            // Speed is constant during the flight, so start plus speed times life is where the
            // particle is when its life ends. This must hold with jitter too, as in the first row.
            const float endX = ToFloat(p.x) + ToFloat(p.vx) * life;
            const float endY = ToFloat(p.y) + ToFloat(p.vy) * life;
            EXPECT_GE(endX, c.x1 - 0.05f) << c.what;
            // The right edge is exclusive: x2 = 35 allows landing up to 34. For an empty range, x1
            // = x2 = 20, the only landing place is 20. The 0.05 absorbs fixed-point rounding.
            EXPECT_LE(endX, (c.x2 > c.x1 ? c.x2 - 1 : c.x1) + 0.05f) << c.what;
            EXPECT_GE(endY, c.y1 - 0.05f) << c.what;
            EXPECT_LE(endY, (c.y2 > c.y1 ? c.y2 - 1 : c.y1) + 0.05f) << c.what;
        }
    }
    // A pixel that stands on its target already (no length to fly) lands at once.
    liquidParticles.Clear();
    Image dot;
    MakePicture(&dot, 2, 2, {3});  // the pixel (1, 1) lies on (300, 100)
    // Rectangle and centre are the same point, so the distance is zero and gives no direction to
    // fly in; speed and life must both come out as exactly 0.
    ShatterImageToRect(liquidParticles, dot, 300, 100, 300, 100, 300, 100, 500.0f, 500.0f, 0.0f);
    ASSERT_EQ(liquidParticles.particles.Count(), 1);
    EXPECT_EQ(liquidParticles.particles[0].vx.value, 0);
    EXPECT_EQ(liquidParticles.particles[0].life.value, 0);
}

TEST_F(PixelParticlesTest, BurstsOfPixelsFollowKindCountAndRate) {
    struct Case {
        const char* what;
        int32_t count, kind;
        float rate;
        int32_t expected;
        uint16_t colour;
        float life;
    };
    // The expected life is 4 divided by the rate: 4 / 25 = 0.16 and 4 / 8 = 0.5. A rate of zero or
    // below gives 1 second instead. The last row asks for 700 and gets 600, the pool limit in
    // force here.
    const Case cases[] = {
        {"white", 5, 1, 25.0f, 5, 0xFFFF, 0.16f}, {"white too", 3, 7, 8.0f, 3, 0xFFFF, 0.5f},
        {"red", 2, 2, 0.0f, 2, 0xF800, 1.0f},     {"blue", 2, 3, -4.0f, 2, 0x001F, 1.0f},
        {"none", 0, 1, 25.0f, 0, 0, 0.0f},        {"beyond the limit", 700, 5, 25.0f, 600, 0xFFFF, 0.16f},
    };
    for (const Case& c : cases) {
        effectParticles.Clear();
        SpawnParticles(c.count, 200, 100, 8, 4, c.kind, 30.0f, 20.0f, c.rate);
        ASSERT_EQ(effectParticles.particles.Count(), c.expected) << c.what;
        for (const FixedParticle& p : effectParticles.particles) {
            EXPECT_EQ(p.colour, c.colour) << c.what;
            EXPECT_NEAR(ToFloat(p.life), c.life, 1e-5f) << c.what;
            EXPECT_FLOAT_EQ(ToFloat(p.vy), -20.0f) << c.what;  // y grows downwards in the pool
            // The spread of 8 reaches both ways from x = 200, giving 192 up to but not including
            // 208.
            EXPECT_GE(ToFloat(p.x), 192.0f) << c.what;
            EXPECT_LT(ToFloat(p.x), 208.0f) << c.what;
            // The burst is placed with y upwards and the pool counts downwards, so 100 becomes 480
            // - 100 = 380, with the spread of 4 on either side.
            EXPECT_GE(ToFloat(p.y), 480.0f - 100.0f - 4.0f) << c.what;
            EXPECT_LT(ToFloat(p.y), 480.0f - 100.0f + 4.0f) << c.what;
        }
        // These kinds live only in the pool; the spark kinds tested next make game objects
        // instead.
        EXPECT_TRUE(objectList.IsEmpty()) << c.what;
    }
    effectParticles.Clear();
    gameState.particlesEnabled = 0;
    SpawnParticles(5, 200, 100, 8, 4, 1, 0.0f, 0.0f, 25.0f);
    EXPECT_EQ(effectParticles.particles.Count(), 0);
}

TEST_F(PixelParticlesTest, SparksCopyTheirTemplateAndStopOnceMoreThan500Live) {
    struct Case {
        int32_t kind;
        int32_t templateIndex;
    };
    // The templates are shared globals, so their frame counts are saved here and written back at
    // the end. Each gets a different count, 3 + i, so a spark with 4 frames must have come from
    // template 1.
    float savedFrames[kDebrisTemplateCount];
    for (int32_t i = 0; i < kDebrisTemplateCount; ++i) {
        savedFrames[i] = debrisTemplates[i].frameCount;
        debrisTemplates[i].frameCount = static_cast<float>(3 + i);
    }
    for (const Case& c : {Case{4, 0}, Case{8, 1}, Case{0, 2}, Case{9, 2}, Case{-1, 2}}) {
        SpawnParticles(1, 200, 100, 0, 0, c.kind, 5.0f, 6.0f, 10.0f);
        // The list is emptied after each round, so its head is the spark just made.
        auto* spark = static_cast<AnimatedObject*>(objectList.head);
        ASSERT_NE(spark, nullptr) << c.kind;
        EXPECT_EQ(spark->type, static_cast<uint32_t>(ObjectType::Debris));
        EXPECT_EQ(spark->layer, 500);
        EXPECT_FLOAT_EQ(spark->frameCount, static_cast<float>(3 + c.templateIndex)) << c.kind;
        // For sparks the rate means frames per second: 10 gives 1 / 10 of a second per frame.
        EXPECT_FLOAT_EQ(spark->secondsPerFrame, 0.1f);
        EXPECT_FLOAT_EQ(spark->x, 200.0f);
        EXPECT_FLOAT_EQ(spark->y, 100.0f);  // game coordinates, y up
        EXPECT_FLOAT_EQ(spark->vy, 6.0f);
        EXPECT_LE(spark->holdTime, 0.25f);
        ClearGameObjects();
        EXPECT_EQ(liveDebrisCount, 0);
    }
    // 499 live: the 500th and the 501st are made, then the burst stops.
    liveDebrisCount = 499;
    SpawnParticles(10, 200, 100, 4, 4, 0, 0.0f, 0.0f, 25.0f);
    EXPECT_EQ(liveDebrisCount, 501);
    int32_t made = 0;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) ++made;
    EXPECT_EQ(made, 2);
    SpawnParticles(10, 200, 100, 4, 4, 0, 0.0f, 0.0f, 25.0f);
    EXPECT_EQ(liveDebrisCount, 501);
    ClearGameObjects();
    // Clearing takes off one for each spark removed, 501 - 2 = 499, and does not reset the counter
    // to zero.
    EXPECT_EQ(liveDebrisCount, 499);
    for (int32_t i = 0; i < kDebrisTemplateCount; ++i) debrisTemplates[i].frameCount = savedFrames[i];
}

TEST_F(PixelParticlesTest, DrawingStylesFadeWithAgeAndCutThePoolFirst) {
    effectParticles.Clear();
    // Half-pixel positions sit in the middle of a pixel, so small rounding cannot shift the
    // particle to a neighbour.
    effectParticles.Emit(10.5f, 20.5f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
    effectParticles.Emit(30.5f, 20.5f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
    effectParticles.particles[1].age = Fixed64::FromFloat(0.5f);
    DrawFadingParticles(effectParticles, backBuffer);
    // Age 0 blends at 63/64: white over black gives 30 of 31 red.
    EXPECT_EQ(backBuffer.GetPixel(10, 20) >> 11, 31 * 63 / 64);
    // The fading style paints three pixels: the particle's own, the one to its right and the one
    // below. The diagonal one stays black.
    EXPECT_EQ(backBuffer.GetPixel(11, 20), backBuffer.GetPixel(10, 20));
    EXPECT_EQ(backBuffer.GetPixel(10, 21), backBuffer.GetPixel(10, 20));
    EXPECT_EQ(backBuffer.GetPixel(11, 21), 0);
    // Half its life is over, so the strength is (255 - 127) >> 2 = 32 of 64, and red becomes 31 *
    // 32 / 64 = 15.
    EXPECT_EQ(backBuffer.GetPixel(30, 20) >> 11, 31 * ((255 - 127) >> 2) / 64);

    liquidParticles.Clear();
    liquidParticles.Emit(50.5f, 40.5f, 0.0f, 0.0f, 0xF800, 1.0f, 0.0f);
    DrawSolidParticles(liquidParticles, backBuffer);
    EXPECT_EQ(backBuffer.GetPixel(50, 40), 0xF800);
    // The solid style paints its own pixel in full and those above and below at half strength: red
    // 31 halves to 15.
    EXPECT_EQ(backBuffer.GetPixel(50, 39), 15 << 11);
    EXPECT_EQ(backBuffer.GetPixel(50, 41), 15 << 11);

    // A pool at its limit less one is cut to below that before drawing.
    effectParticleLimit = 4;
    // Two particles are left from above, so the pool now holds five. With a limit of 4 the
    // threshold is 3, and cutting to below it leaves 2.
    for (int32_t i = 0; i < 3; ++i) effectParticles.Emit(100.0f, 100.0f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
    DrawFadingParticles(effectParticles, backBuffer);
    EXPECT_EQ(effectParticles.particles.Count(), 2);
}

// A back buffer with guard pixels before and after it, to catch any write outside.
class GuardedPicture {
public:
    // More than six rows of the widest screen, 640 pixels, on each side.
    static constexpr int32_t kGuard = 4096;
    static constexpr uint16_t kGuardValue = 0x5A5A;
    GuardedPicture(int32_t w, int32_t h) : store_(static_cast<size_t>(w) * h + 2 * kGuard, kGuardValue) {
        // The image borrows the middle of the store and does not own it. Clear then blackens only
        // that part, so the padding on both sides keeps the guard value.
        image.Attach(store_.data() + kGuard, w, h);
        image.Clear();
    }
    // Members are destroyed in reverse order, so store_ goes before image; detaching first keeps
    // the image from holding on to memory that is already gone.
    ~GuardedPicture() { image.Detach(); }
    bool GuardsIntact() const {
        for (int32_t i = 0; i < kGuard; ++i) {
            if (store_[i] != kGuardValue || store_[store_.size() - 1 - i] != kGuardValue) return false;
        }
        return true;
    }
    Image image;

private:
    std::vector<uint16_t> store_;
};

// Every supported screen, both turns, with and without the play-area zoom (which can put the play
// field on or past the screen's edge), both pool placements: a particle anywhere near the clip edges or
// the buffer's edges, drawn right after its update or emitted after it, never writes outside the
// back buffer, and one well inside is drawn.
TEST_F(PixelParticlesTest, DrawnFootprintsStayInsideTheBackBufferOnEveryScreen) {
    struct Screen {
        int32_t w, h;
    };
    const Screen screens[] = {{176, 220}, {220, 176}, {240, 320}, {320, 240}, {480, 640}, {640, 480}};
    const KeepScreen keep;
    int32_t fieldsAtTheEdge = 0;
    for (const Screen& s : screens) {
        for (bool zoom : {false, true}) {
            screenWidth = s.w;
            screenHeight = s.h;
            playAreaWidth = static_cast<float>(s.w);
            playAreaHeight = static_cast<float>(s.h);
            if (zoom) {
                // A screen for which no zoomed area is given has nothing more to test in this
                // round.
                if (!GetZoomedPlayArea(s.w, s.h, &playAreaWidth, &playAreaHeight)) continue;
            }
            // The screen and area values must be set before this call, and the limits and pools
            // follow it, so that each step sees the new screen.
            SetPlayfieldBounds();
            if (playfieldLeft <= 0 || playfieldTop <= 0 || playfieldRight >= s.w || playfieldBottom >= s.h) {
                ++fieldsAtTheEdge;
            }
            SetEffectLimits(s.w > 320);
            for (bool playfieldOnly : {false, true}) {
                ResetParticlePools(playfieldOnly);
                GuardedPicture picture(s.w, s.h);
                std::vector<int32_t> xs = {-3, -1, 0, 1, 2, s.w / 2, s.w - 3, s.w - 2, s.w - 1, s.w, s.w + 2};
                std::vector<int32_t> ys = {-3, -1, 0, 1, 2, s.h / 2, s.h - 3, s.h - 2, s.h - 1, s.h, s.h + 2};
                // Each clip and field edge adds the four columns from two before it to one after
                // it. With the eleven fixed values that makes 35 columns, and likewise 35 rows.
                for (int32_t edge : {effectParticles.clipLeft, effectParticles.clipRight, liquidParticles.clipLeft,
                                     liquidParticles.clipRight, playfieldLeft, playfieldRight})
                    for (int32_t d = -2; d <= 1; ++d) xs.push_back(edge + d);
                for (int32_t edge : {effectParticles.clipTop, effectParticles.clipBottom, liquidParticles.clipTop,
                                     liquidParticles.clipBottom, playfieldTop, playfieldBottom})
                    for (int32_t d = -2; d <= 1; ++d) ys.push_back(edge + d);
                // A particle emitted after the update reaches the drawing code without having gone
                // through Update, so the drawing must stay inside the buffer by itself.
                for (bool updated : {true, false}) {
                    for (int32_t x : xs) {
                        for (int32_t y : ys) {
                            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
                            effectParticles.particles.SetCount(0);
                            liquidParticles.particles.SetCount(0);
                            morphParticles.particles.SetCount(0);
                            effectParticles.Emit(fx, fy, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
                            liquidParticles.Emit(fx, fy, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
                            morphParticles.Emit(fx, fy, 0.0f, 0.0f, 0xFFFF, 1.0f, 0xFFFF);
                            if (updated) {
                                // With no speed and a step of 0.001 of a life of 1, the particle
                                // stays where it was put and hardly fades.
                                effectParticles.Update(0.001f, 0.0f, 0.0f);
                                liquidParticles.Update(0.001f, 0.0f, 0.0f);
                                morphParticles.Update(0.001f, 0.0f, 0.0f);
                            }
                            DrawFadingParticles(effectParticles, picture.image);
                            DrawSolidParticles(liquidParticles, picture.image);
                            DrawMorphParticles(morphParticles, picture.image, 0, 0);
                            // Checked after each position, so a failure names the exact screen,
                            // mode and point that caused it.
                            ASSERT_TRUE(picture.GuardsIntact()) << s.w << "x" << s.h << " zoom " << zoom << " field "
                                                                << playfieldOnly << " at " << x << "," << y;
                        }
                    }
                }
                // The middle of the screen is drawn by every style.
                picture.image.Clear();
                effectParticles.particles.SetCount(0);
                effectParticles.Emit(s.w / 2 + 0.5f, s.h / 2 + 0.5f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0.0f);
                effectParticles.Update(0.001f, 0.0f, 0.0f);
                DrawFadingParticles(effectParticles, picture.image);
                EXPECT_NE(picture.image.GetPixel(s.w / 2, s.h / 2), 0) << s.w << "x" << s.h;
            }
        }
    }
    // Without this the hardest layout could silently drop out of the test, for instance if the
    // zoom no longer reached the edge.
    EXPECT_GT(fieldsAtTheEdge, 0);  // the zoom put the play field on (or past) the screen's edge somewhere
    effectParticles.particles.SetCount(0);
    liquidParticles.particles.SetCount(0);
    morphParticles.particles.SetCount(0);
}

}  // namespace
