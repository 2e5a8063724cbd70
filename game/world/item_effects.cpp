// What every kind of caught falling item does, the gun selection and ammunition it brings, and
// the two catch streaks.
#include "game/world/item_effects.h"

#include "engine/core/random.h"
#include "engine/core/text_format.h"
#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/particle_pools.h"
#include "game/effects/pixel_particles.h"
#include "game/play/banner.h"
#include "game/play/hints.h"
#include "game/play/scoring.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/guns.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/tank.h"
#include "game/world/text_names.h"

namespace {

constexpr float kEffectSeconds = 15.0f;
constexpr float kAutoSeconds = 20.0f;
constexpr float kAimGuideSeconds = 30.0f;
constexpr float kTractorSeconds = 30.0f;
constexpr float kGunSeconds = 120.0f;
constexpr float kCannonSeconds = 200.0f;
constexpr float kBannerSeconds = 10.0f;
constexpr float kBonusDelay = 0.7f;
// Both factors apply to the paddle's baseSpeed, not to its current speed.
constexpr float kFastPaddle = 1.4f;
constexpr float kSlowPaddle = 0.7f;

bool IsKind(const AnimatedObject* item, PowerItemKind kind) { return item->kind == static_cast<uint32_t>(kind); }

// An energy item pours into its tank; a full tank pays 200 points instead. Without the tank (the
// level is being torn down) the item is only counted.
void CatchEnergy(AnimatedObject* item, Tank* tank, float panX, int fullEvent, int32_t rectLeft, int32_t rectRight) {
    if (tank != nullptr) {
        // The level is tested before the refill below, so the item that fills the tank earns no
        // bonus; the next one caught while it is still full does.
        if (tank->level < Tank::kFull) {
            PlayWorldSound("liquidflow.wav", panX);
        } else {
            AwardPoints(languageTable.GetText(Text::TankFull), 200, kBonusDelay, "squarepickup8.wav", true, 1);
            gameState.levelRecord.events[fullEvent] += 1;
        }
        // A refill that would pass full fills the tank rather than being refused.
        tank->AddLevel(static_cast<float>(gameState.tankRefill));
    }
    CatchOtherItem(true);
    // The rectangle is given in virtual screen coordinates and converted here. Only its left and
    // right edges differ between the two tanks; the rows 70 to 250 are shared.
    ShatterObject(liquidParticles, *item, VirtualToScreenX(rectLeft), VirtualToScreenY(70), VirtualToScreenX(rectRight),
                  VirtualToScreenY(250), static_cast<float>(pickupShatterSpeedMin),
                  static_cast<float>(pickupShatterSpeedMax), 0);
}

void CatchPoints(int32_t points, const char* sound) {
    // The item's own points are added first; CatchPointItem may then pay a streak bonus on top.
    AddScore(points);
    CatchPointItem();
    PlayWorldSound(sound, -1.0f);
}

}  // namespace

void CatchPointItem() {
    gameState.otherItemStreak = 0;
    gameState.pointItemStreak += 1;
    const int32_t streak = gameState.pointItemStreak;
    // The streak was just raised, so it is at least 1 here and zero cannot pass the test. Paying
    // does not reset it, so the bonus grows: 5 in a row pays 100, 10 pays 200, 15 pays 300.
    if (streak % 5 != 0) return;
    gameState.levelRecord.events[kEventPointItemStreak] += 1;
    AwardPoints(languageTable.GetText(Text::PointStreak), streak * 20, kBonusDelay, "squarepickup4.wav", true, 1);
    ShowHint(HintCategory::Event, kEventPointItemStreak, VirtualToScreenX(320), VirtualToScreenY(60), true);
    RaiseXpSkill(XpSkill::PointStreak, languageTable.GetText(Text::PointStreakSkill));
}

