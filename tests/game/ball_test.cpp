// The ball record: counting, the draw queue, speed factors, the ball items, the frame bookkeeping,
// the spark trail and drawing.

#include "game/world/ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/random.h"
#include "game/effects/particle_pools.h"
#include "tests/game/ball_fixture.h"
#include "tests/game/recording_front_end.h"

namespace {

using ball_test::BallFixture;

// Adds two readings to the ball fixture. The tests set a ball's fields by hand, call one operation
// or a few frames of Update, and read the fields back.
class BallTest : public BallFixture {
protected:
    // Length of the velocity, so a check on the speed holds whatever direction the ball flies in.
    static float Speed(const Ball* ball) { return std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy); }
    // Counts the objects in the list that carry the Ball type, as a second opinion to the running
    // counter ballCount.
    static int CountListBalls() { return CountBalls(); }
};

// ---- counting and the draw queue ----

TEST_F(BallTest, DeletingABallRemovesEveryQueueEntryOfItWhereverItStands) {
    // The queue below becomes b, a, b, a, so one entry of a stands in the middle and one at the
    // end. Removal has to cope with both places.
    Ball* a = MakeBall(100, 100, 0, 0);
    Ball* b = MakeBall(200, 100, 0, 0);
    EXPECT_EQ(ballCount, 2);
    QueueBallDraw(0.01f, b);
    QueueBallDraw(0.01f, a);
    QueueBallDraw(0.01f, b);
    QueueBallDraw(0.01f, a);  // queued twice: both entries must go
    // The queue keeps plain pointers to balls. An entry that outlived its ball would be followed
    // when the queue is drawn, so deleting the ball has to clear the queue as well.
    objectList.Delete(a);
    EXPECT_EQ(ballCount, 1);
    ASSERT_EQ(queuedBalls.Count(), 2);
    for (const QueuedBall& entry : queuedBalls) EXPECT_EQ(entry.ball, b);
    // The level end clears the whole list after the balls were queued: nothing may be left to draw.
    ClearGameObjects();
    EXPECT_EQ(queuedBalls.Count(), 0);
    EXPECT_EQ(ballCount, 0);
}

// At 60 frames per second the entry gets trail (300 * 0.02 * 0.7, -100 * 0.02 * -0.7) = (4.2,
// 1.4); y changes sign because the screen counts downward. The position is cut to whole pixels,
// 100.7 to 100, and so is the radius: 5.5 becomes 5, which gives a reach of 2 * 5 * 5 = 50.
TEST_F(BallTest, QueuedBallCarriesTrailValuesOnlyAboveThirtyFramesPerSecond) {
    Ball* ball = MakeBall(100.7f, 200.2f, 300.0f, -100.0f, 11.0f);
    gameplay_test::WithRecordingFrontEnd host;
    host.frontEnd.frameRate = 60.0f;
    QueueBallDraw(0.02f, ball);
    // Exactly 30 is still too slow for a trail. The entry then names its ball but leaves the
    // trail, position and reach at 0.
    host.frontEnd.frameRate = 30.0f;
    QueueBallDraw(0.02f, ball);
    ASSERT_EQ(queuedBalls.Count(), 2);
    const QueuedBall& fast = queuedBalls[0];
    EXPECT_FLOAT_EQ(fast.trailX, 300.0f * 0.02f * 0.7f);
    EXPECT_FLOAT_EQ(fast.trailY, -100.0f * 0.02f * -0.7f);
    EXPECT_EQ(fast.x, 100);
    EXPECT_EQ(fast.yTop, 480 - 200);
    EXPECT_EQ(fast.reach, 2 * 5 * 5);
    const QueuedBall& slow = queuedBalls[1];
    EXPECT_EQ(slow.ball, ball);
    EXPECT_EQ(slow.trailX, 0.0f);
    EXPECT_EQ(slow.x, 0);
    EXPECT_EQ(slow.reach, 0);
}

// ---- speed factor ----

