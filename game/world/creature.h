#pragma once

#include <cstdint>

#include "engine/graphics/image.h"

class Paddle;

// Now and then the creature peeks in at the lower left or right edge of the play field, on the side
// away from the paddle. Moving the paddle into it before it slides away bursts it for a bonus; if
// it gets away it steals energy from the tank on its side. It has no game object of its own: the
// paddle runs its timer and escape when it updates, its peeks and catch when it draws.

// One side's appearance: it slides in, holds, and slides out again.
struct CreaturePeek {
    // One frame of the slide into the target: the image's inner part emerges from the edge (side 1
    // from the left edge, its left edge at x; side 0 from the right edge, its right edge at x), the
    // whole image while it holds, nothing (and done) once it has slid out.
    void Draw(Image* target, const Image* image, int32_t x, int32_t y, uint16_t colourKey);

    float elapsed = 0.0f;  // seconds since the appearance began
    float slideIn = 0.0f;
    float hold = 0.0f;
    float slideOut = 0.0f;
    int32_t side = 0;  // 1 the left record, 0 the right one
    uint8_t done = 1;  // the peek is over or was caught: not drawn, not catchable
};

extern float creatureTimer;        // seconds to the next appearance
extern uint32_t creatureResolved;  // 1 when the last appearance was caught or escaped
extern int32_t creatureMinLevel;   // the first level index of a built-in package it comes on
extern CreaturePeek creaturePeekLeft;
extern CreaturePeek creaturePeekRight;

// Game set-up: both peeks over, with the hold shorter above difficulty 1, and nothing left to
// resolve (an appearance cut short by the level's end must not charge the next level).
void ResetCreature(uint32_t difficulty);
// From the paddle's update: the timer (it runs only with a ball in play, no saucer flying and on a
// level where the creature may come), the appearance on the side away from the paddle, and the
// escape's penalty once a peek has ended uncaught.
void UpdateCreature(Paddle& pad, float dt);
// From the paddle's drawing: each peek that is out, its hint, and its catch by the paddle's edge.
void DrawCreature(Paddle& pad);
