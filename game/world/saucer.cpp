/*
 * Runs the saucer's flights, which reuse one object. LaunchSaucer places it and sets active;
 * Update flies it and trails exhaust until Deactivate clears active, either at the left edge or
 * when something shoots it down. Update, Draw and Deactivate do nothing while active is 0, so a
 * run is ended and rewarded only once. The flight sound follows the same span, started at launch
 * and stopped by name at the end.
 */
#include "game/world/saucer.h"

#include "engine/core/random.h"
#include "engine/ui/language_table.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/saved_game.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/hints.h"
#include "game/play/scoring.h"
#include "game/world/playfield.h"
#include "game/world/power_item.h"
#include "game/world/text_names.h"

Saucer* saucer = nullptr;

namespace {

constexpr const char* kFlightSound = "flyingsaucersample.wav";
constexpr float kExhaustPerSecond = 250.0f;
constexpr int32_t kBonusPoints = 1000;

// The eight white bursts of the explosion, one along each axis and diagonal.
constexpr float kBurstVelocities[8][2] = {{100.0f, 0.0f},   {-100.0f, 0.0f},   {0.0f, 100.0f},    {0.0f, -100.0f},
                                          {100.0f, 100.0f}, {-100.0f, 100.0f}, {100.0f, -100.0f}, {-100.0f, -100.0f}};

}  // namespace

Saucer::Saucer() {
    type = static_cast<uint32_t>(ObjectType::Saucer);
    layer = kLayer;
}

Saucer::~Saucer() {
    if (saucer == this) saucer = nullptr;
}

void Saucer::Init() {
    animation.LoadFrames("objects\\saucer0000.bmp", 16, 30.0f, 0, 0.0f, true);
    width = animation.width;
    height = animation.height;
}

void Saucer::Update(float dt) {
    if (!active) return;
    animation.Update(dt);
    GameObject::Update(dt);
    // At the left edge it escapes; its last puff of exhaust still goes out.
    if (x < width * 0.5f + static_cast<float>(playfieldLeft)) Deactivate(true, 0.0f, 0.0f);
    // Only whole particles go out and the fraction is carried over, so the trail keeps its rate at
    // any frame rate: at 0.01 seconds a frame 2.5 are owed, 2 go out and 0.5 waits, and the next
    // frame sends 3.
    const float owed = exhaustRemainder + dt * kExhaustPerSecond;
    const int32_t count = static_cast<int32_t>(owed);
    exhaustRemainder = owed - static_cast<float>(count);
    // Behind the saucer (it flies left), pushed against its flight.
    SpawnParticles(count, static_cast<int32_t>(x + width / 4), static_cast<int32_t>(y), static_cast<int32_t>(width / 4),
                   static_cast<int32_t>(height / 2), 1, -0.5f * vx, 0.0f, 10.0f);
}

void Saucer::Draw(int32_t /*alpha*/) {
    if (!active) return;
    animation.prevX = animation.x;
    animation.prevY = animation.y;
    animation.x = x;
    animation.y = y;
    animation.Draw(255);
}

void Saucer::ReleaseImages() { animation.ReleaseImages(); }

void Saucer::RestoreImages() { animation.RestoreImages(); }

bool Saucer::Deactivate(bool escaped, float pushX, float pushY) {
    if (!active) return false;
    if (!escaped) {
        // Without a source image there is no morph, so the item gets no start delay. It comes on
        // top of the points awarded below.
        SpawnPowerItem(PowerItemKind::Points500, static_cast<int32_t>(x), static_cast<int32_t>(y), nullptr);
        PlayWorldSound("blowup.wav", x);
        SpawnParticles(10, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width),
                       static_cast<int32_t>(height), 0, 0.0f, 0.0f, 25.0f);
        Shatter(pushX, pushY);
        for (const auto& velocity : kBurstVelocities) {
            // A draw of 37 gives 10 + 7 = 17 particles. The diagonal bursts carry 100 on both axes
            // and so move at about 141, faster than the straight ones.
            SpawnParticles(10 + Random() % 10, static_cast<int32_t>(x), static_cast<int32_t>(y), ScaleToScreenX(16),
                           ScaleToScreenY(16), 1, velocity[0], velocity[1], 25.0f);
        }
        AwardPoints(languageTable.GetText(Text::SaucerShotDown), kBonusPoints, 0.7f, "squarepickup1.wav", true, 1);
        RaiseXpSkill(XpSkill::Saucers, languageTable.GetText(Text::SaucerSkill));
        gameState.levelRecord.events[kEventSaucerShot] += 1;
        ShowHint(HintCategory::Event, kEventSaucerShot, VirtualToScreenX(203), VirtualToScreenY(60), true);
    }
    active = 0;
    StopSoundByName(kFlightSound);
    return true;
}

void Saucer::Shatter(float pushX, float pushY) {
    Sprite* frame = animation.GetCurrentFrame();
    const Image* image = frame != nullptr ? frame->GetLiveImage() : nullptr;
    // Without a live image only the fragments are skipped; Deactivate goes on with the bursts and
    // the award.
    if (image == nullptr || image->IsEmpty()) return;
    // The y is turned to count down from the top: 380 up on a screen 480 high becomes 100.
    ShatterImage(bonusParticles, *image, static_cast<int32_t>(x),
                 static_cast<int32_t>(static_cast<float>(screenHeight) - y), 1, 0.0f, 25.0f, 3.0f, 0, pushX, pushY, 0,
                 0, 0, 0, 0, 0, 0.0f, false);
}

void LaunchSaucer(Saucer* target) {
    if (target == nullptr || target->active) return;
    target->active = 1;
    target->x = static_cast<float>(VirtualToScreenX(563));
    target->y = static_cast<float>(VirtualToScreenY(380));
    // The previous places of the saucer and its animation are reset too, since they still hold the
    // end of the last run and would look like a leap across the screen.
    target->prevX = target->x;
    target->prevY = target->y;
    target->animation.x = target->animation.prevX = target->x;
    target->animation.y = target->animation.prevY = target->y;
    // The speed keeps its sign: a negative one flies left, towards the only edge at which Update
    // ends the run.
    target->vx = static_cast<float>(gameState.saucerSpeed);
    target->exhaustRemainder = 0.0f;
    PlaySound(kFlightSound, 0, 0, true, 100);
    ShowHintAtObject(HintCategory::General, GeneralHint::Saucer, *target, true);
}