TEST_F(BallTest, SpeedFactorIsSetFromTheBaseSpeedAndOnlyForAMovingBall) {
    // The new speed comes from the base of 260 and not from the current speed: 600 with factor 0.6
    // gives 156, not 360. Factor 1 ignores the seconds passed in, so the timer stays at 1.5 and
    // not 10. A ball without a usable direction cannot be scaled to a speed, so its factor and
    // timer stay too.
    struct Case {
        const char* what;
        float vx, vy;
        float factor, seconds;
        float startFactor, startTimer;
        float speed, factorAfter, timerAfter;
    } cases[] = {
        {"fast item", 30, 40, 1.4f, 10, 1.0f, 0, 260 * 1.4f, 1.4f, 10},
        {"absolute, not relative", 600, 0, 0.6f, 10, 1.4f, 5, 260 * 0.6f, 0.6f, 10},
        {"factor 1 leaves the timer", 0, -100, 1.0f, 10, 1.2f, 1.5f, 260, 1.0f, 1.5f},
        {"a ball that stands keeps all", 0, 0, 1.4f, 10, 0.8f, 1.0f, 0, 0.8f, 1.0f},
        {"almost standing counts as standing", 0.000001f, 0, 1.4f, 10, 1.0f, 0, 0.000001f, 1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Ball ball;
        ball.vx = c.vx;
        ball.vy = c.vy;
        ball.speedFactor = c.startFactor;
        ball.speedFactorTimer = c.startTimer;
        ball.SetSpeedFactor(c.factor, c.seconds);
        // The tolerance is a thousandth of the expected speed, plus a tiny fixed share for the
        // case that expects 0.
        EXPECT_NEAR(Speed(&ball), c.speed, c.speed * 0.001f + 1e-9f);
        EXPECT_EQ(ball.speedFactor, c.factorAfter);
        EXPECT_EQ(ball.speedFactorTimer, c.timerAfter);
    }
}

// Slow after fast gives 260 * 0.6 = 156. Had the factors multiplied, it would be 260 * 1.4 * 0.6 =
// 218.4. The timer likewise restarts at 10 s and does not add up to 20.
TEST_F(BallTest, BallItemsActOnEveryBallAndTheLatestModeReplacesTheLast) {
    Ball* a = MakeBall(100, 100, 0, 260);
    Ball* b = MakeBall(200, 100, 260, 0);
    ApplyBallPowerItem(PowerItemKind::BallFast);
    ApplyBallPowerItem(PowerItemKind::BallSlow);  // replaces the running fast factor
    for (Ball* ball : {a, b}) {
        EXPECT_NEAR(Speed(ball), 260 * 0.6f, 0.1f);
        EXPECT_EQ(ball->speedFactorTimer, 10.0f);
    }
    ApplyBallPowerItem(PowerItemKind::MadBall);
    EXPECT_EQ(a->mode, static_cast<uint32_t>(BallMode::Mad));
    EXPECT_EQ(a->modeTimer, 15.0f);
    // A ball has one mode field and one mode timer, so the electric item overwrites both: 5 s, not
    // what was left of the 15.
    ApplyBallPowerItem(PowerItemKind::ElectricBall);
    EXPECT_EQ(b->mode, static_cast<uint32_t>(BallMode::Electric));
    EXPECT_EQ(b->modeTimer, 5.0f);
    // An item that has nothing to do with balls must pass through without adding or removing one.
    ApplyBallPowerItem(PowerItemKind::Points100);
    EXPECT_EQ(ballCount, 2);
}

// The limit is 32 balls: 20 would double to 40, so only 12 copies are made, and 32 gets none. The
// case of 3 giving exactly 6 also shows that fresh copies are not copied again in the same call.
TEST_F(BallTest, MultiBallDoublesEveryBallUpToTheLimit) {
    struct Case {
        int before, after;
    } cases[] = {{1, 2}, {3, 6}, {20, 32}, {31, 32}, {32, 32}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        ClearGameObjects();
        for (int i = 0; i < c.before; ++i) MakeBall(100.0f + i, 200, 100, 200);
        ApplyBallPowerItem(PowerItemKind::MultiBall);
        EXPECT_EQ(ballCount, c.after);
        // Counter and list have to agree, or a ball was counted without being inserted, or the
        // other way round.
        EXPECT_EQ(CountListBalls(), c.after);
    }
}

TEST_F(BallTest, MultiBallCopyLeavesTheOtherWayAtTheBaseSpeed) {
    Ball* original = MakeBall(150, 220, 100, 200);
    // The original flies at 364 with factor 1.4. The copy must inherit neither: it starts at 260
    // with factor 1.
    original->SetSpeedFactor(1.4f, 10);
    ApplyBallPowerItem(PowerItemKind::MultiBall);
    Ball* copy = nullptr;
    for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
        if (o->type == static_cast<uint32_t>(ObjectType::Ball) && o != original) copy = static_cast<Ball*>(o);
    }
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->x, 150.0f);
    EXPECT_EQ(copy->y, 220.0f);
    EXPECT_LT(copy->vx, 0.0f);
    EXPECT_LT(copy->vy, 0.0f);
    // Both components are negative and their ratio is still 200 / 100 = 2, so the copy flies
    // exactly opposite to the original.
    EXPECT_NEAR(copy->vy / copy->vx, 2.0f, 1e-4f);
    EXPECT_NEAR(Speed(copy), 260.0f, 0.1f);
    EXPECT_EQ(copy->speedFactor, 1.0f);
}

