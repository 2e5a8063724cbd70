// The ball's movement through a frame: segment and box tests, walls, bricks by contact side, the
// materials' sounds and scores, other balls, the paddle, the pass bound, the flat-angle correction
// and the brick fields. Bricks of the fake pictures are 20 by 10; the balls here are 10 across, so
// a brick's contact box is its box grown by 5 on every side.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/fast_math.h"
#include "engine/core/random.h"
#include "game/world/paddle.h"
#include "tests/game/ball_fixture.h"
#include "tests/game/recording_front_end.h"

namespace {

using ball_test::BallFixture;

constexpr float kDt = 0.05f;

class BallCollisionTest : public BallFixture {
protected:
    static float Speed(const Ball* ball) { return std::sqrt(ball->vx * ball->vx + ball->vy * ball->vy); }
    static bool IsDead(const Brick* brick) { return brick->dead == 1; }
};

// ---- segments and boxes ----

TEST_F(BallCollisionTest, SegmentsMeetOnlyWithinBothEndsIncluded) {
    struct Case {
        const char* what;
        float p[4], q[4];
        bool meet;
        float x, y;
    } cases[] = {
        {"crossing", {0, 0, 2, 2}, {0, 2, 2, 0}, true, 1, 1},
        {"ends touching", {0, 0, 1, 1}, {1, 1, 2, 0}, true, 1, 1},
        {"lines cross beyond a segment", {0, 0, 1, 0}, {2, -1, 2, 1}, false, 2, 0},
        {"parallel", {0, 0, 2, 0}, {0, 1, 2, 1}, false, 0, 0},
        {"on one line", {0, 0, 2, 0}, {1, 0, 3, 0}, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float x = 0, y = 0;
        EXPECT_EQ(IntersectSegments(c.p[0], c.p[1], c.p[2], c.p[3], c.q[0], c.q[1], c.q[2], c.q[3], &x, &y), c.meet);
        if (c.x != 0 || c.y != 0) {
            EXPECT_FLOAT_EQ(x, c.x);
            EXPECT_FLOAT_EQ(y, c.y);
        }
    }
}

TEST_F(BallCollisionTest, SweepTakesTheNearestFacingEdgeWithTheLowerSideWinningATie) {
    // The box at (300, 300), 20 by 10, grown by the radius 5: x 285..315, y 290..310.
    struct Case {
        const char* what;
        float fromX, fromY, toX, toY;
        bool hit;
        int side;
        float distance;
    } cases[] = {
        {"from below", 300, 280, 300, 295, true, 0, 10},
        {"from the right", 330, 300, 310, 300, true, 1, 15},
        {"from above", 300, 320, 300, 305, true, 2, 10},
        {"from the left", 270, 300, 290, 300, true, 3, 15},
        {"lower-left corner: lower wins", 275, 280, 295, 300, true, 0, std::sqrt(200.0f)},
        {"lower-right corner: lower wins", 325, 280, 305, 300, true, 0, std::sqrt(200.0f)},
        {"upper-right corner: right wins", 325, 320, 305, 300, true, 1, std::sqrt(200.0f)},
        {"upper-left corner: upper wins", 275, 320, 295, 300, true, 2, std::sqrt(200.0f)},
        {"corner region: the nearer crossing", 280, 295, 300, 280, true, 3, 6.25f},
        {"leaving through the lower edge", 300, 295, 300, 285, false, 0, 0},
        {"passing by", 250, 250, 260, 250, false, 0, 0},
    };
    Ball ball;
    ball.radius = 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ball.prevX = c.fromX;
        ball.prevY = c.fromY;
        ball.x = c.toX;
        ball.y = c.toY;
        float distance = -1;
        int side = -1;
        ASSERT_EQ(ball.SweepBox(300, 300, 20, 10, &distance, &side), c.hit);
        if (!c.hit) continue;
        EXPECT_EQ(side, c.side);
        EXPECT_NEAR(distance, c.distance, 0.01f);
    }
}

// ---- walls and the bottom ----

TEST_F(BallCollisionTest, WallsPutTheBallBackAndReflectIt) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
        uint32_t floor, autoPlay, mode;
        float endX, endY, endVx, endVy;
        const char* sound;
    } cases[] = {
        {"left", 70, 200, -300, 150, 0, 0, 0, 68, 207.5f, 300, 150, "ball_wall.wav"},
        {"right", 570, 200, 300, 150, 0, 0, 0, 572, 207.5f, -300, 150, "ball_wall.wav"},
        {"top", 300, 390, 150, 300, 0, 0, 0, 307.5f, 393, 150, -300, "ball_wall.wav"},
        {"bottom with the Auto item", 300, 40, 150, -300, 1, 0, 0, 307.5f, 37, 150, 300, "ball_wall.wav"},
        {"bottom in auto play", 300, 40, 150, -300, 0, 1, 0, 307.5f, 37, 150, 300, "ball_wall.wav"},
        {"electric", 70, 200, -300, 150, 0, 0, 2, 68, 207.5f, 300, 150, "ball_wall_electro_3_05.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearGameObjects();
        ClearLevelRecord(&gameState.levelRecord);
        sounds().clear();
        gameState.safetyFloor = c.floor;
        gameState.autoPlay = c.autoPlay;
        gameState.bricksSinceWall = 9;
        Ball* ball = MakeBall(c.x, c.y, c.vx, c.vy);
        ball->mode = c.mode;
        ball->modeTimer = 1;
        ball->Update(kDt);
        EXPECT_FLOAT_EQ(ball->x, c.endX);
        EXPECT_FLOAT_EQ(ball->y, c.endY);
        EXPECT_FLOAT_EQ(ball->vx, c.endVx);
        EXPECT_FLOAT_EQ(ball->vy, c.endVy);
        EXPECT_EQ(ball->dead, 0u);
        EXPECT_EQ(WallHits(), 1);
        EXPECT_EQ(gameState.bricksSinceWall, 0);
        EXPECT_EQ(Heard(c.sound), 1);
        EXPECT_EQ(ball->sparkRate > 0, true);
    }
    gameState.safetyFloor = gameState.autoPlay = 0;
}

