// The creature: when its timer runs, which side it comes on, its escape with the stolen energy, and
// being caught by the paddle's edge.
#include "game/world/creature.h"

#include <gtest/gtest.h>

#include "game/base/saved_game.h"
#include "game/play/current_saved_game.h"
#include "game/world/saucer.h"
#include "game/world/tank.h"
#include "paddle_fixture.h"
#include "tests/game/recording_front_end.h"

namespace paddle_test {
namespace {

class CreatureTest : public PaddleFixture, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        PaddleFixture::SetUp();
        SetPackage("Test", 0);
        ResetCreature(1);
        creatureTimer = 100.0f;
        left = MakeTank(leftTank);
        right = MakeTank(rightTank);
        ball = AddBall(320.0f, 300.0f, 0.0f, 0.0f);
    }
    void TearDown() override {
        PaddleFixture::TearDown();
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        ResetCreature(1);
    }

    static void SetPackage(const char* name, uint16_t levelIndex) {
        currentSavedGame.DeleteEntries();
        auto* entry = new PackageProgress();
        entry->name = name;
        entry->levelIndex = levelIndex;
        currentSavedGame.entries.Add(entry);
        currentSavedGame.currentPackage = 0;
    }
    static Tank* MakeTank(Tank*& global) {
        Tank* tank = new Tank;
        objectList.Insert(tank);
        global = tank;
        tank->level = tank->shownLevel = 50.0f;
        return tank;
    }
    // One paddle frame: its update (the timer and the escape), then its drawing (peeks and catch).
    void Frame(float dt) {
        pad->Update(dt);
        pad->Draw(255);
    }
    // The creature comes out now, on the side away from the paddle at x.
    void CallOut(float padX) {
        pad->x = pad->prevX = padX;
        creatureTimer = 0.0f;
        Frame(0.01f);
    }

    Tank* left = nullptr;
    Tank* right = nullptr;
    Ball* ball = nullptr;
};

TEST_F(CreatureTest, ItsTimerRunsOnlyLateInBuiltInPackagesWithABallInPlayAndNoSaucerFlying) {
    Saucer* ufo = new Saucer;
    objectList.Insert(ufo);
    saucer = ufo;
    struct Case {
        const char* package;
        uint16_t level;
        bool ballInPlay, saucerFlying, runs;
    } const cases[] = {
        {"Main", 0, true, false, false},  {"Main", 4, true, false, false},  // the first five levels
        {"Demo", 4, true, false, false},  {"Main", 5, true, false, true},  {"Test", 0, true, false, true},
        {"Test", 0, false, false, false}, {"Test", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.package << " " << c.level << " ball " << c.ballInPlay << " saucer "
                                        << c.saucerFlying);
        SetPackage(c.package, c.level);
        ufo->active = c.saucerFlying ? 1 : 0;
        if (!c.ballInPlay && ball != nullptr) {
            objectList.Delete(ball);
            ball = nullptr;
        } else if (c.ballInPlay && ball == nullptr) {
            ball = AddBall(320.0f, 300.0f, 0.0f, 0.0f);
        }
        creatureTimer = 100.0f;
        pad->Update(0.5f);
        EXPECT_FLOAT_EQ(creatureTimer, c.runs ? 99.5f : 100.0f);
    }
    ufo->active = 0;
}

TEST_F(CreatureTest, ItComesOnTheSideAwayFromThePaddleAndOnTheRightFromTheMiddle) {
    struct Case {
        float padX;
        bool right;
    } const cases[] = {{320.0f, true}, {200.0f, true}, {320.5f, false}, {500.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padX);
        ResetCreature(1);
        frontEnd.calls.clear();
        pad->x = pad->prevX = c.padX;
        creatureTimer = 0.0f;
        pad->Update(0.01f);
        EXPECT_EQ(creatureResolved, 0u);
        EXPECT_EQ(creaturePeekRight.done, c.right ? 0 : 1);
        EXPECT_EQ(creaturePeekLeft.done, c.right ? 1 : 0);
        EXPECT_EQ(pad->creatureSide, c.right ? 1 : 0);
        EXPECT_EQ(frontEnd.Count("PlaySound zumbo.wav"), 1);
        EXPECT_GE(creatureTimer, 120.0f);  // the next appearance
        EXPECT_LE(creatureTimer, 360.0f);
    }
}

