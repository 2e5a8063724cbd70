// The application's play modes: which input reaches the game, when the game pauses, and the
// cursor on entering play and the pause menu.
#include <gtest/gtest.h>

#include "engine/system/keys.h"
#include "engine/system/messages.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/world/paddle.h"
#include "tests/app/front_end_fixture.h"

namespace {

using front_end_test::FrontEndTest;

class PlayModesTest : public FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        ClearGameInput();
        gameMode = GameMode::Playing;
        gameState.paused = 0;
        gameState.levelOutcome = 0;
    }
    void TearDown() override {
        ClearGameInput();
        gameMode = GameMode::None;
        gameState.paused = 0;
        FrontEndTest::TearDown();
    }
};

TEST_F(PlayModesTest, KeysAndPointerReachTheGameOnlyOutsideTheMenus) {
    const struct {
        AppMode mode;
        bool reaches;
    } cases[] = {
        {AppMode::Playing, true}, {AppMode::Loading, true}, {AppMode::TitleMenu, false}, {AppMode::PauseMenu, false}};
    const int z = 'Z';  // an int, since key codes index the key table
    for (const auto& c : cases) {
        app.mode = c.mode;
        ClearGameInput();
        app.OnKeyDown(z);
        EXPECT_EQ(keyState[z], c.reaches ? 1 : 0) << static_cast<int>(c.mode);
        keyState[z] = 1;
        app.OnKeyUp(z);
        EXPECT_EQ(keyState[z], c.reaches ? 0 : 1) << static_cast<int>(c.mode) << ": the release";
    }

    app.mode = AppMode::Playing;
    app.OnButtonDown(300, 300, 1);
    EXPECT_EQ(pointerButtons[0], 1) << "a press in play reaches the stylus handler";
    app.mode = AppMode::TitleMenu;
    app.OnButtonUp(300, 300, 1);
    EXPECT_EQ(pointerButtons[0], 1) << "the title menu keeps the pointer";
}

TEST_F(PlayModesTest, TheSecondButtonAndLosingTheFocusPauseOnlyALevelInPlay) {
    const struct {
        GameMode game;
        AppMode after;
    } cases[] = {{GameMode::Playing, AppMode::PauseMenu},
                 {GameMode::LevelEditor, AppMode::Playing},
                 {GameMode::Ending, AppMode::Playing}};
    for (const auto& c : cases) {
        gameMode = c.game;
        app.mode = AppMode::Playing;
        app.OnButtonUp(300, 300, 2);
        EXPECT_EQ(app.mode, c.after) << "second button, game mode " << static_cast<int>(c.game);

        app.mode = AppMode::Playing;
        app.OnDeactivate();
        EXPECT_EQ(app.mode, c.after) << "focus lost, game mode " << static_cast<int>(c.game);
    }
}

// A window destroyed from outside sends its close while the game is in front, then hides: the
// close leaves the quit to the next frame, and a hidden window runs none.
TEST_F(PlayModesTest, AQuitLeftToTheNextFrameGoesWhenTheWindowIsHiddenFirst) {
    app.mode = AppMode::Playing;
    app.active = 1;
    app.WindowProc(app.window, sys::msg::Close, 0, 0);
    EXPECT_EQ(app.quitRequested, 0u) << "in front, the next frame quits";
    app.WindowProc(app.window, sys::msg::Size, sys::sizeKind::MaxHide, 0);
    EXPECT_EQ(app.active, 0u);
    EXPECT_EQ(app.quitRequested, 1u) << "no frame runs in the background to see the waiting quit";
}

TEST_F(PlayModesTest, KeysHeldWhenThePauseBeginsAreLetGo) {
    Paddle* pad = new Paddle;
    objectList.Insert(pad);
    paddle = pad;
    app.mode = AppMode::Playing;
    const int32_t left = GetActionKey(ControlAction::Left);
    const int32_t fast = GetActionKey(ControlAction::Fast);
    const int32_t action = GetActionKey(ControlAction::Action);
    for (const int32_t key : {left, fast, action}) app.OnKeyDown(static_cast<int16_t>(key));
    ASSERT_EQ(fireHeld, 1);
    pad->vx = -400.0f;  // steered by the held key

    // The focus goes (the pause menu opens); the keys are let go of in the background.
    app.OnDeactivate();
    ASSERT_EQ(app.mode, AppMode::PauseMenu);
    for (const int32_t key : {left, fast, action}) app.OnKeyUp(static_cast<int16_t>(key));
    app.SetMode(AppMode::Playing);

    for (const int32_t key : {left, fast, action}) EXPECT_FALSE(IsKeyHeld(key)) << key;
    EXPECT_EQ(pad->vx, 0.0f) << "the paddle does not drive on by itself";
    EXPECT_EQ(fireHeld, 0);
    ClearGameObjects();
}

TEST_F(PlayModesTest, PlayHidesTheCursorAndThePauseMenuShowsIt) {
    cursorShown = 1;
    app.SetMode(AppMode::Playing);
    EXPECT_EQ(cursorShown, 0);
    EXPECT_EQ(gameState.paused, 0);
    app.SetMode(AppMode::PauseMenu);
    EXPECT_EQ(cursorShown, 1);
    EXPECT_EQ(gameState.paused, 1);

    // Over a finished level the cursor stays for the player's choice.
    gameState.levelOutcome = 2;
    app.SetMode(AppMode::Playing);
    EXPECT_EQ(cursorShown, 1);
}

}  // namespace
