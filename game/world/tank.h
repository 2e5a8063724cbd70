#pragma once

#include <cstdint>

#include "game/world/game_object.h"

// One of the two energy tanks (red on the left, blue on the right). New balls and the brick blaster
// are paid from them. The drawn level follows the target level at 10 units per second.
class Tank : public GameObject {
public:
    static constexpr float kFull = 100.0f;

    Tank();
    ~Tank() override;

    void Update(float dt) override;
    // The lower part of the image, filled to the shown level; nothing on play-field-only frames.
    void Draw(int32_t alpha) override;
    void ReleaseImages() override;
    void RestoreImages() override;

    // The image without colour key; the tank stands at (x, y) with the image's size.
    void Init(const char* imageName, int32_t x, int32_t y);
    // A level outside 0..100 is refused (the target stays); either way the shown level starts
    // moving towards the value passed.
    void SetLevel(float newLevel);
    // Adds energy to the target, clamped to full: a refill that would pass 100 fills the tank
    // instead of being refused. Every caller that adds energy goes through here.
    void AddLevel(float amount);

    float level = 100.0f;       // the target level, 0..100
    float shownLevel = 100.0f;  // the level drawn
    uint8_t falling = 0;        // the shown level is moving down to the target
    uint8_t rising = 0;         // the shown level is moving up to the target
    Sprite image;               // the tank's fill image
};

// Made by game set-up ("gui\tankRed.bmp" and "gui\tankBlue.bmp"); null outside a game.
extern Tank* leftTank;
extern Tank* rightTank;
