/*
 * Drops power items onto the paddle and checks what each catch changes in the paddle, ball,
 * bricks, tanks, ammunition, score and streak counters. A table holds one row per item kind with
 * its expected streak and a check of the resulting state, and a parameterized test runs each row
 * from the same starting state. Further tests build their own states for full or missing tanks,
 * gun switching, ammunition limits, streak bonuses and the highlights drawn over falling items.
 * Much of the state is global, so the tests that loop over cases in one body reset by hand what
 * the previous case left behind.
 */
#include "game/world/item_effects.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "engine/resources/image_cache.h"
#include "game/play/game_mode.h"
#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/guns.h"
#include "tests/game/item_effects_fixture.h"

namespace item_test {
namespace {

// ---- what each of the 26 kinds does ----

enum class Streak { Other, OtherSilent, Point };

// One expected outcome per kind. Other means that otherItemStreak rises and power1.wav plays,
// OtherSilent that the same counter rises without that sound, and Point that pointItemStreak
// rises, also without that sound. The checks capture nothing, so they reach the tanks, score,
// ammunition and banner through globals and receive only the fixture's own objects as arguments.
struct KindEffect {
    PowerItemKind kind;
    Streak streak;
    // The state after the catch, from the set-up of KindTest.
    std::function<void(const Paddle&, const Ball&, const Brick&)> check;
};

// One ball in play far above the paddle, the red tank half full and the blue one full, ammunition
// 10 / 3 / 100, a brick without a fuse; multiplier 2.
class KindTest : public ItemFixture, public ::testing::WithParamInterface<KindEffect> {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the lines below already use the left tank it
        // provides.
        ItemFixture::SetUp();
        ball = AddBall(320.0f, 300.0f, 0.0f, 260.0f);
        brick = MakeBrick(0, 300, 350);
        // Half full leaves room for a whole portion of energy, so the red item shows a plain gain
        // while the full blue tank shows the bonus.
        leftTank->level = leftTank->shownLevel = 50.0f;
        // The three amounts are chosen to reach different branches: 10 is enough to mount the
        // first gun, 3 is too little for the second, and 100 is already the cap for the third.
        gameState.ammo[0] = 10;
        gameState.ammo[1] = 3;
        gameState.ammo[2] = 100;
    }
    // Both objects must survive the catch, since the test dereferences them afterwards for the
    // row's check.
    Ball* ball = nullptr;
    Brick* brick = nullptr;
};

// Runs once per row of kKindEffects. The bookkeeping common to the kinds is checked here, and the
// row's own function then looks at what is special to its kind.
TEST_P(KindTest, CatchingTheItemDoesWhatItsKindSays) {
    const KindEffect& effect = GetParam();
    Catch(effect.kind);

    EXPECT_EQ(gameState.levelRecord.itemsCaught[static_cast<int>(effect.kind)], 1);
    // Exactly one of the two counters may stand at 1 after a single catch; the other must still be
    // 0.
    EXPECT_EQ(gameState.otherItemStreak, effect.streak == Streak::Point ? 0 : 1);
    EXPECT_EQ(gameState.pointItemStreak, effect.streak == Streak::Point ? 1 : 0);
    EXPECT_EQ(Sounds("power1.wav"), effect.streak == Streak::Other ? 1 : 0);
    effect.check(*pad, *ball, *brick);
}

// For kinds that pay points or give ammunition: the paddle keeps its base speed, its middle size
// class 2 and no gun, which weaponKind stores as 0.
void Untouched(const Paddle& pad) {
    EXPECT_FLOAT_EQ(pad.speed, pad.baseSpeed);
    EXPECT_EQ(pad.sizeClass, 2u);
    EXPECT_EQ(pad.weaponKind, 0u);
}

const KindEffect kKindEffects[] = {
    {PowerItemKind::PaddleFast, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_FLOAT_EQ(pad.speed, 560.0f);
         EXPECT_FLOAT_EQ(pad.effectTimer, 15.0f);
     }},
    {PowerItemKind::PaddleSlow, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_FLOAT_EQ(pad.speed, 280.0f);
         EXPECT_FLOAT_EQ(pad.effectTimer, 15.0f);
     }},
    {PowerItemKind::BallFast, Streak::Other,
     [](const Paddle&, const Ball& ball, const Brick&) { EXPECT_FLOAT_EQ(ball.speedFactor, 1.4f); }},
    {PowerItemKind::BallSlow, Streak::Other,
     [](const Paddle&, const Ball& ball, const Brick&) { EXPECT_FLOAT_EQ(ball.speedFactor, 0.6f); }},
    {PowerItemKind::RedEnergy, Streak::Other,
     [](const Paddle&, const Ball&, const Brick&) {
         // 50 + 25 = 75. There was room in the tank, so neither points nor the event for catching
         // red while full may appear.
         EXPECT_FLOAT_EQ(leftTank->level, 75.0f);
         EXPECT_EQ(scoreDisplay->score, 0u);
         EXPECT_EQ(gameState.levelRecord.events[kEventRedWhileFull], 0);
     }},
    {PowerItemKind::BlueEnergy, Streak::Other,
     [](const Paddle&, const Ball&, const Brick&) {
         // A full tank pays 200 points (times the multiplier) instead.
         EXPECT_FLOAT_EQ(rightTank->level, 100.0f);
         EXPECT_EQ(scoreDisplay->score, 400u);
         EXPECT_EQ(gameState.levelRecord.events[kEventBlueWhileFull], 1);
     }},
    {PowerItemKind::PaddleBig, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         // Size classes move one step per item: from 2 up to 3 here, and down to 1 for
         // PaddleSmall.
         EXPECT_EQ(pad.sizeClass, 3u);
         EXPECT_FLOAT_EQ(pad.effectTimer, 15.0f);
         // The two counts are added, so the effect may show as particles, as debris or as both.
         EXPECT_GT(effectParticles.particles.Count() + liveDebrisCount, 0);
     }},
    {PowerItemKind::PaddleSmall, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_EQ(pad.sizeClass, 1u);
         EXPECT_FLOAT_EQ(pad.effectTimer, 15.0f);
     }},
    {PowerItemKind::MultiBall, Streak::Other,
     [](const Paddle&, const Ball&, const Brick&) { EXPECT_EQ(CountBalls(), 2); }},
    {PowerItemKind::MadBall, Streak::Other,
     [](const Paddle&, const Ball& ball, const Brick&) { EXPECT_EQ(ball.mode, static_cast<uint32_t>(BallMode::Mad)); }},
    {PowerItemKind::ElectricBall, Streak::Other,
     [](const Paddle&, const Ball& ball, const Brick&) {
         EXPECT_EQ(ball.mode, static_cast<uint32_t>(BallMode::Electric));
     }},
    {PowerItemKind::Auto, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_FLOAT_EQ(pad.autoTimer, 20.0f);
         // Besides steering by itself for a while, the paddle gets the safety floor from the same
         // item.
         EXPECT_EQ(gameState.safetyFloor, 1u);
     }},
    {PowerItemKind::Points100, Streak::Point,
     [](const Paddle& pad, const Ball&, const Brick&) {
         // 100 points times the multiplier 2, entered in both the total and the level's own score.
         EXPECT_EQ(scoreDisplay->score, 200u);
         EXPECT_EQ(scoreDisplay->levelScore, 200u);
         Untouched(pad);
     }},
    {PowerItemKind::Points200, Streak::Point,
     [](const Paddle&, const Ball&, const Brick&) { EXPECT_EQ(scoreDisplay->score, 400u); }},
    {PowerItemKind::Points500, Streak::Point,
     [](const Paddle&, const Ball&, const Brick&) { EXPECT_EQ(scoreDisplay->score, 1000u); }},
    {PowerItemKind::Zapper, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         // weaponKind holds the number of the item kind that mounted the gun, so it is compared
         // with the enum value and not with a gun index.
         EXPECT_EQ(pad.weaponKind, static_cast<uint32_t>(PowerItemKind::Zapper));
         EXPECT_FLOAT_EQ(pad.weaponTimer, 120.0f);
         EXPECT_EQ(gameState.ammo[0], 10) << "a gun newly mounted brings no ammunition";
     }},
    {PowerItemKind::Gluon, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_EQ(pad.weaponKind, 0u) << "3 is less than one shot's worth";
         // Too little for a shot, so the item adds its 50 instead of mounting the gun: 3 + 50 =
         // 53.
         EXPECT_EQ(gameState.ammo[1], 53);
         EXPECT_STREQ(bannerText, "T357");
     }},
    {PowerItemKind::Laser, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_EQ(pad.weaponKind, static_cast<uint32_t>(PowerItemKind::Laser));
         // The gun is mounted with what is already there; a mount neither spends nor adds
         // ammunition.
         EXPECT_EQ(gameState.ammo[2], 100);
     }},
    {PowerItemKind::Emerald, Streak::OtherSilent,
     [](const Paddle& pad, const Ball&, const Brick&) {
         // A gem brings 5 units for one gun without mounting it: 10 + 5 = 15 here, 3 + 5 = 8 for
         // Topaz.
         EXPECT_EQ(gameState.ammo[0], 15);
         Untouched(pad);
     }},
    {PowerItemKind::Topaz, Streak::OtherSilent,
     [](const Paddle&, const Ball&, const Brick&) { EXPECT_EQ(gameState.ammo[1], 8); }},
    {PowerItemKind::Ruby, Streak::OtherSilent,
     [](const Paddle&, const Ball&, const Brick&) { EXPECT_EQ(gameState.ammo[2], 100) << "capped"; }},
    {PowerItemKind::Tnt, Streak::Other,
     [](const Paddle&, const Ball&, const Brick& brick) {
         // The set-up's brick is the one that gets the fuse. Its length is held only to the range
         // 0 to 1, not to one value.
         EXPECT_GE(brick.fuse, 0.0f);
         EXPECT_LE(brick.fuse, 1.0f);
     }},
    {PowerItemKind::Prediction, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) { EXPECT_FLOAT_EQ(pad.aimGuideTimer, 30.0f); }},
    {PowerItemKind::Random, Streak::Point,
     [](const Paddle&, const Ball&, const Brick&) {
         // n x 50 for n in 1..6 in the banner, doubled by the multiplier in the score.
         const int shown = std::atoi(bannerText);
         // The amount is random, so it is read back from the banner and the score is compared with
         // it: a banner of 150 must go with a score of 300. Text that is not a number reads as 0
         // and fails the range check.
         EXPECT_TRUE(shown >= 50 && shown <= 300 && shown % 50 == 0) << bannerText;
         EXPECT_EQ(scoreDisplay->score, static_cast<uint32_t>(2 * shown));
         EXPECT_FLOAT_EQ(bannerTimer, 10.0f);
     }},
    {PowerItemKind::Cannon, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) {
         EXPECT_EQ(pad.weaponKind, static_cast<uint32_t>(PowerItemKind::Cannon));
         EXPECT_FLOAT_EQ(pad.weaponTimer, 200.0f);
     }},
    {PowerItemKind::Tractor, Streak::Other,
     [](const Paddle& pad, const Ball&, const Brick&) { EXPECT_FLOAT_EQ(pad.tractorTimer, 30.0f); }},
};

