/*
 * Moves, ages and removes short-lived particles in two pools that follow the same scheme, one in
 * floats and one in Fixed64 values. Emit appends a particle and reports it to OnAdded, which by
 * default culls the pool back to maxCount. Update moves each particle and drops those that leave
 * the clip rectangle, outlive their life or are refused by UpdateParticle. Callbacks may emit
 * while a pool is being walked, so busy_ holds culling off until the walk is done.
 */
#include "engine/graphics/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

// The integer part of a float coordinate, truncated toward zero, or false when it has none that
// fits (far out, infinite or NaN): such a particle is outside every rectangle.
bool IntegerPart(float f, int32_t& out) {
    const double d = f;
    // The lower bound is one further out because -2147483648.5 still truncates to a valid int32_t.
    // NaN fails both comparisons, hence the negated test.
    if (!(d > -2147483649.0 && d < 2147483648.0)) return false;
    out = static_cast<int32_t>(d);
    return true;
}

template <typename T>
bool Inside(T x, T y, int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return x >= left && x < right && y >= top && y < bottom;
}

// NaN would break the strict ordering that the sort needs, so it counts as infinitely old and is
// culled among the first.
float AgeKey(const Particle& p) { return std::isnan(p.age) ? INFINITY : p.age; }
int64_t AgeKey(const FixedParticle& p) { return p.age.value; }

// The particles to cull: n = count - keep, or count - maxCount when keep is 0.
int CullCount(int count, int32_t keep, int32_t maxCount) {
    int64_t n = 0;
    // A pool already within keep still falls through to maxCount: count 80, keep 100 and maxCount
    // 50 cull 30. With count 120 the same limits cull only 20, because keep is looked at first. A
    // maxCount of 0 means no limit.
    if (keep != 0 && count > keep) {
        n = static_cast<int64_t>(count) - keep;
    } else if (maxCount != 0 && count > maxCount) {
        n = static_cast<int64_t>(count) - maxCount;
    }
    return static_cast<int>(std::min<int64_t>(n, count));  // a negative keep cannot ask for more
}

