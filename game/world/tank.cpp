/*
 * Keeps an energy tank's target level and lets the drawn level drift after it. SetLevel and
 * AddLevel change the target at once and set rising or falling; Update moves shownLevel and drops
 * the flag on arrival. Draw uses shownLevel alone, so the picture can lag behind the energy held
 * in level.
 */
#include "game/world/tank.h"

#include "game/base/front_end.h"

Tank* leftTank = nullptr;
Tank* rightTank = nullptr;

namespace {
constexpr float kFollowRate = 10.0f;  // shown-level units per second
}

Tank::Tank() {
    type = static_cast<uint32_t>(ObjectType::None);
    layer = 5;
}

Tank::~Tank() {
    image.ReleaseImages();
    // The globals never outlive their tank, whoever deletes it.
    if (leftTank == this) leftTank = nullptr;
    if (rightTank == this) rightTank = nullptr;
}

void Tank::Init(const char* imageName, int32_t newX, int32_t newY) {
    image.LoadImage(imageName, false);
    x = image.x = static_cast<float>(newX);
    y = image.y = static_cast<float>(newY);
    width = static_cast<float>(image.imageWidth);
    height = static_cast<float>(image.imageHeight);
}

void Tank::SetLevel(float newLevel) {
    falling = 0;
    rising = 0;
    if (newLevel >= 0.0f && newLevel <= kFull) level = newLevel;
    if (newLevel < shownLevel) falling = 1;
    if (newLevel > shownLevel) rising = 1;
}

void Tank::AddLevel(float amount) {
    // Counts from the target, not the shown level, so two quick refills both count in full: 60 +
    // 10 + 10 gives 80 even while 63 is shown.
    float target = level + amount;
    if (target > kFull) target = kFull;
    if (target < 0.0f) target = 0.0f;
    SetLevel(target);
}

void Tank::Update(float dt) {
    if (rising) {
        if (shownLevel < level) {
            // A step may pass the target by a little; the next update then sets the shown level to
            // it exactly.
            shownLevel += kFollowRate * dt;
        } else {
            rising = 0;
            shownLevel = level;
        }
    }
    if (falling) {
        if (shownLevel > level) {
            shownLevel -= kFollowRate * dt;
        } else {
            shownLevel = level;
            falling = 0;
        }
    }
    if (shownLevel < 0.0f) shownLevel = 0.0f;
    if (level < 0.0f) level = 0.0f;
}

void Tank::Draw(int32_t /*alpha*/) {
    if (PresentsPlayfieldOnly()) return;
    const int32_t imageH = static_cast<int32_t>(image.imageHeight);
    // At level 40 an image 200 high shows 80 rows: the clip starts at row 120 and the image is
    // raised by 80, which keeps the foot of the fill at y.
    const int32_t fill = static_cast<int32_t>(shownLevel * static_cast<float>(image.imageHeight) * 0.01f);
    image.x = x;
    image.y = y + static_cast<float>(fill);
    image.DrawClipped(0, imageH - fill, static_cast<int32_t>(image.imageWidth), fill);
}

void Tank::ReleaseImages() { image.ReleaseImages(); }

void Tank::RestoreImages() { image.RestoreImages(); }