INSTANTIATE_TEST_SUITE_P(EveryKind, KindTest, ::testing::ValuesIn(kKindEffects),
                         [](const ::testing::TestParamInfo<KindEffect>& testInfo) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores; the kind's number gives that as long as no kind has
                             // two rows.
                             return "Kind" + std::to_string(static_cast<int>(testInfo.param.kind));
                         });

// Guards the table itself: a new kind without a row fails here instead of going untested. Kind
// numbers serve as array indexes, so they must run from 0 to kPowerItemKinds - 1.
TEST(KindTable, CoversEveryKindOnce) {
    bool seen[kPowerItemKinds] = {};
    for (const KindEffect& effect : kKindEffects) {
        const int k = static_cast<int>(effect.kind);
        ASSERT_FALSE(seen[k]) << k;
        seen[k] = true;
    }
    for (int k = 0; k < kPowerItemKinds; ++k) EXPECT_TRUE(seen[k]) << k;
}

// ---- energy and gems pour into their tanks and gauges ----

TEST_F(ItemFixture, EnergyAndGemsPourTheirPixelsTowardsWhereTheyGo) {
    struct Case {
        PowerItemKind kind;
        int32_t left, right;  // the target columns (virtual = screen here)
    };
    const Case cases[] = {
        {PowerItemKind::RedEnergy, 9, 24},
        {PowerItemKind::BlueEnergy, 614, 629},
        {PowerItemKind::Ruby, 607 + 22, 607 + 22 + 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Particles left from the previous case head for another target and would fail this case's
        // column check.
        liquidParticles.Clear();
        // The item lies exactly on the paddle, so the collision call below catches it without any
        // frames of falling.
        AnimatedObject* item = AddItem(pad->x, pad->y, 0.0f, c.kind);
        // The particles come from the item's picture, so the item is given a one-frame picture
        // before it is caught.
        item->LoadFrames("powerups\\item00.bmp", 1, 30.0f, 0, 0.0f, true);
        pad->Collide(false);
        // Without particles the loop below would check nothing and the case would pass for no
        // reason.
        ASSERT_GT(liquidParticles.particles.Count(), 0);
        for (int32_t i = 0; i < liquidParticles.particles.Count(); ++i) {
            const auto& p = liquidParticles.particles[i];
            // Where each pixel arrives: its velocity over its life from where it starts.
            constexpr double kOne = 16777216.0;  // fixed point
            // The raw values are scaled by 2^24. Life is divided by the scale first, because a
            // product of two raw values would carry it twice. For example, a start at 320 with a
            // speed of -150 and a life of 2 arrives at 320 - 300 = 20, inside the red tank's 9 to
            // 24.
            const double arrivesX = (static_cast<double>(p.x.value) +
                                     static_cast<double>(p.vx.value) * (static_cast<double>(p.life.value) / kOne)) /
                                    kOne;
            // One column of slack on either side allows for fixed-point rounding.
            EXPECT_GE(arrivesX, c.left - 1.0);
            EXPECT_LE(arrivesX, c.right + 1.0);
        }
    }
}

TEST_F(ItemFixture, AnEnergyItemTopsANearlyFullTankUpToFull) {
    leftTank->level = leftTank->shownLevel = 90.0f;
    Catch(PowerItemKind::RedEnergy);
    EXPECT_FLOAT_EQ(leftTank->level, 100.0f) << "90 + 25 fills the tank rather than being refused";
    EXPECT_EQ(Sounds("liquidflow.wav"), 1);
    // The part above 100 is lost without payment; the full-tank bonus is only for a tank that was
    // full before the catch.
    EXPECT_EQ(Score(), 0u);
}

// ---- a gone tank or ball ----

TEST_F(ItemFixture, ItemsWhoseTankOrBallIsGoneOnlyCount) {
    objectList.Delete(leftTank);
    // Deleting the tank must also clear the global pointer, since the catch that follows would
    // otherwise reach a deleted object.
    ASSERT_EQ(leftTank, nullptr);
    Catch(PowerItemKind::RedEnergy);
    Catch(PowerItemKind::MultiBall);  // no ball at all
    EXPECT_EQ(CountBalls(), 0);
    Ball* lost = AddBall(320.0f, 300.0f, 0.0f, 260.0f);
    lost->dead = 1;  // lost in this frame, not yet deleted
    Catch(PowerItemKind::MultiBall);
    // CountBalls still includes the lost ball, so a copy would have made it 2.
    EXPECT_EQ(CountBalls(), 1) << "no copy of a lost ball";
    // One energy item and two MultiBalls: a catch counts for the streak even when it has nothing
    // to act on.
    EXPECT_EQ(gameState.otherItemStreak, 3);
    EXPECT_EQ(gameState.levelRecord.itemsCaught[static_cast<int>(PowerItemKind::MultiBall)], 2);
}

// ---- gun selection ----

TEST_F(ItemFixture, GunSelectionSwitchesRefillsOrOnlyAddsAmmunition) {
    struct Case {
        const char* what;
        uint8_t ammo;           // of the caught gun
        bool ball;              // a ball in play
        PowerItemKind mounted;  // mounted before, with 60 s left (Tractor: none)
        PowerItemKind caught;
        PowerItemKind mountedAfter;  // Tractor: none
        float timerAfter;
        uint8_t ammoAfter;
    };
    // Tractor stands for "no gun" in the table because it never mounts one; it is turned into 0
    // wherever weaponKind is set or compared.
    constexpr PowerItemKind kNone = PowerItemKind::Tractor;
    // The refills behind the last column are 50 for Zapper and Gluon and 40 for Laser. The same
    // Zapper goes from 10 to 60, a Laser at 90 stops at 100 instead of 130, and a Laser at 19 is
    // not mounted but rises to 59.
    const Case cases[] = {
        {"no ammunition: only ammunition", 0, true, kNone, PowerItemKind::Zapper, kNone, 0.0f, 50},
        {"a shot's worth: mounted, nothing added", 2, true, kNone, PowerItemKind::Zapper, PowerItemKind::Zapper, 120.0f,
         2},
        {"another gun: switched without ammunition", 10, true, PowerItemKind::Gluon, PowerItemKind::Zapper,
         PowerItemKind::Zapper, 120.0f, 10},
        {"the same gun: refilled and restarted", 10, true, PowerItemKind::Zapper, PowerItemKind::Zapper,
         PowerItemKind::Zapper, 120.0f, 60},
        {"refilled to the cap", 90, true, PowerItemKind::Laser, PowerItemKind::Laser, PowerItemKind::Laser, 120.0f,
         100},
        {"laser one short of a shot", 19, true, kNone, PowerItemKind::Laser, kNone, 0.0f, 59},
        {"no ball: only ammunition", 20, false, kNone, PowerItemKind::Laser, kNone, 0.0f, 60},
        {"no ball, running gun kept", 20, false, PowerItemKind::Zapper, PowerItemKind::Gluon, PowerItemKind::Zapper,
         60.0f, 70},
        {"the cannon needs neither", 0, false, PowerItemKind::Laser, PowerItemKind::Cannon, PowerItemKind::Cannon,
         200.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the balls go: clearing every object would delete the fixture's paddle under it.
        RemoveObjectsOfType(ObjectType::Ball, false);
        if (c.ball) AddBall(320.0f, 300.0f, 0.0f, 260.0f);
        const int gun = GunOfKind(static_cast<uint32_t>(c.caught));
        // With the other guns at 0, only the caught gun's own amount can decide the outcome.
        std::fill(std::begin(gameState.ammo), std::end(gameState.ammo), 0);
        // A negative index means that the kind has no ammunition gauge, so nothing is set here or
        // compared below.
        if (gun >= 0) gameState.ammo[gun] = c.ammo;
        pad->weaponKind = c.mounted == kNone ? 0 : static_cast<uint32_t>(c.mounted);
        pad->weaponTimer = c.mounted == kNone ? 0.0f : 60.0f;

        // Called directly rather than through a catch, so the cases differ only in gun, ammunition
        // and ball.
        pad->SelectWeapon(c.caught);
        EXPECT_EQ(pad->weaponKind, c.mountedAfter == kNone ? 0u : static_cast<uint32_t>(c.mountedAfter));
        EXPECT_FLOAT_EQ(pad->weaponTimer, c.timerAfter);
        if (gun >= 0) {
            EXPECT_EQ(gameState.ammo[gun], c.ammoAfter);
        }
    }
}

// The cap has to hold for both ways of adding: the gun refill and the gem.
TEST_F(ItemFixture, AmmunitionStaysWithinTheGauge) {
    AddBall(320.0f, 300.0f, 0.0f, 260.0f);
    gameState.ammo[0] = 98;
    pad->RefillAmmo(0);
    EXPECT_EQ(gameState.ammo[0], 100);
    Catch(PowerItemKind::Emerald);
    EXPECT_EQ(gameState.ammo[0], 100);
    // Past the gauge (a hand-edited game): an 8-bit sum would wrap round to a handful.
    gameState.ammo[1] = 250;
    pad->RefillAmmo(1);
    // 250 + 50 is 300, which 8 bits would hold as 44; the gem's 253 + 5 below would come out as 2.
    EXPECT_EQ(gameState.ammo[1], 100);
    gameState.ammo[2] = 253;
    Catch(PowerItemKind::Ruby);
    EXPECT_EQ(gameState.ammo[2], 100);
}

// ---- the catch streaks ----

TEST_F(ItemFixture, TheFifthPointItemPaysAndRaisesItsSkill) {
    gameState.scoreMultiplier = 1;
    for (int i = 0; i < 4; ++i) Catch(PowerItemKind::Points100);
    EXPECT_EQ(Score(), 400u);
    EXPECT_EQ(gameState.levelRecord.events[kEventPointItemStreak], 0);
    Catch(PowerItemKind::Points100);
    // The fifth item's own 100 points are still paid, with the bonus on top.
    EXPECT_EQ(Score(), 500u + 100u) << "the streak of 5 pays 5 x 20";
    EXPECT_EQ(gameState.levelRecord.events[kEventPointItemStreak], 1);
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::PointStreak)], 1);
    EXPECT_EQ(Sounds("squarepickup4.wav"), 0) << "the bonus sound comes with its floating message";
}

