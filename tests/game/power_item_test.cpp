/*
 * Checks how a power item gets its look and how it enters the world. SetPowerItemLook fills in an
 * item or a template from the animation table, and SpawnPowerItem then makes a falling object from
 * the template of its kind. Sparkle and morph effects go through the hooks in the global
 * powerItemEffects, which the fixture replaces with counters and restores afterwards.
 */
#include "game/world/power_item.h"

#include <gtest/gtest.h>

#include <cstring>

#include "game/base/game_state.h"

namespace {

// Static members, because the hook lambdas capture nothing and so cannot reach the fixture object.
struct EffectLog {
    static inline bool room = true;
    static inline int morphs = 0;
    static inline int sparkles = 0;
    static inline const Sprite* morphSource = nullptr;
};

class PowerItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearGameObjects();
        saved_ = powerItemEffects;
        EffectLog::room = true;
        EffectLog::morphs = EffectLog::sparkles = 0;
        EffectLog::morphSource = nullptr;
        powerItemEffects.morphHasRoom = [] { return EffectLog::room; };
        powerItemEffects.morph = [](const Sprite* source, AnimatedObject*) {
            ++EffectLog::morphs;
            EffectLog::morphSource = source;
        };
        powerItemEffects.sparkle = [](int32_t, int32_t) { ++EffectLog::sparkles; };
        // Negative is downwards, and a spawned item takes this value as its vy.
        gameState.itemFallSpeed = -120;
        gameState.itemMorph = 1;
    }
    void TearDown() override {
        ClearGameObjects();
        powerItemEffects = saved_;
        gameState.itemMorph = 0;
        gameState.itemFallSpeed = 0;
    }
    PowerItemEffects saved_;
};

TEST_F(PowerItemTest, AnimationTableAndLoopLimits) {
    EXPECT_STREQ(GetPowerItemAnimation(static_cast<uint32_t>(PowerItemKind::Tractor)).pattern,
                 "powerups\\tractor0000.bmp");
    EXPECT_STREQ(GetPowerItemAnimation(26).pattern, "powerups\\ppu0000.bmp");
    // The largest unsigned value would be -1 as a signed number, so this catches a bounds check
    // that tests only the upper end in signed arithmetic.
    EXPECT_STREQ(GetPowerItemAnimation(0xFFFFFFFFu).pattern, "powerups\\ppu0000.bmp");

    struct Case {
        PowerItemKind kind;
        uint32_t loops;
        float frames;
        float secondsPerFrame;
    };
    // Laser runs 30 frames at 1/30, one second a loop. The gems run 9 frames at 1/15, 0.6 seconds
    // a loop, and get 10 loops although the call passes 4. Kind 26 gets the fallback look.
    const Case cases[] = {{PowerItemKind::Laser, 4, 30.0f, 1.0f / 30.0f},
                          {PowerItemKind::Emerald, 10, 9.0f, 1.0f / 15.0f},
                          {PowerItemKind::Ruby, 10, 9.0f, 1.0f / 15.0f},
                          {static_cast<PowerItemKind>(26), 4, 30.0f, 1.0f / 30.0f}};
    for (const Case& c : cases) {
        AnimatedObject item;
        SetPowerItemLook(&item, c.kind, 4);
        EXPECT_EQ(item.loopLimit, c.loops) << static_cast<int>(c.kind);
        EXPECT_FLOAT_EQ(item.frameCount, c.frames) << static_cast<int>(c.kind);
        EXPECT_NEAR(item.secondsPerFrame, c.secondsPerFrame, 1e-6f) << static_cast<int>(c.kind);
    }
    // A null item must be ignored; getting past this line is the whole test.
    SetPowerItemLook(nullptr, PowerItemKind::Laser, 4);
}

TEST_F(PowerItemTest, SpawnedItemFallsFromWhereItAppears) {
    // The template needs its look before the spawn, since the new item's loopLimit of 10 comes
    // from there.
    SetPowerItemLook(&powerItemTemplates[static_cast<int>(PowerItemKind::Topaz)], PowerItemKind::Topaz, 4);
    AnimatedObject* item = SpawnPowerItem(PowerItemKind::Topaz, 100, 200, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(objectList.Contains(item));
    EXPECT_EQ(item->type, static_cast<uint32_t>(ObjectType::PowerItem));
    EXPECT_EQ(item->kind, static_cast<uint32_t>(PowerItemKind::Topaz));
    EXPECT_EQ(item->layer, 190);
    EXPECT_FLOAT_EQ(item->x, 100.0f);
    EXPECT_FLOAT_EQ(item->y, 200.0f);
    EXPECT_FLOAT_EQ(item->vy, -120.0f);
    EXPECT_FLOAT_EQ(item->vx, 0.0f);
    EXPECT_EQ(item->loopLimit, 10u);
    EXPECT_FLOAT_EQ(item->startDelay, 0.0f);
    EXPECT_EQ(EffectLog::sparkles, 1);
    EXPECT_EQ(EffectLog::morphs, 0);
}

TEST_F(PowerItemTest, MorphOnlyWithSourceOptionAndRoom) {
    Sprite brickImage;
    struct Case {
        const char* what;
        const Sprite* source;
        uint8_t option;
        bool room;
        // Also tells whether a morph is expected: the item waits one second when a morph starts,
        // and otherwise appears at once.
        float delay;
    };
    const Case cases[] = {{"morph", &brickImage, 1, true, 1.0f},
                          {"option off", &brickImage, 0, true, 0.0f},
                          {"pool full", &brickImage, 1, false, 0.0f},
                          {"no source", nullptr, 1, true, 0.0f}};
    for (const Case& c : cases) {
        EffectLog::morphs = 0;
        gameState.itemMorph = c.option;
        EffectLog::room = c.room;
        AnimatedObject* item = SpawnPowerItem(PowerItemKind::MultiBall, 10, 10, c.source);
        ASSERT_NE(item, nullptr) << c.what;
        EXPECT_FLOAT_EQ(item->startDelay, c.delay) << c.what;
        EXPECT_EQ(EffectLog::morphs, c.delay > 0.0f ? 1 : 0) << c.what;
    }
    // Without particle systems installed nothing morphs.
    powerItemEffects = PowerItemEffects{};
    gameState.itemMorph = 1;
    AnimatedObject* item = SpawnPowerItem(PowerItemKind::MultiBall, 10, 10, &brickImage);
    ASSERT_NE(item, nullptr);
    EXPECT_FLOAT_EQ(item->startDelay, 0.0f);
}

TEST_F(PowerItemTest, KindsWithoutATemplateSpawnNothing) {
    // Kind 26 does have a fallback animation, yet without a template the spawn returns null and
    // leaves the object list empty.
    EXPECT_EQ(SpawnPowerItem(static_cast<PowerItemKind>(26), 0, 0, nullptr), nullptr);
    EXPECT_EQ(SpawnPowerItem(static_cast<PowerItemKind>(0xFFFFFFFFu), 0, 0, nullptr), nullptr);
    EXPECT_TRUE(objectList.IsEmpty());
}

}  // namespace
