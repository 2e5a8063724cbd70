// The flying saucer: its run across the field, its exhaust, being shot down by a ball or the
// console, and escaping.
#include "game/world/saucer.h"

#include <gtest/gtest.h>

#include "game/base/saved_game.h"
#include "game/effects/particle_pools.h"
#include "game/play/game_input.h"
#include "game/play/scoring.h"
#include "game/world/creature.h"
#include "game/world/power_item.h"
#include "game/world/projectile.h"
#include "paddle_fixture.h"
#include "tests/game/recording_front_end.h"

namespace paddle_test {
namespace {

// Gives every test an inactive saucer already in the object list, empty particle pools and cleared
// skills. A test starts the run itself with LaunchSaucer and then steps the saucer, a ball or a
// shot by calling Update directly, so the time that passes is exact.
class SaucerTest : public PaddleFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        PaddleFixture::SetUp();
        SetEffectLimits(true);
        ResetParticlePools(false);
        gameState.particlesEnabled = 1;
        // The negative speed sends the saucer left, from its start at 563 towards the edge at 63.
        gameState.saucerSpeed = -100;
        for (uint8_t& skill : gameState.xpSkills) skill = 0;
        ufo = new Saucer;
        ufo->Init();  // the test images are 20 by 10
        objectList.Insert(ufo);
        // The global and ufo name the same object, so what a console word does to the saucer can
        // be checked through ufo.
        saucer = ufo;
    }
    void TearDown() override {
        PaddleFixture::TearDown();
        // gameState is shared with other tests, so the skill points earned here are cleared again.
        for (uint8_t& skill : gameState.xpSkills) skill = 0;
    }

    // Both type and kind have to match, because other objects use the same kind numbers: a
    // projectile carries a PowerItemKind too.
    static int CountItems(PowerItemKind kind) {
        int n = 0;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) {
            n += o->type == static_cast<uint32_t>(ObjectType::PowerItem) && o->kind == static_cast<uint32_t>(kind);
        }
        return n;
    }
    // A ball just below the saucer, rising into it.
    Ball* BallUnderTheSaucer() { return AddBall(ufo->x, ufo->y - 12.0f, 0.0f, 260.0f); }

    Saucer* ufo = nullptr;
};

TEST_F(SaucerTest, ARunCrossesTheFieldInALittleUnderFiveSecondsAndEscapesWithoutReward) {
    LaunchSaucer(ufo);
    ASSERT_EQ(ufo->active, 1);
    EXPECT_FLOAT_EQ(ufo->x, 563.0f);
    EXPECT_FLOAT_EQ(ufo->y, 380.0f);
    EXPECT_FLOAT_EQ(ufo->vx, -100.0f);
    EXPECT_EQ(frontEnd.Count("PlaySound flyingsaucersample.wav"), 1);
    float seconds = 0.0f;
    // The limit of 10 seconds ends the loop if the saucer never leaves. The centre travels 563 -
    // 73 = 490 pixels at 100 per second, which takes 4.9 seconds.
    while (ufo->active && seconds < 10.0f) {
        ufo->Update(0.05f);
        seconds += 0.05f;
    }
    // From 563 to the left edge at 63 + 20 / 2.
    EXPECT_GT(seconds, 4.8f);
    EXPECT_LT(seconds, 5.0f);
    EXPECT_EQ(CountItems(PowerItemKind::Points500), 0);
    EXPECT_EQ(gameState.levelRecord.events[kEventSaucerShot], 0);
    EXPECT_EQ(frontEnd.Count("PlaySound blowup.wav"), 0);
    EXPECT_FALSE(ufo->Deactivate(false, 0.0f, 0.0f));  // over: nothing more to shoot down
}

// A tenth of a second pays exactly 25 particles, so each of the five long frames can be checked by
// itself.
TEST_F(SaucerTest, ExhaustAveragesTwoHundredFiftyParticlesASecondWhateverTheFrameRate) {
    LaunchSaucer(ufo);
    int before = effectParticles.particles.Count();
    for (int frame = 0; frame < 5; ++frame) {  // 10 frames per second
        ufo->Update(0.1f);
        const int now = effectParticles.particles.Count();
        EXPECT_EQ(now - before, 25) << frame;
        before = now;
    }
    // At 60 frames per second the fractions carry over: 1 s pays 250 give or take the last one.
    for (int frame = 0; frame < 60; ++frame) ufo->Update(1.0f / 60.0f);
    // A frame at this rate is worth about 4.17 particles. Dropping the fraction each time would
    // give 4 * 60 = 240, well outside the tolerance of 1.
    EXPECT_NEAR(effectParticles.particles.Count() - before, 250, 1);
}

