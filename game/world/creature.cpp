#include "game/world/creature.h"

#include "engine/core/random.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/current_saved_game.h"
#include "game/play/hints.h"
#include "game/play/scoring.h"
#include "game/world/brick.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/saucer.h"
#include "game/world/tank.h"

float creatureTimer = 0.0f;
uint32_t creatureResolved = 1;
int32_t creatureMinLevel = 5;
CreaturePeek creaturePeekLeft;
CreaturePeek creaturePeekRight;

namespace {

constexpr float kEnergyStolen = 5.0f;
constexpr int32_t kCatchPoints = 200;

// Whether the creature's timer may run on the level being played.
bool CreatureMayCome() {
    if (!IsCurrentPackageBuiltIn()) return true;
    const PackageProgress* progress = GetCurrentPackageProgress();
    return progress != nullptr && progress->levelIndex >= creatureMinLevel;
}

void ResetPeek(CreaturePeek& peek, int32_t side, float hold) {
    peek.elapsed = 0.0f;
    peek.slideIn = 0.7f;
    peek.hold = hold;
    peek.slideOut = 0.4f;
    peek.side = side;
    peek.done = 1;
}

void Escape(int32_t side) {
    LevelRecord& record = gameState.levelRecord;
    Tank* tank = side == 0 ? leftTank : rightTank;
    PlayWorldSound("zumbo tehe.wav", static_cast<float>(side == 0 ? playfieldLeft : playfieldRight));
    if (tank != nullptr) tank->SetLevel(tank->shownLevel - kEnergyStolen);
    if (side == 0) {
        record.creatureEscapesLeft = static_cast<uint8_t>(record.creatureEscapesLeft + 1);
    } else {
        record.creatureEscapesRight = static_cast<uint8_t>(record.creatureEscapesRight + 1);
    }
}

// One side's peek: drawn at its anchor (the left image's left edge, the right image's right edge),
// and caught by the paddle's edge reaching into the image's full width, also while it slides.
void PeekAndCatch(Paddle& pad, CreaturePeek& peek, const char* imageName, bool leftSide) {
    if (peek.done) return;
    Image* image = nullptr;
    if (!GetImage(imageName, &image) || image == nullptr || image->IsEmpty()) return;
    const int32_t w = image->width;
    const int32_t h = image->height;
    const int32_t edge = leftSide ? VirtualToScreenX(61) : screenWidth - VirtualToScreenX(61);
    const int32_t top = VirtualToScreenY(405);
    peek.Draw(&backBuffer, image, edge, top, 0);
    // Slid away in this very frame: nothing is there to catch any more.
    if (peek.done) return;

    const int32_t centreX = leftSide ? edge + w / 2 : edge - w / 2;
    const int32_t centreY = top + h / 2;
    if (peek.elapsed >= peek.slideIn) ShowHint(HintCategory::General, GeneralHint::Creature, centreX, centreY, true);

    const bool caught = leftSide ? pad.x - pad.width / 2 < static_cast<float>(edge + w)
                                 : pad.x + pad.width / 2 > static_cast<float>(edge - w);
    if (!caught) return;
    // The catch is an event of the level record, but only the first kEventHintCount events have a
    // hint text: this call shows nothing and marks nothing, and is kept so that the catch asks for
    // its hint like every other event.
    ShowHint(HintCategory::Event, kEventCreatureCaught, edge, top, true);
    peek.done = 1;
    ShatterImage(bonusParticles, *image, centreX, centreY, 1, 0.0f, 25.0f, 3.0f, 3, 0.0f, 0.0f, 0, 0, 0, 0, 0, 0, 0.0f,
                 false);
    PlayWorldSound("zumbo explode.wav", pad.x);
    AwardPoints("Pemby", kCatchPoints, 0.7f, "squarepickup1.wav", true, 1);
    gameState.levelRecord.events[kEventCreatureCaught] += 1;
    creatureResolved = 1;
}

}  // namespace

void CreaturePeek::Draw(Image* target, const Image* image, int32_t x, int32_t y, uint16_t colourKey) {
    if (target == nullptr || image == nullptr) return;
    const int32_t w = image->width;
    const int32_t h = image->height;
    float fraction = 0.0f;
    if (elapsed < slideIn) {
        fraction = elapsed / slideIn;
    } else if (elapsed < slideIn + hold) {
        target->BlitKeyedRect(*image, 0, 0, w, h, side == 1 ? x : x - w, y, colourKey);
        return;
    } else if (elapsed < slideIn + hold + slideOut) {
        fraction = 1.0f - (elapsed - slideIn - hold) / slideOut;
    } else {
        done = 1;
        return;
    }
    const int32_t shown = static_cast<int32_t>(fraction * static_cast<float>(w));
    if (side == 1) {
        const int32_t from = static_cast<int32_t>((1.0f - fraction) * static_cast<float>(w));
        target->BlitKeyedRect(*image, from, 0, shown, h, x, y, colourKey);
    } else {
        target->BlitKeyedRect(*image, 0, 0, shown, h, x - shown, y, colourKey);
    }
}

void ResetCreature(uint32_t difficulty) {
    const float hold = difficulty > 1 ? 0.5f : 1.0f;
    ResetPeek(creaturePeekLeft, 1, hold);
    ResetPeek(creaturePeekRight, 0, hold);
    creatureResolved = 1;
}

void UpdateCreature(Paddle& pad, float dt) {
    const bool saucerFlying = saucer != nullptr && saucer->active;
    if (CountBalls() > 0 && !saucerFlying && CreatureMayCome()) creatureTimer -= dt;

    if (creatureTimer <= 0.0f) {
        creatureTimer = 0.0f;
        creatureResolved = 0;
        // It comes on the side away from the paddle; a paddle in the very middle sends it right.
        if (pad.x <= static_cast<float>(screenWidth / 2)) {
            creaturePeekRight.done = 0;
            PlayWorldSound("zumbo.wav", static_cast<float>(playfieldRight));
            pad.creatureSide = 1;
        } else {
            creaturePeekLeft.done = 0;
            PlayWorldSound("zumbo.wav", static_cast<float>(playfieldLeft));
            pad.creatureSide = 0;
        }
        creaturePeekLeft.elapsed = 0.0f;
        creaturePeekRight.elapsed = 0.0f;
        creatureTimer = 120.0f + 240.0f * RandomUnit();
    }

    creaturePeekLeft.elapsed += dt;
    creaturePeekRight.elapsed += dt;

    if (creaturePeekLeft.done && creaturePeekRight.done && creatureResolved == 0) {
        creatureResolved = 1;
        Escape(pad.creatureSide);
    }
}

void DrawCreature(Paddle& pad) {
    PeekAndCatch(pad, creaturePeekLeft, "gui\\zumbo left.bmp", true);
    PeekAndCatch(pad, creaturePeekRight, "gui\\zumbo right.bmp", false);
}