void CatchOtherItem(bool playSound) {
    gameState.pointItemStreak = 0;
    gameState.otherItemStreak += 1;
    // Played for each catch that asks for it, before the streak test can return.
    if (playSound) PlayWorldSound("power1.wav", -1.0f);
    const int32_t streak = gameState.otherItemStreak;
    // As with point items, the count runs on after a bonus: 10 in a row pays 150 and 20 pays 300.
    if (streak % 10 != 0) return;
    gameState.levelRecord.events[kEventOtherItemStreak] += 1;
    AwardPoints(languageTable.GetText(Text::ItemStreak), streak * 15, kBonusDelay, "squarepickup5.wav", true, 1);
    ShowHint(HintCategory::Event, kEventOtherItemStreak, VirtualToScreenX(435), VirtualToScreenY(62), true);
    RaiseXpSkill(XpSkill::ItemStreak, languageTable.GetText(Text::ItemStreakSkill));
}

// Either makes the weapon active or tops up its ammunition. The cannon needs no ammunition, so it
// is selected at once; a kind that is no gun changes nothing.
void Paddle::SelectWeapon(PowerItemKind weapon) {
    if (weapon == PowerItemKind::Cannon) {
        weaponTimer = kCannonSeconds;
        weaponKind = static_cast<uint32_t>(PowerItemKind::Cannon);
        return;
    }
    const int gun = GunOfKind(static_cast<uint32_t>(weapon));
    if (gun < 0) return;
    // Selection needs a full shot's ammunition and a ballCount above 0. Otherwise the item only
    // refills: a laser at 10 is below its cost of 20, goes to 50, and the weapon held before stays
    // with its timer.
    if (gameState.ammo[gun] >= ammoCost[gun] && ballCount > 0) {
        // This must run before the two assignments below, which would make the test true for every
        // item. A gun newly selected gets time but no ammunition; catching the active one again
        // brings both.
        if (weaponTimer > 0.0f && weaponKind == static_cast<uint32_t>(weapon)) RefillAmmo(gun);
        weaponTimer = kGunSeconds;
        weaponKind = static_cast<uint32_t>(weapon);
    } else {
        RefillAmmo(gun);
    }
}

void Paddle::RefillAmmo(int gun) {
    // The check guards the ammoPickup lookup, which happens before AddAmmo can test the index
    // itself.
    if (gun < 0 || gun >= kGunCount) return;
    // The total is capped, so a zapper at 80 gains 20 of its 50. The banner appears even when the
    // gun was already full.
    AddAmmo(gun, ammoPickup[gun]);
    SetBanner(languageTable.GetText(Text::AmmoRefilled), kBannerSeconds);
}

// A null item skips only the particles; the streak, the hint and the ammunition still follow.
void Paddle::CatchGem(int gun, AnimatedObject* item) {
    CatchOtherItem(false);
    ShowHint(HintCategory::General, GeneralHint::Gem, VirtualToScreenX(611), VirtualToScreenY(415), true);
    if (item != nullptr) {
        // Each gun has its own column, 11 virtual pixels apart: 607, 618 and 629 for guns 0, 1 and
        // 2.
        const int32_t left = VirtualToScreenX(607 + 11 * gun);
        const int32_t top = VirtualToScreenY(375);
        ShatterObject(liquidParticles, *item, left, top, left + ScaleToScreenX(8), top + ScaleToScreenY(80),
                      static_cast<float>(pickupShatterSpeedMin), static_cast<float>(pickupShatterSpeedMax), 0);
    }
    AddAmmo(gun, kGemAmmo);
}