TEST_F(ItemFixture, TheTenthOtherItemPaysAndRaisesItsSkill) {
    gameState.scoreMultiplier = 1;
    // One below the limit, so the first bonus raises the skill to 5 and the second shows that it
    // stays there.
    gameState.xpSkills[static_cast<int>(XpSkill::ItemStreak)] = 4;
    // Prediction pays no points itself, so the score here consists of streak bonuses alone.
    for (int i = 0; i < 9; ++i) Catch(PowerItemKind::Prediction);
    EXPECT_EQ(Score(), 0u);
    Catch(PowerItemKind::Prediction);
    EXPECT_EQ(Score(), 150u);
    EXPECT_EQ(gameState.levelRecord.events[kEventOtherItemStreak], 1);
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::ItemStreak)], 5);
    // The streak is not reset by its bonus: it runs on from 10 to 20, and the bonus grows with the
    // count.
    for (int i = 0; i < 10; ++i) Catch(PowerItemKind::Prediction);
    EXPECT_EQ(Score(), 150u + 300u) << "the twentieth pays 20 x 15";
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::ItemStreak)], 5) << "a skill stops at 5";
}

TEST_F(ItemFixture, EachStreakBreaksTheOtherAndGemsCountSilently) {
    for (int i = 0; i < 3; ++i) Catch(PowerItemKind::Tractor);
    Catch(PowerItemKind::Points200);
    EXPECT_EQ(gameState.otherItemStreak, 0);
    EXPECT_EQ(gameState.pointItemStreak, 1);
    Catch(PowerItemKind::Topaz);
    EXPECT_EQ(gameState.pointItemStreak, 0);
    EXPECT_EQ(gameState.otherItemStreak, 1);
    EXPECT_EQ(Sounds("power1.wav"), 3) << "only the three tractors";
    EXPECT_EQ(Sounds("bellpickup3.wav"), 1);
    // Nine others and a gem make ten.
    for (int i = 0; i < 8; ++i) Catch(PowerItemKind::Auto);
    // The Topaz restarted the count after the point item, so 1 + 8 + 1 reaches ten with this gem.
    Catch(PowerItemKind::Emerald);
    EXPECT_EQ(gameState.levelRecord.events[kEventOtherItemStreak], 1);
}

}  // namespace
}  // namespace item_test

