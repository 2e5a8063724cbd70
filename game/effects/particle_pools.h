#pragma once

#include <cstdint>

#include "engine/graphics/image.h"
#include "engine/graphics/particle_system.h"
#include "game/effects/star_field.h"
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
// Brick-to-item morphs and the paddle assembling itself at level start (float particles). A morph
// particle's colour is its start colour and its extra word its end colour (565).
class MorphParticles : public ParticleSystem {
public:
    // Picture a, its top-left pixel at (x + aOffsetX, y + aOffsetY), flies into picture b at
    // (x + bOffsetX, y + bOffsetY) over seconds: the pixels are paired by scaling (a b twice as large
    // takes a 2 x 2 block of particles from each a pixel), an empty pixel of a pair is replaced by the first opaque
    // one on its way to its picture's centre, and every particle lands on its b pixel as its life
    // ends. An empty picture or no time gives nothing. The pool is not bounded here: callers leave
    // room first.
    static void MorphImages(MorphParticles& pool, int32_t x, int32_t y, int32_t aOffsetX, int32_t aOffsetY,
                            int32_t bOffsetX, int32_t bOffsetY, const Image& a, const Image& b, float seconds);
};
extern MorphParticles morphParticles;
// The falling stars behind the play field (the background layers fill and draw it).
extern StarField starField;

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
// reserves each pool's capacity at its limit (the space gas, which holds a few clouds, gets the play
// field as its clip and view rectangle and no reserve). playfieldOnly: the bonus pool is kept to the play
// field (the frames that present only the play field would leave its pixels on the border).
void ResetParticlePools(bool playfieldOnly);
