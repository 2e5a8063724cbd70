// The game frame: its time step and speed, the pause and the resume countdown, the level clock,
// the multi-ball bonus, key steering, the object walk and the retry request.
#include <gtest/gtest.h>

#include "engine/system/keys.h"
#include "game/play/control_actions.h"
#include "game/play/game_setup.h"
#include "game/world/ball.h"
#include "game/world/ball_draw_queue.h"
#include "tests/game/game_loop_fixture.h"

namespace {

using game_loop_test::GameLoopTest;

// Counts its drawings; moves by its velocity like any object.
class Probe : public GameObject {
public:
    void Draw(int32_t) override { ++draws; }
    int draws = 0;
};

// Every test starts in a running level with one brick and the first frame already done, so its own
// frames take their step from the test clock. Tests insert balls or probes into objectList,
// advance the clock, run frames and read the globals that result.
class GameFrameTest : public GameLoopTest {
protected:
    void SetUp() override {
        GameLoopTest::SetUp();
        // A brick keeps the level running, and with free balls an empty field is never lost.
        brick = CreateBrick(5, 300, 300, -1);
        ASSERT_NE(brick, nullptr);
        gameState.ballCost = 0;
        gameState.cheatUsed = 1;  // a won level stores nothing
        gameState.levelResultsStored = 0;
        gameState.ballSpeed = 0.0f;
        levelTransitionState = 0;
        frontEnd.frameRate = 60.0f;
        // The first frame of a level takes its fixed step.
        RunGameFrame();
    }
    void TearDown() override {
        gameState.cheatUsed = 0;
        gameState.levelResultsStored = 0;
        GameLoopTest::TearDown();
    }

    // One frame after ms of real time.
    void Frame(uint32_t ms) {
        // The clock moves before the frame runs, so this frame sees ms as its elapsed time.
        clock.Advance(ms);
        RunGameFrame();
    }
    // A ball standing still in the middle of the field.
    static Ball* AddBall(float x) {
        Ball* ball = new Ball;
        ball->x = x;
        ball->y = 240.0f;
        ball->width = ball->height = 10.0f;
        // From here the ball lives in objectList; a test that wants it gone early removes it with
        // objectList.Delete.
        objectList.Insert(ball);
        return ball;
    }

