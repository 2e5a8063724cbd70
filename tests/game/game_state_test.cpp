#include "game/base/game_state.h"

#include <gtest/gtest.h>

namespace {

// The current saved game with one package entry of `records` records standing at `levelIndex`;
// the play-state fields the displayed index reads are put back afterwards.
class DisplayedLevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        gameState.cheatUsed = 0;
        gameState.chosenLevel = -1;
        gameState.levelResultsStored = 0;
    }
    void TearDown() override {
        currentSavedGame.DeleteEntries();
        currentSavedGame.currentPackage = -1;
        SetUp();
        gameState.chosenLevel = 0;
    }
    static void SetProgress(int records, uint16_t levelIndex) {
        currentSavedGame.DeleteEntries();
        auto* entry = new PackageProgress();
        for (int i = 0; i < records; ++i) entry->records.Add(LevelRecord{});
        entry->levelIndex = levelIndex;
        currentSavedGame.entries.Add(entry);
        currentSavedGame.currentPackage = 0;
    }
};

TEST_F(DisplayedLevelTest, FollowsTheConsoleTheReplayAndThePackageProgress) {
    struct Case {
        uint32_t cheatUsed;
        int32_t chosenLevel;
        uint32_t resultsStored;
        int records;
        uint16_t levelIndex;
        int32_t shown;
    } cases[] = {
        {1, 4, 0, 5, 3, 0},                        // a level loaded from the console
        {0, 4, 0, 5, 1, 4},                        // a single replay shows its level whatever the progress
        {0, -1, 0, 5, 2, 2}, {0, -1, 0, 5, 5, 4},  // the package's last level won: the last level stays
        {0, -1, 1, 5, 3, 2},                       // won, the next level not yet set up
        {0, -1, 1, 5, 0, 0}, {0, -1, 1, 5, 4, 4},
    };
    for (const Case& c : cases) {
        SetProgress(c.records, c.levelIndex);
        gameState.cheatUsed = c.cheatUsed;
        gameState.chosenLevel = c.chosenLevel;
        gameState.levelResultsStored = c.resultsStored;
        EXPECT_EQ(GetDisplayedLevelIndex(), c.shown) << c.cheatUsed << " " << c.chosenLevel << " " << c.levelIndex;
    }
}

TEST_F(DisplayedLevelTest, AccessorsReachTheCurrentSavedGameAndNothingOutsideIt) {
    EXPECT_EQ(GetCurrentSavedGame(), &gameState.savedGame);
    currentSavedGame.currentPackage = -1;
    EXPECT_EQ(GetCurrentPackageProgress(), nullptr);
    EXPECT_EQ(GetDisplayedLevelIndex(), 0) << "no saved game loaded yet";
    SetProgress(2, 1);
    EXPECT_EQ(GetCurrentPackageProgress(), currentSavedGame.entries[0]);
    currentSavedGame.currentPackage = 3;
    EXPECT_EQ(GetCurrentPackageProgress(), nullptr);
}

}  // namespace
