#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/fast_math.h"
#include "game/base/game_state.h"
#include "game/world/ball.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/brick.h"
#include "game/world/score_display.h"
#include "tests/game/world_fixture.h"

namespace ball_test {

// The world fixture (640 by 480, play field 63..577 by 82..448 from the top, so the ball's walls
// are x 63 and 577, y 32 and 398) with the ball's game state at its defaults, a score line, and a
// recorder of the ball's sounds.
class BallFixture : public world_test::WorldFixture {
protected:
    static constexpr float kTop = 398.0f;    // screenHeight - playfieldTop
    static constexpr float kBottom = 32.0f;  // screenHeight - playfieldBottom

    void SetUp() override {
        WorldFixture::SetUp();
        InitMathTables();
        playfieldBottom = 448;
        gameState.ballSpeed = 260.0f;
        gameState.scoreMultiplier = 1;
        gameState.ballCollisions = 0;
        gameState.safetyFloor = 0;
        gameState.autoPlay = 0;
        gameState.ballOutline = 0;
        gameState.ballLost = 0;
        gameState.bricksSinceWall = 7;
        gameState.bricksSincePaddle = 7;
        gameState.sameLookStreak = 0;
        gameState.lastBrickLook = 0;
        queuedBalls.SetCount(0);
        sounds().clear();
        ballSoundObserver = &Record;
        scoreDisplay = new ScoreDisplay();
        objectList.Insert(scoreDisplay);
    }
    void TearDown() override {
        ballSoundObserver = nullptr;
        WorldFixture::TearDown();
        EXPECT_EQ(ballCount, 0) << "a ball outlived the object list";
    }

    static std::vector<std::string>& sounds() {
        static std::vector<std::string> heard;
        return heard;
    }
    static void Record(const char* name, float) { sounds().push_back(name); }
    static int Heard(const std::string& name) {
        int n = 0;
        for (const std::string& s : sounds()) n += s == name ? 1 : 0;
        return n;
    }

    // A ball of the given diameter in the list, without images.
    static Ball* MakeBall(float x, float y, float vx, float vy, float size = 10.0f) {
        Ball* ball = new Ball();
        ball->x = ball->prevX = x;
        ball->y = ball->prevY = y;
        ball->vx = vx;
        ball->vy = vy;
        ball->width = ball->height = size;
        ball->radius = size * 0.5f;
        objectList.Insert(ball);
        return ball;
    }

    // A brick of the given look, resized, standing ready.
    static Brick* MakeSizedBrick(BrickLook look, float x, float y, float w, float h) {
        Brick* brick = MakeBrick(look, static_cast<int32_t>(x), static_cast<int32_t>(y));
        brick->x = brick->prevX = brick->homeX = x;
        brick->y = brick->prevY = brick->homeY = y;
        brick->width = w;
        brick->height = h;
        return brick;
    }

    static int Points() { return scoreDisplay != nullptr ? static_cast<int>(scoreDisplay->levelScore) : -1; }
    static int WallHits() { return gameState.levelRecord.wallHits; }
};

}  // namespace ball_test
