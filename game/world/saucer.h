#pragma once

#include <cstdint>

#include "game/world/game_object.h"

// Now and then a flying saucer crosses the top of the play field from right to left, trailing
// white exhaust. A ball or a shot that hits it shoots it down for a bonus; reaching the left edge
// gives nothing. The one saucer object lives as long as the game screen and is inactive (invisible,
// still, not hit) between runs.
class Saucer : public GameObject {
public:
    static constexpr int32_t kLayer = 100;

    Saucer();
    ~Saucer() override;

    // The looping 16-frame animation; the saucer takes its size.
    void Init();
    // While active: animates, flies, escapes at the left edge and trails its exhaust.
    void Update(float dt) override;
    // While active: the animation at the saucer's position, at full strength.
    void Draw(int32_t alpha) override;
    void ReleaseImages() override;
    void RestoreImages() override;

    // The end of a run; false (nothing happens) when none is in progress. Shot down (not escaped):
    // the bonus item, the explosion, the shatter pushed by (pushX, pushY), the points, the XP
    // skill and the event. Either way the run ends and its sound stops.
    bool Deactivate(bool escaped, float pushX, float pushY);
    // The current frame's image broken into the bonus particles, pushed by (pushX, pushY).
    void Shatter(float pushX, float pushY);

    uint8_t active = 0;             // a run is in progress
    float exhaustRemainder = 0.0f;  // the part of an exhaust particle carried to the next frame
    AnimatedObject animation;       // a member, not in the object list
};

// Made by game set-up; null outside a game.
extern Saucer* saucer;

// Starts a run from the right, at the level's saucer speed, with its looping sound and hint.
// Nothing while a run is in progress (or without a saucer).
void LaunchSaucer(Saucer* target);
