#pragma once

#include <cstdint>

#include "game/world/brick_looks.h"
#include "game/world/game_object.h"
#include "game/world/playfield.h"

// A brick on the play field: its look fixes its image, hit points and behaviour. It waits its start
// delay, pops up, then acts once play has started: animates, burns a fuse, swings or slides, fades
// (ghosts), spins (slots) or opens and closes (windows), and reacts to hits by its kind.
class Brick : public GameObject {
public:
    Brick();
    // Deletes the owned animation.
    ~Brick() override;

    void Update(float dt) override;
    void Draw(int32_t alpha) override;
    void ReleaseImages() override;
    void RestoreImages() override;

    // Stores the look and sets the brick up from its row of the look table.
    void SetLook(BrickLook newLook);
    // Sets kind, keeping fieldBrickCount.
    void SetKind(BrickKind brickKind);
    void SetStaticLook(const char* imageName, bool keyed, int32_t points, BrickKind brickKind);
    void SetAnimatedLook(const char* pattern, int32_t frames, float fps, int32_t points, bool runs,
                         BrickKind brickKind);

    // One hit. Balls and the cheat pass false; fuses, explosions, blasts and shots pass true.
    void Hit(bool breakEffect, float pushX, float pushY);
    // Whether the brick reacts to hits now; balls pass through bricks that are not solid.
    bool IsSolid() const;
    // The animation's current frame, or the brick's own sprite.
    Sprite* GetCurrentSprite();
    // Shatters the current image into the bonus particles and plays "blowup.wav".
    void BreakEffect(float pushX, float pushY);
    // Every other brick whose centre lies strictly inside this brick's centre +- (w, h) x reach:
    // a burning non-exploding brick is hit at once, any other gets the fuse.
    void IgniteNeighbours(float reach, float newFuse);

    // Movement and cycles (public for the level editor and the tests).
    float SwingOffset(float dt);
    void UpdateSlideHorizontal(float distance, float dt);
    void UpdateSlideVertical(float distance, float dt);
    Brick* FindOverlappingBrick();
    void ClampToPlayfield();
    void StartGhostCycle(bool initial);
    void UpdateWindow(float dt);
    void UpdateSlot(float dt);
    // The frame the animation shows, 0 without one.
    int32_t GetFrame() const;
    // The frame count of the animation, 0 without one.
    int32_t GetFrameCount() const;

    float fuse = 0.0f;            // seconds until the brick hits itself; 0 = no fuse
    uint16_t sequenceNumber = 1;  // shown on a sequence brick
    float popupTimer = 0.0f;      // seconds left of the pop-up
    float popupDuration = 0.0f;   // 0.7 s for bricks of a level
    int32_t dropItem = -1;        // PowerItemKind dropped when destroyed, -1 for none
    uint32_t look = 0;            // BrickLook
    int32_t hitPoints = 0;
    uint8_t slotSpins = 0;  // frames still to spin
    uint8_t animationRunsByItself = 1;
    Sprite sprite;                        // the image of still looks
    AnimatedObject* animation = nullptr;  // the animation of animated looks, owned
    float homeX = 0.0f, homeY = 0.0f;     // centre that moving bricks move around
    float movePhase = 0.0f;               // swing: seconds into the 4 s cycle; slide: direction -1, 0, +1
    float timer = 0.0f;  // ghost: left in cycle; window: into cycle (negative closed); slot: to next step
    float ghostPeriod = 0.0f;
};

// A new brick at (x, y) (screen pixels, y up), set up from its look and inserted into objectList,
// holding dropItem (-1 for none). Null when allocation fails.
Brick* CreateBrick(BrickLook look, int32_t x, int32_t y, int32_t dropItem);

// Every brick whose centre lies within radius of (cx, cy): an exploding brick gets the fuse; any
// other gets it when it is not burning and the fuse is not 0, else it is hit at once.
void HitBricksInRadius(float cx, float cy, float radius, float fuse);
// The metal shine at a hit point (and its sound when the option is on).
void ShowMetalShine(Brick* brick, float x, float y);
// The splinters that fall from a glass brick at every hit, by a ball or a shot.
void SpawnGlassSplinters(const Brick& brick);
bool AllBricksPoppedUp();
int32_t CountPlainBricks();
int32_t CountBalls();
// Bricks that must go for the level to be won.
int32_t CountBricksToClear();
// Console: one hit on every brick; gives 0.
int32_t HitAllBricks();
// Console: every brick's dead flag.
void KillAllBricks();
void RandomizeBrickFuses(float minSeconds, float maxSeconds);

// Seconds since a brick was last hit; every successful hit resets it (the game frame counts it up).
// Bricks alive whose kind repels or attracts balls: with none, the balls skip the brick fields.
extern int32_t fieldBrickCount;

extern float timeSinceBrickHit;
// The pop-up sound set of the level, 0..4.
extern int32_t brickSoundSet;
// Set when the level intro ends; bricks act only after it.
extern uint8_t playStarted;
