#include "game/play/level_flow.h"

#include <gtest/gtest.h>

#include "engine/ui/popup_queue.h"
#include "game/base/virtual_screen.h"
#include "game/effects/background_pictures.h"
#include "game/effects/particle_pools.h"
#include "game/play/banner.h"
#include "game/play/ending.h"
#include "game/play/new_ball.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/playfield.h"
#include "tests/game/play_fixture.h"

namespace {

using play_test::PlayTest;

class LevelFlowTest : public PlayTest {
protected:
    // A level in play whose bricks are all gone.
    void WinLevel() {
        RemoveObjectsOfType(ObjectType::Brick, false);
        ASSERT_EQ(CountBricksToClear(), 0);
    }
    static Ball* AddBall() {
        Ball* ball = new Ball;
        ball->x = 320;
        ball->y = 200;
        objectList.Insert(ball);
        return ball;
    }
};

TEST_F(LevelFlowTest, DifficultyTables) {
    struct Case {
        uint32_t difficulty;
        int32_t width, height;
        int32_t ballCost, tankRefill;
        float ballSpeed;
        int32_t itemFall, saucer;
    };
    const Case cases[] = {
        {0, 640, 480, 10, 10, 230.0f, -100, -80}, {1, 640, 480, 20, 5, 260.0f, -110, -100},
        {2, 640, 480, 20, 5, 320.0f, -130, -120}, {3, 640, 480, 25, 5, 400.0f, -160, -140},
        {7, 640, 480, 25, 5, 400.0f, -160, -140},  // beyond the table: the hardest
        {1, 240, 320, 20, 5, 130.0f, -55, -50},    // half the lengths on half the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "difficulty " << c.difficulty << " at " << c.width);
        screenWidth = c.width;
        screenHeight = c.height;
        currentSavedGame.difficulty = c.difficulty;
        gameState.levelEndTimer = 4.0f;
        gameState.levelResultsStored = 1;
        gameState.levelAge = 9.0f;
        gameState.levelOutcome = 2;
        ApplyDifficulty();
        EXPECT_EQ(gameState.ballCost, c.ballCost);
        EXPECT_EQ(gameState.tankRefill, c.tankRefill);
        EXPECT_FLOAT_EQ(gameState.ballSpeed, c.ballSpeed);
        EXPECT_EQ(gameState.itemFallSpeed, c.itemFall);
        EXPECT_EQ(gameState.saucerSpeed, c.saucer);
        EXPECT_EQ(gameState.levelEndTimer, 0.0f);
        EXPECT_EQ(gameState.levelResultsStored, 0u);
        EXPECT_EQ(gameState.levelAge, 0.0f);
        EXPECT_EQ(gameState.levelOutcome, 0u);
    }
    screenWidth = 640;
    screenHeight = 480;
}

TEST_F(LevelFlowTest, EntersThePackagesLevelWithWhatTheProgressCarries) {
    PackageProgress& pp = Progress();
    pp.levelIndex = 1;
    pp.score = 1234;
    pp.redTank = 7;                                      // below one ball's cost (20)
    pp.blueTank = 250;                                   // a hand-edited file: more than full
    pp.ammo[0] = 11, pp.ammo[1] = 230, pp.ammo[2] = 13;  // 230: hand-edited past the gauge
    pp.xpCounters[0] = 0x34, pp.xpCounters[1] = 0x12, pp.xpCounters[11] = 0x02;
    pp.xpSkills[2] = 4, pp.xpSkills[5] = 1;
    pp.records.SetCapacity(1, true);
    pp.records.SetCount(1);
    ClearLevelRecord(&pp.records[0]);
    currentSavedGame.levelStarts = 5;
    currentSavedGame.counterB = 9;

    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CountBricksToClear(), 3);  // "two.lvl"
    EXPECT_EQ(brickSoundSet, 1);
    EXPECT_EQ(scoreDisplay->score, 1234u);
    EXPECT_EQ(scoreDisplay->levelScore, 0u);
    EXPECT_EQ(leftTank->level, 20.0f);
    EXPECT_EQ(leftTank->shownLevel, 20.0f);
    EXPECT_EQ(rightTank->level, 100.0f);
    EXPECT_EQ(gameState.ammo[2], 13);
    EXPECT_EQ(gameState.ammo[1], 100) << "ammunition is kept to 0..100";
    EXPECT_EQ(gameState.bricksSinceWall, 0x1234);
    EXPECT_EQ(gameState.lastBrickLook, 0x0200);
    EXPECT_EQ(gameState.xpSkills[2], 4);
    EXPECT_EQ(gameState.xpRank, 1);
    // The record array now reaches the level being played, the new record zeroed.
    ASSERT_EQ(pp.records.Count(), 2);
    const LevelRecord fresh = pp.records[1];  // packed fields are read through copies
    EXPECT_EQ(fresh.recordSize, kLevelRecordSize);
    EXPECT_EQ(fresh.points, 0u);
    // The live record starts from what was entered, before the tanks were raised.
    const LevelRecord live = gameState.levelRecord;
    EXPECT_EQ(live.redTankAtStart, 7);
    EXPECT_EQ(live.blueTankAtStart, 250);
    EXPECT_EQ(live.ammoAtStart[0], 11);
    EXPECT_EQ(live.difficulty, 1);
    EXPECT_EQ(live.recordSize, kLevelRecordSize);
    // The level start is counted and saved.
    SavedGame saved;
    ReadBack(&saved);
    EXPECT_EQ(saved.levelStarts, 6u);
    EXPECT_EQ(saved.counterB, 0u);
}

