#include <cmath>
#include <cstdint>

#include "engine/core/vec2.h"
#include "game/base/game_state.h"
#include "game/world/ball.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"

// The paddle is a capsule: a bar between the centres of its two round ends, thickened by half its
// height. A ball touches it when its centre lies within half height + ball radius of that bar.

namespace {

// Push-out steps grow so that a deep overlap is left in a bounded number of steps.
constexpr float kFineStep = 0.02f;
constexpr float kMediumStep = 0.05f;
constexpr float kCoarseStep = 0.1f;
constexpr int32_t kMediumFromStep = 50;
constexpr int32_t kCoarseFromStep = 100;

int32_t StepLimit(float paddleWidth, float step) { return static_cast<int32_t>(paddleWidth / step); }

}  // namespace

bool Paddle::TouchesBall(const Ball* ball) const {
    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const float br = ball->width * 0.5f;
    const float reach = hh + br;
    const float leftEnd = x - hw + hh;
    const float rightEnd = x + hw - hh;
    const Vec2 centre(ball->x, ball->y);
    if (ball->x < leftEnd) return Vec2::DistanceSquared(centre, Vec2(leftEnd, y)) < reach * reach;
    if (ball->x > rightEnd) return Vec2::DistanceSquared(centre, Vec2(rightEnd, y)) < reach * reach;
    return y - hh - br < ball->y && ball->y < y + hh + br;
}

bool Paddle::PushBallOut(Ball* ball, bool alongPaddleMotion) {
    Vec2 d(ball->vx, ball->vy);
    if (alongPaddleMotion) {
        d = Vec2(prevX - x, prevY - y);
        if (d.x == 0.0f && d.y == 0.0f) d = ball->x < x ? Vec2(1.0f, -0.1f) : Vec2(-1.0f, -0.1f);
    }
    // A ball standing still gives no way out; it is left where it is (never a zero vector scaled).
    if (d.x == 0.0f && d.y == 0.0f) return TouchesBall(ball);

    d.SetLength(kFineStep);
    int32_t limit = StepLimit(width, kFineStep);
    int32_t i = 0;
    while (TouchesBall(ball)) {
        if (i >= limit) return true;
        if (i == kMediumFromStep) {
            d.SetLength(kMediumStep);
            limit = StepLimit(width, kMediumStep);
        } else if (i == kCoarseFromStep) {
            d.SetLength(kCoarseStep);
            limit = StepLimit(width, kCoarseStep);
        }
        ball->prevX = ball->x;
        ball->prevY = ball->y;
        ball->x -= d.x;
        ball->y -= d.y;
        ++i;
    }
    return false;
}

void Paddle::BounceBall(Ball* ball, bool pushAlongPaddleMotion, bool hitEffects) {
    if (ball == nullptr || !TouchesBall(ball)) return;
    PushBallOut(ball, pushAlongPaddleMotion);
    const float beforeX = ball->x;
    const float beforeY = ball->y;

    const float hw = width * 0.5f;
    const float hh = height * 0.5f;
    const float br = ball->width * 0.5f;
    const float leftEnd = x - hw + hh;
    const float rightEnd = x + hw - hh;
    float bx = ball->x;
    float by = ball->y;

    Vec2 dir(0.0f, 0.0f);
    if (by >= y) {
        if (bx < leftEnd) {
            const float t = (leftEnd - bx) / (hh + br);
            Vec2::Lerp(dir, Vec2(-1.412f, 1.412f), Vec2(-1.0f, 0.0f), t);
        } else if (bx > rightEnd) {
            const float t = (bx - rightEnd) / (hh + br);
            Vec2::Lerp(dir, Vec2(1.412f, 1.412f), Vec2(1.0f, 0.0f), t);
        } else {
            dir = Vec2((bx - x) / hw, 1.0f);
        }
    } else {
        dir = Vec2(-ball->vx, ball->vy);
    }

    // A ball squeezed between the paddle's end and a wall is lifted out above the paddle.
    const float left = static_cast<float>(playfieldLeft);
    const float right = static_cast<float>(playfieldRight);
    if (x <= left + hw && bx <= x - hw + 1.1f * br) {
        bx = left + br;
        by = y + hh + br + 1.0f;
        dir.y = std::fabs(dir.x);
    } else if (x >= right - hw && bx >= x + hw - 1.1f * br) {
        bx = right - br;
        by = y + hh + br + 1.0f;
        dir.y = std::fabs(dir.x);
    }

    ball->prevX = beforeX;
    ball->prevY = beforeY;
    ball->x = bx;
    ball->y = by;
    ball->SetDirection(dir.x, dir.y);

    if (!hitEffects) return;
    if (ball->mode == static_cast<uint32_t>(BallMode::Mad)) ball->RandomizeDirection();
    gameState.levelRecord.paddleHits = static_cast<uint16_t>(gameState.levelRecord.paddleHits + 1);
    gameState.bricksSincePaddle = 0;
    PlayWorldSound("ball_pad.wav", ball->x);
}