// Removes the n oldest particles of the pool, each after remove (the pool's OnRemove) has seen it.
// The chosen slots are removed from the highest down, so the moves of unordered removal never
// carry a chosen particle into a slot that is still to be removed, even when remove emits.
template <typename P, typename Remove>
void CullOldestOf(Array<P>& particles, int n, Remove remove) {
    if (n <= 0) return;
    const int count = particles.Count();
    auto older = [&](int32_t a, int32_t b) {
        const auto ageA = AgeKey(particles[a]);
        const auto ageB = AgeKey(particles[b]);
        // Equal ages fall back to the lower slot, so the choice does not depend on how the sort
        // treats ties.
        return ageA != ageB ? ageA > ageB : a < b;
    };

    Array<int32_t> order;
    if (n > 1 && order.SetSize(count, false)) {
        for (int32_t i = 0; i < count; ++i) order[i] = i;
        // Only the n oldest need to be found, so the rest of the order stays unsorted.
        std::partial_sort(order.begin(), order.begin() + n, order.end(), older);
        std::sort(order.begin(), order.begin() + n, [](int32_t a, int32_t b) { return a > b; });
        for (int k = 0; k < n; ++k) remove(order[k]);
        return;
    }
    // One particle (the usual cull after an emission), or no memory for the order: pick the
    // oldest of what is left each time.
    for (int k = 0; k < n && particles.Count() > 0; ++k) {
        int32_t oldest = 0;
        // Count is read afresh because each removal shrinks the pool and its callback may add to
        // it.
        for (int32_t i = 1; i < particles.Count(); ++i) {
            if (older(i, oldest)) oldest = i;
        }
        remove(oldest);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// ParticleSystem

ParticleSystem::ParticleSystem() { particles.SetGrowBy(kGrowBy); }

// Passing 0 leaves maxCount as the only limit. During a walk busy_ is set and the call does
// nothing.
void ParticleSystem::OnAdded(Particle& /*particle*/) { CullOldest(0); }

void ParticleSystem::OnRemove(Particle& /*particle*/) {}

// Returning true makes Update remove the particle.
bool ParticleSystem::UpdateParticle(Particle& /*particle*/, float /*dt*/) { return false; }

void ParticleSystem::Clear() {
    const int present = particles.Count();
    busy_ = true;
    // The bound taken beforehand ends the loop even when each OnRemove emits a new particle.
    for (int i = 0; i < present && i < particles.Count(); ++i) {
        // OnRemove gets a copy because an emission inside it may grow the array and move its
        // storage.
        Particle copy = particles[i];
        OnRemove(copy);
    }
    busy_ = false;
    particles.Free();
}

void ParticleSystem::RemoveSwap(int& index) {
    Particle copy = particles[index];
    OnRemove(copy);
    particles.RemoveSwap(index);
}

void ParticleSystem::Emit(float x, float y, float vx, float vy, uint16_t colour, float life, uint32_t extra) {
    Particle p;
    p.x = x;
    p.y = y;
    p.vx = vx;
    p.vy = vy;
    p.colour = colour;
    p.age = 0;
    p.life = life;
    p.extra = extra;
    p.reserved = 0;
    // When the array cannot take the particle it is dropped and OnAdded is not called.
    if (!particles.Add(p)) return;
    OnAdded(particles[particles.Count() - 1]);
}

void ParticleSystem::Update(float dt, float ax, float ay) {
    const bool accelerate = ax != 0 || ay != 0;
    const bool falling = gravity != 0;
    if (falling) gravity = gravity * dt;
    if (accelerate) {
        ax = ax * dt;
        ay = ay * dt;
    }
    // A cull started by an emission inside a callback would rearrange slots under the index i.
    busy_ = true;
    // Count is read on each pass, so particles emitted by callbacks are appended within reach of
    // this same loop.
    for (int i = 0; i < particles.Count(); ++i) {
        Particle& p = particles[i];
        if (accelerate) {
            // Velocity changes before position, so the new speed already counts in this step: vx
            // 2, ax 4 and dt 0.5 give vx 4 and move x by 2.
            p.vx += ax;
            p.vy += ay;
        }
        if (falling) p.vy += gravity;
        p.x += p.vx * dt;
        p.y += p.vy * dt;
        p.age += dt;

        int32_t ix = 0, iy = 0;
        const bool inside =
            IntegerPart(p.x, ix) && IntegerPart(p.y, iy) && Inside(ix, iy, clipLeft, clipTop, clipRight, clipBottom);
        // A particle whose age equals its life stays, and a NaN age is removed. UpdateParticle
        // runs last, only for particles otherwise kept; it may emit, so p must not be used after
        // it, and removal goes by index.
        if (!inside || !(p.age <= p.life) || UpdateParticle(p, dt)) RemoveSwap(i);
    }
    busy_ = false;
    // Particles emitted by the callbacks meanwhile were not culled.
    if (maxCount != 0) CullOldest(0);
}

void ParticleSystem::CullOldest(int32_t keep) {
    // Stops re-entry: OnRemove may emit, and OnAdded would then start a second cull inside this
    // one.
    if (busy_) return;
    busy_ = true;
    CullOldestOf(particles, CullCount(particles.Count(), keep, maxCount), [this](int32_t slot) {
        Particle copy = particles[slot];
        OnRemove(copy);
        particles.RemoveSwap(slot);
    });
    busy_ = false;
}

// ---------------------------------------------------------------------------------------------
// FixedParticleSystem

FixedParticleSystem::FixedParticleSystem() { particles.SetGrowBy(kGrowBy); }

void FixedParticleSystem::OnAdded(FixedParticle& /*particle*/) { CullOldest(0); }

void FixedParticleSystem::OnRemove(FixedParticle& /*particle*/) {}

bool FixedParticleSystem::UpdateParticle(FixedParticle& /*particle*/, float /*dt*/) { return false; }

void FixedParticleSystem::Clear() {
    const int present = particles.Count();
    busy_ = true;
    for (int i = 0; i < present && i < particles.Count(); ++i) {
        FixedParticle copy = particles[i];
        OnRemove(copy);
    }
    busy_ = false;
    particles.Free();
}

void FixedParticleSystem::RemoveAt(int32_t& index) {
    if (index < 0 || index >= particles.Count()) return;
    FixedParticle copy = particles[index];
    const bool wasBusy = busy_;
    busy_ = true;
    OnRemove(copy);
    // Restored rather than cleared, because Update calls this with busy_ already set and still
    // needs it for the rest of its walk.
    busy_ = wasBusy;
    particles.RemoveSwap(index);
}

void FixedParticleSystem::Emit(float x, float y, float vx, float vy, uint16_t colour, float life, float extra) {
    FixedParticle p;
    p.x = Fixed64::FromFloat(x);
    p.y = Fixed64::FromFloat(y);
    p.vx = Fixed64::FromFloat(vx);
    p.vy = Fixed64::FromFloat(vy);
    p.colour = colour;
    p.age = Fixed64(0);
    p.life = Fixed64::FromFloat(life);
    p.extra = Fixed64::FromFloat(extra);
    p.reserved = 0;
    if (!particles.Add(p)) return;
    OnAdded(particles[particles.Count() - 1]);
}

void FixedParticleSystem::Update(float dt, float ax, float ay) {
    const bool accelerate = ax != 0 || ay != 0;
    const bool falling = gravity != 0;
    if (falling) gravity = gravity * dt;
    // The step values are converted once, ahead of the loop, so every particle gets identical
    // increments.
    const Fixed64 step = Fixed64::FromFloat(dt);
    const Fixed64 fall = Fixed64::FromFloat(gravity);
    const Fixed64 pushX = accelerate ? Fixed64::FromFloat(ax * dt) : Fixed64(0);
    const Fixed64 pushY = accelerate ? Fixed64::FromFloat(ay * dt) : Fixed64(0);
    busy_ = true;
    for (int32_t i = 0; i < particles.Count(); ++i) {
        FixedParticle& p = particles[i];
        if (accelerate) {
            p.vx.Add(pushX);
            p.vy.Add(pushY);
        }
        if (falling) p.vy.Add(fall);
        p.x.Add(Fixed64::Mul(p.vx, step));
        p.y.Add(Fixed64::Mul(p.vy, step));
        p.age.Add(step);

        // The shift rounds down where the float pool truncates toward zero: with clipLeft 0, a
        // particle at -0.5 is outside here but still inside there.
        const int64_t ix = p.x.value >> Fixed64::kFractionBits;
        const int64_t iy = p.y.value >> Fixed64::kFractionBits;
        const bool inside = Inside<int64_t>(ix, iy, clipLeft, clipTop, clipRight, clipBottom);
        if (!inside || Fixed64::IsGreater(p.age, p.life) || UpdateParticle(p, dt)) RemoveAt(i);
    }
    // Must be cleared before the cull below, which returns at once while busy_ is set.
    busy_ = false;
    if (maxCount != 0) CullOldest(0);
}

void FixedParticleSystem::CullOldest(int32_t keep) {
    if (busy_) return;
    busy_ = true;
    CullOldestOf(particles, CullCount(particles.Count(), keep, maxCount), [this](int32_t slot) {
        FixedParticle copy = particles[slot];
        OnRemove(copy);
        particles.RemoveSwap(slot);
    });
    busy_ = false;
}
