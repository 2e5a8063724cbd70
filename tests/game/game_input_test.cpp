// The game's key and stylus handlers and the cheat console.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "game/play/control_actions.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/power_item.h"
#include "tests/game/game_loop_fixture.h"

namespace {

using game_loop_test::GameLoopTest;

// Feeds keys, console lines and stylus events to the game's input handlers and checks the global
// state they leave behind, such as the key table, the paddle, the retry request and the cheat
// settings. Key tests go through the fixture's Press, Release, Tap and TypeLine; pointer tests
// call HandleGameStylus directly, whose result tells whether the event was consumed. What a
// handler does depends on gameMode, paused, playStarted and consoleOpen, so these are set before
// the input. Many tests run a table of cases and reset what the previous row changed.
constexpr int32_t kF7 = sys::key::F1 + 6;
constexpr int32_t kRetryKey = 'R';

// An unbound action stores kNoKey, which must not be taken for a real key code of the same value:
// an event with code -1 would otherwise trigger every unbound action. Retry and steering are
// unbound here and their state is prepared so that a false match would show.
TEST_F(GameLoopTest, KeyCodesOutsideTheTableAndUnboundActionsTouchNothing) {
    controls.primaryKeys[ControlAction::Left] = KeyBindings::kNoKey;
    controls.primaryKeys[ControlAction::GameInput9] = KeyBindings::kNoKey;
    gameState.levelEndTimer = 1.0f;
    gameState.levelOutcome = 1;  // lost: the retry key would count now
    std::strcpy(consoleLine, "kept");
    lastSteerKey = sys::key::Right;

    // The table covers the codes 0 to 255, so 256 is the first one past its end. A write with any
    // of these codes would land outside keyState.
    for (int32_t key : {-1, -200, 256, 300, 32767}) {
        Press(key);
        Release(key);
    }
    for (int i = 0; i < kKeyStateSize; ++i) EXPECT_EQ(keyState[i], 0) << "key " << i;
    EXPECT_STREQ(consoleLine, "kept") << "nothing beyond the key table was written";
    EXPECT_EQ(retryLevelRequest, 0) << "the unbound retry action matched key -1";
    EXPECT_EQ(lastSteerKey, sys::key::Right) << "the unbound steering action matched key -1";
    EXPECT_FALSE(IsKeyHeld(-1));

    Press(255);
    EXPECT_TRUE(IsKeyHeld(255)) << "the last code of the table is a key like any other";
    Release(255);
    EXPECT_FALSE(IsKeyHeld(255));
}

// The step is one up, except that 1 goes to 3. The last style, 4, wraps to 0, and so does an
// out-of-range value such as 7; a stored 2 still moves on to 3.
TEST_F(GameLoopTest, F7StepsTheBackgroundStyleSkippingTwo) {
    const struct { int32_t from, to; } cases[] = {{0, 1}, {1, 3}, {2, 3}, {3, 4}, {4, 0}, {7, 0}};
    for (const auto& c : cases) {
        gameState.backgroundStyle = c.from;
        Tap(kF7);
        EXPECT_EQ(gameState.backgroundStyle, c.to) << "from " << c.from;
    }
}

TEST_F(GameLoopTest, F12TogglesTheConsoleOnlyWithCtrlAndShift) {
    const struct {
        bool ctrl, shift, opens;
    } cases[] = {{false, false, false}, {true, false, false}, {false, true, false}, {true, true, true}};
    for (const auto& c : cases) {
        // The modifiers pressed below are not released in the loop, so each row starts by dropping
        // those of the row before. After the last row both stay held, and the single tap after the
        // loop relies on that.
        ClearGameInput();
        gameState.consoleOpen = 0;
        if (c.ctrl) Press(sys::key::Control);
        if (c.shift) Press(sys::key::Shift);
        Tap(sys::key::F12);
        EXPECT_EQ(gameState.consoleOpen, c.opens ? 1u : 0u) << "ctrl " << c.ctrl << " shift " << c.shift;
    }
    Tap(sys::key::F12);
    EXPECT_EQ(gameState.consoleOpen, 0u) << "a second Ctrl+Shift+F12 closes it";
}

// The paddle's centre stops half its width, 30, short of the field's edges at 63 and 577, which
// gives 93 and 547. A paused game leaves it at 320.
TEST_F(GameLoopTest, JumpKeysPutThePaddleAtTheEndsUnlessPaused) {
    const struct {
        int32_t key;
        bool paused;
        float x;
    } cases[] = {
        {sys::key::JumpLeftButton, false, 63.0f + 30.0f},
        {sys::key::JumpRightButton, false, 577.0f - 30.0f},
        {sys::key::JumpRightButton, true, 320.0f},
    };
    for (const auto& c : cases) {
        paddle->x = 320.0f;
        gameState.paused = c.paused ? 1 : 0;
        Tap(c.key);
        EXPECT_FLOAT_EQ(paddle->x, c.x) << "key " << c.key << " paused " << c.paused;
        EXPECT_FLOAT_EQ(paddle->y, 50.0f);
    }
    gameState.paused = 0;
    paddle->x = 320.0f;
    // Pressed and not tapped, so that fireHeld is checked while the key is still down.
    Press(sys::key::JumpLeftButton);
    EXPECT_FLOAT_EQ(paddle->prevX, 320.0f) << "the old place is kept for the sweep";
    EXPECT_EQ(fireHeld, 0) << "a jump key is no fire key";
}

// Three conditions must hold together: a level end in progress (levelEndTimer above 0), outcome 1
// for a lost level, and no pause. Each failing row breaks one of them or, for the running level,
// has no outcome yet.
TEST_F(GameLoopTest, TheRetryKeyCountsOnlyAfterALostLevel) {
    controls.primaryKeys[ControlAction::GameInput9] = kRetryKey;
    const struct {
        const char* what;
        float levelEndTimer;
        uint32_t outcome;
        bool paused;
        bool retries;
    } cases[] = {
        {"lost", 1.0f, 1, false, true},
        {"won", 1.0f, 2, false, false},
        {"still running", 0.0f, 0, false, false},
        {"lost but paused", 1.0f, 1, true, false},
    };
    for (const auto& c : cases) {
        retryLevelRequest = 0;
        gameState.levelEndTimer = c.levelEndTimer;
        gameState.levelOutcome = c.outcome;
        gameState.paused = c.paused ? 1 : 0;
        Tap(kRetryKey);
        EXPECT_EQ(retryLevelRequest, c.retries ? 1 : 0) << c.what;
    }
    retryLevelRequest = 0;
}

TEST_F(GameLoopTest, ConsoleTypingNeedsTheOpenConsoleInPlay) {
    const struct {
        bool open;
        GameMode mode;
        const char* line;
    } cases[] = {
        {false, GameMode::Playing, ""},
        {true, GameMode::LevelEditor, ""},
        {true, GameMode::None, ""},
        {true, GameMode::Playing, "ab3"},
    };
    // Typing needs both consoleOpen and GameMode::Playing. Letter keys arrive as capitals and are
    // stored in lower case, so A, B and 3 give "ab3".
    for (const auto& c : cases) {
        consoleLine[0] = '\0';
        gameState.consoleOpen = c.open ? 1 : 0;
        gameMode = c.mode;
        Tap('A');
        Tap('B');
        Tap('3');
        Tap('.');  // not a letter or digit
        EXPECT_STREQ(consoleLine, c.line);
    }

    // Carries on from the table's last row: the console is open, the game is in play and the line
    // still holds "ab3".
    Tap(sys::key::Backspace);
    EXPECT_STREQ(consoleLine, "ab");
    consoleLine[0] = '\0';
    Tap(sys::key::Backspace);
    EXPECT_STREQ(consoleLine, "") << "Backspace on an empty line";

    for (int i = 0; i < 70; ++i) Tap('X');
    // The line takes 63 characters; the last seven of the 70 are dropped without disturbing what
    // is already there.
    EXPECT_EQ(std::strlen(consoleLine), 63u);
    Tap(sys::key::Enter);
    EXPECT_STREQ(consoleLine, "") << "Enter clears the line, whatever it held";
}

// "auto" flips its setting each time it is entered, whereas "xpon" and "xpoff" set a fixed value.
// "fullgems" is checked by the sum over the three kinds of ammo, which are emptied again
// afterwards.
TEST_F(GameLoopTest, ConsoleWordsToggleAndSpawn) {
    gameState.consoleOpen = 1;
    gameState.autoPlay = 0;
    TypeLine("auto");
    EXPECT_EQ(gameState.autoPlay, 1u);
    TypeLine("auto");
    EXPECT_EQ(gameState.autoPlay, 0u);
    TypeLine("xpon");
    EXPECT_EQ(gameState.xpRank, 1);
    TypeLine("xpoff");
    EXPECT_EQ(gameState.xpRank, 0);
    TypeLine("fullgems");
    EXPECT_EQ(gameState.ammo[0] + gameState.ammo[1] + gameState.ammo[2], 300);
    gameState.ammo[0] = gameState.ammo[1] = gameState.ammo[2] = 0;

    // The first group of item words drops above the paddle, the second at the top of the field.
    const struct {
        const char* word;
        PowerItemKind kind;
        float y;
    } items[] = {{"multi", PowerItemKind::MultiBall, 50.0f + 50.0f}, {"ptnt", PowerItemKind::Tnt, 480.0f - 82.0f}};
    for (const auto& c : items) {
        TypeLine(c.word);
        GameObject* item = nullptr;
        for (GameObject* o = objectList.First(); o != nullptr; o = o->next)
            if (o->type == static_cast<uint32_t>(ObjectType::PowerItem) && o->kind == static_cast<uint32_t>(c.kind))
                item = o;
        // An ASSERT, since the checks below read through the pointer, which stays null if the word
        // created nothing.
        ASSERT_NE(item, nullptr) << c.word;
        EXPECT_FLOAT_EQ(item->x, 320.0f) << c.word;
        EXPECT_FLOAT_EQ(item->y, c.y) << c.word;
    }
}

// Levels are typed from 1 but stored from 0, so goto2 gives 1. Numbers outside the list are
// clamped: goto0 gives 0, and goto99 gives 2, the last of three levels. fpsclip stores the inverse
// of its number, held between 1 and 1000: 50 gives 0.02 s, 5000 gives 0.001 s and 0 gives 1 s. A
// missing, non-numeric or overlong number changes nothing.
TEST_F(GameLoopTest, GotoAndFpsclipReadTheirNumbersOrDoNothing) {
    for (const char* name : {"one.lvl", "two.lvl", "three.lvl"}) gameState.levelNames.Add(String(name));
    gameState.consoleOpen = 1;
    const struct {
        const char* line;
        int32_t levelOverride;  // -1: unchanged
        float frameTimeLimit;   // 0: unchanged
    } cases[] = {
        {"goto0", 0, 0.0f},
        {"goto1", 0, 0.0f},
        {"goto2", 1, 0.0f},
        {"goto99", 2, 0.0f},
        {"goto", -1, 0.0f},
        {"gotox", -1, 0.0f},
        {"goto99999999999999", -1, 0.0f},
        {"fpsclip5000", -1, 0.001f},
        {"fpsclip0", -1, 1.0f},
        {"fpsclip50", -1, 0.02f},
        {"fpsclip", -1, 0.0f},
        {"fpsclip123456789012345", -1, 0.0f},
    };
    for (const auto& c : cases) {
        levelOverride = -1;
        gameState.frameTimeLimit = 0.0f;
        // A new brick for every row, because a goto that works marks the brick dead to win the
        // level.
        Brick* brick = CreateBrick(5, 300, 300, -1);
        ASSERT_NE(brick, nullptr);
        TypeLine(c.line);
        EXPECT_EQ(levelOverride, c.levelOverride) << c.line;
        EXPECT_FLOAT_EQ(gameState.frameTimeLimit, c.frameTimeLimit) << c.line;
        const bool wins = c.levelOverride >= 0;
        EXPECT_EQ(brick->dead, wins ? 1u : 0u) << c.line << ": only a good goto wins the level";
        objectList.Delete(brick);
    }
}

TEST_F(GameLoopTest, StylusMovesThePaddleOverTheFieldAndTheLowerHalf) {
    const struct {
        const char* what;
        int32_t x, y;
        bool moves;
    } cases[] = {
        {"over the field", 200, 150, true},
        {"lower half beside the field", 20, 400, true},
        {"upper half over a tank", 20, 150, false},
        {"above the field", 300, 40, false},
    };
    // Stylus y counts downwards from the top of the screen, unlike the paddle's own y. The paddle
    // follows x but stops at 93, half its width inside the field's left edge, so a pen at x 20
    // puts it at 93.
    for (const auto& c : cases) {
        paddle->x = 320.0f;
        HandleGameStylus(GamePointerEvent{c.x, c.y, 6});
        const float expected = c.moves ? static_cast<float>(c.x < 93 ? 93 : c.x) : 320.0f;
        EXPECT_FLOAT_EQ(paddle->x, expected) << c.what;
    }
    playStarted = 0;
    paddle->x = 320.0f;
    HandleGameStylus(GamePointerEvent{200, 150, 6});
    EXPECT_FLOAT_EQ(paddle->x, 320.0f) << "before play starts the pen does not move the paddle";
}

TEST_F(GameLoopTest, PenUpAboveTheFieldPausesAndOverTheTanksActs) {
    // Above the play field: the pause menu.
    EXPECT_TRUE(HandleGameStylus(GamePointerEvent{300, 40, 1}));
    EXPECT_TRUE(frontEnd.pauseMenuShown);

    // Over a tank (upper half, beside the field): the action button, which starts play.
    frontEnd.pauseMenuShown = false;
    gameState.paused = 0;
    // Play is set back to not started, so that the 1 checked below can only come from this pen-up.
    playStarted = 0;
    EXPECT_TRUE(HandleGameStylus(GamePointerEvent{20, 150, 1}));
    EXPECT_EQ(playStarted, 1);

    // In the field nothing is consumed: a tap launches nothing.
    EXPECT_FALSE(HandleGameStylus(GamePointerEvent{300, 300, 1}));

    // While paused neither acts.
    gameState.paused = 1;
    EXPECT_FALSE(HandleGameStylus(GamePointerEvent{300, 40, 1}));
    EXPECT_FALSE(frontEnd.pauseMenuShown);
}

TEST_F(GameLoopTest, PointerButtonsAndTheSecondButtonFire) {
    // The event's last number selects the action: 0 sets pointerButtons[0] and 1 clears it, while
    // 4 and 5 do the same for pointerButtons[2].
    HandleGameStylus(GamePointerEvent{300, 300, 0});
    EXPECT_EQ(pointerButtons[0], 1);
    HandleGameStylus(GamePointerEvent{300, 300, 1});
    EXPECT_EQ(pointerButtons[0], 0);

    for (uint8_t option : {0, 1}) {
        gameState.secondButtonFires = option;
        // Cleared in each pass, so that a value left from an earlier press cannot pass for this
        // one.
        fireHeld = 0;
        HandleGameStylus(GamePointerEvent{300, 300, 4});
        EXPECT_EQ(pointerButtons[2], 1);
        EXPECT_EQ(fireHeld, option) << "the second button fires only with its option";
        HandleGameStylus(GamePointerEvent{300, 300, 5});
        EXPECT_EQ(pointerButtons[2], 0);
    }
    fireHeld = 0;
    gameState.secondButtonFires = 0;
}

// ShowGameCursor returns true only when the state really changes. Starting from shown, the calls
// hide, hide, show, show give true, false, false, true if the second hide and a first show are
// each answered by the handler's own state.
TEST_F(GameLoopTest, TheCursorIsShownAndHiddenOnlyOnChange) {
    const sys::WindowId window = 7;
    frontEnd.mainWindow = window;
    windows.activeWindow = window;
    windows.clientRect = sys::WindowRect{0, 0, 640, 480};
    cursorShown = 1;

    EXPECT_TRUE(ShowGameCursor(false));
    EXPECT_FALSE(ShowGameCursor(false));
    EXPECT_FALSE(ShowGameCursor(true));
    EXPECT_TRUE(ShowGameCursor(true));
    EXPECT_EQ(windows.CountCalls("ShowCursor"), 2) << "one call per change of state";
    // The middle of the 640 by 480 client area set above.
    EXPECT_GE(windows.CountCalls("SetCursorPos 320 240"), 1) << "hiding centres the cursor";

    // The last pixel inside on both axes, as the window covers 0 to 639 and 0 to 479.
    frontEnd.stylusX = 639;
    frontEnd.stylusY = 479;
    EXPECT_TRUE(IsCursorInWindow());
    frontEnd.stylusX = 640;
    EXPECT_FALSE(IsCursorInWindow()) << "the right edge is outside";
    // The window id belongs to this test only, so the shared front end goes back to having no
    // window.
    frontEnd.mainWindow = sys::kNoWindow;
}

}  // namespace
