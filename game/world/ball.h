#pragma once

#include <cstdint>

#include "game/world/game_object.h"
#include "game/world/power_item.h"

class Brick;

// What a ball does for a while after its item is caught.
enum class BallMode : uint32_t {
    Normal = 0,
    Mad = 1,       // 15 s: the direction is randomised after every bounce
    Electric = 2,  // 5 s: passes through bricks and the saucer, ignores other balls
};

// One ball in play: its own animation, three overlay sprites, a speed factor with a timer, a
// temporary mode with a timer and a short spark trail after wall hits. Update moves it in up to 50
// passes against bricks, the paddle, other balls and the walls.
class Ball : public GameObject {
public:
    static constexpr int32_t kMaxPasses = 50;
    static constexpr int32_t kLayer = 200;

    // Counted in ballCount; type Ball, layer 200, radius 1, speed factor 1, no trail.
    Ball();
    // Counted out of ballCount; the ball leaves every entry of the draw queue.
    ~Ball() override;

    void Update(float dt) override;
    // Outline, the ball, the mode overlay and the speed overlay, all at full strength.
    void Draw(int32_t alpha) override;
    void ReleaseImages() override;
    void RestoreImages() override;

    // The 30-frame animation from the pattern (every caller passes "balls\ball0000.bmp"), the
    // electric overlay and the three sprites; the ball takes the animation's size, radius half its
    // width.
    void LoadImages(const char* pattern);
    // Sets the speed to factor x the base ball speed (never relative to the current speed). A ball
    // that stands still keeps its factor and timer. A factor other than 1 runs for the seconds.
    void SetSpeedFactor(float factor, float seconds);
    // New direction, same speed; (0, 0) means straight up.
    void SetDirection(float dx, float dy);
    // Turns the direction by up to 22.5 degrees either way (the mad deflection).
    void RandomizeDirection();
    // Adds a push to the velocity and keeps the (approximate) speed.
    void Push(float dx, float dy);
    // The wall's sparks, sound and counters (the caller puts the ball back and reflects it).
    void OnWallHit();
    // This frame's path (previous position to position) against a box centred at (x, y), grown
    // by the radius. True with the distance to the crossing and the side (0 lower, 1 right,
    // 2 upper, 3 left) when the nearest edge crossed faces the motion.
    bool SweepBox(float boxX, float boxY, float boxW, float boxH, float* distance, int* side);
    // Back to the hit point, reflected by the side, then the rest of the step. Electric balls
    // pass through.
    void BounceOffBox(float dt, float distance, int side);
    // Equal-mass exchange of the velocity components along the line of centres; each ball keeps
    // (within 0.6..1.4 of the base) its own speed. Nothing when either ball is electric.
    void CollideWithBall(float dt, float distance, Ball* other);
    // The points of a brick hit, straight into the score display (times the score multiplier),
    // and the destroyed-brick counters.
    void ScoreBrickHit(Brick* brick, int32_t pointsIfDestroyed, int32_t pointsIfLeft);
    // Pays the trail's owed sparks into effectParticles.
    void EmitSparks();

    float sparkTime = 100.0f;          // seconds since the last wall hit
    float radius = 1.0f;               // collision radius
    float speedFactorTimer = 0.0f;     // seconds left of a temporary speed factor
    float modeTimer = 0.0f;            // seconds left of the mode
    float speedFactor = 1.0f;          // speed as a multiple of gameState.ballSpeed
    float sparkRate = 0.0f;            // trail sparks per second
    float sparkBudget = 0.0f;          // trail sparks still owed
    float renormTimer = 0.0f;          // seconds since the speed was last set back to the base
    uint32_t mode = 0;                 // BallMode
    Sprite madSprite;                  // "balls\madball.bmp"
    Sprite slowSprite;                 // "balls\ballslow.bmp"
    Sprite fastSprite;                 // "balls\ballfast.bmp"
    AnimatedObject animation;          // the ball itself
    AnimatedObject electricAnimation;  // "effects\elec00.bmp"
    GameObject* lastHit = nullptr;     // the object of the previous response; null after a pass without
    uint8_t fromTanks = 0;             // made by the new-ball materialisation

private:
    // Up to kMaxPasses passes, each of them the steps below, until a pass meets nothing.
    void RunCollisionPasses(float dt);
    // The objects a frame's passes take no more (ball_collisions.cpp).
    struct PassedObjects;
    // The nearest object this pass's path crosses, null when none.
    struct NearestHit {
        GameObject* object = nullptr;
        float distance = 0.0f;
        int side = 0;
    };
    // Fills *nearest; true when the path crossed anything, the nearest or not.
    bool FindNearestHit(const PassedObjects& passed, float halfW, float halfH, NearestHit* nearest);
    // The response to the nearest object, and what it leaves of the step for the next pass.
    void RespondToHit(const NearestHit& nearest, float* stepDt, PassedObjects* passed);
    // Puts the ball back inside the play field and reflects it; true when a wall was hit. Below
    // the floor the ball is lost, unless the safety floor or the autopilot holds it.
    bool BounceOffWalls(float halfW, float halfH);
    // Tips a (nearly) flat path at its speed.
    void TipFlatPath();
    void ApplyBrickFields(float dt);
    void LoseBall();
    void RespondToBrick(Brick* brick, float dt, float distance, int side);
};

// Balls alive (the aim guide's temporary ball included while it exists).
extern int32_t ballCount;
// The multi-ball limit.
extern int32_t maxBalls;
// Balls drawn since the debug overlay last cleared the count.
extern int32_t drawnBallCount;

// Hears every sound of the ball's physics besides the game (the tests listen here); null in play.
extern void (*ballSoundObserver)(const char* name, float panX);

// The effect of a caught ball item (fast, slow, multi-ball, mad, electric) on every ball.
void ApplyBallPowerItem(PowerItemKind kind);

// Segment p1-p2 against segment q1-q2, both ends included; parallel segments never meet. The
// crossing point of the two lines is written whenever the lines cross.
bool IntersectSegments(float p1x, float p1y, float p2x, float p2y, float q1x, float q1y, float q2x, float q2y,
                       float* outX, float* outY);