TEST_F(BallCollisionTest, BallBelowTheBottomIsLostOnceAndTheLastOneTakesTheGun) {
    Paddle bat;
    paddle = &bat;
    for (int balls : {1, 2}) {
        SCOPED_TRACE(balls);
        ClearGameObjects();
        sounds().clear();
        bat.weaponKind = 15;
        bat.weaponTimer = 5;
        gameState.ballLost = 0;
        gameState.bricksSinceWall = gameState.bricksSincePaddle = 4;
        gameState.pointItemStreak = gameState.otherItemStreak = 4;
        if (balls == 2) MakeBall(300, 200, 0, 0);
        // Into the lower-left corner: the left wall asks for another pass, which must not lose the
        // ball a second time.
        Ball* ball = MakeBall(70, 40, -300, -300);
        ball->Update(kDt);
        EXPECT_EQ(ball->dead, 1u);
        EXPECT_EQ(Heard("loseball.wav"), 1);
        EXPECT_EQ(gameState.ballLost, 1u);
        EXPECT_EQ(gameState.bricksSinceWall + gameState.bricksSincePaddle, 0);
        EXPECT_EQ(gameState.pointItemStreak + gameState.otherItemStreak, 0);
        EXPECT_EQ(bat.weaponKind, balls == 1 ? 0u : 15u);
    }
    paddle = nullptr;
}

// ---- bricks ----

