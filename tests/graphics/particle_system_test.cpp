#include "engine/graphics/particle_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Both pools seen through one set of helpers, so each behaviour is tested on both.
double X(const Particle& p) { return p.x; }
double Y(const Particle& p) { return p.y; }
double Vy(const Particle& p) { return p.vy; }
double Age(const Particle& p) { return p.age; }
int Id(const Particle& p) { return static_cast<int>(p.extra); }
void SetAge(Particle& p, double age) { p.age = static_cast<float>(age); }

double FromFixed(Fixed64 f) { return static_cast<double>(f.value) / Fixed64::kOne; }
double X(const FixedParticle& p) { return FromFixed(p.x); }
double Y(const FixedParticle& p) { return FromFixed(p.y); }
double Vy(const FixedParticle& p) { return FromFixed(p.vy); }
double Age(const FixedParticle& p) { return FromFixed(p.age); }
int Id(const FixedParticle& p) { return static_cast<int>(p.extra.value >> Fixed64::kFractionBits); }
void SetAge(FixedParticle& p, double age) { p.age = Fixed64(static_cast<int64_t>(age * Fixed64::kOne)); }

// A pool that records its callbacks; UpdateParticle refuses the ids in `refuse`, and `onRemove`
// lets a test act as an effect would (a star field respawns from it).
template <typename Base>
class Recording : public Base {
public:
    using P = std::remove_reference_t<decltype(std::declval<Base>().particles[0])>;

    Recording() {
        this->clipLeft = -1000;
        this->clipTop = -1000;
        this->clipRight = 1000;
        this->clipBottom = 1000;
        this->gravity = 0;
    }
    void OnAdded(P& p) override {
        ++added;
        Base::OnAdded(p);
    }
    void OnRemove(P& p) override {
        removed.push_back(Id(p));
        if (onRemove) onRemove(p);
    }
    bool UpdateParticle(P& p, float dt) override {
        updated.push_back(Id(p));
        lastDt = dt;
        return refuse.count(Id(p)) != 0;
    }
    void Add(float x, float y, float vx, float vy, float life, int id) { this->Emit(x, y, vx, vy, 0x1234, life, id); }
    std::vector<int> Ids() const {
        std::vector<int> ids;
        for (const P& p : this->particles) ids.push_back(Id(p));
        return ids;
    }

    int added = 0;
    std::vector<int> removed;
    std::vector<int> updated;
    std::set<int> refuse;
    float lastDt = 0;
    std::function<void(P&)> onRemove;
};

template <typename Base>
class ParticlePool : public ::testing::Test {
protected:
    Recording<Base> pool;
};

using PoolTypes = ::testing::Types<ParticleSystem, FixedParticleSystem>;
TYPED_TEST_SUITE(ParticlePool, PoolTypes);

TYPED_TEST(ParticlePool, StartsEmptyWithItsGravityAndAClipRectangleThatHoldsNothing) {
    TypeParam fresh;
    EXPECT_EQ(fresh.particles.Count(), 0);
    EXPECT_EQ(fresh.particles.GrowBy(), 128);
    EXPECT_EQ(fresh.maxCount, 0);
    EXPECT_FLOAT_EQ(fresh.gravity, 0.2f);
    // Until the owner places the pool, nothing survives an update.
    fresh.Emit(0, 0, 0, 0, 0, 10, 0);
    fresh.Update(0.01f, 0, 0);
    EXPECT_EQ(fresh.particles.Count(), 0);
}

TYPED_TEST(ParticlePool, EmitStoresTheParticleAndAnnouncesIt) {
    this->pool.Add(1.5f, -2.25f, 3, 4, 2.5f, 7);
    ASSERT_EQ(this->pool.particles.Count(), 1);
    const auto& p = this->pool.particles[0];
    EXPECT_EQ(X(p), 1.5);
    EXPECT_EQ(Y(p), -2.25);
    EXPECT_EQ(Vy(p), 4);
    EXPECT_EQ(Age(p), 0);
    EXPECT_EQ(Id(p), 7);
    EXPECT_EQ(p.colour, 0x1234);
    EXPECT_EQ(p.reserved, 0u);
    EXPECT_EQ(this->pool.added, 1);
}

