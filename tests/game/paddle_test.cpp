/*
 * Drives a single paddle through direct calls of Update and Draw and checks its timers, its limits
 * of movement, the tractor beam, the aim guide, the assembly from particles and the loss of the
 * gun. The frame loop does not run, so balls and items stay where a test puts them unless the
 * paddle itself moves them. Drawing is judged by the pixels left in the back buffer, which has to
 * be cleared between two draws. World y grows upwards while back buffer and particle y grow
 * downwards, hence the conversions of the form 480 - y.
 */
#include <gtest/gtest.h>

#include "game/effects/particle_pools.h"
#include "game/play/game_frame.h"
#include "game/world/power_item.h"
#include "paddle_fixture.h"

namespace paddle_test {
namespace {

class PaddleTest : public PaddleFixture {
protected:
    // Counts pixels that are not zero. Anything drawn in black goes unnoticed, and light left from
    // an earlier draw is counted too.
    static int CountLitPixels() {
        int lit = 0;
        for (int i = 0; i < backBuffer.width * backBuffer.height; ++i) lit += backBuffer.pixels[i] != 0 ? 1 : 0;
        return lit;
    }
};

// ---- timers ----

TEST_F(PaddleTest, SpeedAndSizeEffectEndsOneFrameAfterItsTime) {
    // One Update takes the timer from 0.05 to -0.05 and leaves the effect alone. The next one
    // finds it below zero, sets it to exactly 0 and restores speed and size.
    pad->speed = 560.0f;
    pad->sizeClass = 3;
    pad->effectTimer = 0.05f;
    pad->Update(0.1f);  // the time runs out ...
    EXPECT_LT(pad->effectTimer, 0.0f);
    EXPECT_FLOAT_EQ(pad->speed, 560.0f);
    EXPECT_EQ(pad->sizeClass, 3u);
    pad->Update(0.1f);  // ... and the effect ends on the frame after
    EXPECT_FLOAT_EQ(pad->effectTimer, 0.0f);
    EXPECT_FLOAT_EQ(pad->speed, pad->baseSpeed);
    EXPECT_EQ(pad->sizeClass, 2u);
}

TEST_F(PaddleTest, XpModeKeepsThePaddleBigAndDoublesTheBallsEveryTenSeconds) {
    gameState.xpRank = 1;
    pad->Update(0.5f);  // no ball in play: the multi-ball clock stands
    EXPECT_FLOAT_EQ(pad->xpBallTimer, 10.0f);
    EXPECT_EQ(pad->sizeClass, 3u);
    // The effect time is renewed to 15 and then runs within the same Update, so 14.5 is left.
    EXPECT_FLOAT_EQ(pad->effectTimer, 15.0f - 0.5f);

    AddBall(300.0f, 300.0f, 100.0f, 100.0f);
    // The clock goes from 0.2 to 0.1 with one ball still in play, then passes zero in the second
    // Update. The doubling comes in that same frame, unlike the end of the size effect, and the
    // clock restarts at a full 10 without carrying the overshoot of 0.1 over.
    pad->xpBallTimer = 0.2f;
    pad->Update(0.1f);
    EXPECT_EQ(CountBalls(), 1);
    pad->Update(0.2f);
    EXPECT_EQ(CountBalls(), 2);
    EXPECT_FLOAT_EQ(pad->xpBallTimer, 10.0f);
    EXPECT_EQ(pad->sizeClass, 3u);
}

TEST_F(PaddleTest, GunRunningOutClearsItAndRestartsTheNewBallWait) {
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Laser);
    pad->weaponTimer = 0.05f;
    // A value far from 0 makes the restart of the wait visible. The gun is cleared in the very
    // Update in which its 0.05 seconds run out.
    newBallHoldTime = 9.0f;
    pad->Update(0.1f);
    EXPECT_EQ(pad->weaponKind, 0u);
    EXPECT_FLOAT_EQ(pad->weaponTimer, 0.0f);
    EXPECT_FLOAT_EQ(newBallHoldTime, 0.0f);
}

TEST_F(PaddleTest, AutoEndsTheSafetyFloorWhenItsTimeIsOut) {
    gameState.safetyFloor = 1;
    // As with the size effect, the floor outlasts the Update that takes the timer below zero and
    // goes in the following one.
    pad->autoTimer = 0.05f;
    pad->Update(0.1f);
    EXPECT_EQ(gameState.safetyFloor, 1u);
    pad->Update(0.1f);
    EXPECT_EQ(gameState.safetyFloor, 0u);
}

// During the level-end pause, the start delay and the intro the paddle neither moves nor catches.
TEST_F(PaddleTest, PaddleStandsStillOutsidePlay) {
    struct Case {
        const char* name;
        float levelEndTimer;
        float startDelay;
        uint8_t started;
    } cases[] = {
        {"level end", 1.0f, 0.0f, 1},
        {"start delay", 0.0f, 0.5f, 1},
        {"intro", 0.0f, 0.0f, 0},
    };
    // Each case breaks just one condition of play. In play, a speed of 200 would carry the paddle
    // 20 pixels in this frame, and the item, reaching from y 52 to 68, overlaps the paddle's top
    // at 60 and could be caught.
    for (const Case& c : cases) {
        gameState.levelEndTimer = c.levelEndTimer;
        pad->startDelay = c.startDelay;
        playStarted = c.started;
        pad->x = pad->prevX = 320.0f;
        pad->vx = 200.0f;
        AnimatedObject* item = AddItem(320.0f, 60.0f, 0.0f);
        pad->Update(0.1f);
        EXPECT_FLOAT_EQ(pad->x, 320.0f) << c.name;
        EXPECT_EQ(item->dead, 0u) << c.name;
        if (c.startDelay > 0.0f) {
            EXPECT_FLOAT_EQ(pad->startDelay, 0.4f);  // the delay itself runs
        }
        objectList.Delete(item);
    }
}

TEST_F(PaddleTest, PaddleIsKeptInsideThePlayField) {
    struct Case {
        float x, expected;
    } cases[] = {{0.0f, 63.0f + 50.0f}, {1000.0f, 577.0f - 50.0f}, {300.0f, 300.0f}};
    // The limits apply to the paddle's edges, so its centre stops half a width inside the walls at
    // 63 and 577: x = 0 becomes 113 and x = 1000 becomes 527.
    for (const Case& c : cases) {
        pad->x = pad->prevX = c.x;
        pad->Update(0.01f);
        EXPECT_FLOAT_EQ(pad->x, c.expected) << c.x;
    }
}

// ---- tractor beam ----

TEST_F(PaddleTest, TractorSlowsOnlyItemsLevelWithThePaddleAndItsSoundEndsWithThem) {
    pad->tractorTimer = 5.0f;
    AnimatedObject* level = AddItem(200.0f, 60.0f, -100.0f);  // within one paddle height of its centre
    AnimatedObject* above = AddItem(400.0f, 200.0f, -100.0f);
    pad->Update(0.1f);
    // At -100 the item would fall 10 pixels in 0.1 seconds, and the beam gives back 7.5 of them.
    // Its own fall is not run here, so only the lift shows; with both, it sinks at a quarter of
    // its speed.
    EXPECT_FLOAT_EQ(level->y, 60.0f + 7.5f);  // moved back three quarters of a frame
    EXPECT_FLOAT_EQ(above->y, 200.0f);
    EXPECT_TRUE(IsTractorSoundLooping());

    level->y = 100.0f;  // it left the band
    pad->Update(0.1f);
    EXPECT_FLOAT_EQ(level->y, 100.0f);
    EXPECT_FALSE(IsTractorSoundLooping());

    level->y = 60.0f;
    pad->Update(0.1f);
    EXPECT_TRUE(IsTractorSoundLooping());
    pad->tractorTimer = 0.0f;  // the beam is over while it still holds the item
    pad->Update(0.1f);
    EXPECT_FALSE(IsTractorSoundLooping());
}

// ---- drawing ----

TEST_F(PaddleTest, OutlineIsWhiteExceptInXpMode) {
    gameState.ballOutline = 1;
    pad->Draw(255);
    // The bar's outline one row above the pad (screen row 480 - 50 - 10 - 1).
    EXPECT_EQ(backBuffer.GetPixel(320, 419), 0xFFFF);

    // Without this the white row of the first draw would still be there.
    backBuffer.Clear();
    gameState.xpRank = 1;
    pad->sizeClass = pad->builtSize = 3;
    pad->Draw(255);
    EXPECT_NE(backBuffer.GetPixel(320, 419), 0xFFFF);
}

TEST_F(PaddleTest, AimGuideShowsTheBouncedPathOfFallingBallsOnly) {
    struct Case {
        const char* name;
        float bx, by, vx, vy;
        bool drawn;
    } cases[] = {
        {"falling onto the centre", 320.0f, 200.0f, 0.0f, -260.0f, true},
        {"falling onto the right end", 368.0f, 300.0f, 0.0f, -260.0f, true},
        {"falling onto the left part", 200.0f, 300.0f, 100.0f, -240.0f, true},
        {"rising", 320.0f, 200.0f, 0.0f, 260.0f, false},
        {"missing the paddle", 100.0f, 300.0f, 0.0f, -260.0f, false},
    };
    pad->aimGuideTimer = 5.0f;
    // The rising and missing cases leave the buffer black, so the pad adds no light of its own
    // here and lit pixels can only come from the guide. The ball from the left shows that sideways
    // motion counts: it drops 235 pixels in about 0.98 seconds and arrives near x = 298, on the
    // bar. Each ball is deleted before the next case, as Draw would otherwise still find it.
    for (const Case& c : cases) {
        backBuffer.Clear();
        Ball* ball = AddBall(c.bx, c.by, c.vx, c.vy);
        pad->Draw(255);
        EXPECT_EQ(CountLitPixels() > 0, c.drawn) << c.name;
        objectList.Delete(ball);
    }
}

TEST_F(PaddleTest, AimGuideAsksForSlowMotionWhenTheBallIsLow) {
    pad->aimGuideTimer = 5.0f;
    slowMotionRequest = 0;
    Ball* ball = AddBall(320.0f, 300.0f, 0.0f, -260.0f);
    pad->Draw(255);
    EXPECT_EQ(slowMotionRequest, 0);
    // The same falling ball asks for slow motion at 200 but not at 300, so the limit lies between
    // these heights. The request is a global and is set back to 0 at the end.
    ball->y = 200.0f;
    pad->Draw(255);
    EXPECT_EQ(slowMotionRequest, 1);
    slowMotionRequest = 0;
}

TEST_F(PaddleTest, AssemblyFliesEveryPadPixelFromAStarOfTheFieldToItsPlace) {
    morphParticles.Clear();
    starField.Clear();
    starField.clipLeft = 63;
    starField.clipTop = 82;
    starField.clipRight = 577;
    starField.clipBottom = 448;
    // Three stars of different colours at known places.
    const struct {
        float x, y;
        uint16_t colour;
    } stars[] = {{100.0f, 120.0f, 0x1082}, {300.5f, 200.25f, 0x4208}, {500.0f, 400.0f, 0x8410}};
    for (const auto& star : stars) starField.Emit(star.x, star.y, 0.0f, 10.0f, star.colour, 5.0f, 0.0f);
    const int32_t savedLimit = liquidParticleLimit;
    // Well above the 199 particles needed, so that none is overwritten in this part.
    liquidParticleLimit = 500;
    pad->LoadImages("gui\\pad2.bmp");  // the loader's 20 by 10 image, its top-left pixel the key
    ASSERT_FLOAT_EQ(pad->width, 20.0f);
    pad->AssembleFromParticles(2.0f);
    // One particle for each of the 200 pixels except the single one in the key colour.
    ASSERT_EQ(morphParticles.particles.Count(), 20 * 10 - 1);
    const float left = 320.0f - 10.0f;
    const float top = 480.0f - 50.0f - 5.0f;
    bool keyPixelTargeted = false;
    int fromStar[3] = {};
    for (const Particle& p : morphParticles.particles) {
        // Start positions are copied from the stars, not calculated, so an exact comparison works
        // even for 300.5 and 200.25.
        int which = -1;
        for (int i = 0; i < 3; ++i)
            if (p.x == stars[i].x && p.y == stars[i].y && p.colour == stars[i].colour) which = i;
        ASSERT_GE(which, 0) << "a particle starts at (" << p.x << ", " << p.y << "), where no star is";
        ++fromStar[which];
        // The speed must cover the whole way in the 2 seconds given: from the star at (100, 120)
        // to the pixel at (311, 425) it is (105.5, 152.5). The end has to lie within the 20 by 10
        // image, whose top-left corner is at (310, 425) on the screen.
        const float endX = p.x + p.vx * 2.0f;
        const float endY = p.y + p.vy * 2.0f;
        EXPECT_GE(endX, left - 0.01f);
        EXPECT_LT(endX, left + 20.0f);
        EXPECT_GE(endY, top - 0.01f);
        EXPECT_LT(endY, top + 10.0f);
        EXPECT_FLOAT_EQ(p.life, 2.0f);
        if (std::fabs(endX - left) < 0.01f && std::fabs(endY - top) < 0.01f) keyPixelTargeted = true;
    }
    EXPECT_FALSE(keyPixelTargeted);
    for (int count : fromStar) EXPECT_GT(count, 0) << "the stars are chosen at random";

    // Without stars every pixel appears in its place, in its own colour.
    morphParticles.Clear();
    // With the star pool empty there is no place to fly from, so the particles have to start at
    // their targets with no speed.
    starField.Clear();
    pad->AssembleFromParticles(2.0f);
    ASSERT_EQ(morphParticles.particles.Count(), 20 * 10 - 1);
    for (const Particle& p : morphParticles.particles) {
        EXPECT_EQ(p.vx, 0.0f);
        EXPECT_EQ(p.vy, 0.0f);
        EXPECT_EQ(p.colour, p.extra);
    }

    // A full pool has random particles overwritten instead of growing.
    morphParticles.Clear();
    // 199 pixels now compete for 50 places, and the count must stop at the limit.
    liquidParticleLimit = 50;
    pad->AssembleFromParticles(2.0f);
    EXPECT_EQ(morphParticles.particles.Count(), 50);
    morphParticles.Clear();
    liquidParticleLimit = savedLimit;
}

TEST_F(PaddleTest, GunGoesWithTheLastBallOnly) {
    pad->weaponKind = static_cast<uint32_t>(PowerItemKind::Zapper);
    pad->weaponTimer = 10.0f;
    AddBall(100.0f, 300.0f, 0.0f, 100.0f);
    Ball* second = AddBall(200.0f, 300.0f, 0.0f, 100.0f);
    // With two balls in play the call changes nothing. It acts once ballCount is 1, that is, while
    // the last ball is still in the list.
    ClearPaddleWeaponIfLastBall();
    EXPECT_EQ(pad->weaponKind, static_cast<uint32_t>(PowerItemKind::Zapper));
    objectList.Delete(second);
    ASSERT_EQ(ballCount, 1);
    ClearPaddleWeaponIfLastBall();
    EXPECT_EQ(pad->weaponKind, 0u);
    EXPECT_FLOAT_EQ(pad->weaponTimer, 0.0f);
}

}  // namespace
}  // namespace paddle_test