TEST_F(SaucerTest, ASecondLaunchDuringARunChangesNothingAndAnInactiveSaucerIsNotThere) {
    // Inactive: it neither moves, draws, smokes nor stops a ball.
    ufo->x = ufo->prevX = 300.0f;
    ufo->y = ufo->prevY = 380.0f;
    // With this speed, half a second would take a moving saucer from 300 to 250, so an unchanged x
    // proves that the update did nothing.
    ufo->vx = -100.0f;
    ufo->Update(0.5f);
    EXPECT_FLOAT_EQ(ufo->x, 300.0f);
    EXPECT_EQ(effectParticles.particles.Count(), 0);
    ufo->Draw(255);
    // ASSERT stops at the first lit pixel instead of reporting up to 307200 of them.
    for (int i = 0; i < 640 * 480; ++i) ASSERT_EQ(backBuffer.pixels[i], 0);
    Ball* ball = BallUnderTheSaucer();
    ball->Update(0.05f);
    EXPECT_GT(ball->vy, 0.0f);  // flew on through

    LaunchSaucer(ufo);
    // One second moves the saucer away from its start, so a launch that began the run again would
    // show in x and as a second sound.
    ufo->Update(1.0f);
    const float x = ufo->x;
    LaunchSaucer(ufo);
    EXPECT_FLOAT_EQ(ufo->x, x);
    EXPECT_EQ(frontEnd.Count("PlaySound flyingsaucersample.wav"), 1);
    ufo->Draw(255);
    int lit = 0;
    for (int i = 0; i < 640 * 480; ++i) lit += backBuffer.pixels[i] != 0 ? 1 : 0;
    EXPECT_GT(lit, 0);
}

// The ball starts 12 pixels below the saucer and rises 260 * 0.05 = 13 in one step, enough to
// reach it. Both modes shoot it down and earn the item, the event and one skill point; only the
// bounce differs.
TEST_F(SaucerTest, ABallShootsItDownForItsBonusAndBouncesOff) {
    for (uint32_t mode : {static_cast<uint32_t>(BallMode::Normal), static_cast<uint32_t>(BallMode::Electric)}) {
        SCOPED_TRACE(mode);
        // The item from the previous pass has to go, or the count below would be 2. The event
        // counter is not reset, so it is compared with its value before the hit.
        RemoveFallingItems();
        LaunchSaucer(ufo);
        Ball* ball = BallUnderTheSaucer();
        ball->mode = mode;
        ball->modeTimer = 5.0f;
        const uint16_t shotsBefore = gameState.levelRecord.events[kEventSaucerShot];
        ball->Update(0.05f);
        EXPECT_EQ(ufo->active, 0);
        EXPECT_EQ(CountItems(PowerItemKind::Points500), 1);
        EXPECT_EQ(gameState.levelRecord.events[kEventSaucerShot], shotsBefore + 1);
        // A plain ball bounces off; an electric one passes through.
        if (mode == static_cast<uint32_t>(BallMode::Normal)) EXPECT_LT(ball->vy, 0.0f);
        else EXPECT_GT(ball->vy, 0.0f);
        objectList.Delete(ball);
    }
    EXPECT_EQ(frontEnd.Count("PlaySound blowup.wav"), 2);
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::Saucers)], 2);
}

TEST_F(SaucerTest, AShotEndsOnTheActiveSaucerAndShootsItDownButPassesAnInactiveOne) {
    for (bool flying : {false, true}) {
        SCOPED_TRACE(flying);
        RemoveFallingItems();
        if (flying) LaunchSaucer(ufo);
        // The saucer is placed by hand in both passes, so the only difference between them is
        // whether it is active. The shot rises 200 * 0.01 = 2 pixels towards it from 10 below.
        ufo->x = ufo->prevX = 300.0f;
        ufo->y = ufo->prevY = 300.0f;
        Projectile* shot = new Projectile;
        shot->LoadAnimation("effects\\bullet00.bmp", 6, 30);
        shot->kind = static_cast<uint32_t>(PowerItemKind::Laser);  // a laser would fly on through bricks
        shot->x = shot->prevX = 300.0f;
        shot->y = shot->prevY = 290.0f;
        shot->vy = 200.0f;
        objectList.Insert(shot);
        shot->Update(0.01f);
        EXPECT_EQ(shot->dead, flying ? 1u : 0u);
        EXPECT_EQ(ufo->active, 0);
        EXPECT_EQ(CountItems(PowerItemKind::Points500), flying ? 1 : 0);
        objectList.Delete(shot);
    }
    // Two shots were fired, but only the one at the active saucer counts.
    EXPECT_EQ(gameState.levelRecord.events[kEventSaucerShot], 1);
}

TEST_F(SaucerTest, TheConsoleLaunchesAndShootsDownTheSaucerAndCallsTheCreature) {
    RunConsoleWord("saucerhit");  // nothing flies yet
    EXPECT_EQ(gameState.levelRecord.events[kEventSaucerShot], 0);
    RunConsoleWord("saucer");
    EXPECT_EQ(ufo->active, 1);
    RunConsoleWord("saucerhit");
    EXPECT_EQ(ufo->active, 0);
    EXPECT_EQ(gameState.levelRecord.events[kEventSaucerShot], 1);
    EXPECT_EQ(CountItems(PowerItemKind::Points500), 1);
    // With the hit above, these make seven, while the skill stays at 5; being capped does not stop
    // the saucer from being launched and shot down.
    for (int shot = 0; shot < 6; ++shot) {
        RunConsoleWord("saucer");
        RunConsoleWord("saucerhit");
    }
    EXPECT_EQ(gameState.xpSkills[static_cast<int>(XpSkill::Saucers)], 5);  // capped at its maximum

    // A value other than 0 is set first, so that the word's effect on the timer can be seen.
    creatureTimer = 100.0f;
    RunConsoleWord("pemby");
    EXPECT_EQ(creatureTimer, 0.0f);
}

}  // namespace
}  // namespace paddle_test