// Records the catch, then applies the effect of the item's kind. Each kind handled below counts
// toward exactly one streak, either here or in the helper it calls, so a new case has to choose
// one and must not count twice.
void Paddle::CatchItem(AnimatedObject* item) {
    if (item == nullptr) return;
    // The bound keeps the index inside the record. A kind beyond it goes uncounted but still
    // reaches the switch.
    if (item->kind < static_cast<uint32_t>(kRecordItemKinds)) gameState.levelRecord.itemsCaught[item->kind] += 1;

    switch (static_cast<PowerItemKind>(item->kind)) {
        case PowerItemKind::PaddleFast:
        case PowerItemKind::PaddleSlow:
            // Speed and size items share this timer, so catching one kind also restarts the 15
            // seconds for the other.
            effectTimer = kEffectSeconds;
            // Starting from baseSpeed keeps repeated items from compounding: two fast ones give
            // 1.4 times the base, not 1.96, and a slow one replaces a fast one outright.
            speed = baseSpeed * (IsKind(item, PowerItemKind::PaddleFast) ? kFastPaddle : kSlowPaddle);
            // At once, for the tint: the size class has not changed, so drawing would not rebuild it.
            RebuildImage();
            CatchOtherItem(true);
            break;
        case PowerItemKind::BallFast:
        case PowerItemKind::BallSlow:
        case PowerItemKind::MultiBall:
        case PowerItemKind::MadBall:
        case PowerItemKind::ElectricBall:
            ApplyBallPowerItem(static_cast<PowerItemKind>(item->kind));
            CatchOtherItem(true);
            break;
        case PowerItemKind::RedEnergy:
            CatchEnergy(item, leftTank, static_cast<float>(playfieldLeft), kEventRedWhileFull, 9, 24);
            break;
        case PowerItemKind::BlueEnergy:
            CatchEnergy(item, rightTank, static_cast<float>(playfieldRight), kEventBlueWhileFull, 614, 629);
            break;
        case PowerItemKind::PaddleBig:
        case PowerItemKind::PaddleSmall:
            // The new image is built when the paddle is next drawn.
            sizeClass = IsKind(item, PowerItemKind::PaddleBig) ? 3 : 1;
            // The same timer as for the speed items; speed itself is left as it was.
            effectTimer = kEffectSeconds;
            SpawnParticles(50, static_cast<int32_t>(x), static_cast<int32_t>(y), static_cast<int32_t>(width / 2),
                           static_cast<int32_t>(height / 2), 0, 0.0f, 0.0f, 25.0f);
            CatchOtherItem(true);
            break;
        case PowerItemKind::Auto:
            // Assigned rather than added, as are the other timers here: a second item with 5
            // seconds left gives 20, not 25.
            autoTimer = kAutoSeconds;
            gameState.safetyFloor = 1;
            CatchOtherItem(true);
            break;
        case PowerItemKind::Points100: CatchPoints(100, "powerup1.wav"); break;
        case PowerItemKind::Points200: CatchPoints(200, "powerup2.wav"); break;
        case PowerItemKind::Points500: CatchPoints(500, "powerup3.wav"); break;
        case PowerItemKind::Zapper:
        case PowerItemKind::Gluon:
        case PowerItemKind::Laser:
        case PowerItemKind::Cannon:
            SelectWeapon(static_cast<PowerItemKind>(item->kind));
            CatchOtherItem(true);
            break;
        case PowerItemKind::Emerald:
        case PowerItemKind::Topaz:
        case PowerItemKind::Ruby:
            // The subtraction yields the gun index only while Emerald, Topaz and Ruby stay
            // consecutive in PowerItemKind and in the order of the guns. CatchGem counts the
            // streak silently, so the gem's own sound follows here.
            CatchGem(static_cast<int>(item->kind) - static_cast<int>(PowerItemKind::Emerald), item);
            PlayWorldSound("bellpickup3.wav", x);
            break;
        case PowerItemKind::Tnt:
            RandomizeBrickFuses(0.0f, 1.0f);
            CatchOtherItem(true);
            break;
        case PowerItemKind::Prediction:
            aimGuideTimer = kAimGuideSeconds;
            CatchOtherItem(true);
            break;
        case PowerItemKind::Random: {
            // Gives 50 to 300 in steps of 50; a remainder of 3, for example, pays 200.
            const int32_t points = (Random() % 6 + 1) * 50;
            AddScore(points);
            char text[kBannerTextSize];
            FormatText(text, languageTable.GetText(Text::RandomBonus), points);
            SetBanner(text, kBannerSeconds);
            PlayWorldSound("powerup1.wav", -1.0f);
            // The random bonus counts as a point item, so as the fifth in a row it also earns the
            // streak bonus of 100.
            CatchPointItem();
            break;
        }
        case PowerItemKind::Tractor:
            tractorTimer = kTractorSeconds;
            CatchOtherItem(true);
            break;
        // Any other kind has no effect and leaves both streaks as they were.
        default: break;
    }
}
