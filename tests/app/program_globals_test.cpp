// The program's globals are built in two translation units in no fixed order (gameState with
// gameplay, the App with the front end), which is only safe while building the App neither reads
// nor writes the game state.
#include <gtest/gtest.h>

#include "app/app.h"
#include "game/base/game_state.h"

namespace {

TEST(ProgramGlobals, BuildingTheAppLeavesTheGameStateAloneAndAnswersGameplay) {
    const String savedName = gameState.savedGameName;
    const int32_t savedMode = gameState.displayMode, savedActive = gameState.displayModeActive;
    const int32_t savedSpeed = gameState.gameSpeedPercent;
    gameState.displayMode = 3;
    gameState.displayModeActive = 2;
    gameState.gameSpeedPercent = 77;
    gameState.savedGameName = "kept";
    {
        App another;
        EXPECT_EQ(gameState.displayMode, 3);
        EXPECT_EQ(gameState.displayModeActive, 2);
        EXPECT_EQ(gameState.gameSpeedPercent, 77);
        EXPECT_STREQ(gameState.savedGameName.c_str(), "kept");
    }
    gameState.savedGameName = savedName;
    gameState.displayMode = savedMode;
    gameState.displayModeActive = savedActive;
    gameState.gameSpeedPercent = savedSpeed;

    // The program's App has put its answers in place of the do-nothing front end.
    EXPECT_TRUE(sys::Service<FrontEnd>::IsInstalled());
    app.mode = AppMode::Playing;
    ShowPauseMenu();
    EXPECT_EQ(app.mode, AppMode::PauseMenu);
    EXPECT_TRUE(IsPauseMenuShown());
    app.mode = AppMode::Startup;
}

}  // namespace