TEST_F(CreatureTest, AnEscapeStealsFiveFromTheTankOnItsSideOnce) {
    struct Case {
        float padX;  // the creature comes on the other side
        float shown;
        float expected;
    } const cases[] = {{500.0f, 50.0f, 45.0f}, {150.0f, 50.0f, 45.0f}, {500.0f, 3.0f, 50.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padX);
        ResetCreature(1);
        frontEnd.calls.clear();
        ClearLevelRecord(&gameState.levelRecord);
        const bool onLeft = c.padX > 320.0f;
        Tank* robbed = onLeft ? left : right;
        Tank* spared = onLeft ? right : left;
        robbed->level = 50.0f;
        robbed->shownLevel = c.shown;
        spared->level = spared->shownLevel = 50.0f;
        CallOut(c.padX);
        for (int frame = 0; frame < 300; ++frame) Frame(0.01f);  // 3 s: slid in, held, slid out
        EXPECT_EQ(creatureResolved, 1u);
        EXPECT_FLOAT_EQ(robbed->level, c.expected);  // a tank showing less than 5 keeps its level
        EXPECT_FLOAT_EQ(spared->level, 50.0f);
        EXPECT_EQ(frontEnd.Count("PlaySound zumbo tehe.wav"), 1);
        EXPECT_EQ(onLeft ? gameState.levelRecord.creatureEscapesLeft : gameState.levelRecord.creatureEscapesRight, 1);
        EXPECT_EQ(gameState.levelRecord.events[kEventCreatureCaught], 0);
    }
}

TEST_F(CreatureTest, ThePaddlesEdgeCatchesItWhileItIsStillSlidingIn) {
    // The right image (20 wide) has its right edge at 640 - 61: the paddle (100 wide) catches it
    // once its right edge passes 559, also before the creature is all the way in.
    struct Case {
        float padX;
        bool caught;
    } const cases[] = {{509.5f, true}, {509.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.padX);
        ResetCreature(1);
        frontEnd.calls.clear();
        ClearLevelRecord(&gameState.levelRecord);
        right->level = right->shownLevel = 50.0f;
        CallOut(300.0f);
        ASSERT_EQ(creaturePeekRight.done, 0);
        pad->x = pad->prevX = c.padX;
        Frame(0.1f);  // 0.11 s of the 0.7 s slide-in
        EXPECT_EQ(creaturePeekRight.done, c.caught ? 1 : 0);
        EXPECT_EQ(creatureResolved, c.caught ? 1u : 0u);
        EXPECT_EQ(gameState.levelRecord.events[kEventCreatureCaught], c.caught ? 1 : 0);
        EXPECT_EQ(frontEnd.Count("PlaySound zumbo explode.wav"), c.caught ? 1 : 0);
        if (!c.caught) continue;
        for (int frame = 0; frame < 300; ++frame) Frame(0.01f);
        EXPECT_FLOAT_EQ(right->level, 50.0f);  // caught: no penalty
        EXPECT_EQ(frontEnd.Count("PlaySound zumbo tehe.wav"), 0);
    }
}

TEST_F(CreatureTest, APeekSlidesInHoldsAndSlidesOutColumnByColumn) {
    Image image;
    image.Create(10, 4);
    for (int x = 0; x < 10; ++x) {
        for (int y = 0; y < 4; ++y) image.pixels[y * 10 + x] = static_cast<uint16_t>(100 + x);
    }
    struct Case {
        int32_t side;
        float elapsed;
        int32_t firstColumn, lastColumn;  // drawn on the target's row 0; -1: nothing
        uint16_t firstPixel;              // the image column shown at firstColumn
    } const cases[] = {
        {1, 0.35f, 20, 24, 105},                          // half in from the left edge at 20: the image's right half
        {1, 1.0f, 20, 29, 100},                           // held: all of it
        {0, 0.35f, 15, 19, 100},                          // half in from the right edge at 20: the image's left half
        {0, 1.0f, 10, 19, 100},  {0, 1.8f, 13, 19, 100},  // a quarter of the way out again
        {1, 2.2f, -1, -1, 0},                             // over
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.side << " " << c.elapsed);
        Image target;
        target.Create(40, 4);
        target.Clear();
        CreaturePeek peek;
        peek.slideIn = 0.7f;
        peek.hold = 1.0f;
        peek.slideOut = 0.4f;
        peek.side = c.side;
        peek.done = 0;
        peek.elapsed = c.elapsed;
        peek.Draw(&target, &image, 20, 0, 0);
        int first = -1, last = -1;
        for (int x = 0; x < 40; ++x) {
            if (target.GetPixel(x, 0) == 0) continue;
            if (first < 0) first = x;
            last = x;
        }
        EXPECT_EQ(first, c.firstColumn);
        EXPECT_EQ(last, c.lastColumn);
        if (first >= 0) {
            EXPECT_EQ(target.GetPixel(first, 0), c.firstPixel);
        }
        EXPECT_EQ(peek.done, c.firstColumn < 0 ? 1 : 0);
    }
}

}  // namespace
}  // namespace paddle_test
