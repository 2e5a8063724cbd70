#pragma once

#include <cstdint>

#include "game/world/power_item.h"

// The three guns that use ammunition (the cannon uses none) and the ammunition they carry in
// gameState.ammo: what a shot costs, what a gun item adds and the gem that tops it up. Ammunition
// always lies in 0..100.

inline constexpr int kGunCount = 3;  // 0 zapper, 1 gluon, 2 laser
inline constexpr int32_t kMaxAmmo = 100;
inline constexpr int32_t kGemAmmo = 5;  // a gem adds this to its gun

// Ammunition per shot and per gun item caught, by gun.
inline constexpr int32_t ammoCost[kGunCount] = {2, 5, 20};
inline constexpr int32_t ammoPickup[kGunCount] = {50, 50, 40};

// The gun of an item kind (Zapper 0, Gluon 1, Laser 2); -1 for every other kind, the cannon included.
int GunOfKind(uint32_t kind);
// The item kind of a gun.
PowerItemKind KindOfGun(int gun);

// Adds to (or, negative, takes from) the gun's ammunition, counted in a type wide enough that
// nothing wraps, and keeps the result to 0..100. Nothing for a gun outside 0..2.
void AddAmmo(int gun, int32_t amount);
// The ammunition carried into a level (a saved game's bytes, which a hand-edited file may push
// past 100), kept to 0..100.
void SetAmmo(const uint8_t (&carried)[kGunCount]);
