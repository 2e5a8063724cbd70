#pragma once

#include <cstdint>

// A brick's look is the number a level file stores for each brick; the look table turns it into
// the brick's image or animation, its hit points and its behaviour class. The points a brick is
// worth follow from its kind, not its look.

enum class BrickKind : uint32_t {
    Plain = 0,
    Metal = 1,
    Dirt = 2,
    Glass = 3,
    LiquidRed = 4,
    LiquidBlue = 5,
    Glow = 6,
    Light = 7,
    SwingRight = 8,
    SwingUp = 9,
    SwingLeft = 10,
    SwingDown = 11,
    SlideHorizontal = 12,
    SlideVertical = 13,
    Explode = 14,
    Ghost = 15,
    Mad = 16,
    Repel = 17,
    Attract = 18,
    BounceFast = 19,
    BounceSlow = 20,
    BounceFastMetal = 21,
    BounceSlowMetal = 22,
    Slot = 23,
    Window = 24,
    Key = 25,
    DoorA = 26,
    DoorB = 27,
    SwitchA = 28,
    SwitchB = 29,
    Sequence = 30,
};

// u16 in level files, u32 in a brick. 0 and anything above 79 take the default look.
using BrickLook = uint32_t;

inline constexpr BrickLook kBrickLookCount = 80;  // 0 (the default) to 79
inline constexpr BrickLook kSequenceLook = 66;

struct BrickLookInfo {
    const char* image;  // still image, or the numbered frame pattern of an animation
    int32_t frames;     // 0 for a still image
    float fps;          // frames per second of an animation
    bool runsByItself;  // the animation plays every frame
    int32_t hitPoints;
    BrickKind kind;
};

// The row of a look; out-of-range looks give the default row ("bricks\b_blued.bmp", 1 hit, plain).
const BrickLookInfo& GetBrickLookInfo(BrickLook look);

// Whether a brick of this kind must go for its level to be won: metal, metal bouncers, slots, keys
// and switches stay.
bool MustBeClearedToWin(BrickKind kind);