TEST_F(LevelFlowTest, AChosenLevelReplaysFromItsStoredRecordOrAZeroedOne) {
    PackageProgress& pp = Progress();
    pp.levelIndex = 3;
    pp.score = 999;
    pp.xpSkills[0] = 5;
    pp.records.SetCapacity(1, true);
    pp.records.SetCount(1);
    ClearLevelRecord(&pp.records[0]);
    pp.records[0].redTankAtStart = 40;
    pp.records[0].blueTankAtStart = 50;
    pp.records[0].ammoAtStart[1] = 22;
    pp.records[0].ammoAtStart[2] = 255;
    pp.records[0].levelsWithNewBall = 3;

    gameState.chosenLevel = 0;
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CountBricksToClear(), 2);
    EXPECT_EQ(scoreDisplay->score, 0u);
    EXPECT_EQ(gameState.xpSkills[0], 0);  // a replay earns no carried XP
    EXPECT_EQ(leftTank->level, 40.0f);
    EXPECT_EQ(rightTank->level, 50.0f);
    EXPECT_EQ(gameState.ammo[1], 22);
    EXPECT_EQ(gameState.ammo[2], 100);
    const uint16_t carried = gameState.levelRecord.levelsWithNewBall;
    EXPECT_EQ(carried, 3);
    EXPECT_EQ(pp.records.Count(), 1);

    // Level 2 was never entered: it has no record to read, and starts as a zeroed one would.
    gameState.chosenLevel = 2;
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(CountBricksToClear(), 1);
    EXPECT_EQ(leftTank->level, 20.0f);
    EXPECT_EQ(gameState.ammo[1], 0);
    ASSERT_EQ(pp.records.Count(), 3);
    const LevelRecord zeroed = pp.records[2];
    EXPECT_EQ(zeroed.recordSize, kLevelRecordSize);
    EXPECT_EQ(pp.levelIndex, 3);  // a replay never moves the package on
}

