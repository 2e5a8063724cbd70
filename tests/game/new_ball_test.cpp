/*
 * Drives the making of a new ball, the two energy tanks that pay for it, and the brick blaster,
 * all through globals that the fixture points at its own objects. A press of the action button
 * picks one outcome from that state. If it asks for a ball, UpdateBallCreation takes
 * ballCreationState from 1 (requested) through 2 (hovering) and 3 (charged) back to 0, unless
 * CancelBallCreation ends it early with a refund. FireBrickBlaster chooses a target and a paying
 * tank, and UpdateBrickBlaster counts the flight down to the strike. Loops that need a fresh world
 * for each case call TearDown and SetUp themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/language_table.h"
#include "game/effects/particle_pools.h"
#include "game/play/banner.h"
#include "game/play/game_mode.h"
#include "game/play/new_ball.h"
#include "game/world/score_display.h"
#include "game/world/tank.h"
#include "paddle_fixture.h"

namespace paddle_test {
namespace {

// Two full tanks, a score line, one brick to clear and one ball in play, with the texts of the
// new-ball messages in the language table.
class NewBallTest : public PaddleFixture {
protected:
    void SetUp() override {
        PaddleFixture::SetUp();
        savedTexts = languageTable.strings;
        languageTable.strings.Free();
        // Each text names its own index, so a banner reading "T361" tells which message was shown.
        for (int i = 0; i < 370; ++i) languageTable.strings.Add(String(("T" + std::to_string(i)).c_str()));
        // Text 362 is a format that takes the seconds left to wait, so it needs a placeholder.
        // Text 366 is recognised by how it begins, so it gets wording of its own.
        languageTable.strings[362] = "Wait %.1f s";
        languageTable.strings[366] = "Wait for it";
        bannerText[0] = 0;
        bannerTimer = 0.0f;
        gameMode = GameMode::Playing;
        left = MakeTank(90.0f);
        right = MakeTank(550.0f);
        leftTank = left;
        rightTank = right;
        score = new ScoreDisplay;
        objectList.Insert(score);
        scoreDisplay = score;
        // This count is set by hand and does not follow the single brick in the list. At 20 it is
        // above the blaster's limit of 5, so by default a press asks for a ball rather than
        // firing.
        score->bricksLeft = 20;
        brick = MakeBrick(0, 300, 300);
        inPlay = AddBall(200.0f, 300.0f, 0.0f, 260.0f);
    }
    void TearDown() override {
        PaddleFixture::TearDown();
        languageTable.strings = savedTexts;
        gameMode = GameMode::None;
    }

    // The level is left as constructed, at 100; the checks of costs and refunds count from there.
    static Tank* MakeTank(float x) {
        Tank* tank = new Tank;
        tank->x = x;
        tank->y = 200.0f;
        objectList.Insert(tank);
        return tank;
    }

    std::string Banner() const { return bannerText; }

    // Action, then frames of dt until the new ball is on its way.
    void StartNewBall() {
        // A new ball needs 3 seconds since the last request, so 4 is enough. The press only makes
        // the request; the first update with time in it creates the ball and takes 30 from each
        // tank.
        newBallHoldTime = 4.0f;
        OnActionButton();
        ASSERT_EQ(ballCreationState, 1u);
        UpdateBallCreation(0.1f);
        ASSERT_NE(newBall, nullptr);
    }

    Array<String> savedTexts;
    Tank* left = nullptr;
    Tank* right = nullptr;
    ScoreDisplay* score = nullptr;
    Brick* brick = nullptr;
    Ball* inPlay = nullptr;
};

// ---- the action button ----

TEST_F(NewBallTest, ActionButtonTakesTheFirstThatApplies) {
    // The cases overlap on purpose to prove the order: an ended level comes before the intro, the
    // intro before the blaster, and the blaster before a new ball. A request for a ball must then
    // still pass the wait and the tank levels.
    enum class Outcome { StartsPlay, Continues, Nothing, LeavesLostLevel, Cancels, Blasts, StartsBall, Waits, TankLow };
    struct Case {
        const char* name;
        bool intro;
        bool bricksLeft;
        // Above 0 the level has ended. Whether it was won or lost follows from the bricks: none
        // left means won.
        float levelEndTimer;
        bool making;        // a new ball is materialising
        bool blasterReady;  // at most 5 bricks left
        float hold;
        // A tank needs 30 to pay. With 29 and 30 only the left one is named (T364), while 20 and
        // 10 bring up the message for both (T363).
        float leftLevel, rightLevel;
        Outcome expected;
        const char* banner;
    } cases[] = {
        {"intro beats everything but an ended level", true, true, 0.0f, false, true, 4.0f, 100, 100,
         Outcome::StartsPlay, ""},
        // The console's "skip" in the intro: one press goes on from the results.
        {"level won in its intro continues", true, false, 1.0f, false, false, 4.0f, 100, 100, Outcome::Continues, ""},
        {"won level continues", false, false, 1.0f, false, false, 4.0f, 100, 100, Outcome::Continues, ""},
        {"no bricks, still playing", false, false, 0.0f, false, false, 4.0f, 100, 100, Outcome::Nothing, ""},
        {"lost level goes to the menu", false, true, 1.0f, true, true, 4.0f, 100, 100, Outcome::LeavesLostLevel, ""},
        {"making a ball cancels it", false, true, 0.0f, true, true, 4.0f, 100, 100, Outcome::Cancels, "T361"},
        {"blaster before a new ball", false, true, 0.0f, false, true, 4.0f, 100, 100, Outcome::Blasts, ""},
        {"new ball", false, true, 0.0f, false, false, 4.0f, 100, 100, Outcome::StartsBall, ""},
        {"too soon", false, true, 0.0f, false, false, 1.5f, 100, 100, Outcome::Waits, "Wait 1.5 s"},
        {"both tanks low", false, true, 0.0f, false, false, 4.0f, 20, 10, Outcome::TankLow, "T363"},
        {"left tank low", false, true, 0.0f, false, false, 4.0f, 29, 30, Outcome::TankLow, "T364"},
        {"right tank low", false, true, 0.0f, false, false, 4.0f, 30, 29, Outcome::TankLow, "T365"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework has already run SetUp once, so each pass first tears down the world
        // before it. The last world is left to the framework's own TearDown.
        TearDown();
        SetUp();
        left->level = left->shownLevel = c.leftLevel;
        right->level = right->shownLevel = c.rightLevel;
        // Has to run before the settings below. It presses the action button itself, which with 3
        // bricks left would fire the blaster, and it sets newBallHoldTime, which the case then
        // overrides.
        if (c.making) StartNewBall();
        if (!c.bricksLeft) objectList.Delete(brick);
        score->bricksLeft = c.blasterReady ? 3 : 20;
        newBallHoldTime = c.hold;
        gameState.levelEndTimer = c.levelEndTimer;
        gameState.cheatUsed = 1;  // a level of its own: a won level, too, goes back to the menu
        playStarted = c.intro ? 0 : 1;
        // Cleared last, so that the text compared below can only come from the press being tested.
        bannerText[0] = 0;
        const uint32_t stateBefore = ballCreationState;

        OnActionButton();

        EXPECT_EQ(Banner(), c.banner);
        switch (c.expected) {
            case Outcome::StartsPlay:
                EXPECT_EQ(playStarted, 1);
                EXPECT_EQ(introEnded, 1);
                EXPECT_EQ(gameMode, GameMode::Playing);
                // The blaster was ready in this case too. A timer of 0 shows that one press does
                // one thing only.
                EXPECT_FLOAT_EQ(brickBlasterTimer, 0.0f);
                break;
            case Outcome::Continues:
            case Outcome::LeavesLostLevel:
                EXPECT_FLOAT_EQ(gameState.levelEndTimer, 0.0f);
                EXPECT_EQ(gameMode, GameMode::None);
                EXPECT_EQ(newBall, nullptr);
                break;
            case Outcome::Nothing:
                EXPECT_EQ(ballCreationState, 0u);
                EXPECT_EQ(gameMode, GameMode::Playing);
                break;
            case Outcome::Cancels:
                EXPECT_EQ(newBall, nullptr);
                EXPECT_EQ(ballCreationState, 0u);
                EXPECT_FLOAT_EQ(brickBlasterTimer, 0.0f);
                break;
            case Outcome::Blasts:
                // The timer starts at the full flight time and runs down to 0, where the bolt
                // strikes.
                EXPECT_FLOAT_EQ(brickBlasterTimer, kBrickBlasterFlightSeconds);
                EXPECT_EQ(ballCreationState, 0u);
                break;
            case Outcome::StartsBall:
                EXPECT_EQ(ballCreationState, 1u);
                // The wait is measured from the accepted request, not from the release of the
                // ball.
                EXPECT_FLOAT_EQ(newBallHoldTime, 0.0f);
                break;
            case Outcome::Waits:
                EXPECT_FLOAT_EQ(bannerTimer, 5.0f);
                // A refused press must leave the sequence as it was.
                EXPECT_EQ(ballCreationState, stateBefore);
                break;
            case Outcome::TankLow:
                EXPECT_FLOAT_EQ(bannerTimer, 15.0f);
                EXPECT_EQ(ballCreationState, 0u);
                break;
        }
    }
}

TEST_F(NewBallTest, StartPlayEndsTheIntroAtOnce) {
    playStarted = 0;
    introEnded = 0;
    // The delays and timers start out non-zero, so the zeros checked below must be the work of
    // StartPlay.
    pad->startDelay = 3.1f;
    brick->startDelay = 1.0f;
    brick->popupTimer = 0.5f;
    brick->popupDuration = 0.7f;
    morphParticles.Emit(1.0f, 1.0f, 0.0f, 0.0f, 0xFFFF, 1.0f, 0);
    StartPlay();
    EXPECT_EQ(playStarted, 1);
    EXPECT_EQ(introEnded, 1);
    EXPECT_FLOAT_EQ(pad->startDelay, 0.0f);
    EXPECT_FLOAT_EQ(brick->startDelay, 0.0f);
    EXPECT_FLOAT_EQ(brick->popupTimer, 0.0f);
    EXPECT_FLOAT_EQ(brick->popupDuration, 0.0f);
    EXPECT_EQ(morphParticles.particles.Count(), 0);
    morphParticles.Clear();
}

// ---- the new-ball sequence ----

TEST_F(NewBallTest, NewBallIsMadeChargedAndReleasedOnTime) {
    constexpr float kFrame = 0.125f;  // exact in binary, so the 1.5 s edge is met exactly
    newBallHoldTime = 4.0f;
    OnActionButton();
    ASSERT_EQ(ballCreationState, 1u);
    UpdateBallCreation(0.0f);  // a paused frame changes nothing
    EXPECT_EQ(ballCreationState, 1u);

    // Each tank pays 30 here, not at the press: 100 - 30 = 70.
    UpdateBallCreation(kFrame);  // made on the next frame, the tanks pay
    ASSERT_NE(newBall, nullptr);
    EXPECT_EQ(ballCreationState, 2u);
    EXPECT_EQ(newBall->fromTanks, 1);
    EXPECT_TRUE(objectList.Contains(newBall));
    EXPECT_FLOAT_EQ(left->level, 70.0f);
    EXPECT_FLOAT_EQ(right->level, 70.0f);

    // newBall becomes null at the release, so the ball is remembered for the checks that follow.
    Ball* made = newBall;
    // The frame that made the ball counts as well: with these eleven it comes to 12 * 0.125 = 1.5
    // s. Charging needs more than 1.5 s, so the ball must still hover at the end of the loop.
    for (int frame = 2; frame <= 12; ++frame) {  // up to exactly 1.5 s it hovers
        UpdateBallCreation(kFrame);
        ASSERT_EQ(ballCreationState, 2u) << frame;
        EXPECT_FLOAT_EQ(made->vy, 0.0f);
    }
    UpdateBallCreation(kFrame);  // past 1.5 s: charged
    EXPECT_EQ(ballCreationState, 3u);
    EXPECT_EQ(newBall, made);
    UpdateBallCreation(kFrame);  // released on the next frame, straight down at the base speed
    EXPECT_EQ(ballCreationState, 0u);
    EXPECT_EQ(newBall, nullptr);
    EXPECT_FLOAT_EQ(made->vx, 0.0f);
    EXPECT_NEAR(made->vy, -260.0f, 0.5f);
    EXPECT_EQ(gameState.levelRecord.newBalls, 1);
    EXPECT_EQ(gameState.levelRecord.levelsWithNewBall, 1);

    StartNewBall();  // a second one counts as a new ball, not as another level with one
    // Twenty frames of 0.1 s are 2 s, enough for the whole sequence. The bound keeps a sequence
    // that never ends from hanging the test.
    for (int frame = 0; frame < 20 && ballCreationState != 0; ++frame) UpdateBallCreation(0.1f);
    EXPECT_EQ(gameState.levelRecord.newBalls, 2);
    EXPECT_EQ(gameState.levelRecord.levelsWithNewBall, 1);
}

TEST_F(NewBallTest, MessagesOfTheWaitAndOfLowTanks) {
    // The wait message gives way to "ready" once the wait is over.
    newBallHoldTime = 2.0f;
    // 2 of the 3 seconds have passed, which leaves the 1.0 in the banner.
    OnActionButton();
    EXPECT_EQ(Banner(), "Wait 1.0 s");
    // The comparison covers only the length of text 366, so the extra "!" does not matter. A
    // banner with another beginning would not be recognised as the wait message.
    SetBanner("Wait for it!", 5.0f);  // begins like text 366
    UpdateBallCreation(0.5f);
    EXPECT_EQ(Banner(), "Wait for it!");  // 2.5 s: not yet
    // 2.0 + 0.5 + 0.6 = 3.1 s, past the wait of 3.
    UpdateBallCreation(0.6f);
    EXPECT_EQ(Banner(), "T367");

    // Making a ball that leaves a tank below the cost says so.
    left->level = 50.0f;
    // 50 is enough to pay, but leaves 20 in the left tank, too little for the next ball.
    StartNewBall();
    EXPECT_EQ(Banner(), "T368");
    EXPECT_FLOAT_EQ(bannerTimer, 15.0f);
}

TEST_F(NewBallTest, CancelRefundsBothTanksClampedToFull) {
    StartNewBall();
    Ball* made = newBall;
    EXPECT_FLOAT_EQ(left->level, 70.0f);
    left->AddLevel(25.0f);  // an energy item arrived meanwhile: 95
    // The refund is 30 for each tank: the right one goes from 70 to 100, the left one from 95 to
    // the limit. SetLevel would ignore 125 and leave the left tank at 95.
    EXPECT_TRUE(CancelBallCreation());
    EXPECT_FALSE(objectList.Contains(made));
    EXPECT_EQ(newBall, nullptr);
    EXPECT_EQ(ballCreationState, 0u);
    EXPECT_FLOAT_EQ(left->level, 100.0f);  // 125 would have been refused: clamped instead
    EXPECT_FLOAT_EQ(right->level, 100.0f);
    EXPECT_EQ(Banner(), "T361");
    // The return value tells whether there was a ball to cancel, and so whether the press was used
    // up.
    EXPECT_FALSE(CancelBallCreation());  // nothing left to cancel
}

TEST_F(NewBallTest, DeletedNewBallIsForgottenAndTheSequenceEnds) {
    StartNewBall();
    // Deleting the ball through the list also clears newBall, so the sequence keeps no pointer to
    // a deleted object. The next update finds it null and returns to state 0.
    objectList.Delete(newBall);
    EXPECT_EQ(newBall, nullptr);
    UpdateBallCreation(0.1f);
    EXPECT_EQ(ballCreationState, 0u);
    EXPECT_FALSE(CancelBallCreation());
}

TEST_F(NewBallTest, NewBallBoltsEndTheTractorBeamSound) {
    pad->tractorTimer = 5.0f;
    AddItem(150.0f, 55.0f);
    pad->Update(0.01f);
    // Asserted first because the last check would also pass if the sound had never started.
    ASSERT_TRUE(IsTractorSoundLooping());
    StartNewBall();
    EXPECT_FALSE(IsTractorSoundLooping());
}

// ---- tanks ----

TEST_F(NewBallTest, TankRefusesLevelsOutsideItsRangeButRefillsClampToFull) {
    // Both ends of the range, 0 and 100, are accepted. A value outside it is ignored and the old
    // level kept, not moved to the nearest end.
    struct Case {
        float start;
        float set;  // SetLevel
        float expected;
    } setCases[] = {{50, 120, 50}, {50, -5, 50}, {50, 0, 0}, {50, 100, 100}, {50, 42.5f, 42.5f}};
    for (const Case& c : setCases) {
        left->level = c.start;
        left->SetLevel(c.set);
        EXPECT_FLOAT_EQ(left->level, c.expected) << c.set;
    }
    // Adding differs from setting: 90 + 25 = 115 ends at 100 rather than being refused.
    struct AddCase {
        float start, add, expected;
    } addCases[] = {{90, 25, 100}, {100, 5, 100}, {40, 30, 70}};
    for (const AddCase& c : addCases) {
        left->level = c.start;
        left->AddLevel(c.add);
        EXPECT_FLOAT_EQ(left->level, c.expected) << c.start << "+" << c.add;
    }
}

TEST_F(NewBallTest, TankShowsItsLevelFollowingTheTargetAndNeverBelowZero) {
    left->level = left->shownLevel = 50.0f;
    left->SetLevel(60.0f);
    // The shown level climbs 10 units a second, so half a second takes it from 50 to 55.
    left->Update(0.5f);
    EXPECT_FLOAT_EQ(left->shownLevel, 55.0f);
    // Three more steps would reach 70 if the display did not stop at its target of 60.
    for (int i = 0; i < 3; ++i) left->Update(0.5f);
    EXPECT_FLOAT_EQ(left->shownLevel, 60.0f);
    EXPECT_EQ(left->rising, 0);

    left->shownLevel = 0.5f;
    left->SetLevel(0.0f);
    // With half a unit left to fall, a whole second checks that the display stops at 0 and does
    // not overshoot.
    left->Update(1.0f);
    EXPECT_FLOAT_EQ(left->shownLevel, 0.0f);
}

// ---- the brick blaster ----

TEST_F(NewBallTest, BlasterIsOfferedOnlyNearTheEndWithEnergyAndNoBallBeingMade) {
    // All the conditions must hold together: at most 5 bricks, no ball being made, a ball in play,
    // and at least 5 units in one of the tanks. What the other tank holds does not matter.
    struct Case {
        const char* name;
        int32_t bricksLeft;
        bool making;
        bool ballInPlay;
        float leftLevel, rightLevel;
        bool offered;
    } cases[] = {
        {"five bricks", 5, false, true, 100, 100, true},
        {"six bricks", 6, false, true, 100, 100, false},
        {"ball being made", 3, true, true, 100, 100, false},
        {"no ball in play", 3, false, false, 100, 100, false},
        {"both tanks below 5", 3, false, true, 4.9f, 4.9f, false},
        {"one tank has 5", 3, false, true, 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Comes before the levels and the brick count are set, because its own press needs tanks
        // that can pay and a blaster that is not on offer.
        if (c.making) StartNewBall();
        if (!c.ballInPlay) objectList.Delete(inPlay);
        left->level = c.leftLevel;
        right->level = c.rightLevel;
        score->bricksLeft = c.bricksLeft;
        EXPECT_EQ(CanFireBrickBlaster(), c.offered);
    }
}

TEST_F(NewBallTest, BlasterChoosesThePayingTank) {
    // The fuller tank pays. When they are equal, a brick at x 320 or beyond picks the right tank,
    // provided that tank holds more than 4. FireBrickBlaster does not ask for the 5 units that
    // CanFireBrickBlaster wants: at 4 and 4 it still fires, so the caller has to check first.
    struct Case {
        float leftLevel, rightLevel;
        int32_t brickX;
        uint32_t rightPays;
    } cases[] = {
        {50, 60, 100, 1},                    // the fuller tank pays
        {60, 50, 500, 0}, {50, 50, 320, 1},  // equal: the tank on the brick's side
        {50, 50, 319, 0}, {4, 4, 500, 0},    // equal, but the right tank has no more than 4
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        brick->x = static_cast<float>(c.brickX);
        left->level = c.leftLevel;
        right->level = c.rightLevel;
        ASSERT_TRUE(FireBrickBlaster());
        EXPECT_EQ(brickBlasterRightTank, c.rightPays) << c.leftLevel << "/" << c.rightLevel << " at " << c.brickX;
    }
}

TEST_F(NewBallTest, BlasterStrikesTheFirstDestructibleBrickAndItsTankPays) {
    Brick* metal = MakeBrick(21, 100, 350);  // newest first in the list: met before the plain brick
    ASSERT_EQ(metal->kind, static_cast<uint32_t>(BrickKind::Metal));
    // Makes the left tank the fuller one, so the cost of 5 must come off its 100.
    right->level = 50.0f;
    ASSERT_TRUE(FireBrickBlaster());
    EXPECT_EQ(brickBlasterTarget, brick);
    // True here means that a bolt is in flight, not that another was launched; only one cost is
    // taken below.
    EXPECT_TRUE(FireBrickBlaster());  // a bolt already on its way
    // Nothing happens during the flight: after 0.5 s the brick is whole, and after 0.8 s in total
    // the bolt has struck.
    UpdateBrickBlaster(0.5f);
    EXPECT_EQ(brick->hitPoints, 1);
    UpdateBrickBlaster(0.3f);
    EXPECT_LE(brick->hitPoints, 0);
    EXPECT_FLOAT_EQ(left->level, 95.0f);
    EXPECT_FLOAT_EQ(right->level, 50.0f);
    EXPECT_EQ(brickBlasterTarget, nullptr);
    EXPECT_FLOAT_EQ(brickBlasterTimer, 0.0f);
    EXPECT_EQ(metal->hitPoints, GetBrickLookInfo(21).hitPoints);
}

TEST_F(NewBallTest, BrickDestroyedDuringTheFlightCostsNothing) {
    // Deleted before the strike, or destroyed by a ball in the strike's own frame and still in the
    // list, dead, until the next object walk.
    for (const bool deleted : {true, false}) {
        TearDown();
        SetUp();
        ASSERT_TRUE(FireBrickBlaster());
        if (deleted) {
            objectList.Delete(brick);
            // The list clears the target as it deletes the brick, just as it does with newBall.
            EXPECT_EQ(brickBlasterTarget, nullptr);
        } else {
            // The dead brick stays in the list, so the target pointer is not cleared here. The
            // strike has to look at the dead flag to know that there is nothing to hit or to
            // charge for.
            brick->Hit(false, 0.0f, 0.0f);
            ASSERT_EQ(brick->dead, 1u);
        }
        // One step longer than the whole flight, so the strike falls due in this very call.
        UpdateBrickBlaster(0.8f);
        EXPECT_FLOAT_EQ(left->level, 100.0f) << (deleted ? "deleted" : "dead");
        EXPECT_FLOAT_EQ(right->level, 100.0f) << (deleted ? "deleted" : "dead");
        EXPECT_FLOAT_EQ(brickBlasterTimer, 0.0f);
        EXPECT_EQ(brickBlasterTarget, nullptr);
    }
}

TEST_F(NewBallTest, BlasterWithoutDestructibleBrickDoesNotFire) {
    objectList.Delete(brick);
    // Look 21 is metal, which the blaster passes over. With no other brick left there is no
    // target, so the timer stays at 0 and no flight begins.
    MakeBrick(21, 100, 350);
    EXPECT_FALSE(FireBrickBlaster());
    EXPECT_FLOAT_EQ(brickBlasterTimer, 0.0f);
}

}  // namespace
}  // namespace paddle_test
