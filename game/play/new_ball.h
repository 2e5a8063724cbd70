#pragma once

#include <cstdint>

class Ball;
class Brick;

// The action button, the start of play, the new ball that materialises between bolts from the two
// tanks, and the brick blaster that finishes off the last few bricks.

// The ball being materialised; null otherwise. Cleared when that ball is destroyed.
extern Ball* newBall;
// 0 none, 1 create (the next update makes the ball), 2 charge (it hovers), 3 release.
extern uint32_t ballCreationState;
// Seconds since the last new ball was started, the last cannon shot or the end of the last gun.
extern float newBallHoldTime;
// A new ball can be started only after this many seconds of newBallHoldTime.
extern float newBallDelay;
// Seconds until the blaster's bolt strikes; 0 when idle.
extern float brickBlasterTimer;
// The brick the bolt is aimed at; cleared when that brick is destroyed.
extern Brick* brickBlasterTarget;
// 1 when the right (blue) tank pays for the blast, 0 for the left (red) one.
extern uint32_t brickBlasterRightTank;
// Set when the level intro ends (with playStarted).
extern uint8_t introEnded;

// Seconds the brick blaster's bolt flies, and the energy a blast costs.
inline constexpr float kBrickBlasterFlightSeconds = 0.7f;
inline constexpr float kBrickBlasterCost = 5.0f;
// The blaster is offered only with this many bricks or fewer left to clear.
inline constexpr int32_t kBrickBlasterMaxBricks = 5;

// The action button of the keys and the pen: the first that applies of starting play, the
// level-end choices, cancelling a new ball, firing the gun, the brick blaster, a new ball, or the
// message why no ball can be made.
void OnActionButton();
// Ends the level intro: play starts, the intro's particles vanish, bricks and paddle stand ready.
void StartPlay();
// The new-ball sequence, once per playing frame (nothing when dt is not above 0).
void UpdateBallCreation(float dt);
// The blaster's bolt, once per playing frame.
void UpdateBrickBlaster(float dt);
// Removes the ball being materialised and refunds both tanks. False when none is being made.
bool CancelBallCreation();
// At most 5 bricks left, both tanks there, no new ball being made, a ball in play and a tank >= 5.
bool CanFireBrickBlaster();
// Aims the bolt at the first destructible solid brick. True when a bolt is (or already was) on
// its way.
bool FireBrickBlaster();
// The bolts from both tanks to the ball being made (they replace the tractor beams).
void AddNewBallBolts(Ball* ball);
