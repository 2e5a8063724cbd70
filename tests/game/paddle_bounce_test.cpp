#include <gtest/gtest.h>

#include <cmath>

#include "game/world/power_item.h"
#include "paddle_fixture.h"

namespace paddle_test {
namespace {

using PaddleBounceTest = PaddleFixture;

// The outgoing direction depends only on where the ball touches the bar; the speed is kept.
TEST_F(PaddleBounceTest, StraightPartLeansOutwardsByDistanceFromCentre) {
    struct Case {
        float bx;
        float expectedRatio;  // vx / vy after the bounce: (bx - px) / hw
    } cases[] = {
        {320.0f, 0.0f},  // the centre sends the ball straight up
        {360.0f, 0.8f},  // the end of the straight part, hw - hh from the centre
        {280.0f, -0.8f},
        {330.0f, 0.2f},
    };
    for (const Case& c : cases) {
        Ball* ball = AddBall(c.bx, 64.0f, 0.0f, -260.0f);
        const float before = Speed(ball);
        pad->BounceBall(ball, false, false);
        EXPECT_GT(ball->vy, 0.0f) << c.bx;
        EXPECT_NEAR(ball->vx / ball->vy, c.expectedRatio, 1e-3f) << c.bx;
        EXPECT_NEAR(Speed(ball), before, before * 0.02f) << c.bx;
        objectList.Delete(ball);
    }
}

TEST_F(PaddleBounceTest, CurvedEndsSendBallsBetweenFortyFiveDegreesAndFlat) {
    struct Case {
        float bx, by, vx, vy;
        float side;  // -1 left end, +1 right end
    } cases[] = {
        {272.0f, 55.0f, 0.0f, -260.0f, -1.0f},    // lands on the left end from above
        {266.0f, 51.0f, 100.0f, -200.0f, -1.0f},  // runs into it from the side, barely above the centre line
        {368.0f, 55.0f, 0.0f, -260.0f, 1.0f},
        {374.0f, 51.0f, -100.0f, -200.0f, 1.0f},
    };
    for (const Case& c : cases) {
        Ball* ball = AddBall(c.bx, c.by, c.vx, c.vy);
        const float before = Speed(ball);
        pad->BounceBall(ball, false, false);
        EXPECT_GT(ball->vx * c.side, 0.0f) << c.bx;
        EXPECT_GE(ball->vy, 0.0f) << c.bx;                          // never downwards
        EXPECT_LE(ball->vy, std::fabs(ball->vx) * 1.001f) << c.bx;  // no steeper than 45 degrees
        EXPECT_NEAR(Speed(ball), before, before * 0.02f) << c.bx;
        objectList.Delete(ball);
    }
}

TEST_F(PaddleBounceTest, BallBelowCentreLineKeepsFallingWithSidewaysMotionReversed) {
    Ball* ball = AddBall(268.0f, 47.0f, 200.0f, -10.0f);
    pad->BounceBall(ball, false, false);
    EXPECT_LT(ball->y, pad->y);
    EXPECT_LT(ball->vx, 0.0f);
    EXPECT_LT(ball->vy, 0.0f);
    EXPECT_NEAR(ball->vx / ball->vy, 20.0f, 0.01f);
}

// A ball squeezed between the paddle's end and a wall is lifted out above the paddle at 45 degrees.
TEST_F(PaddleBounceTest, BallBetweenPaddleEndAndWallLeavesAboveThePaddleAtFortyFiveDegrees) {
    struct Case {
        float paddleX, bx, vx;
        float expectedX;
        float side;
    } cases[] = {
        {113.0f, 66.0f, -100.0f, 68.0f, -1.0f},  // paddle against the left wall (63)
        {527.0f, 574.0f, 100.0f, 572.0f, 1.0f},  // and against the right wall (577)
    };
    for (const Case& c : cases) {
        pad->x = pad->prevX = c.paddleX;
        Ball* ball = AddBall(c.bx, 60.0f, c.vx, -200.0f);
        const float before = Speed(ball);
        pad->BounceBall(ball, false, false);
        EXPECT_FLOAT_EQ(ball->x, c.expectedX);
        EXPECT_FLOAT_EQ(ball->y, 50.0f + 10.0f + 5.0f + 1.0f);
        EXPECT_GT(ball->vx * c.side, 0.0f);
        EXPECT_FLOAT_EQ(ball->vy, std::fabs(ball->vx));
        EXPECT_NEAR(Speed(ball), before, before * 0.02f);
        objectList.Delete(ball);
    }
}

TEST_F(PaddleBounceTest, HitEffectsCountTheHitAndResetTheCombo) {
    Ball* ball = AddBall(320.0f, 64.0f, 0.0f, -260.0f);
    pad->BounceBall(ball, false, false);
    EXPECT_EQ(gameState.levelRecord.paddleHits, 0);  // the aim guide's prediction leaves no trace
    EXPECT_EQ(gameState.bricksSincePaddle, 7);
    ball->y = 64.0f;
    ball->vy = -260.0f;
    pad->BounceBall(ball, false, true);
    EXPECT_EQ(gameState.levelRecord.paddleHits, 1);
    EXPECT_EQ(gameState.bricksSincePaddle, 0);
}

TEST_F(PaddleBounceTest, BallClearOfTheCapsuleIsNotTouched) {
    // Inside the paddle's box but outside its rounded corner.
    Ball* ball = AddBall(268.0f, 62.0f, 0.0f, -260.0f);
    EXPECT_FALSE(pad->TouchesBall(ball));
    pad->BounceBall(ball, false, true);
    EXPECT_FLOAT_EQ(ball->vy, -260.0f);
    EXPECT_EQ(gameState.levelRecord.paddleHits, 0);
}

// ---- push-out ----

TEST_F(PaddleBounceTest, DeepOverlapIsBackedOutAlongTheBallsPathInGrowingSteps) {
    Ball* ball = AddBall(320.0f, 50.0f, 0.0f, -260.0f);
    EXPECT_FALSE(pad->PushBallOut(ball, false));
    EXPECT_FLOAT_EQ(ball->x, 320.0f);
    // Clear of the bar by less than one coarse step.
    EXPECT_GE(ball->y, 65.0f);
    EXPECT_LT(ball->y, 65.1f);
}

TEST_F(PaddleBounceTest, PushOutStopsAtItsStepLimitAndTheBounceStillHappens) {
    // A ball so large that 1000 steps (1 + 2.5 + 90 pixels) cannot free it.
    Ball* ball = AddBall(320.0f, 50.0f, 0.0f, -260.0f, 400.0f);
    EXPECT_TRUE(pad->PushBallOut(ball, false));
    EXPECT_NEAR(ball->y, 50.0f + 93.5f, 0.05f);

    ball->y = 50.0f;
    ball->vy = -260.0f;
    pad->BounceBall(ball, false, false);
    EXPECT_NEAR(ball->vx, 0.0f, 1e-3f);
    EXPECT_GT(ball->vy, 0.0f);
}

TEST_F(PaddleBounceTest, StandingBallHasNoWayOutAndStaysFinite) {
    Ball* ball = AddBall(300.0f, 55.0f, 0.0f, 0.0f);
    EXPECT_TRUE(pad->PushBallOut(ball, false));
    EXPECT_FLOAT_EQ(ball->x, 300.0f);
    EXPECT_FLOAT_EQ(ball->y, 55.0f);
    pad->BounceBall(ball, false, false);
    EXPECT_TRUE(std::isfinite(ball->x) && std::isfinite(ball->y));
    EXPECT_TRUE(std::isfinite(ball->vx) && std::isfinite(ball->vy));
}

TEST_F(PaddleBounceTest, PushAlongPaddleMotionCarriesTheBallWithThePaddle) {
    // The paddle moved 4 pixels right onto the ball: the ball goes right with it.
    pad->prevX = pad->x - 4.0f;
    Ball* ball = AddBall(372.0f, 52.0f, 0.0f, -260.0f);
    EXPECT_FALSE(pad->PushBallOut(ball, true));
    EXPECT_GT(ball->x, 372.0f);
    EXPECT_FLOAT_EQ(ball->y, 52.0f);

    // A paddle that did not move sends the ball away from its centre, slightly upwards.
    pad->prevX = pad->x;
    Ball* left = AddBall(275.0f, 52.0f, 0.0f, -260.0f);
    EXPECT_FALSE(pad->PushBallOut(left, true));
    EXPECT_LT(left->x, 275.0f);
    EXPECT_GT(left->y, 52.0f);
}

// ---- the overlap sweep ----

TEST_F(PaddleBounceTest, MovingPaddleBouncesOverlappingBallsAndCatchesItems) {
    pad->prevX = pad->x - 4.0f;
    Ball* ball = AddBall(372.0f, 52.0f, 0.0f, -260.0f);
    AnimatedObject* item = AddItem(300.0f, 62.0f);
    AnimatedObject* farItem = AddItem(300.0f, 200.0f);
    Brick* brick = MakeBrick(0, 320, 55);

    pad->Collide(true);
    EXPECT_GT(ball->x, 372.0f);
    EXPECT_GT(ball->vy, 0.0f);
    EXPECT_EQ(gameState.levelRecord.paddleHits, 1);
    EXPECT_EQ(item->dead, 1u);
    EXPECT_EQ(farItem->dead, 0u);
    EXPECT_EQ(brick->dead, 0u);
}

TEST_F(PaddleBounceTest, NothingIsCaughtDuringTheLevelEndPause) {
    gameState.levelEndTimer = 1.0f;
    Ball* ball = AddBall(320.0f, 64.0f, 0.0f, -260.0f);
    AnimatedObject* item = AddItem(300.0f, 62.0f);
    pad->Collide(false);
    EXPECT_EQ(item->dead, 0u);
    EXPECT_FLOAT_EQ(ball->vy, -260.0f);
}

}  // namespace
}  // namespace paddle_test
