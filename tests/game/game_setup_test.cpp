#include "game/play/game_setup.h"

#include <gtest/gtest.h>

#include "game/effects/particle_pools.h"
#include "game/effects/space_gas.h"
#include "game/play/banner.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/level.h"
#include "game/play/new_ball.h"
#include "game/world/ball_draw_queue.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "tests/game/play_fixture.h"

namespace {

using play_test::PlayTest;

TEST(EffectLimits, FollowTheScreen) {
    struct Case {
        int32_t width, height;
        bool large;
        int32_t bonus, effect, liquid, morph, detail, shatterMin, shatterMax, stars;
    };
    const Case cases[] = {
        {640, 480, true, 6000, 600, 800, 600, 2, 1000, 2000, 600},
        {480, 640, true, 6000, 600, 800, 600, 2, 1000, 2000, 600},
        {240, 320, false, 3000, 400, 500, 400, 3, 500, 1000, 300},
        // Below 240 pixels of width only half the stars: 300 x 396 / 1120.
        {176, 220, false, 3000, 400, 500, 400, 3, 500, 1000, 106},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        screenWidth = c.width;
        screenHeight = c.height;
        SetEffectLimits(c.large);
        EXPECT_EQ(bonusParticleLimit, c.bonus);
        EXPECT_EQ(effectParticleLimit, c.effect);
        EXPECT_EQ(liquidParticleLimit, c.liquid);
        EXPECT_EQ(morphParticleLimit, c.morph);
        EXPECT_EQ(backgroundDetail, c.detail);
        EXPECT_EQ(pickupShatterSpeedMin, c.shatterMin);
        EXPECT_EQ(pickupShatterSpeedMax, c.shatterMax);
        EXPECT_EQ(starLimit, c.stars);
    }
    screenWidth = 640;
    screenHeight = 480;
}

class GameSetupTest : public PlayTest {};

TEST_F(GameSetupTest, BuildsTheStandingObjectsOnceAndResetsThePlayState) {
    bannerText[0] = 'x';
    bannerTimer = 3.0f;
    consoleLine[0] = 'g';
    keyState[65] = 1;
    ballCreationState = 2;
    effectParticles.Emit(300, 200, 0, 0, 1, 5.0f, 0);
    for (int round = 0; round < 2; ++round) {  // a second set-up replaces, never adds
        SCOPED_TRACE(round);
        ASSERT_TRUE(InitGameObjects());
        EXPECT_EQ(CountOfType(ObjectType::Paddle), 1);
        ASSERT_NE(paddle, nullptr);
        EXPECT_EQ(paddle->layer, 50);
        EXPECT_EQ(paddle->x, 320.0f);
        ASSERT_NE(leftTank, nullptr);
        ASSERT_NE(rightTank, nullptr);
        ASSERT_NE(leftTankLiquid, nullptr);
        ASSERT_NE(rightTankLiquid, nullptr);
        // The blue liquid shows up 0.2 s after the red one: a start delay, not a held first frame.
        EXPECT_EQ(leftTankLiquid->startDelay, 0.0f);
        EXPECT_FLOAT_EQ(rightTankLiquid->startDelay, 0.2f);
        EXPECT_EQ(rightTankLiquid->holdTime, 0.0f);
        ASSERT_NE(scoreDisplay, nullptr);
        ASSERT_NE(currentLevel, nullptr);
        EXPECT_TRUE(objectList.Contains(scoreDisplay));
        EXPECT_TRUE(objectList.Contains(currentLevel));
        int objects = 0;
        for (GameObject* o = objectList.head; o != nullptr; o = o->next) ++objects;
        EXPECT_EQ(objects, 7);  // paddle, two tanks, two liquids, score line, level
    }
    EXPECT_EQ(gameMode, GameMode::Playing);
    EXPECT_EQ(bannerText[0], '\0');
    EXPECT_EQ(bannerTimer, 0.0f);
    EXPECT_EQ(consoleLine[0], '\0');
    EXPECT_EQ(keyState[65], 0);
    EXPECT_EQ(ballCreationState, 0u);
    EXPECT_EQ(newBallHoldTime, newBallDelay);  // the first ball can be made at once
    EXPECT_EQ(firstGameFrame, 1);
    EXPECT_GE(queuedBalls.Capacity(), 32);
    EXPECT_EQ(effectParticles.particles.Count(), 0);
    EXPECT_EQ(effectParticles.particles.Capacity(), effectParticleLimit);
    EXPECT_EQ(bonusParticles.particles.Capacity(), bonusParticleLimit);
    EXPECT_EQ(starField.particles.Capacity(), starLimit);
    EXPECT_EQ(morphParticles.particles.Capacity(), morphParticleLimit);
    EXPECT_EQ(playfieldLeft, 63);
    EXPECT_EQ(playfieldRight, 577);
    EXPECT_EQ(playfieldTop, 82);
    EXPECT_EQ(playfieldBottom, 448);
    EXPECT_EQ(brickFloorY, 150);
    // The effects stay 2 pixels inside the whole screen; the morphs on the play field.
    EXPECT_EQ(effectParticles.clipLeft, 2);
    EXPECT_EQ(effectParticles.clipTop, 3);
    EXPECT_EQ(effectParticles.clipRight, 637);
    EXPECT_EQ(effectParticles.clipBottom, 477);
    EXPECT_EQ(morphParticles.clipLeft, 63);
    EXPECT_EQ(morphParticles.clipBottom, 448);

    // Leaving the game leaves no global pointing at a deleted object.
    ClearGameObjects();
    EXPECT_EQ(scoreDisplay, nullptr);
    EXPECT_EQ(leftTankLiquid, nullptr);
    EXPECT_EQ(rightTankLiquid, nullptr);
}

TEST_F(GameSetupTest, PlaysOnlyTheFieldWhenOnlyTheFieldIsPresented) {
    gameState.playfieldUpdateOnly = 1;
    InitGameObjects();
    gameState.playfieldUpdateOnly = 0;
    EXPECT_EQ(bonusParticles.clipLeft, 63);
    EXPECT_EQ(bonusParticles.clipTop, 82);
    EXPECT_EQ(effectParticles.clipLeft, 65);
    EXPECT_EQ(effectParticles.clipBottom, 446);
    EXPECT_EQ(liquidParticles.clipLeft, 1);  // the tanks lie outside the field
}

TEST_F(GameSetupTest, TheBackgroundLayersAreSetUpForTheLevel) {
    // The test loader gives every cloud picture 8 pixels high: the clip top rises by that much,
    // while the view stays the play field.
    gameState.backgroundsEnabled = 1;
    InitGameObjects();
    gameState.backgroundsEnabled = 0;
    EXPECT_EQ(CountOfType(ObjectType::Background), 10);
    EXPECT_EQ(spaceGas.pictures.Count(), 13);
    EXPECT_EQ(spaceGas.particles.Count(), 0);
    EXPECT_EQ(spaceGas.viewTop, 82);
    EXPECT_EQ(spaceGas.clipTop, 82 - spaceGas.tallestHeight);
    EXPECT_GT(spaceGas.tallestHeight, 0);
    EXPECT_EQ(spaceGas.viewRight, 577);
    EXPECT_EQ(starField.clipTop, 82);
}

TEST_F(GameSetupTest, ThePortraitFieldAndItsBorderCutOut) {
    // 240 by 320 upright: the 640 by 480 layout is 240 by 180, centred 70 pixels down.
    screenWidth = 240;
    screenHeight = 320;
    playAreaWidth = 240.0f;
    playAreaHeight = 180.0f;
    frontEnd.largeScreen = false;
    InitGameObjects();
    EXPECT_EQ(playfieldLeft, VirtualToScreenX(63));
    EXPECT_EQ(playfieldTop, VirtualToScreenY(82));
    EXPECT_EQ(playfieldTop, 70 + 30);
    EXPECT_EQ(starLimit, 300);
    EXPECT_EQ(effectParticleLimit, 400);
    // The border picture lies at the virtual origin, so the black field inside it is shifted up
    // by that origin: the picture's own rows start at the layout's top.
    ASSERT_NE(borderImage, nullptr);
    const int32_t insideX = (playfieldLeft + playfieldRight) / 2 - VirtualToScreenX(0);
    const int32_t insideY = playfieldTop - VirtualToScreenY(0) + 1;
    EXPECT_EQ(borderImage->GetPixel(insideX, insideY), 0);
    EXPECT_NE(borderImage->GetPixel(insideX, playfieldTop - VirtualToScreenY(0) - 1), 0);
    EXPECT_EQ(eyeIndicator.y, static_cast<float>(VirtualToScreenY(320 - 311)));
}

}  // namespace
