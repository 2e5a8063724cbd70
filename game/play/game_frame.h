#pragma once

#include <cstdint>

#include "engine/core/timer.h"

// The per-frame driver of a game: measures the frame's time step, applies the game speed, turns
// held keys into paddle movement and runs the work of the current GameMode. The application calls
// RunGameFrame once per frame in its playing and pause-menu modes, after the back buffer has been
// prepared and before the popups are drawn.

// One frame of the game; always true.
bool RunGameFrame();

// The player taps to leave the pause: when a ball is coming down in the lower half of the screen
// the game gives a three-second countdown first, otherwise it resumes at once.
void BeginResume();

// Now and then a sparkle runs over a random plain brick (skipped at 30 frames per second or less
// and while paused).
void UpdateBrickSparkle(float dt);

// ---- the loop's state ----
extern Timer frameTimer;            // the game's time step
extern Timer fpsTimer;              // the frame-rate window
extern uint8_t firstGameFrame;      // the next frame uses a fixed step of 0.01 s (set by every set-up)
extern float framesPerSecond;       // frames counted over the last measuring interval
extern uint32_t frameCounter;       // frames since the interval began
extern float saucerTimer;           // seconds until the flying saucer is launched
extern float statsPollTimer;        // seconds until finished uploads are looked at again
extern float usageMinuteTimer;      // seconds towards the next played minute
extern float levelClockRemainder;   // tenths of a second not yet booked on the level clock
extern float multiBallTime;         // seconds with two or more balls in play
extern int32_t multiBallLastBonus;  // the whole second of the last multi-ball bonus
extern float autoFireTimer;
extern float sparkleTimer;
extern uint8_t slowMotionRequest;  // the aim guide asks the next frame to run at half speed
extern uint8_t fireHeld;           // the primary action key is held
extern int32_t lastSteerKey;       // the steering key pressed last
extern Timer steerRampTimer;       // time since a steering key went down
extern uint8_t retryLevelRequest;  // the retry key after a lost level; the frame restarts the level

// The time steps of a frame: the real step, the speeds and the game step (speed-scaled, 0 while
// paused).
struct GameFrameSteps {
    float dt = 0.0f;
    float baseSpeed = 0.0f;
    float speed = 0.0f;
    float scaledDt = 0.0f;
};
// The frame set-up alone (time step, speed, keypad placement), as every mode runs it first.
GameFrameSteps BeginGameFrame();

// Back to the program's start: the loop's timers are made again on the next frame (tests).
void ResetGameFrameLoop();
