// Gameplay with no front end at all. This program links the game and the engine and nothing
// above them, every object of the game library included: a call from gameplay into the front end
// that does not go through game/base/front_end.h fails this program's link.
#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "engine/system/keys.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/level_flow.h"
#include "game/world/ball.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "tests/game/whole_screen.h"
#include "tests/support/engine_services_fixture.h"

namespace {

TEST(GameplayAlone, TheDoNothingFrontEndAnswersUntilOneIsInstalled) {
    ASSERT_FALSE(sys::Service<FrontEnd>::IsInstalled());
    ShowTitleMenu();
    ShowPauseMenu();
    PlaySound("menu.wav", 0, 0, false, 100);
    PlayMenuSound(1);
    PreloadAllSounds();
    EXPECT_FALSE(IsPauseMenuShown());
    EXPECT_EQ(DrawTextFromBottom(1, "text", 0, 0, 0), 0);
    EXPECT_EQ(GetFontHeight(1), 0);
    EXPECT_EQ(TheFrontEnd().Font(2), nullptr);
    EXPECT_EQ(MainWindow(), sys::kNoWindow);
    EXPECT_FALSE(IsLargeScreen());
    EXPECT_FALSE(IsKeypadDevice());
    EXPECT_EQ(AppFrameRate(), 0.0f);
    EXPECT_FALSE(PresentsPlayfieldOnly());
    EXPECT_EQ(StylusX(), 0);
    EXPECT_EQ(StylusY(), 0);

    struct Quiet : FrontEnd {
        float FrameRate() const override { return 60.0f; }
    } quiet;
    {
        sys::ScopedService<FrontEnd> installed(quiet);
        EXPECT_EQ(AppFrameRate(), 60.0f);
    }
    EXPECT_EQ(AppFrameRate(), 0.0f) << "uninstalling goes back to the do-nothing front end";
}

class GameplayAloneTest : public engine_services_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        UseWholeScreen(640, 480);
        ASSERT_TRUE(backBuffer.Create(640, 480));
        BindDefaultControls(false);
        gameState.gameSpeedPercent = 100;
        gameState.ballSpeed = 260.0f;
        gameState.particlesEnabled = 1;
        gameState.autoPlay = 1;  // the floor reflects balls, so the ball stays in play
        levelOverride = -1;
    }
    void TearDown() override {
        ClearGameObjects();
        ClearGameInput();
        ClearGameScreenImages();
        gameMode = GameMode::None;
        playStarted = 0;
        gameState.paused = 0;
        gameState.autoPlay = 0;
        backBuffer.Free();
        EngineServicesTest::TearDown();
    }
};

TEST_F(GameplayAloneTest, ALevelPlaysPausesAndEndsWithNobodyAroundIt) {
    ASSERT_TRUE(InitGameObjects());
    ASSERT_NE(paddle, nullptr);
    for (int i = 0; i < 5; ++i) ASSERT_NE(CreateBrick(5, 150 + 60 * i, 350, -1), nullptr);
    ResetGameFrameLoop();
    gameMode = GameMode::Playing;
    playStarted = 1;

    Ball* ball = new Ball;
    ball->x = 320.0f;
    ball->y = 200.0f;
    ball->width = ball->height = 16.0f;
    ball->vx = 120.0f;
    ball->vy = 260.0f;
    objectList.Insert(ball);
    const float startX = ball->x, startY = ball->y;

    for (int frame = 0; frame < 300; ++frame) {
        clock.Advance(16);
        RunGameFrame();
    }
    EXPECT_GT(gameState.levelAge, 4.0f);
    ASSERT_GT(ballCount, 0);
    EXPECT_TRUE(ball->x != startX || ball->y != startY) << "the ball moves";

    // The back key asks for the pause menu, which nobody shows: play goes on.
    HandleGameKeyDown(GetActionKey(ControlAction::Back));
    HandleGameKeyUp(GetActionKey(ControlAction::Back));
    clock.Advance(16);
    RunGameFrame();
    EXPECT_FALSE(IsPauseMenuShown());

    ExitGameToMenu();
    EXPECT_EQ(objectList.head, nullptr);
}

}  // namespace