namespace item_test {
namespace {

// ---- the highlights over falling items ----

TEST_F(ItemFixture, FallingItemsWearAGoodOrABadHighlightWithTheOption) {
    struct Case {
        PowerItemKind kind;
        uint8_t option;
        const char* highlight;  // null: none
    };
    const Case cases[] = {
        {PowerItemKind::PaddleSlow, 1, "gui\\bad item highlight.bmp"},
        {PowerItemKind::BallFast, 1, "gui\\bad item highlight.bmp"},
        {PowerItemKind::PaddleSmall, 1, "gui\\bad item highlight.bmp"},
        {PowerItemKind::MadBall, 1, "gui\\bad item highlight.bmp"},
        {PowerItemKind::MultiBall, 1, "gui\\good item highlight.bmp"},
        {PowerItemKind::Ruby, 1, "gui\\good item highlight.bmp"},
        {PowerItemKind::MadBall, 0, nullptr},
    };
    // gameMode is global and outlives this test. The loop uses only EXPECT checks, so a failed one
    // still gets to the line that restores it.
    const GameMode savedMode = gameMode;
    gameMode = GameMode::Playing;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Emptying the cache makes each case ask the loader again; a highlight cached by an
        // earlier case would leave loader.names without its name.
        imageCache.ResetForTesting();
        imageCache.SetLoader(&loader);
        loader.names.clear();
        backBuffer.Clear();
        gameState.itemBadges = c.option;
        AnimatedObject* item = AddItem(200.0f, 300.0f, 0.0f, c.kind);
        item->Draw(255);
        const bool asked = !loader.names.empty() && loader.names.back() == (c.highlight ? c.highlight : "");
        EXPECT_EQ(asked, c.highlight != nullptr);
        // The 20 by 10 highlight lies centred on the item: screen row 480 - 300.
        EXPECT_EQ(backBuffer.GetPixel(200, 180) != 0, c.highlight != nullptr);
        // The highlight reaches 10 pixels to either side of column 200, so column 215 must stay
        // background.
        EXPECT_EQ(backBuffer.GetPixel(215, 180), 0) << "no wider than the picture";
        objectList.Delete(item);
    }
    gameMode = savedMode;
}

}  // namespace
}  // namespace item_test