TEST_F(LevelFlowTest, ALevelThatCannotBeEnteredLeavesForTheMenu) {
    struct Case {
        const char* name;
        void (*arrange)(PackageProgress&);
    };
    const Case cases[] = {
        {"missing level file", [](PackageProgress&) { gameState.levelNames[0] = "gone.lvl"; }},
        {"index past the package", [](PackageProgress& pp) { pp.levelIndex = 3; }},
        {"chosen level past the package", [](PackageProgress&) { gameState.chosenLevel = 7; }},
        {"no current package", [](PackageProgress&) { currentSavedGame.currentPackage = 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().levelIndex = 0;
        gameState.levelNames[0] = "one.lvl";
        currentSavedGame.currentPackage = 0;
        c.arrange(Progress());
        InitGameObjects();
        EXPECT_FALSE(InitGameLevel());
        EXPECT_EQ(gameMode, GameMode::None);
        EXPECT_EQ(gameState.chosenLevel, -1);
        EXPECT_EQ(objectList.head, nullptr);
        EXPECT_EQ(Progress().records.Count(), 0);
    }
}

TEST_F(LevelFlowTest, TheConsolesGotoTakesOnlyLevelsOfThePackage) {
    levelOverride = 2;
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Progress().levelIndex, 2);
    EXPECT_EQ(levelOverride, -1);
    levelOverride = 40;
    ASSERT_TRUE(StartGame());
    EXPECT_EQ(Progress().levelIndex, 2);
    EXPECT_EQ(levelOverride, -1);
}

// The drifting pictures and their style follow the number of the level that is set up: after a
// won level the next one, or the level a "goto" named, or the level chosen for a replay; never the
// package's next level when another is played.
TEST_F(LevelFlowTest, TheBackgroundIsThatOfTheLevelSetUp) {
    const struct {
        const char* name;
        int32_t override, chosen;
        int32_t played, picture, style;
    } cases[] = {
        {"the next level", -1, -1, 1, 1, 0},
        {"goto 11", 10, -1, 10, 0, 1},
        {"goto 24", 23, -1, 23, 3, 3},
        {"a replay of level 13", -1, 12, 12, 2, 1},
    };
    // Enough levels for the styles to change (every ten).
    for (int i = 3; i < 25; ++i) gameState.levelNames.Add(String("three.lvl"));
    gameState.backgroundsEnabled = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().levelIndex = 0;
        ASSERT_TRUE(StartGame());
        WinLevel();
        UpdateLevelEnd(0.1f, 0);
        ASSERT_EQ(Progress().levelIndex, 1);
        levelOverride = c.override;
        gameState.chosenLevel = c.chosen;
        levelTransitionState = 2;
        ASSERT_TRUE(UpdateLevelTransition());
        EXPECT_EQ(LevelIndexToPlay(), c.played);
        EXPECT_EQ(backgroundPictureIndex, c.picture + 1) << "the index names the picture after the one shown";
        EXPECT_EQ(gameState.backgroundStyle, c.style);
        gameState.chosenLevel = -1;
    }
    gameState.backgroundsEnabled = 0;
}

TEST_F(LevelFlowTest, AWonLevelIsStoredOnceAndClearedAway) {
    ASSERT_TRUE(StartGame());
    // The last brick went with no ball in play (a shot, the blaster) and too little energy for
    // another ball: the cleared field must still not read as lost.
    leftTank->level = 0.0f;
    WinLevel();
    UpdateLevelEnd(0.1f, 0);
    EXPECT_EQ(gameState.levelResultsStored, 1u);
    EXPECT_EQ(gameState.levelOutcome, 2u);
    EXPECT_EQ(Progress().levelIndex, 1);
    EXPECT_FLOAT_EQ(gameState.levelEndTimer, 0.1f);
    UpdateLevelEnd(0.1f, 0);
    EXPECT_EQ(Progress().levelIndex, 1);  // once only
    EXPECT_FLOAT_EQ(gameState.levelEndTimer, 0.2f);
    EXPECT_EQ(gameState.levelOutcome, 2u);

    // A level loaded from the console is not stored.
    ASSERT_TRUE(StartGame());
    gameState.cheatUsed = 1;
    WinLevel();
    UpdateLevelEnd(0.1f, 0);
    EXPECT_EQ(gameState.levelOutcome, 2u);
    EXPECT_EQ(Progress().levelIndex, 1);
}

