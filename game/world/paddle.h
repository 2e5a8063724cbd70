#pragma once

#include <cstdint>

#include "game/world/game_object.h"
#include "game/world/power_item.h"

class Ball;

// The player's bat at the bottom of the play field. The key steering sets its horizontal velocity
// from its current speed, the pen sets its position; the paddle itself keeps its effect timers,
// catches falling items and sends balls off in a direction that depends only on where they touch
// it (a capsule: a horizontal bar with semicircular ends).
class Paddle : public GameObject {
public:
    Paddle();
    ~Paddle() override;

    // Nothing during the level-end pause; counts the start delay down; after that, once play has
    // started: moves, runs the timers, the XP mode and the tractor beam, and catches and bounces.
    void Update(float dt) override;
    // Outline or XP glow, the pad, the gun barrel, the tractor emitters and the aim guide.
    void Draw(int32_t alpha) override;
    // Forwarded to the pad sprite only; the barrels and emitters fetch their images when drawn.
    void ReleaseImages() override;
    void RestoreImages() override;

    // The pad image (colour-keyed, its size becomes the paddle's) and the six other sprites.
    void LoadImages(const char* padImage);
    // A fresh pad image for the size class (the small variants on screens 240 to 320 wide); the
    // paddle takes its size.
    void RebuildImage();
    // Bounces every overlapping ball and catches every overlapping falling item.
    void Collide(bool paddleMoving);
    // The band a falling ball will follow after it bounces off the paddle.
    void DrawAimGuide(Ball* ball);
    // The level intro's effect: the pad image's pixels fly in as particles over the given seconds.
    void AssembleFromParticles(float seconds);
    // While the beam runs: items level with the pad fall at a quarter of their speed, each held by
    // a green bolt from the emitter on its side; items that leave the band lose their bolt.
    void UpdateTractorBeam(float dt);

    // A caught falling item: its kind's catch counter in the level record, then what it does.
    void CatchItem(AnimatedObject* item);
    // Mounts the cannon, or a gun when it has a shot's worth of ammunition and a ball is in play
    // (the mounted gun caught again also refills); otherwise the gun item only adds ammunition.
    void SelectWeapon(PowerItemKind weapon);
    // Adds a gun item's ammunition to the gun (0 zapper, 1 gluon, 2 laser) and says so.
    void RefillAmmo(int gun);
    // A gem pours into its gun's gauge: five more shots' worth of ammunition for it.
    void CatchGem(int gun, AnimatedObject* item);
    // The mounted gun fires (the action button and auto-fire). False only when no gun is mounted
    // (the action then goes on to the blaster or a new ball); true before play starts, too.
    bool FireWeapon();

    // The capsule test: the ball's centre lies within half height + ball radius of the bar.
    bool TouchesBall(const Ball* ball) const;
    // Backs the ball out along its path (or along the paddle's motion) in growing steps, at most
    // about the paddle's width. True when it still touches after the last step.
    bool PushBallOut(Ball* ball, bool alongPaddleMotion);
    // The whole bounce: push-out, the new direction by contact point, the wall corner case, and
    // with hitEffects the sound and counters. The speed is kept.
    void BounceBall(Ball* ball, bool pushAlongPaddleMotion, bool hitEffects);

    float baseSpeed = 400.0f;
    float speed = 400.0f;        // changed by the speed items for the effect time
    float autoTimer = 0.0f;      // seconds left of the Auto item
    float weaponTimer = 0.0f;    // the gun is shown and usable while > 0
    float effectTimer = 0.0f;    // seconds left of the speed and size effect (they share it)
    float xpBallTimer = 10.0f;   // period of the XP mode's free multi-ball
    float tractorTimer = 0.0f;   // seconds left of the tractor beam
    float aimGuideTimer = 0.0f;  // seconds left of the aim guide
    int32_t creatureSide = 0;    // 0 left, 1 right: where the creature last appeared
    uint32_t weaponKind = 0;     // PowerItemKind of the gun (Zapper, Gluon, Laser, Cannon), 0 none
    uint32_t builtSize = 2;      // the size class the pad image was last built for
    uint32_t sizeClass = 2;      // 1 small, 2 normal, 3 big
    Sprite padSprite;
    Sprite zapperSprite;
    Sprite gluonSprite;
    Sprite laserSprite;
    Sprite cannonSprite;
    Sprite tractorLeftSprite;
    Sprite tractorRightSprite;
};

// The one paddle, made by game set-up; null outside a game.
extern Paddle* paddle;

// When the last ball goes, the gun goes with it.
void ClearPaddleWeaponIfLastBall();

// Ends every tractor beam and its looping sound ("arc_weld.wav"): the new-ball bolts take their
// place. The sound runs while the beam holds at least one falling item level with the paddle.
void StopTractorBeams();
