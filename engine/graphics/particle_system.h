#pragma once

#include <cstdint>

#include "engine/core/array.h"
#include "engine/core/fixed64.h"

// Pools of moving points for the visual effects. Each pool moves its particles by their velocities
// every update, applies a common acceleration and its gravity value, ages them, and removes those
// that leave the clip rectangle or outlive their life; a derived effect decides about the others
// (UpdateParticle) and learns of every removal (OnRemove). The pools draw nothing.
//
// Removal is unordered: the last particle moves into the freed slot, so no pass ever shifts the
// pool. OnRemove is called exactly once for every particle that leaves the pool by an update, a
// cull or RemoveAt, and once for every particle present when Clear starts. It receives a copy of
// the particle, so it may emit new particles (the pool may then reallocate) without reading freed
// memory.

struct Particle {
    float x = 0, y = 0;     // screen pixels
    float vx = 0, vy = 0;   // pixels per second
    uint16_t colour = 0;    // 565, or another 16-bit value of the effect
    float age = 0;          // seconds since emission
    float life = 0;         // seconds the particle may live
    uint32_t extra = 0;     // the effect's own value, kept unchanged
    uint32_t reserved = 0;  // 0 at emission; the pool never reads it
};

// The same in 40.24 fixed point, for effects whose motion must not drift.
struct FixedParticle {
    Fixed64 x, y;
    Fixed64 vx, vy;
    uint16_t colour = 0;
    Fixed64 age;
    Fixed64 life;
    Fixed64 extra;
    uint64_t reserved = 0;
};

// What a pool's gravity field starts at (see Update).
inline constexpr float kStartGravity = 0.2f;

class ParticleSystem {
public:
    static constexpr int kGrowBy = 128;

    ParticleSystem();
    virtual ~ParticleSystem() = default;

    // Called on every new particle, at the end of the pool. The default enforces maxCount, which
    // may remove particles: the reference is not to be used after calling the base.
    virtual void OnAdded(Particle& particle);
    virtual void OnRemove(Particle& particle);
    // True removes the particle.
    virtual bool UpdateParticle(Particle& particle, float dt);
    // OnRemove for every particle present, then the pool's storage is freed. Particles that those
    // calls emit are freed with the rest, without an OnRemove of their own.
    virtual void Clear();

    // Appends a particle of age 0 and hands it to OnAdded; nothing when the pool cannot grow.
    void Emit(float x, float y, float vx, float vy, uint16_t colour, float life, uint32_t extra);
    // One time step of dt seconds with the acceleration (ax, ay) in pixels per second squared.
    // The gravity field is replaced by gravity * dt on every call while it is not 0: it only gives a
    // small first push and fades out within a few updates.
    void Update(float dt, float ax, float ay);
    // Removes the oldest particles (equal ages: the lower slot first) down to keep, or when keep is
    // 0 down to maxCount (when that is set).
    void CullOldest(int32_t keep);

    Array<Particle> particles;
    // A particle whose integer position leaves [clipLeft, clipRight) x [clipTop, clipBottom) is
    // removed. Empty until the owner sets it: a pool nobody placed keeps nothing.
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    float gravity = kStartGravity;
    int32_t maxCount = 0;  // 0: unlimited

private:
    void RemoveSwap(int& index);
    // Inside an update, a cull or a clear. A cull asked for meanwhile (an emission from a callback)
    // is skipped, so that no slot moves under the running loop; an update culls once at its end.
    bool busy_ = false;
};

class FixedParticleSystem {
public:
    static constexpr int kGrowBy = 128;

    FixedParticleSystem();
    virtual ~FixedParticleSystem() = default;

    virtual void OnAdded(FixedParticle& particle);
    virtual void OnRemove(FixedParticle& particle);
    virtual bool UpdateParticle(FixedParticle& particle, float dt);
    virtual void Clear();

    // Every value (extra too) becomes fixed point by multiplying by 2^24 and truncating toward 0.
    void Emit(float x, float y, float vx, float vy, uint16_t colour, float life, float extra);
    // As ParticleSystem::Update, in fixed point: the per-call floats are converted once; the
    // bounds test takes the integer parts rounded toward minus infinity, so x = -0.5 lies at -1.
    void Update(float dt, float ax, float ay);
    void CullOldest(int32_t keep);
    // OnRemove, then unordered removal; index steps back by one so that a loop that increments it
    // next visits the particle moved into the slot. Nothing when index is outside the pool.
    void RemoveAt(int32_t& index);

    Array<FixedParticle> particles;
    int32_t clipLeft = 0, clipTop = 0, clipRight = 0, clipBottom = 0;
    float gravity = kStartGravity;
    int32_t maxCount = 0;

private:
    bool busy_ = false;  // as in ParticleSystem
};