TYPED_TEST(ParticlePool, UpdateMovesAgesAndAccelerates) {
    this->pool.Add(10, 10, 100, 0, 5, 0);
    this->pool.Update(0.03f, 0, 0);
    const auto& p = this->pool.particles[0];
    EXPECT_NEAR(X(p), 13, 1e-5);
    EXPECT_NEAR(Y(p), 10, 1e-5);
    EXPECT_NEAR(Age(p), 0.03, 1e-6);
    EXPECT_FLOAT_EQ(this->pool.lastDt, 0.03f);

    // The acceleration is scaled by dt; the gravity field shrinks by dt on every call and its new
    // value is added to vy.
    this->pool.gravity = 0.2f;
    this->pool.Update(0.1f, 0, 30);
    EXPECT_FLOAT_EQ(this->pool.gravity, 0.02f);
    EXPECT_NEAR(Vy(this->pool.particles[0]), 3 + 0.02, 1e-5);
    this->pool.Update(0.1f, 0, 0);
    EXPECT_FLOAT_EQ(this->pool.gravity, 0.002f);
    EXPECT_NEAR(Vy(this->pool.particles[0]), 3.022, 1e-5);
}

TYPED_TEST(ParticlePool, AParticleLivesUntilItsAgePassesItsLife) {
    this->pool.Add(0, 0, 0, 0, 1, 1);
    for (int step = 0; step < 4; ++step) this->pool.Update(0.25f, 0, 0);
    EXPECT_EQ(Age(this->pool.particles[0]), 1.0);  // exactly its life: still there
    EXPECT_TRUE(this->pool.removed.empty());
    this->pool.Update(0.25f, 0, 0);
    EXPECT_EQ(this->pool.particles.Count(), 0);
    EXPECT_EQ(this->pool.removed, std::vector<int>{1});
}

TYPED_TEST(ParticlePool, LeavingTheClipRectangleRemovesTheParticle) {
    this->pool.clipLeft = 0;
    this->pool.clipTop = 0;
    this->pool.clipRight = 100;
    this->pool.clipBottom = 50;
    const bool fixed = std::is_same_v<TypeParam, FixedParticleSystem>;
    const struct {
        float x, y;
        bool stays;
    } cases[] = {
        {0, 0, true},
        {99.9f, 49.9f, true},
        {100, 10, false},
        {10, 50, false},
        {10, -1, false},
        // The float pool truncates toward zero, the fixed pool rounds toward minus infinity.
        {-0.5f, 10, !fixed},
        {10, -0.5f, !fixed},
        {1e30f, 10, false},
        {-1e30f, 10, false},
        {INFINITY, 10, false},
        {NAN, 10, fixed},  // NaN is 0 in fixed point
    };
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) this->pool.Add(cases[i].x, cases[i].y, 0, 0, 10, i);
    this->pool.Update(0.001f, 0, 0);
    for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
        const auto ids = this->pool.Ids();
        const bool present = std::find(ids.begin(), ids.end(), i) != ids.end();
        EXPECT_EQ(present, cases[i].stays) << "case " << i;
    }
}

TYPED_TEST(ParticlePool, RemovalMovesTheLastParticleIntoTheSlotWhichIsUpdatedNext) {
    for (int id = 0; id < 4; ++id) this->pool.Add(0, 0, 0, 0, 10, id);
    this->pool.refuse = {1};
    this->pool.Update(0.5f, 0, 0);
    EXPECT_EQ(this->pool.Ids(), (std::vector<int>{0, 3, 2}));
    EXPECT_EQ(this->pool.updated, (std::vector<int>{0, 1, 3, 2}));  // each updated exactly once
    EXPECT_EQ(this->pool.removed, std::vector<int>{1});
    for (const auto& p : this->pool.particles) EXPECT_EQ(Age(p), 0.5);
}

