#pragma once

#include <cstdint>

#include "game/world/game_object.h"

// Falling power items: destroyed bricks drop them, the liquid bricks drop energy, the saucer drops
// points and the cheat console any kind. An item is an AnimatedObject of type PowerItem whose kind
// field holds its PowerItemKind; it falls straight down while its animation plays and dies after its
// loop limit unless the paddle catches it.
enum class PowerItemKind : uint32_t {
    PaddleFast = 0,
    PaddleSlow = 1,
    BallFast = 2,
    BallSlow = 3,
    RedEnergy = 4,
    BlueEnergy = 5,
    PaddleBig = 6,
    PaddleSmall = 7,
    MultiBall = 8,
    MadBall = 9,
    ElectricBall = 10,
    Auto = 11,
    Points100 = 12,
    Points200 = 13,
    Points500 = 14,
    Zapper = 15,
    Gluon = 16,
    Laser = 17,
    Emerald = 18,
    Topaz = 19,
    Ruby = 20,
    Tnt = 21,
    Prediction = 22,
    Random = 23,
    Cannon = 24,
    Tractor = 25,
};

inline constexpr int kPowerItemKinds = 26;
inline constexpr int32_t kPowerItemLayer = 190;
inline constexpr uint32_t kGemLoopLimit = 10;

struct PowerItemAnimation {
    const char* pattern;  // numbered frame files
    int32_t frames;
    float fps;
    bool gem;  // loops kGemLoopLimit times whatever limit is asked for
};

// The animation row of a kind; kinds outside the table take PaddleFast's.
const PowerItemAnimation& GetPowerItemAnimation(uint32_t kind);

// One loaded animation per kind; game set-up and the level editor's gallery load them.
extern AnimatedObject powerItemTemplates[kPowerItemKinds];

// Loads the kind's animation into item with the loop limit given (the gems always 10).
void SetPowerItemLook(AnimatedObject* item, PowerItemKind kind, uint32_t loopLimit);

// The particle effects of a spawn, installed by game set-up (InstallPowerItemEffects,
// game/effects/morph.h); each may be null. morphHasRoom: the morph pool holds fewer live particles than its limit.
// morph: the source sprite's pixels fly into the item's first frame over a second. sparkle: the burst at (x, y).
struct PowerItemEffects {
    bool (*morphHasRoom)() = nullptr;
    void (*morph)(const Sprite* source, AnimatedObject* item) = nullptr;
    void (*sparkle)(int32_t x, int32_t y) = nullptr;
};
extern PowerItemEffects powerItemEffects;

// A falling item of kind at (x, y) (screen pixels, y up), inserted into objectList. With a source
// (the destroyed brick's image), the morph option on and room in the morph pool, the item waits a
// second unseen while the brick morphs into it. Null when it cannot be created or the kind is not one.
AnimatedObject* SpawnPowerItem(PowerItemKind kind, int32_t x, int32_t y, const Sprite* source);
