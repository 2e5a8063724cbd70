/*
 * Prepares the global game state for each paddle test and supplies the helpers that place balls
 * and falling items around the pad. SetUp runs the world fixture first, then sets the globals and
 * puts one new Paddle both into objectList and into the global paddle. The helpers insert into the
 * same list, which is where the paddle's own code finds the objects. Positions are centres, with y
 * growing upwards.
 */
#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/fast_math.h"
#include "game/base/game_state.h"
#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "game/world/object_links.h"
#include "game/world/paddle.h"
#include "world_fixture.h"

namespace paddle_test {

// The world of the play tests with a paddle 100 by 20 standing at (320, 50), balls of radius 5 at
// the base speed of 260, and a clean play state.
class PaddleFixture : public world_test::WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        InitMathTables();
        gameState.ballSpeed = 260.0f;
        gameState.levelEndTimer = 0.0f;
        gameState.xpRank = 0;
        gameState.ballOutline = 0;
        gameState.safetyFloor = 0;
        // Not zero, so that a test can see a paddle hit reset it.
        gameState.bricksSincePaddle = 7;
        gameState.ballCost = 30;
        gameState.newBallAtPaddle = 0;
        newBall = nullptr;
        ballCreationState = 0;
        newBallHoldTime = newBallDelay;
        brickBlasterTimer = 0.0f;
        brickBlasterTarget = nullptr;
        brickBlasterRightTank = 0;
        pad = new Paddle;
        pad->width = 100.0f;
        pad->height = 20.0f;
        // Equal positions mean a paddle without motion; tests of a moving paddle shift prevX
        // afterwards.
        pad->x = pad->prevX = 320.0f;
        pad->y = pad->prevY = 50.0f;
        objectList.Insert(pad);
        paddle = pad;
    }
    void TearDown() override {
        WorldFixture::TearDown();
        // These globals outlive the fixture, so they are put back for tests that do not use it.
        newBall = nullptr;
        ballCreationState = 0;
        brickBlasterTimer = 0.0f;
        brickBlasterTarget = nullptr;
        gameState.levelEndTimer = 0.0f;
        gameState.xpRank = 0;
    }

    static Ball* AddBall(float x, float y, float vx, float vy, float size = 10.0f) {
        Ball* ball = new Ball;
        ball->width = ball->height = size;
        // The radius follows the size: the default 10 gives 5, a ball of 400 gives 200.
        ball->radius = size * 0.5f;
        ball->x = ball->prevX = x;
        ball->y = ball->prevY = y;
        ball->vx = vx;
        ball->vy = vy;
        objectList.Insert(ball);
        return ball;
    }

    // A falling power item of 16 by 16 pixels; by default one whose catch leaves the paddle as it is.
    static AnimatedObject* AddItem(float x, float y, float vy = 0.0f, PowerItemKind kind = PowerItemKind::Points100) {
        AnimatedObject* item = new AnimatedObject;
        item->type = static_cast<uint32_t>(ObjectType::PowerItem);
        item->kind = static_cast<uint32_t>(kind);
        item->width = item->height = 16.0f;
        item->x = item->prevX = x;
        item->y = item->prevY = y;
        item->vy = vy;
        objectList.Insert(item);
        return item;
    }

    static float Speed(const GameObject* o) { return FastDistance(o->vx, o->vy); }

    Paddle* pad = nullptr;
};

}  // namespace paddle_test
