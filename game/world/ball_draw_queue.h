#pragma once

#include <cstdint>

#include "engine/core/array.h"

class Ball;

// Balls are drawn after every other object and effect of a frame: the object walk queues them and
// the frame draws the queue at its end. The floating-message particles read the trail values to
// let the balls stir them.
struct QueuedBall {
    Ball* ball;
    float trailX;   // vx x time step x 0.7
    float trailY;   // vy x time step x -0.7 (screen direction, y down)
    int32_t x;      // integer part of the ball's x
    int32_t yTop;   // screenHeight - integer part of the ball's y
    int32_t reach;  // 2 r^2, r = integer part of half the ball's width
};

// Emptied at the start of every playing frame; a ball that is destroyed leaves it at once, so no
// entry ever refers to a deleted ball.
extern Array<QueuedBall> queuedBalls;

// Appends the ball; at 30 frames per second or less only the ball pointer is set (the trail
// values stay 0).
void QueueBallDraw(float dt, Ball* ball);

// Drops every entry of the ball (its destructor calls this).
void RemoveQueuedBall(const Ball* ball);