TEST_F(LevelFlowTest, AnEndedLevelLeavesNothingOfItsPlayInTheStrip) {
    // "Brick blaster ready!" stood in the strip over the results: the end of a level, won or lost,
    // empties the banner (the results may then put their own line there).
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        ASSERT_TRUE(StartGame());
        SetBanner("Brick blaster ready!", 5.0f);
        if (won) {
            WinLevel();
        } else {
            leftTank->level = 0.0f;
            rightTank->level = 0.0f;
        }
        UpdateLevelEnd(0.1f, won ? 0 : CountBricksToClear());
        ASSERT_EQ(gameState.levelOutcome, won ? 2u : 1u);
        EXPECT_STRNE(bannerText, "Brick blaster ready!");
    }
}

TEST_F(LevelFlowTest, ALevelIsLostOnlyWithoutBallsAndWithoutEnergyForOne) {
    struct Case {
        bool ball;
        float left, right;
        uint32_t outcome;
    };
    const Case cases[] = {
        {false, 20.0f, 20.0f, 0},  // a new ball can still be made
        {true, 0.0f, 0.0f, 0},     // a ball is still in play
        {false, 19.0f, 100.0f, 1},
        {false, 100.0f, 5.0f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.ball << " " << c.left << " " << c.right);
        ASSERT_TRUE(StartGame());
        if (c.ball) AddBall();
        leftTank->level = c.left;
        rightTank->level = c.right;
        UpdateLevelEnd(0.25f, CountBricksToClear());
        EXPECT_EQ(gameState.levelOutcome, c.outcome);
        EXPECT_FLOAT_EQ(gameState.levelEndTimer, c.outcome == 1 ? 0.25f : 0.0f);
        EXPECT_FLOAT_EQ(gameState.levelAge, 0.25f);
        EXPECT_EQ(Progress().levelIndex, 0);
    }
}

