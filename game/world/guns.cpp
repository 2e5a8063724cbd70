/*
 * Fires the paddle's selected weapon and keeps the ammunition the guns draw on. Paddle::FireWeapon
 * runs its checks in a fixed order: play started, weapon time left, cannon, known gun, enough
 * ammunition. Only then does it shoot and charge the gun. One gun index selects the row in
 * kGunShots, ammoCost and gameState.ammo alike, and GunOfKind and KindOfGun translate between that
 * index and the item kinds.
 */
#include "game/world/guns.h"

#include "engine/ui/language_table.h"
#include "game/base/game_state.h"
#include "game/play/banner.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/paddle.h"
#include "game/world/projectile.h"

namespace {

// How each gun fires: its shot's animation, the shot's virtual speed, its sound, and the text
// shown when a shot's worth of ammunition is missing.
struct GunShot {
    const char* pattern;
    int32_t frames;
    float framesPerSecond;
    float speed;
    const char* sound;
    int shortText;
};

// Row order is the index GunOfKind returns, so a reordered row would give a gun another gun's
// shot.
constexpr GunShot kGunShots[kGunCount] = {
    {"effects\\bullet00.bmp", 6, 30.0f, 350.0f, "vap.wav", 354},
    {"effects\\gluon00.bmp", 6, 30.0f, 250.0f, "xurincoming.wav", 355},
    {"effects\\laser00.bmp", 6, 30.0f, 400.0f, "whitelaser3.wav", 356},
};
constexpr GunShot kCannonShot = {"effects\\cannon shot00.bmp", 2, 3.0f, 200.0f, "vap.wav", 0};
constexpr float kZapperOffset = 0.4f;  // the zapper's two barrels, as a share of the paddle's width
constexpr float kShortBannerSeconds = 10.0f;

void Fire(Paddle* paddle, const GunShot& shot, PowerItemKind kind, float xOffset) {
    SpawnProjectile(paddle, shot.pattern, shot.speed, xOffset, kind, shot.frames, shot.framesPerSecond);
}

}  // namespace

int GunOfKind(uint32_t kind) {
    switch (static_cast<PowerItemKind>(kind)) {
        case PowerItemKind::Zapper: return 0;
        case PowerItemKind::Gluon: return 1;
        case PowerItemKind::Laser: return 2;
        default: return -1;
    }
}

PowerItemKind KindOfGun(int gun) {
    static constexpr PowerItemKind kKinds[kGunCount] = {PowerItemKind::Zapper, PowerItemKind::Gluon,
                                                        PowerItemKind::Laser};
    // An index out of range falls back to the zapper, so the array is never read past its ends.
    return kKinds[gun >= 0 && gun < kGunCount ? gun : 0];
}

void AddAmmo(int gun, int32_t amount) {
    if (gun < 0 || gun >= kGunCount) return;
    int32_t ammo = static_cast<int32_t>(gameState.ammo[gun]) + amount;
    // Both limits apply before the cast to a byte: 70 held plus 50 makes 120, stored as 100.
    if (ammo > kMaxAmmo) ammo = kMaxAmmo;
    if (ammo < 0) ammo = 0;
    gameState.ammo[gun] = static_cast<uint8_t>(ammo);
}

void SetAmmo(const uint8_t (&carried)[kGunCount]) {
    for (int gun = 0; gun < kGunCount; ++gun) {
        gameState.ammo[gun] = carried[gun] > kMaxAmmo ? static_cast<uint8_t>(kMaxAmmo) : carried[gun];
    }
}

// False means only that the weapon's time has run out. Every other path returns true, even when
// nothing was fired.
bool Paddle::FireWeapon() {
    if (!playStarted) return true;
    if (weaponTimer <= 0.0f) {
        weaponKind = 0;
        return false;
    }
    if (weaponKind == static_cast<uint32_t>(PowerItemKind::Cannon)) {
        Fire(this, kCannonShot, PowerItemKind::Cannon, 0.0f);
        PlayWorldSound(kCannonShot.sound, -1.0f);
        // A new ball may be started only a while after the cannon's shot.
        newBallHoldTime = 0.0f;
        // The cannon fires once: with kind and timer cleared, the next call during play ends at
        // the timer check.
        weaponKind = 0;
        weaponTimer = 0.0f;
        return true;
    }
    const int gun = GunOfKind(weaponKind);
    if (gun < 0) return true;
    const GunShot& shot = kGunShots[gun];
    // The laser costs 20, so 19 is refused and 20 fires, leaving 0. A refusal keeps the weapon
    // selected.
    if (gameState.ammo[gun] < ammoCost[gun]) {
        SetBanner(languageTable.GetText(shot.shortText), kShortBannerSeconds);
        PlayWorldSound("panel3.wav", -1.0f);
        return true;
    }
    if (gun == 0) {
        // Two shots for one charge: a paddle 100 wide fires at offsets -40 and 40.
        Fire(this, shot, PowerItemKind::Zapper, -kZapperOffset * width);
        Fire(this, shot, PowerItemKind::Zapper, kZapperOffset * width);
    } else {
        Fire(this, shot, KindOfGun(gun), 0.0f);
    }
    PlayWorldSound(shot.sound, -1.0f);
    AddAmmo(gun, -ammoCost[gun]);
    return true;
}
