#include "game/world/ball_draw_queue.h"

#include "game/base/front_end.h"
#include "game/base/virtual_screen.h"
#include "game/world/ball.h"

Array<QueuedBall> queuedBalls;

void QueueBallDraw(float dt, Ball* ball) {
    if (ball == nullptr) return;
    QueuedBall entry{ball, 0.0f, 0.0f, 0, 0, 0};
    // At low frame rates the trail values are skipped; only the deferred drawing remains.
    if (AppFrameRate() > 30.0f) {
        entry.trailX = ball->vx * dt * 0.7f;
        entry.trailY = ball->vy * dt * -0.7f;
        entry.x = static_cast<int32_t>(ball->x);
        entry.yTop = screenHeight - static_cast<int32_t>(ball->y);
        const int32_t r = static_cast<int32_t>(ball->width * 0.5f);
        entry.reach = 2 * r * r;
    }
    queuedBalls.Add(entry);
}

void RemoveQueuedBall(const Ball* ball) {
    // Every entry, wherever it stands: a ball may be queued and then deleted by the level end.
    for (int i = queuedBalls.Count() - 1; i >= 0; --i) {
        if (queuedBalls[i].ball == ball) queuedBalls.RemoveAt(i);
    }
}