    // Lives in objectList; a test that deletes it sets this back to null.
    Brick* brick = nullptr;
};

// With firstGameFrame set, the 5 s that passed are ignored: the step is 0.01 s and the frame rate
// its inverse, 100. The flag clears itself, so the next frame measures 20 ms from the clock again.
TEST_F(GameFrameTest, TheFirstFrameOfALevelTakesAFixedStep) {
    clock.Advance(5000);  // a slow set-up
    firstGameFrame = 1;
    GameFrameSteps steps = BeginGameFrame();
    EXPECT_FLOAT_EQ(steps.dt, 0.01f);
    EXPECT_FLOAT_EQ(framesPerSecond, 100.0f);
    EXPECT_EQ(firstGameFrame, 0);

    clock.Advance(20);
    steps = BeginGameFrame();
    EXPECT_NEAR(steps.dt, 0.02f, 1e-4f);

    // Over a measuring window of more than a second the frames are counted: the 41st frame of
    // 25 ms closes a window of 1.025 s that held 41 frames.
    ResetGameFrameLoop();
    BeginGameFrame();
    // Forty frames reach just 1.000 s, which is not yet more than a second. The 41st closes the
    // window, and 41 / 1.025 gives 40 frames per second.
    for (int i = 0; i < 41; ++i) {
        clock.Advance(25);
        BeginGameFrame();
    }
    EXPECT_NEAR(framesPerSecond, 40.0f, 0.01f);
}

// The percentage scales both speeds, while the fast key (1.4) and slow motion (0.5) change only
// speed and leave baseSpeed alone. Together they multiply: 1.4 * 0.5 = 0.7. Pause sets both to 0,
// even with the fast key held.
TEST_F(GameFrameTest, TheGameStepFollowsSpeedFastKeySlowMotionAndPause) {
    const struct {
        const char* what;
        int32_t percent;
        bool fast, slow, paused;
        float speed, baseSpeed;
    } cases[] = {
        {"normal", 100, false, false, false, 1.0f, 1.0f},
        {"game speed 50 %", 50, false, false, false, 0.5f, 0.5f},
        {"fast key", 100, true, false, false, 1.4f, 1.0f},
        {"slow motion", 100, false, true, false, 0.5f, 1.0f},
        {"fast key in slow motion", 100, true, true, false, 0.7f, 1.0f},
        {"paused", 100, true, false, true, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        gameState.gameSpeedPercent = c.percent;
        gameState.paused = c.paused ? 1 : 0;
        slowMotionRequest = c.slow ? 1 : 0;
        if (c.fast) Press(sys::key::FastButton);
        clock.Advance(20);
        const GameFrameSteps steps = BeginGameFrame();
        if (c.fast) Release(sys::key::FastButton);
        EXPECT_NEAR(steps.speed, c.speed, 1e-5f) << c.what;
        EXPECT_NEAR(steps.baseSpeed, c.baseSpeed, 1e-5f) << c.what;
        // The scaled step is real time multiplied by speed: with the fast key, 1.4 * 0.02 = 0.028
        // s.
        EXPECT_NEAR(steps.scaledDt, c.speed * 0.02f, 1e-5f) << c.what;
        EXPECT_EQ(slowMotionRequest, 0) << c.what << ": slow motion lasts one frame";
    }
    gameState.paused = 0;
    clock.Advance(20);
    EXPECT_NEAR(BeginGameFrame().speed, 1.0f, 1e-5f) << "the next frame is back to normal";
}

TEST_F(GameFrameTest, PauseFreezesObjectsWhileTheResumeCountdownRunsOnRealTime) {
    Probe* probe = new Probe;
    probe->x = 100.0f;
    probe->vx = 100.0f;
    objectList.Insert(probe);
    gameState.paused = 1;
    gameState.resumeCountdown = 3.0f;
    Press(sys::key::FastButton);  // the fast key does not hurry the countdown

    const float remaining[] = {2.0f, 1.0f, 0.0f};
    for (float left : remaining) {
        // One real second takes exactly 1 off the countdown. Scaled by the fast key it would take
        // 1.4 and leave 1.6 after the first frame.
        Frame(1000);
        EXPECT_FLOAT_EQ(probe->x, 100.0f) << "nothing moves while the countdown runs";
        EXPECT_GT(probe->draws, 0) << "but everything is drawn";
        EXPECT_NEAR(gameState.resumeCountdown, left, 1e-3f);
    }
    EXPECT_EQ(gameState.paused, 0) << "the end of the countdown resumes the game";
    Release(sys::key::FastButton);
    // The fast key is up again, so 0.1 s at 100 units per second moves the probe by 10, not by 14.
    Frame(100);
    EXPECT_NEAR(probe->x, 110.0f, 1e-3f);
}

// BeginResume either starts a 3 s countdown and leaves the game paused, or clears the pause at
// once. World y grows upwards, so a negative vy is a falling ball; the countdown needs both the
// downward direction and the low position.
TEST_F(GameFrameTest, BeginResumeWaitsOnlyForABallComingDownLow) {
    const struct {
        const char* what;
        float y, vy;
        bool countdown;
    } cases[] = {
        {"falling in the lower half", 100.0f, -50.0f, true},
        {"rising in the lower half", 100.0f, 50.0f, false},
        {"falling in the upper half", 400.0f, -50.0f, false},
    };
    for (const auto& c : cases) {
        Ball* ball = AddBall(320.0f);
        ball->y = c.y;
        ball->vy = c.vy;
        gameState.paused = 1;
        gameState.resumeCountdown = 0.0f;
        BeginResume();
        EXPECT_FLOAT_EQ(gameState.resumeCountdown, c.countdown ? 3.0f : 0.0f) << c.what;
        EXPECT_EQ(gameState.paused, c.countdown ? 1 : 0) << c.what;
        // Each row must be judged on its own ball alone, and the check after the loop needs a
        // field with none.
        objectList.Delete(ball);
    }
    gameState.paused = 1;
    BeginResume();
    EXPECT_EQ(gameState.paused, 0) << "without balls play resumes at once";
}

TEST_F(GameFrameTest, TheLevelClockRunsOnRealTimeOnceThePaddleHasReturnedABall) {
    AddBall(320.0f);
    LevelRecord& record = gameState.levelRecord;

    // Before the first paddle hit the clock stays at 0.
    for (int i = 0; i < 10; ++i) Frame(100);
    EXPECT_EQ(uint32_t{record.timeTenths}, 0u);  // packed: compared as a copy

    const struct {
        const char* what;
        bool fast, paused, ended;
        uint32_t tenthsPerSecond;
    } cases[] = {
        {"running", false, false, false, 10},
        {"fast key: still real time", true, false, false, 10},
        {"paused", false, true, false, 0},
        {"level ended", false, false, true, 0},
    };
    // One paddle hit opens the clock for all rows, so only the row's own conditions can stop it.
    record.paddleHits = 1;
    for (const auto& c : cases) {
        if (c.fast) Press(sys::key::FastButton);
        gameState.paused = c.paused ? 1 : 0;
        gameState.levelEndTimer = c.ended ? 1.0f : 0.0f;
        const uint32_t before = record.timeTenths;
        // Eight frames of 125 ms make one second, or 10 tenths. A single frame is not a whole
        // number of tenths, so the tolerance of 1 allows for a fraction pending at either end.
        for (int i = 0; i < 8; ++i) Frame(125);
        EXPECT_NEAR(static_cast<double>(record.timeTenths - before), c.tenthsPerSecond, 1.0) << c.what;
        if (c.fast) Release(sys::key::FastButton);
    }
}

TEST_F(GameFrameTest, TheMultiBallBonusCountsEveryTenthSecondOnce) {
    AddBall(200.0f);
    AddBall(300.0f);
    AddBall(400.0f);
    LevelRecord& record = gameState.levelRecord;

    // Four frames fall into each second, yet the seconds 10 and 20 each add only one event.
    // multiBallLastBonus ends at 20, the second of the latest bonus.
    for (int i = 0; i < 4 * 25; ++i) Frame(250);  // 25 s with three balls
    EXPECT_EQ(uint16_t{record.events[kEventMultiBallBonus]}, 2) << "at 10 s and at 20 s";
    EXPECT_EQ(multiBallLastBonus, 20);
    EXPECT_EQ(record.mostBalls, 3);

    gameState.paused = 1;
    for (int i = 0; i < 4 * 10; ++i) Frame(250);
    EXPECT_EQ(uint16_t{record.events[kEventMultiBallBonus]}, 2) << "paused time does not count";
    gameState.paused = 0;
}

TEST_F(GameFrameTest, FewerThanTwoBallsStartTheMultiBallTimeAfresh) {
    AddBall(200.0f);
    Ball* second = AddBall(300.0f);
    for (int i = 0; i < 4 * 9; ++i) Frame(250);
    EXPECT_NEAR(multiBallTime, 9.0f, 0.01f);
    // One frame with a single ball is enough to set the time back to exactly 0, so the second
    // stretch of 9 s starts from nothing instead of reaching 18 s.
    objectList.Delete(second);
    Frame(250);
    EXPECT_EQ(multiBallTime, 0.0f);
    AddBall(300.0f);
    for (int i = 0; i < 4 * 9; ++i) Frame(250);
    EXPECT_EQ(uint16_t{gameState.levelRecord.events[kEventMultiBallBonus]}, 0) << "9 s and 9 s are not 10 s";
}

// The ramp lasts 0.2 s, so 100 ms after the press the paddle has half its 400 units per second,
// and the next 200 ms complete it. Left is negative, right positive.
TEST_F(GameFrameTest, SteeringKeysLastPressedWinsWithARamp) {
    paddle->speed = 400.0f;
    gameState.keySteerRampSeconds = 0.2f;

    Press(sys::key::Left);
    clock.Advance(100);
    RunGameFrame();
    EXPECT_NEAR(paddle->vx, -200.0f, 2.0f) << "half way up the ramp";
    Frame(200);
    EXPECT_NEAR(paddle->vx, -400.0f, 0.01f) << "full speed after the ramp";

    Press(sys::key::Right);
    Frame(300);
    EXPECT_NEAR(paddle->vx, 400.0f, 0.01f) << "both held: the one pressed last";
    Release(sys::key::Right);
    // A frame of 20 ms is far shorter than the ramp, yet full speed to the left is expected: the
    // key still held takes over without a new ramp.
    Frame(20);
    EXPECT_NEAR(paddle->vx, -400.0f, 0.01f) << "releasing one leaves the other in charge";
    Release(sys::key::Left);
    // No frame runs between the release and this check, so the key handler itself must stop the
    // paddle.
    EXPECT_EQ(paddle->vx, 0.0f) << "releasing both stops the paddle";

    playStarted = 0;
    Press(sys::key::Right);
    Frame(300);
    EXPECT_EQ(paddle->vx, 0.0f) << "no steering before play starts";
    Release(sys::key::Right);
}

TEST_F(GameFrameTest, TheObjectWalkDeletesTheDeadAndDrawsBallsLast) {
    Probe* dead = new Probe;
    dead->dead = 1;
    objectList.Insert(dead);
    Probe* alive = new Probe;
    objectList.Insert(alive);
    AddBall(320.0f);

    drawnBallCount = 0;
    Frame(20);
    // dead now points to a deleted object: the test hands over the address for the lookup and
    // never reads through it.
    EXPECT_FALSE(objectList.Contains(dead)) << "deleted in the walk that found it";
    EXPECT_EQ(alive->draws, 1);
    EXPECT_EQ(drawnBallCount, 1);
    // The queue still holds its entry after the frame, so drawing the balls does not empty it.
    EXPECT_EQ(queuedBalls.Count(), 1);
}

// The ball is queued for drawing before the level end deletes it. Its entry must leave the queue
// as well, or the drawing that follows would use a pointer to a deleted ball.
TEST_F(GameFrameTest, ABallRemovedByTheLevelEndIsNotDrawn) {
    AddBall(320.0f);
    objectList.Delete(brick);  // the last brick goes: this frame wins the level
    brick = nullptr;
    drawnBallCount = 0;
    Frame(20);
    EXPECT_EQ(gameState.levelOutcome, 2u);
    EXPECT_EQ(CountBalls(), 0) << "the level end cleared the balls";
    EXPECT_EQ(drawnBallCount, 0) << "a ball queued and then deleted is never drawn";
    EXPECT_EQ(queuedBalls.Count(), 0);
}

// The frame consumes the request and turns it into a level transition with startNextLevelAtOnce
// set. The test puts both globals back to 0 so that no set-up stays pending.
TEST_F(GameFrameTest, ARetryRequestSetsTheSameLevelUpWithoutItsIntro) {
    retryLevelRequest = 1;
    Frame(20);
    EXPECT_EQ(retryLevelRequest, 0);
    EXPECT_EQ(levelTransitionState, 1u);
    EXPECT_EQ(startNextLevelAtOnce, 1);
    levelTransitionState = 0;
    startNextLevelAtOnce = 0;
}

TEST_F(GameFrameTest, EveryPlayingFrameStartsFromAClearedField) {
    // Without a border picture (its art missing), on whole frames and on play-field-only frames.
    Image* const savedBorder = borderImage;
    borderImage = nullptr;
    for (const uint8_t fieldOnly : {0, 1}) {
        // White everywhere first, so a frame that skipped the clearing would leave this pixel at
        // 0xFFFF.
        backBuffer.Fill(0xFFFF);
        frontEnd.playfieldOnly = fieldOnly;
        Frame(20);
        EXPECT_EQ(backBuffer.GetPixel(100, 400), 0) << "field-only frame " << int{fieldOnly};
    }
    frontEnd.playfieldOnly = false;
    borderImage = savedBorder;
}

TEST_F(GameFrameTest, DoublePointsFollowTheXpRank) {
    gameState.xpRank = 1;
    Frame(20);
    // The multiplier is worked out anew in each frame: it changes one frame after the rank does,
    // in both directions.
    EXPECT_EQ(gameState.scoreMultiplier, 2);
    EXPECT_EQ(gameState.levelRecord.doublePoints, 1);
    gameState.xpRank = 0;
    Frame(20);
    EXPECT_EQ(gameState.scoreMultiplier, 1);
}

TEST_F(GameFrameTest, UploadsAreLookedAtEverySecondAndEachMinuteWithABallInPlayIsCounted) {
    // The set-up's first frame looked at the uploads already.
    EXPECT_EQ(frontEnd.Count("ApplyStatsUploadResults"), 1);
    for (int i = 0; i < 50; ++i) Frame(100);  // 5 s without a ball: looked at, not played
    EXPECT_EQ(frontEnd.Count("CountMinutePlayed"), 0);

    AddBall(300.0f);
    // 600 frames of 0.1 s make the minute; the extra one covers a float sum that ends just below
    // 60 s.
    for (int i = 0; i < 601; ++i) Frame(100);
    EXPECT_EQ(frontEnd.Count("CountMinutePlayed"), 1) << "one minute of play";
    // A second's worth of steps may fall a rounding short of 1 s, so a look can come a frame late.
    const int looks = frontEnd.Count("ApplyStatsUploadResults");
    // 651 frames have run since the set-up. A look every 10 frames gives 65, plus the one from the
    // set-up: 66. If each came a frame late, every 11 frames, there would be 59 plus 1: 60.
    EXPECT_GE(looks, 60);
    EXPECT_LE(looks, 66);
}

}  // namespace