// A standing ball has no direction to reverse, so the copy's direction is drawn at random. Two
// draws of 0 would again give a ball that stands, and this case has to be caught.
TEST_F(BallTest, MultiBallCopyOfAStandingBallNeverStandsStill) {
    // 1 makes an ordinary pair of draws; the other seed makes the next two draws both 0.
    for (uint32_t seed : {1u, 3385131726u}) {
        SCOPED_TRACE(seed);
        ClearGameObjects();
        MakeBall(150, 220, 0, 0);
        // Seeded after the ball is made and right before the item, so that the copy gets the first
        // draws of the seed.
        SeedRandom(seed);
        ApplyBallPowerItem(PowerItemKind::MultiBall);
        ASSERT_EQ(ballCount, 2);
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
            if (o->type != static_cast<uint32_t>(ObjectType::Ball)) continue;
            Ball* ball = static_cast<Ball*>(o);
            if (ball->vx == 0 && ball->vy == 0) continue;  // the original
            EXPECT_GE(ball->vx, 0.0f);
            EXPECT_GE(ball->vy, 0.0f);
            EXPECT_NEAR(Speed(ball), 260.0f, 0.5f);
        }
        // The loop above skips any standing ball as the original, so it would also skip a copy
        // that failed to move. Counting the moving balls closes that gap.
        int moving = 0;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
            if (o->type == static_cast<uint32_t>(ObjectType::Ball) && (o->vx != 0 || o->vy != 0)) ++moving;
        }
        EXPECT_EQ(moving, 1);
    }
}

// ---- frame bookkeeping ----

TEST_F(BallTest, DriftedSpeedReturnsToTheBaseWithinTwoSeconds) {
    // The ball starts 40 above the base speed. Steps of 0.1 s up to the bound of 2.05 make 21
    // updates; the odd bound keeps rounding in t from changing that number.
    Ball* ball = MakeBall(300, 200, 0, 300);
    float t = 0;
    while (t < 2.05f) {
        ball->Update(0.1f);
        t += 0.1f;
        ball->x = ball->prevX = 300;  // kept in the open
        ball->y = ball->prevY = 200;
    }
    EXPECT_NEAR(Speed(ball), 260.0f, 0.1f);
}

// The timer goes 0.15, 0.05, -0.05. The update that takes it below 0 still moves the ball at 260 *
// 1.4 = 364; the next one finds it expired and puts speed, factor and timer back.
TEST_F(BallTest, TemporaryFactorEndsOneFrameAfterItsTimePassed) {
    Ball* ball = MakeBall(300, 200, 0, 100);
    ball->SetSpeedFactor(1.4f, 0.15f);
    ball->Update(0.1f);  // 0.05 left
    ball->Update(0.1f);  // -0.05: still fast this frame
    EXPECT_NEAR(Speed(ball), 364.0f, 0.1f);
    ball->Update(0.1f);
    EXPECT_NEAR(Speed(ball), 260.0f, 0.1f);
    EXPECT_EQ(ball->speedFactor, 1.0f);
    EXPECT_EQ(ball->speedFactorTimer, 0.0f);
}