// "Press Space for the first ball of" and the level's title stand until the first ball comes, on
// the first level too once its tour is not on the screen, however long the player waits.
TEST_F(LevelFlowTest, TheFirstBallIsAskedForUntilItComes) {
    struct Case {
        const char* name;
        uint16_t levelIndex;
        float age;
        bool popupShown;
        bool ballInPlay;
        uint16_t newBalls;  // balls made from the tanks so far
        bool pauseMenu;
        bool asked;
    };
    const Case cases[] = {
        {"the first level, no ball yet", 0, 0.0f, false, false, 0, false, true},
        {"long after the start", 0, 24.0f, false, false, 0, false, true},
        {"a later level", 1, 12.0f, false, false, 0, false, true},
        {"the first level's tour is up", 0, 2.0f, true, false, 0, false, false},
        {"a later level's hint is up", 1, 2.0f, true, false, 0, false, true},
        {"a ball in play", 1, 2.0f, false, true, 0, false, false},
        {"the first ball came and was lost", 1, 2.0f, false, false, 1, false, false},
        {"the pause menu is open over it", 1, 2.0f, false, false, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Progress().levelIndex = c.levelIndex;
        ASSERT_TRUE(StartGame());
        ASSERT_EQ(GetDisplayedLevelIndex(), c.levelIndex);
        popups.Reset();
        if (c.popupShown) popups.messages.Add(new PopupMessage{});
        if (c.ballInPlay) AddBall();
        gameState.levelRecord.newBalls = c.newBalls;
        gameState.levelAge = c.age;
        frontEnd.pauseMenuShown = c.pauseMenu;
        frontEnd.drawnTexts.clear();
        frontEnd.drawnYsFromBottom.clear();

        UpdateLevelEnd(0.1f, CountBricksToClear());

        const std::vector<std::string> asked = {"T443", gameState.levelTitle.c_str()};
        EXPECT_EQ(frontEnd.drawnTexts, c.asked ? asked : std::vector<std::string>{});
        if (c.asked) {
            EXPECT_EQ(frontEnd.drawnYsFromBottom, (std::vector<int32_t>{VirtualToScreenY(170), VirtualToScreenY(140)}));
        }
    }
    frontEnd.pauseMenuShown = false;
    popups.Reset();
}

TEST_F(LevelFlowTest, ContinueAfterAWonLevel) {
    struct Case {
        const char* name;
        uint16_t levelIndex;  // already advanced by the results
        int32_t chosenLevel;
        uint32_t cheat;
        bool bricksLeft;
        float endTimer;
        GameMode mode;
        uint32_t transition;
    };
    const Case cases[] = {
        {"next level", 1, -1, 0, false, 1.0f, GameMode::Playing, 1},
        {"package finished", 3, -1, 0, false, 1.0f, GameMode::Ending, 0},
        {"chosen level", 1, 0, 0, false, 1.0f, GameMode::None, 0},
        {"level from the console", 1, -1, 1, false, 1.0f, GameMode::None, 0},
        {"bricks left", 1, -1, 0, true, 1.0f, GameMode::Playing, 0},
        {"level not ended", 1, -1, 0, false, 0.0f, GameMode::Playing, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(StartGame());
        if (!c.bricksLeft) WinLevel();
        Progress().levelIndex = c.levelIndex;
        Progress().completions = 0;
        gameState.chosenLevel = c.chosenLevel;
        gameState.cheatUsed = c.cheat;
        gameState.levelEndTimer = c.endTimer;
        levelTransitionState = 0;
        endingPage = 5;  // an ending left half-way before
        ContinueAfterLevelComplete();
        EXPECT_EQ(gameMode, c.mode);
        EXPECT_EQ(levelTransitionState, c.transition);
        if (c.mode == GameMode::Ending) {
            EXPECT_EQ(Progress().levelIndex, 2);  // kept on the last level
            EXPECT_EQ(Progress().completions, 1);
            EXPECT_EQ(objectList.head, nullptr);
            EXPECT_EQ(endingPage, 0) << "every ending starts on its first page";
            SavedGame saved;
            ReadBack(&saved);
            EXPECT_EQ(saved.entries[0]->completions, 1);
        }
        if (c.mode == GameMode::None) {
            EXPECT_EQ(gameState.chosenLevel, -1);
            EXPECT_EQ(gameState.cheatUsed, 0u);
            EXPECT_EQ(objectList.head, nullptr);
        }
    }
}

TEST_F(LevelFlowTest, TheNextLevelTakesATextFrameAndASetUpFrame) {
    ASSERT_TRUE(StartGame());
    Progress().levelIndex = 2;
    backBuffer.Fill(0xFFFF);
    levelTransitionState = 1;
    startNextLevelAtOnce = 1;
    playStarted = 0;
    EXPECT_FALSE(UpdateLevelTransition());
    EXPECT_EQ(backBuffer.GetPixel(320, 240), 0);     // the field is blacked out
    EXPECT_EQ(backBuffer.GetPixel(10, 10), 0xFFFF);  // the border is not
    EXPECT_EQ(levelTransitionState, 2u);
    EXPECT_TRUE(UpdateLevelTransition());
    EXPECT_EQ(levelTransitionState, 0u);
    EXPECT_EQ(CountBricksToClear(), 1);  // "three.lvl"
    EXPECT_EQ(playStarted, 1);           // no intro
    EXPECT_EQ(startNextLevelAtOnce, 0);
    EXPECT_TRUE(UpdateLevelTransition());  // idle
}

TEST_F(LevelFlowTest, ANextLevelThatFailsToLoadEndsTheFrameAndIsNeverWon) {
    ASSERT_TRUE(StartGame());
    Progress().levelIndex = 1;
    gameState.levelNames[1] = "gone.lvl";
    levelTransitionState = 2;
    EXPECT_FALSE(UpdateLevelTransition());
    EXPECT_EQ(gameMode, GameMode::None);
    EXPECT_EQ(levelTransitionState, 0u);
    EXPECT_EQ(Progress().levelIndex, 1);
    EXPECT_EQ(gameState.levelResultsStored, 0u);
}

}  // namespace