TEST_F(BallCollisionTest, BrickReflectsByTheSideTheBallComesThrough) {
    struct Case {
        const char* what;
        float x, y, vx, vy;
        float endVx, endVy;
        bool brickHit;
    } cases[] = {
        {"from below", 300, 280, 0, 400, 0, -400, true},
        {"from above", 300, 320, 0, -400, 0, 400, true},
        {"from the left", 270, 300, 400, 60, -400, 60, true},
        {"from the right", 330, 300, -400, 60, 400, 60, true},
        {"into the lower-left corner", 275, 280, 400, 400, 400, -400, true},
        {"out through the lower edge", 300, 295, 0, -400, 0, -400, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearGameObjects();
        Brick* brick = MakeSizedBrick(37, 300, 300, 20, 10);  // glow: 6 hit points
        Ball* ball = MakeBall(c.x, c.y, c.vx, c.vy);
        ball->Update(kDt);
        EXPECT_FLOAT_EQ(ball->vx, c.endVx);
        EXPECT_FLOAT_EQ(ball->vy, c.endVy);
        EXPECT_EQ(brick->hitPoints, c.brickHit ? 5 : 6);
    }
}

TEST_F(BallCollisionTest, BounceGoesBackToTheHitPointAndOnByTheRestOfTheStep) {
    Brick* brick = MakeSizedBrick(37, 300, 300, 20, 10);
    Ball* ball = MakeBall(300, 280, 0, 400);
    ball->Update(kDt);  // to 300; the contact edge is at 290, half-way
    EXPECT_FLOAT_EQ(ball->prevY, 290);
    EXPECT_FLOAT_EQ(ball->y, 280);
    EXPECT_EQ(ball->lastHit, nullptr) << "the final pass met nothing";
    EXPECT_EQ(brick->hitPoints, 5);
}

TEST_F(BallCollisionTest, OfTwoBricksAtTheSameDistanceTheEarlierInTheListIsHit) {
    Brick* first = MakeSizedBrick(1, 290, 300, 20, 10);
    Brick* second = MakeSizedBrick(1, 310, 300, 20, 10);  // inserted before the first
    ASSERT_EQ(second->next, first);
    Ball* ball = MakeBall(300, 280, 0, 400);  // up the seam between the two
    ball->Update(kDt);
    EXPECT_TRUE(IsDead(second));
    EXPECT_FALSE(IsDead(first));
    EXPECT_LT(ball->vy, 0.0f);
}

TEST_F(BallCollisionTest, BounceIntoASecondBrickIsCaughtInTheSameFrame) {
    // Up into the lower brick, then the rest of the step runs down-left into the side brick. The
    // side brick comes later in the list, so on the first pass it is the last box tested, and it
    // is missed there.
    Brick* side = MakeSizedBrick(37, 268, 282, 20, 10);
    Brick* low = MakeSizedBrick(37, 300, 300, 20, 10);
    ASSERT_EQ(low->next, side);
    Ball* ball = MakeBall(292, 282, -200, 400);
    ball->Update(kDt);
    EXPECT_EQ(low->hitPoints, 5);
    EXPECT_EQ(side->hitPoints, 5);
    EXPECT_GT(ball->vx, 0.0f);
    EXPECT_LT(ball->vy, 0.0f);
}

TEST_F(BallCollisionTest, SecondBounceOfAFrameTravelsOnlyWhatIsLeftOfTheStep) {
    // Between two bricks 7 apart (contact edges at 290 and 283): 10 up to the upper brick, 7 down
    // to the lower one and the last 3 up again, 20 in all.
    Brick* upper = MakeSizedBrick(21, 300, 300, 20, 10);
    Brick* lower = MakeSizedBrick(21, 300, 273, 20, 10);
    Ball* ball = MakeBall(300, 280, 0, 400);
    ball->Update(kDt);
    EXPECT_NEAR(ball->y, 286.0f, 0.01f);
    EXPECT_GT(ball->vy, 0.0f);
    EXPECT_EQ(upper->hitPoints, 99);
    EXPECT_EQ(lower->hitPoints, 99);
}

TEST_F(BallCollisionTest, WallDoesNotPutTheBallIntoABrickBesideIt) {
    // Past the brick's corner into the left wall; the wall puts x back, level with the brick.
    Brick* brick = MakeSizedBrick(37, 79, 296, 32, 16);
    Ball* ball = MakeBall(80.9f, 268.3f, -528.5f, 185.0f, 16);
    ball->Update(0.07f);
    EXPECT_EQ(brick->hitPoints, 5);
    EXPECT_LT(ball->y, 296 - 8 - 8 + 0.01f) << "below the brick's contact box";
    EXPECT_LT(ball->vy, 0.0f);
}

TEST_F(BallCollisionTest, ElectricBallHitsEveryBrickOnItsPathOnceAndKeepsGoing) {
    // A column of three glow bricks (6 hit points) crossed in one frame.
    Brick* bricks[] = {MakeSizedBrick(37, 300, 300, 20, 10), MakeSizedBrick(37, 300, 310, 20, 10),
                       MakeSizedBrick(37, 300, 320, 20, 10)};
    Ball* ball = MakeBall(300, 270, 0, 1200);
    ball->mode = static_cast<uint32_t>(BallMode::Electric);
    ball->modeTimer = 5;
    ball->Update(kDt);
    for (Brick* brick : bricks) EXPECT_EQ(brick->hitPoints, 5);
    EXPECT_FLOAT_EQ(ball->y, 330);
    EXPECT_FLOAT_EQ(ball->vy, 1200);
    EXPECT_EQ(Points(), 3 * 5);
    EXPECT_EQ(Heard("ball_electro.wav"), 3);
}

TEST_F(BallCollisionTest, BrickTouchedAgainAfterTheLastContactOnlySoundsAndScoresWhenItBreaks) {
    struct Case {
        int hitPointsBefore;
        bool touchedLast;
        int points;
        int sounds;
    } cases[] = {
        {6, false, 5, 1}, {6, true, 0, 0}, {1, true, 50, 1},  // the glow's points for breaking it
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hitPointsBefore << (c.touchedLast ? " touched last" : ""));
        ClearGameObjects();
        scoreDisplay = new ScoreDisplay();
        objectList.Insert(scoreDisplay);
        sounds().clear();
        Brick* brick = MakeSizedBrick(37, 300, 300, 20, 10);
        brick->hitPoints = c.hitPointsBefore;
        Ball* ball = MakeBall(300, 280, 0, 400);
        if (c.touchedLast) ball->lastHit = brick;
        ball->Update(kDt);
        EXPECT_EQ(brick->hitPoints, c.hitPointsBefore - 1);
        EXPECT_EQ(Points(), c.points);
        EXPECT_EQ(static_cast<int>(sounds().size()), c.sounds);
    }
}