// With radius 5 the ball would touch the wall at 5 from the edge, so at 4 it already overlaps by a
// pixel. The mode timer runs 0.3, 0.1, -0.1, and the third update returns the mode to Normal.
// Position, wall hits and spark clock stay untouched.
TEST_F(BallTest, StandingBallRunsItsModeClockButNothingElse) {
    // Standing against the left wall, where any movement would be a wall hit.
    Ball* ball = MakeBall(playfieldLeft + 4.0f, 200, 0, 0);
    ball->mode = static_cast<uint32_t>(BallMode::Mad);
    ball->modeTimer = 0.3f;
    ball->sparkTime = 0;
    ball->sparkRate = 400;
    ball->Update(0.2f);
    EXPECT_NEAR(ball->modeTimer, 0.1f, 1e-6f);
    ball->Update(0.2f);
    ball->Update(0.2f);
    EXPECT_EQ(ball->mode, static_cast<uint32_t>(BallMode::Normal));
    EXPECT_EQ(WallHits(), 0);
    EXPECT_EQ(ball->sparkTime, 0.0f);
    EXPECT_EQ(ball->x, playfieldLeft + 4.0f);
}

// NaN and infinity spread through every sum they enter, so one bad value would ruin a ball for
// good. Velocity, position and frame step are spoiled in turn, and after each the next update has
// to leave finite numbers.
TEST_F(BallTest, BrokenNumbersDoNotStickToABall) {
    Ball* ball = MakeBall(300, 200, NAN, 100);
    ball->Update(0.01f);
    EXPECT_TRUE(std::isfinite(ball->vx) && std::isfinite(ball->vy));
    // Only vx was broken; the ball must keep going upward as before.
    EXPECT_GT(ball->vy, 0.0f);
    ball->x = INFINITY;
    ball->Update(0.01f);
    EXPECT_TRUE(std::isfinite(ball->x) && std::isfinite(ball->y));
    ball->Update(NAN);
    EXPECT_TRUE(std::isfinite(ball->x) && std::isfinite(ball->y));
}

// ---- images, trail and drawing ----

TEST_F(BallTest, LoadImagesTakesTheAnimationsSize) {
    Ball* ball = MakeBall(300, 200, 0, 0);
    ball->LoadImages("balls\\ball0000.bmp");
    EXPECT_EQ(ball->width, 20.0f);  // the fake pictures are 20 by 10
    EXPECT_EQ(ball->height, 10.0f);
    // The radius is half the width, 20 / 2, although the picture is only 10 high.
    EXPECT_EQ(ball->radius, 10.0f);
    EXPECT_EQ(ball->animation.frameCount, 30.0f);
    // The digits in the file name count up with the frame, so index 29 is picture 0029.
    EXPECT_EQ(std::string(ball->animation.frames[29].imageName.c_str()), "balls\\ball0029.bmp");
    EXPECT_EQ(ball->electricAnimation.frameCount, 6.0f);
    EXPECT_EQ(std::string(ball->madSprite.imageName.c_str()), "balls\\madball.bmp");
}

TEST_F(BallTest, FramePixelComesFromTheCurrentFrame) {
    AnimatedObject empty;
    EXPECT_EQ(empty.GetFramePixel(1, 1), 0);
    Ball* ball = MakeBall(300, 200, 0, 0);
    ball->LoadImages("balls\\ball0000.bmp");
    ball->animation.currentFrame = 3;
    const Image* frame = ball->animation.frames[3].image;
    ASSERT_NE(frame, nullptr);
    // Pixels are stored row by row: (5, 4) in a picture 20 wide is index 4 * 20 + 5 = 85.
    EXPECT_EQ(ball->animation.GetFramePixel(5, 4), frame->pixels[4 * 20 + 5]);
    // Column 20 is the first one past the right edge. Without a range check the index would be 20,
    // the start of the next row.
    EXPECT_EQ(ball->animation.GetFramePixel(20, 0), 0);  // outside
}

