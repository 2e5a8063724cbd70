#pragma once

#include <cstdint>

#include "game/world/game_object.h"
#include "game/world/power_item.h"

class Brick;
class Paddle;

// A shot of the paddle's guns flying straight up: its kind is the PowerItemKind of the gun that
// fired it. It hits the first solid brick its box meets and ends there, except the laser, which
// flies on through every brick it meets and destroys what can be destroyed; the gluon hits twice,
// and the cannon's blast then hits the bricks around it. A shot ends at the top of the play field.
class Projectile : public GameObject {
public:
    static constexpr int32_t kLayer = 200;

    Projectile();

    // The looping, colour-keyed animation of the pattern at a random point of its cycle; the shot
    // takes its size.
    void LoadAnimation(const char* pattern, int32_t frames, int32_t framesPerSecond);
    // A random time within the animation's cycle, so that shots do not animate in step.
    void RandomizePhase();

    void Update(float dt) override;
    // Added onto the picture.
    void Draw(int32_t alpha) override;

    // Whether the shot's box reaches into the box centred at (boxX, boxY): the sides overlap and
    // the shot's top lies within the box's height (its bottom is not tested).
    bool OverlapsBox(float boxX, float boxY, float boxW, float boxH) const;
    // The points of a hit: pointsIfDestroyed (and the level record's count of bricks destroyed by
    // shots) when the brick has no hit points left, silently, false; else pointsIfLeft and the
    // sound ("ball_block.wav" when null), true. Both times the score multiplier.
    bool ScoreBrickHit(Brick* brick, int32_t pointsIfDestroyed, int32_t pointsIfLeft, const char* sound);

    // The shot's box in screen pixels (y up), recomputed by every update.
    int32_t left = 0, bottom = 0, right = 0, top = 0;
    AnimatedObject animation;

private:
    void HitBrick(Brick* brick);
};

// A shot of the gun kind from one paddle height above the paddle's centre (xOffset to the side),
// flying up at the virtual speed scaled to the screen. Null when it could not be made.
Projectile* SpawnProjectile(Paddle* shooter, const char* pattern, float speed, float xOffset, PowerItemKind kind,
                            int32_t frames, float framesPerSecond);

// The height (screen pixels, y up) at which a shot of the height ends: the play field's top.
float ShotCeiling(float shotHeight);