TEST_F(BallCollisionTest, MaterialsSoundScoreAndChangeTheSpeed) {
    struct Case {
        const char* what;
        BrickLook look;
        const char* sound;
        int soundCount;
        int points;
        float speed;
    } cases[] = {
        {"plain, destroyed", 1, "ball_block.wav", 1, 5, 400},
        {"dirt", 32, "ball_crack.wav", 1, 5, 400},
        {"glass", 35, "ball_glass.wav", 1, 5, 400},
        {"red liquid", 30, "ball_liquid.wav", 1, 50, 400},
        {"glow", 37, "ball_block.wav", 1, 5, 400},
        {"light", 36, "ball_light.wav", 1, 5, 400},
        {"bounce fast", 57, "rubberwall.wav", 1, 50, 260 * 1.2f},
        {"bounce slow", 56, "rubberwall.wav", 1, 50, 260 * 0.8f},
        {"bounce fast metal", 59, "rubberwall.wav", 1, 0, 260 * 1.2f},
        {"bounce slow metal", 58, "rubberwall.wav", 1, 0, 260 * 0.8f},
        {"key", 67, "switch1.wav", 1, 5, 400},
        {"metal", 21, "", 0, 0, 400},
        {"mad", 46, "ball_block.wav", 2, 5, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearGameObjects();
        ClearLevelRecord(&gameState.levelRecord);
        // The material's own points: no brick run or combo reaches a milestone here.
        gameState.bricksSinceWall = gameState.bricksSincePaddle = 0;
        scoreDisplay = new ScoreDisplay();
        objectList.Insert(scoreDisplay);
        sounds().clear();
        Brick* brick = MakeSizedBrick(c.look, 300, 300, 20, 10);
        Ball* ball = MakeBall(300, 280, 0, 400);
        ball->Update(kDt);
        EXPECT_EQ(Points(), c.points);
        EXPECT_EQ(Heard(c.sound), c.soundCount);
        EXPECT_EQ(static_cast<int>(sounds().size()), c.soundCount);
        EXPECT_NEAR(Speed(ball), c.speed, 1.0f);  // the mad turn goes by quarter degrees
        EXPECT_EQ(gameState.levelRecord.bricksByBalls, brick->dead == 1 ? 1 : 0);
    }
}

TEST_F(BallCollisionTest, PointsFollowTheMultiplierAndSameLookRunsCountEveryTenth) {
    gameState.scoreMultiplier = 2;
    Ball ball;
    Brick* brick = MakeSizedBrick(3, 300, 300, 20, 10);
    brick->hitPoints = 0;  // destroyed by this hit
    gameState.bricksSinceWall = gameState.bricksSincePaddle = 0;
    for (int i = 0; i < 10; ++i) ball.ScoreBrickHit(brick, 5, 1);
    // Ten bricks of 5, and at the tenth the same-look bonus (streak x 20), the brick run's (n x 15)
    // and the brick combo's (n x 10), all doubled.
    constexpr int kTenBricks = 2 * 5 * 10 + 2 * 10 * 20 + 2 * 10 * 15 + 2 * 10 * 10;
    EXPECT_EQ(Points(), kTenBricks);
    EXPECT_EQ(gameState.sameLookStreak, 10);  // the first of a new look counts 1
    EXPECT_EQ(gameState.levelRecord.events[kEventSameLookCombo], 1);
    EXPECT_EQ(gameState.levelRecord.bricksByBalls, 10);
    brick->hitPoints = 1;  // still standing
    ball.ScoreBrickHit(brick, 5, 1);
    EXPECT_EQ(Points(), kTenBricks + 2);
    Brick* other = MakeSizedBrick(4, 340, 300, 20, 10);
    other->hitPoints = 0;
    ball.ScoreBrickHit(other, 5, 1);
    EXPECT_EQ(gameState.sameLookStreak, 1);
    EXPECT_EQ(gameState.lastBrickLook, 4);
    // An electric ball leaves the run alone but still sets the look.
    ball.mode = static_cast<uint32_t>(BallMode::Electric);
    brick->hitPoints = 0;
    ball.ScoreBrickHit(brick, 5, 1);
    EXPECT_EQ(gameState.sameLookStreak, 1);
    EXPECT_EQ(gameState.lastBrickLook, 3);
    gameState.scoreMultiplier = 1;
}

// ---- the pass bound and pockets ----

TEST_F(BallCollisionTest, BallPinchedBetweenTwoBricksStopsAfterFiftyPassesAndNeverEndsInside) {
    // Two metal bricks whose contact boxes touch along y = 300: a ball on that line bounces from
    // one to the other without getting anywhere.
    struct Case {
        const char* what;
        float brickWidth;
        bool sentBack;  // the passes ran out inside a brick
    } cases[] = {
        {"short bricks: the step leaves them", 20, false},
        {"long bricks: the passes run out inside", 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearGameObjects();
        Brick* upper = MakeSizedBrick(21, 300, 310, c.brickWidth, 10);
        Brick* lower = MakeSizedBrick(21, 300, 290, c.brickWidth, 10);
        Ball* ball = MakeBall(300, 300, 400, 100);
        ball->Update(kDt);
        EXPECT_EQ(200 - upper->hitPoints - lower->hitPoints, Ball::kMaxPasses);
        const bool inside = std::fabs(ball->x - 300) < c.brickWidth / 2 + 5 && std::fabs(ball->y - 300) < 4.99f;
        EXPECT_FALSE(inside && std::fabs(ball->y - 300) > 0.01f);
        if (c.sentBack) {
            EXPECT_FLOAT_EQ(ball->x, 300);
            EXPECT_FLOAT_EQ(ball->y, 300);
            EXPECT_FLOAT_EQ(ball->vx, -400);
            EXPECT_FLOAT_EQ(ball->vy, -100);
        } else {
            EXPECT_FLOAT_EQ(ball->x, 320);
        }
    }
}

// ---- other balls ----

TEST_F(BallCollisionTest, BallsExchangeTheirMotionAlongTheLineOfCentres) {
    struct Case {
        const char* what;
        uint8_t collisions;
        uint32_t modeA;
        float endVyA, endVyB;
        const char* sound;
    } cases[] = {
        {"head on", 1, 0, -260, 250, "ball_wall.wav"},  // the other's speed is measured roughly
        {"collisions off: through", 0, 0, 260, -260, ""},
        {"electric: through", 1, 2, 260, -260, "ball_electro.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClearGameObjects();
        sounds().clear();
        gameState.ballCollisions = c.collisions;
        Ball* b = MakeBall(300, 220, 0, -260);
        Ball* a = MakeBall(300, 200, 0, 260);
        a->mode = c.modeA;
        a->modeTimer = 1;
        a->Update(kDt);
        EXPECT_NEAR(a->vy, c.endVyA, 0.01f);
        EXPECT_NEAR(b->vy, c.endVyB, 0.5f);
        EXPECT_EQ(b->y, 220.0f) << "the other ball is not moved";
        EXPECT_EQ(static_cast<int>(sounds().size()), c.sound[0] ? 1 : 0);
        if (c.sound[0]) {
            EXPECT_EQ(Heard(c.sound), 1);
        }
    }
    gameState.ballCollisions = 0;
}

TEST_F(BallCollisionTest, BallsOnTheSameSpotStillGetFiniteVelocities) {
    Ball* a = MakeBall(300, 200, 0, 260);
    Ball* b = MakeBall(300, 200, 0, -260);
    a->CollideWithBall(kDt, 0, b);
    EXPECT_TRUE(std::isfinite(a->vx) && std::isfinite(a->vy) && std::isfinite(b->vx) && std::isfinite(b->vy));
    EXPECT_NEAR(a->vy, -260, 0.01f);
    EXPECT_GT(b->vy, 240.0f);
    b->vy = 260;  // moving together: nothing to exchange
    a->vy = 260;
    a->CollideWithBall(kDt, 0, b);
    EXPECT_NEAR(a->vy, 260, 0.01f);
    EXPECT_TRUE(std::isfinite(a->x) && std::isfinite(a->y));
}

TEST_F(BallCollisionTest, BallRunningIntoAnotherFromBehindMeetsItOncePerFrame) {
    // Same direction, same speed: the exchange changes nothing, and the ball, which gets its own
    // speed back, runs into the other from its contact edge again on every pass.
    gameState.ballCollisions = 1;
    Ball* ahead = MakeBall(300, 214, 0, 400);
    Ball* behind = MakeBall(300, 200, 0, 400);
    behind->Update(kDt);
    EXPECT_EQ(Heard("ball_wall.wav"), 1);
    EXPECT_EQ(ahead->y, 214.0f);
    gameState.ballCollisions = 0;
}

// ---- paddle ----

TEST_F(BallCollisionTest, PaddleOnTheBallsPathSendsItUp) {
    Paddle* bat = new Paddle();
    bat->x = bat->prevX = 300;
    bat->y = bat->prevY = 60;
    bat->width = 60;
    bat->height = 10;
    objectList.Insert(bat);
    Ball* ball = MakeBall(300, 80, 0, -400);
    ball->Update(kDt);
    EXPECT_GT(ball->vy, 0.0f);
    EXPECT_NEAR(FastDistance(ball->vx, ball->vy), FastDistance(0, 400), 1.0f);
    EXPECT_EQ(gameState.levelRecord.paddleHits, 1);
}

// ---- direction changes ----

TEST_F(BallCollisionTest, FlatBallIsTippedByATenthOfItsSpeed) {
    struct Case {
        float vy;
        float endSignVy;
    } cases[] = {{0, -1}, {-10, -1}, {10, 1}, {100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vy);
        ClearGameObjects();
        Ball* ball = MakeBall(300, 200, 300, c.vy);
        const float before = FastSqrt(300 * 300 + c.vy * c.vy);
        ball->Update(0.01f);
        EXPECT_NEAR(FastSqrt(ball->vx * ball->vx + ball->vy * ball->vy), before, 0.01f);
        if (c.endSignVy == 0) {
            EXPECT_FLOAT_EQ(ball->vy, c.vy) << "steep enough: left alone";
        } else {
            EXPECT_GT(ball->vy * c.endSignVy, std::fabs(c.vy));
        }
    }
}

TEST_F(BallCollisionTest, MadDeflectionStaysWithinAnEighthTurnAndKeepsTheSpeed) {
    Ball ball;
    for (int i = 0; i < 200; ++i) {
        ball.vx = 0;
        ball.vy = 260;
        ball.RandomizeDirection();
        const float turn = std::atan2(ball.vy, ball.vx) * 57.29578f - 90.0f;
        EXPECT_LE(std::fabs(turn), 22.5f + 0.3f);
        EXPECT_NEAR(Speed(&ball), 260.0f, 0.5f);
    }
    ball.vx = ball.vy = 0;
    ball.RandomizeDirection();
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vy, 0.0f);
}

TEST_F(BallCollisionTest, PushTurnsTheBallButKeepsItsSpeed) {
    Ball ball;
    ball.vx = 0;
    ball.vy = 260;
    ball.Push(100, 0);
    EXPECT_GT(ball.vx, 0.0f);
    EXPECT_NEAR(FastDistance(ball.vx, ball.vy), FastDistance(0, 260), 0.5f);
    ball.Push(-ball.vx, -ball.vy);  // pushed to a standstill: nothing to scale
    EXPECT_EQ(ball.vx, 0.0f);
    EXPECT_EQ(ball.vy, 0.0f);
}

TEST_F(BallCollisionTest, RepellingBrickTurnsTheBallAwayAndAnAttractingOnePullsThreeTimesAsHard) {
    struct Case {
        BrickLook look;
        float expectVx;  // sign of the push
    } cases[] = {{47, 1}, {48, -1}};
    float pushed[2] = {};
    gameplay_test::WithRecordingFrontEnd host;
    host.frontEnd.frameRate = 60.0f;  // the field is shown filled
    for (int i = 0; i < 2; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.look);
        ClearGameObjects();
        backBuffer.Clear();
        MakeSizedBrick(c.look, 300, 300, 20, 10);
        Ball* ball = MakeBall(320, 300, 0, 260);
        ball->Update(0.01f);
        EXPECT_GT(ball->vx * c.expectVx, 0.0f);
        EXPECT_NEAR(FastDistance(ball->vx, ball->vy), FastDistance(0, 260), 0.5f);
        EXPECT_NE(backBuffer.GetPixel(300, 180 + 40), 0) << "the field is shown";
        pushed[i] = std::fabs(std::atan2(ball->vx, ball->vy));
    }
    EXPECT_GT(pushed[1], 2.5f * pushed[0]);
    // A ball right on a field's centre has no direction to be pushed in.
    ClearGameObjects();
    Brick* field = MakeSizedBrick(47, 300, 300, 20, 10);
    field->dead = 1;  // no longer solid, so the ball can reach the centre; its field still acts
    Ball* centred = MakeBall(300, 290, 0, 200);
    centred->Update(kDt);
    ASSERT_EQ(centred->y, 300.0f);
    EXPECT_TRUE(std::isfinite(centred->vx) && std::isfinite(centred->vy));

    // The balls skip the fields when no brick has one: the count follows looks and lifetimes.
    EXPECT_EQ(fieldBrickCount, 1);
    field->SetLook(0);
    EXPECT_EQ(fieldBrickCount, 0);
    MakeSizedBrick(48, 200, 300, 20, 10);
    EXPECT_EQ(fieldBrickCount, 1);
    ClearGameObjects();
    EXPECT_EQ(fieldBrickCount, 0);
}

}  // namespace
