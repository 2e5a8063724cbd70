#pragma once

#include <cstdint>

#include "game/world/game_object.h"

// The score line of the HUD: level number, score and bricks left, above the play field (its y,
// measured up from the bottom as for every object, is the virtual 440).
class ScoreDisplay : public GameObject {
public:
    // All four counters 0, standing at the virtual (320, 440).
    ScoreDisplay();
    ~ScoreDisplay() override;

    // Nothing on a frame that presents only the play field.
    void Draw(int32_t alpha) override;

    uint32_t levelScore = 0;  // points of this level
    uint32_t score = 0;       // points of the package so far
    int32_t levelIndex = 0;   // displayed level, 0-based (shown as levelIndex + 1)
    int32_t bricksLeft = 0;   // bricks still to clear
};

// The score line of the game screen, or null (no game, or it could not be made). It clears itself
// when its object is destroyed, so it never outlives the object list.
extern ScoreDisplay* scoreDisplay;

// The eye of the HUD: five frames "gui\eye00.bmp".."gui\eye04.bmp", loaded by every set-up; the HUD
// chooses the frame.
extern AnimatedObject eyeIndicator;
