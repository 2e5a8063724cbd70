#include "game/effects/particle_pools.h"

#include "game/base/virtual_screen.h"
#include "game/effects/space_gas.h"
#include "game/world/playfield.h"

FixedParticleSystem bonusParticles;
FixedParticleSystem effectParticles;
FixedParticleSystem liquidParticles;
MorphParticles morphParticles;
StarField starField;

AnimatedObject debrisTemplates[kDebrisTemplateCount];

int32_t bonusParticleLimit = 6000;
int32_t effectParticleLimit = 600;
int32_t liquidParticleLimit = 800;
int32_t morphParticleLimit = 600;
int32_t starLimit = 600;
int32_t backgroundDetail = 2;
int32_t pickupShatterSpeedMin = 1000;
int32_t pickupShatterSpeedMax = 2000;

void SetEffectLimits(bool large) {
    // Tiny screens have room for half the stars the size alone would give.
    const float stars = screenWidth < 240 ? 300.0f : 600.0f;
    starLimit = static_cast<int32_t>(ScaleByScreenSize(stars));
    if (large) {
        bonusParticleLimit = 6000;
        effectParticleLimit = 600;
        liquidParticleLimit = 800;
        morphParticleLimit = 600;
        backgroundDetail = 2;
        // The pick-up shatter speeds were tuned on large screens; small ones halve them.
        pickupShatterSpeedMin = 1000;
        pickupShatterSpeedMax = 2000;
    } else {
        bonusParticleLimit = 3000;
        effectParticleLimit = 400;
        liquidParticleLimit = 500;
        morphParticleLimit = 400;
        backgroundDetail = 3;
        pickupShatterSpeedMin = 500;
        pickupShatterSpeedMax = 1000;
    }
}

namespace {

template <class Pool>
void Place(Pool& pool, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t capacity) {
    pool.Clear();
    // The gravity field fades out within a pool's first updates: every level gets the same first
    // push, so that a level plays the same whatever was played before it.
    pool.gravity = kStartGravity;
    pool.clipLeft = left;
    pool.clipTop = top;
    pool.clipRight = right;
    pool.clipBottom = bottom;
    // A refused reservation leaves an empty pool that grows on demand: the effects only get slower.
    pool.particles.SetCapacity(capacity, false);
}

}  // namespace

void ResetParticlePools(bool playfieldOnly) {
    int32_t left = 0, top = 1, right = screenWidth - 1, bottom = screenHeight - 1;
    if (playfieldOnly) {
        left = playfieldLeft;
        top = playfieldTop;
        right = playfieldRight;
        bottom = playfieldBottom;
    }
    Place(bonusParticles, left, top, right, bottom, bonusParticleLimit);
    Place(effectParticles, left + 2, top + 2, right - 2, bottom - 2, effectParticleLimit);
    Place(liquidParticles, 1, 1, screenWidth - 1, screenHeight - 1, liquidParticleLimit);
    Place(starField, playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, starLimit);
    Place(morphParticles, playfieldLeft, playfieldTop, playfieldRight, playfieldBottom, morphParticleLimit);
    spaceGas.Clear();
    spaceGas.gravity = kStartGravity;
    spaceGas.clipLeft = spaceGas.viewLeft = playfieldLeft;
    spaceGas.clipTop = spaceGas.viewTop = playfieldTop;
    spaceGas.clipRight = spaceGas.viewRight = playfieldRight;
    spaceGas.clipBottom = spaceGas.viewBottom = playfieldBottom;
}
