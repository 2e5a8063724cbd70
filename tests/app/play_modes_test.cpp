// The application's play modes: which input reaches the game, when the game pauses, and the
// cursor on entering play and the pause menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/system/fake/fake_file_dialogs.h"
#include "engine/system/fake/fake_message_boxes.h"
#include "engine/system/keys.h"
#include "engine/system/messages.h"
#include "engine/ui/language_table.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/world/paddle.h"
#include "game/world/text_names.h"
#include "tests/app/front_end_fixture.h"
#include "tests/support/scratch_folder.h"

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

// The window's close over the level editor: the player's close (close button, Alt+F4, a script's
// close) asks the editor's leave question about a changed level, at once, also in the pause menu
// over the editor and with the window in the background; only an unchanged level, a No or a level
// saved after Yes lets the game end. A close nobody can answer ends it as it comes, and so does the
// player's close over a level in play, which its loading marked as changed.
TEST_F(PlayModesTest, ThePlayersCloseAsksAboutAChangedEditorLevelFirst) {
    ScratchFolder folder;
    const std::string saved = folder.File("saved.lvl");
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> useBoxes{boxes};
    sys::FakeFileDialogs dialogs;
    sys::ScopedService<sys::FileDialogs> useDialogs{dialogs};
    using sys::Answer;
    constexpr uint64_t kPlayer = sys::closeKind::Player, kForced = sys::closeKind::Forced;
    constexpr AppMode kPlay = AppMode::Playing, kPause = AppMode::PauseMenu;
    constexpr GameMode kEditor = GameMode::LevelEditor;
    const struct {
        const char* what;
        uint64_t kind;
        GameMode game;
        AppMode mode;
        bool inFront;
        bool changed;
        std::vector<Answer> answers;
        std::vector<std::string> chosen;  // the save dialog's answers ("" cancels)
        bool quits;
    } cases[] = {
        {"an unchanged level: nothing is asked", kPlayer, kEditor, kPlay, true, false, {}, {}, true},
        {"Cancel (also Escape or a closed box)", kPlayer, kEditor, kPlay, true, true, {Answer::Cancel}, {}, false},
        {"No", kPlayer, kEditor, kPlay, true, true, {Answer::No}, {}, true},
        {"Yes, then the save dialog cancelled", kPlayer, kEditor, kPlay, true, true, {Answer::Yes}, {""}, false},
        {"Yes, then saved", kPlayer, kEditor, kPlay, true, true, {Answer::Yes}, {saved}, true},
        {"the pause menu over the editor, Cancel", kPlayer, kEditor, kPause, true, true, {Answer::Cancel}, {}, false},
        {"the window in the background, Cancel", kPlayer, kEditor, kPlay, false, true, {Answer::Cancel}, {}, false},
        {"the window in the background, No", kPlayer, kEditor, kPlay, false, true, {Answer::No}, {}, true},
        {"a close that cannot be answered", kForced, kEditor, kPlay, true, true, {}, {}, true},
        {"a level in play", kPlayer, GameMode::Playing, kPlay, true, true, {}, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(saved);
        app.quitPending = 0;
        app.quitRequested = 0;
        EnterLevelEditor();
        ASSERT_NE(currentLevel, nullptr);
        if (c.changed) currentLevel->SetCell(2, 81, 203);
        gameMode = c.game;
        app.mode = c.mode;
        app.active = c.inFront ? 1 : 0;
        boxes.shown.clear();
        boxes.answers.assign(c.answers.begin(), c.answers.end());
        dialogs.answers.assign(c.chosen.begin(), c.chosen.end());

        app.WindowProc(app.window, sys::msg::Close, c.kind, 0);
        EXPECT_EQ(boxes.shown.size(), c.answers.size());
        EXPECT_TRUE(boxes.answers.empty() && dialogs.answers.empty()) << "fewer questions than expected";
        if (!boxes.shown.empty()) {
            EXPECT_EQ(boxes.shown[0].text, languageTable.GetText(Text::LeaveQuestion));
        }
        EXPECT_EQ(app.quitPending, c.quits ? 1 : 0);
        // No frame runs in the background to carry the quit out.
        EXPECT_EQ(app.quitRequested, c.quits && !c.inFront ? 1u : 0u);
        EXPECT_EQ(std::filesystem::exists(saved), c.quits && !c.chosen.empty()) << "saved only on Yes";
        if (!c.quits) {
            EXPECT_EQ(app.mode, c.mode) << "the game goes on where it was";
            EXPECT_EQ(gameMode, GameMode::LevelEditor);
            ASSERT_NE(currentLevel, nullptr) << "the level was left";
            EXPECT_EQ(currentLevel->cells.Count(), 1) << "the level is kept";
            EXPECT_EQ(currentLevel->modified, 1);
        }
        ClearGameObjects();
    }
    app.active = 1;
}

// A second close while the game already quits (the player let the changed level go, and the frame
// that quits is still to come) asks nothing more: the answer given stands.
TEST_F(PlayModesTest, ASecondCloseWhileQuittingAsksNothingMore) {
    sys::FakeMessageBoxes boxes;
    sys::ScopedService<sys::MessageBoxes> useBoxes{boxes};
    sys::FakeFileDialogs dialogs;
    sys::ScopedService<sys::FileDialogs> useDialogs{dialogs};
    app.quitPending = 0;
    app.quitRequested = 0;
    app.active = 1;
    EnterLevelEditor();
    ASSERT_NE(currentLevel, nullptr);
    currentLevel->SetCell(2, 81, 203);
    gameMode = GameMode::LevelEditor;
    app.mode = AppMode::Playing;
    boxes.answers.assign({sys::Answer::No});
    for (int close = 0; close < 2; ++close) app.WindowProc(app.window, sys::msg::Close, sys::closeKind::Player, 0);
    EXPECT_EQ(boxes.shown.size(), 1u) << "asked again while quitting";
    EXPECT_EQ(app.quitPending, 1);
    ClearGameObjects();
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