TYPED_TEST(ParticlePool, ClearTellsOfEveryParticleAndFreesThePool) {
    for (int id = 0; id < 5; ++id) this->pool.Add(0, 0, 0, 0, 10, id);
    this->pool.Clear();
    EXPECT_EQ(this->pool.removed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(this->pool.particles.Count(), 0);
    EXPECT_EQ(this->pool.particles.Capacity(), 0);
}

TYPED_TEST(ParticlePool, MaxCountCullsTheOldestAtEachEmission) {
    this->pool.maxCount = 3;
    for (int id = 0; id < 3; ++id) this->pool.Add(0, 0, 0, 0, 10, id);
    SetAge(this->pool.particles[0], 1);
    SetAge(this->pool.particles[1], 3);
    SetAge(this->pool.particles[2], 2);
    this->pool.Add(0, 0, 0, 0, 10, 3);
    EXPECT_EQ(this->pool.removed, std::vector<int>{1});
    EXPECT_EQ(this->pool.particles.Count(), 3);

    // Equal ages: the lower slot goes first.
    Recording<TypeParam> young;
    young.maxCount = 3;
    for (int id = 0; id < 4; ++id) young.Add(0, 0, 0, 0, 10, id);
    EXPECT_EQ(young.removed, std::vector<int>{0});
    EXPECT_EQ(young.Ids(), (std::vector<int>{3, 1, 2}));
}

TYPED_TEST(ParticlePool, CullOldestKeepsTheYoungest) {
    const double ages[] = {5, 1, 5, 3, 0, 2};
    for (int id = 0; id < 6; ++id) {
        this->pool.Add(0, 0, 0, 0, 10, id);
        SetAge(this->pool.particles[id], ages[id]);
    }
    this->pool.CullOldest(3);
    EXPECT_EQ(std::set<int>(this->pool.removed.begin(), this->pool.removed.end()), (std::set<int>{0, 2, 3}));
    EXPECT_EQ(this->pool.removed.size(), 3u);
    const auto left = this->pool.Ids();
    EXPECT_EQ(std::set<int>(left.begin(), left.end()), (std::set<int>{1, 4, 5}));

    this->pool.CullOldest(3);  // nothing above keep: nothing happens
    EXPECT_EQ(this->pool.removed.size(), 3u);
    this->pool.CullOldest(-5);  // a negative keep cannot remove more than there is
    EXPECT_EQ(this->pool.particles.Count(), 0);
    EXPECT_EQ(this->pool.removed.size(), 6u);
}

TYPED_TEST(ParticlePool, AnEffectMayEmitFromOnRemove) {
    // A star field: every star that leaves is replaced at once, so the pool keeps its size. 256
    // stars fill the pool's storage exactly, so the first replacement reallocates it mid-update.
    this->pool.clipTop = 0;
    this->pool.clipBottom = 100;
    int respawned = 0;
    this->pool.onRemove = [&](auto&) { this->pool.Add(0, 0, 0, 150, 10, 1000 + respawned++); };
    for (int id = 0; id < 256; ++id) this->pool.Add(0, 99, 0, 150, 10, id);
    ASSERT_EQ(this->pool.particles.Capacity(), 256);
    this->pool.Update(0.1f, 0, 0);
    EXPECT_EQ(this->pool.removed.size(), 256u);
    EXPECT_EQ(this->pool.particles.Count(), 256);
    for (const auto& p : this->pool.particles) EXPECT_GE(Id(p), 1000);

    // With a size limit as well: the culls that the replacements ask for wait for the end of the
    // update, so no slot moves under it and no particle is removed twice. (The replacements of the
    // culled stars keep the pool full: this effect and a size limit do not go together.)
    this->pool.maxCount = 150;
    this->pool.removed.clear();
    for (auto& p : this->pool.particles) SetAge(p, 20);  // past their life
    this->pool.Update(0.1f, 0, 0);
    EXPECT_EQ(this->pool.removed.size(), 256u + 106u);
    EXPECT_EQ(std::set<int>(this->pool.removed.begin(), this->pool.removed.end()).size(), this->pool.removed.size());
    EXPECT_EQ(this->pool.particles.Count(), 256);

    // Clear tells of the particles present when it starts, and ends empty.
    this->pool.removed.clear();
    this->pool.Clear();
    EXPECT_EQ(this->pool.removed.size(), 256u);
    EXPECT_EQ(this->pool.particles.Count(), 0);
}

TEST(FixedParticleSystem, EmitTruncatesTowardZeroAndRemoveAtStepsTheIndexBack) {
    Recording<FixedParticleSystem> pool;
    pool.Emit(-0.5f, 1.0f / 3.0f, 0, 0, 0, 1, 2.75f);
    EXPECT_EQ(pool.particles[0].x.value, -(Fixed64::kOne / 2));
    EXPECT_EQ(pool.particles[0].y.value, 5592405);  // 1/3 * 2^24 = 5592405.33
    EXPECT_EQ(pool.particles[0].extra.value, 46137344);
    pool.Emit(1e30f, NAN, 0, 0, 0, 1, 0);
    EXPECT_EQ(pool.particles[1].x.value, INT64_MAX);
    EXPECT_EQ(pool.particles[1].y.value, 0);

    pool.particles.Free();
    for (int id = 0; id < 3; ++id) pool.Add(0, 0, 0, 0, 10, id);
    int index = 0;
    pool.RemoveAt(index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(pool.Ids(), (std::vector<int>{2, 1}));
    EXPECT_EQ(pool.removed, std::vector<int>{0});
    index = 5;
    pool.RemoveAt(index);
    EXPECT_EQ(index, 5);
    EXPECT_EQ(pool.particles.Count(), 2);
}

}  // namespace