TEST_F(BallTest, WallHitTrailEmitsSparksInTheBallsColoursWithinThePoolLimit) {
    effectParticles.Clear();
    // The limit is a global that outlives the test, so it is saved here and put back at the end.
    const int32_t savedLimit = effectParticleLimit;
    effectParticleLimit = 30;
    Ball* ball = MakeBall(300, 200, 260, 0);
    ball->LoadImages("balls\\ball0000.bmp");
    // Half of each frame is the transparent surround (the top-left pixel's colour).
    Image picture;
    picture.Create(20, 10);
    for (int i = 0; i < 20 * 10; ++i) picture.pixels[i] = (i % 20) < 10 ? 0xF81F : 0x1234;
    for (Sprite& frame : ball->animation.frames) {
        frame.image = &picture;
        frame.imageName = "";
    }
    ball->OnWallHit();
    ball->Update(0.05f);  // 400 per second: 20 owed
    EXPECT_EQ(effectParticles.particles.Count(), 20);
    // Each of these steps owes 20 more sparks, 120 in all, so the pool of 30 is overrun several
    // times.
    for (int i = 0; i < 6; ++i) {
        ball->x = ball->prevX = 300;
        ball->Update(0.05f);
    }
    EXPECT_EQ(effectParticles.particles.Count(), 30);  // full: further sparks replace old ones
    for (const FixedParticle& p : effectParticles.particles) EXPECT_EQ(p.colour, 0x1234);
    // Seven steps of 0.05 s make 0.35 s since the wall hit; 0.3 leaves room for rounding.
    EXPECT_GE(ball->sparkTime, 0.3f);
    // The picture is a local that ends with this function, while the ball stays in the list until
    // the fixture is torn down. Its frames must not keep pointing at it.
    for (Sprite& frame : ball->animation.frames) frame.image = nullptr;
    effectParticles.Clear();
    effectParticleLimit = savedLimit;
}

// Each pixel equals the top-left one, so no pick ever finds a colour for a spark. Picking until
// one is found would never end.
TEST_F(BallTest, AllBlackFrameEndsTheTrailsPicks) {
    effectParticles.Clear();
    Ball* ball = MakeBall(300, 200, 260, 0);
    ball->LoadImages("balls\\ball0000.bmp");
    Image black;
    black.Create(20, 10);
    black.Clear();
    for (Sprite& frame : ball->animation.frames) {
        frame.image = &black;
        frame.imageName = "";
    }
    ball->sparkBudget = 50;
    ball->EmitSparks();  // must return
    EXPECT_EQ(effectParticles.particles.Count(), 0);
    // The 50 owed sparks are written off although none was made; otherwise the debt would carry
    // over to the next frame.
    EXPECT_LE(ball->sparkBudget, 0.0f);
    for (Sprite& frame : ball->animation.frames) frame.image = nullptr;
}

TEST_F(BallTest, SpeedOverlayNeedsStrictlyLessThanNinetyOrMoreThanOneTenPercent) {
    Ball* ball = MakeBall(300, 200, 0, 0);
    ball->LoadImages("balls\\ball0000.bmp");
    // Pixel 1 is taken as the picture's own colour, because the top-left pixel gives the
    // transparent one.
    const uint16_t ballColour = ball->animation.frames[0].image->pixels[1];
    const uint16_t slowColour = ball->slowSprite.image->pixels[1];
    const uint16_t fastColour = ball->fastSprite.image->pixels[1];
    // Speeds against the base of 260: 234 is 0.9 of it, 286 is 1.1.
    struct Case {
        float speed;
        uint16_t shown;
    } cases[] = {
        {0.0f, ballColour},   {130.0f, slowColour}, {233.9f, slowColour}, {234.0f, ballColour},
        {260.0f, ballColour}, {286.0f, ballColour}, {286.1f, fastColour},
    };
    // The limits themselves, 234 and 286, show the plain ball. So does a standing ball, although 0
    // is less than 234.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speed);
        backBuffer.Clear();
        ball->vx = 0;
        ball->vy = c.speed;
        ball->Draw(255);
        EXPECT_EQ(backBuffer.GetPixel(301, 480 - 200 + 1), c.shown);
    }
}

TEST_F(BallTest, OutlineOptionRingsTheBallInWhite) {
    Ball* ball = MakeBall(300, 200, 0, 260);
    ball->LoadImages("balls\\ball0000.bmp");
    // The ball's centre is at screen row 480 - 200 = 280. With a width of 20 the ring is 11 away,
    // so the two probes below are at rows 269 and 292.
    const int ring = 10 + 1;  // ceil(width / 2) + 1
    for (uint8_t option : {0, 1}) {
        SCOPED_TRACE(static_cast<int>(option));
        gameState.ballOutline = option;
        backBuffer.Clear();
        ball->Draw(255);
        EXPECT_EQ(backBuffer.GetPixel(300, 280 - ring), option ? 0xFFFF : 0);
        EXPECT_EQ(backBuffer.GetPixel(300, 281 + ring), option ? 0xFFFF : 0);
    }
    gameState.ballOutline = 0;
}

}  // namespace
