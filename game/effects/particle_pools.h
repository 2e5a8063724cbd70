#pragma once

#include <cstdint>

#include "engine/graphics/particle_system.h"
#include "game/world/game_object.h"

// The game screen's particle pools and the effect budgets that the screen size chooses. The pools
// are static objects that live for the whole run; every game set-up places them on the play field
// and reserves their capacity, so that emitting during play never grows a pool.

// Shattered images (floating messages, the saucer shot down); fixed point, drift-free.
extern FixedParticleSystem bonusParticles;
// Particle bursts of hits and breaks.
extern FixedParticleSystem effectParticles;
// The liquid pixels that pour into the tanks.
extern FixedParticleSystem liquidParticles;
// Brick-to-item morphs and the paddle assembling itself at level start (float particles).
extern ParticleSystem morphParticles;
// The falling stars behind the play field (the star field layer fills and draws it).
extern FixedParticleSystem starField;

// The animated sparks a particle burst leaves behind: "effects\aspark500.bmp",
// "effects\abrspark00.bmp" and "effects\aspark00.bmp", loaded by game set-up.
inline constexpr int kDebrisTemplateCount = 3;
extern AnimatedObject debrisTemplates[kDebrisTemplateCount];

// Capacities and budgets, set by every game set-up (SetEffectLimits). Until then they hold the
// large-screen values.
extern int32_t bonusParticleLimit;
extern int32_t effectParticleLimit;
extern int32_t liquidParticleLimit;
extern int32_t morphParticleLimit;
extern int32_t starLimit;              // capacity of starField; bounds the background layers
extern int32_t backgroundDetail;       // background layers
extern int32_t pickupShatterSpeedMin;  // ammunition pick-up shatter speeds
extern int32_t pickupShatterSpeedMax;

// The budgets for the current screen: large: the front end's screen is wider than 320 (IsLargeScreen);
// starLimit follows screenWidth and screenHeight.
void SetEffectLimits(bool large);

// Frees every pool's particles, sets the clip rectangles for the current screen and play field and
// reserves each pool's capacity at its limit. playfieldOnly: the bonus pool is kept to the play
// field (the frames that present only the play field would leave its pixels on the border).
void ResetParticlePools(bool playfieldOnly);
