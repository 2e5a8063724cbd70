// The game's reaction to keys and the stylus while a game is shown, the cheat console and the
// cursor operations over the window service.
#include "game/play/game_input.h"

#include <cstdio>
#include <cstring>

#include "engine/system/keys.h"
#include "engine/system/window.h"
#include "engine/ui/key_bindings.h"
#include "game/base/front_end.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/ending.h"
#include "game/play/game_frame.h"
#include "game/play/game_mode.h"
#include "game/play/level.h"
#include "game/play/level_editor.h"
#include "game/play/level_file_dialog.h"
#include "game/play/level_flow.h"
#include "game/play/new_ball.h"
#include "game/world/brick.h"
#include "game/world/creature.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "game/world/power_item.h"
#include "game/world/saucer.h"
#include "game/world/tank.h"

// SetKeyHeld is the bounds-checked writer of this table and IsKeyHeld its bounds-checked reader.
// ClearGameInput and ReleaseHeldKeys empty it as a whole.
uint8_t keyState[kKeyStateSize] = {};
char consoleLine[kConsoleLineSize] = {};
uint8_t pointerButtons[3] = {};
// Starts as shown, so the first ShowGameCursor(false) of a game set-up counts as a change and
// reaches the window service.
uint8_t cursorShown = 1;
float pointerIdleTime = 0.0f;

namespace {

void SetKeyHeld(int32_t key, uint8_t held) {
    // Codes outside the table (and unbound actions, -1) are never recorded.
    if (key >= 0 && key < kKeyStateSize) keyState[key] = held;
}

// Guards the action button and the retry request: a key pressed in the editor, the ending or a
// pause must not act on the level.
bool IsPlayingAndRunning() { return gameMode == GameMode::Playing && !gameState.paused; }

void AppendConsoleChar(char c) {
    // The line has to stay terminated, since its length is measured afresh for each character. At
    // length 62 the character goes to index 62 and the zero to 63; at length 63 the test 64 >= 64
    // refuses it.
    const size_t length = std::strlen(consoleLine);
    if (length + 1 >= sizeof consoleLine) return;  // at most 63 characters
    consoleLine[length] = c;
    consoleLine[length + 1] = '\0';
}

// Reads the number right after the first occurrence of word in the line. A number that is missing,
// malformed or too long to be meant is refused, so the word then does nothing.
bool ReadNumberAfter(const char* line, const char* word, double* out) {
    const char* at = std::strstr(line, word);
    if (at == nullptr) return false;
    const char* digits = at + std::strlen(word);
    // A word standing alone, such as "goto", ends here at the terminating zero. On every refusal
    // *out stays as the caller set it.
    if (*digits < '0' || *digits > '9') return false;
    // The console takes letters and digits only, so a plain run of digits is all a number can be;
    // more than six of them ask for nothing any word can use.
    size_t count = 0;
    while (digits[count] >= '0' && digits[count] <= '9') ++count;
    if (count > 6) return false;
    double value = 0.0;
    // Builds the value digit by digit: "250" gives 2, then 25, then 250. The limit of six digits
    // keeps it at 999999 or less, so callers can cast it to int32_t without overflow.
    for (size_t i = 0; i < count; ++i) value = value * 10.0 + (digits[i] - '0');
    *out = value;
    return true;
}

void SpawnItemAbovePaddle(PowerItemKind kind, int32_t px, int32_t py) { SpawnPowerItem(kind, px, py + 50, nullptr); }

// Item positions count upwards from the bottom while playfieldTop counts downwards from the top,
// hence the subtraction: a top edge at 82 on a 480-pixel-high screen gives 398.
void SpawnItemAtTop(PowerItemKind kind, int32_t px) { SpawnPowerItem(kind, px, screenHeight - playfieldTop, nullptr); }

// Ties a console word to the item it drops. With abovePaddle the item appears 50 pixels over the
// paddle, otherwise at the top edge of the field in the paddle's column.
struct ItemWord {
    const char* word;
    PowerItemKind kind;
    bool abovePaddle;
};

// Words are compared whole, so "pzapper" and "pzappergem" don't clash and the order of the rows
// doesn't matter. This table is searched before the other console words, so a word added here
// hides an equal one further down.
constexpr ItemWord kItemWords[] = {
    {"pup", PowerItemKind::PaddleFast, true},
    {"pdown", PowerItemKind::PaddleSlow, true},
    {"bup", PowerItemKind::BallFast, true},
    {"bdown", PowerItemKind::BallSlow, true},
    {"red", PowerItemKind::RedEnergy, true},
    {"blue", PowerItemKind::BlueEnergy, true},
    {"pbigger", PowerItemKind::PaddleBig, true},
    {"psmaller", PowerItemKind::PaddleSmall, true},
    {"multi", PowerItemKind::MultiBall, true},
    {"mad", PowerItemKind::MadBall, true},
    {"electro", PowerItemKind::ElectricBall, true},
    {"pauto", PowerItemKind::Auto, true},
    {"points1", PowerItemKind::Points100, false},
    {"points2", PowerItemKind::Points200, false},
    {"points3", PowerItemKind::Points500, false},
    {"pzapper", PowerItemKind::Zapper, false},
    {"pgluon", PowerItemKind::Gluon, false},
    {"plaser", PowerItemKind::Laser, false},
    {"pzappergem", PowerItemKind::Emerald, false},
    {"pgluongem", PowerItemKind::Topaz, false},
    {"plasergem", PowerItemKind::Ruby, false},
    {"ptnt", PowerItemKind::Tnt, false},
    {"pprediction", PowerItemKind::Prediction, false},
    {"prandom", PowerItemKind::Random, false},
    {"pcannon", PowerItemKind::Cannon, false},
    {"ptractor", PowerItemKind::Tractor, false},
};

void LoadLevelFromDialog() {
    // Set before the dialog opens, so the game counts as cheated even when no file is chosen.
    gameState.cheatUsed = 1;
    ShowGameCursor(true);
    const char* path = ChooseLevelFile(MainWindow(), true);
    if (path != nullptr) LoadLevelFileAndBuild(path, true);
    // Runs after a cancelled dialog too; hiding the cursor also puts it back in the centre of the
    // window.
    ShowGameCursor(false);
}

}  // namespace

bool IsKeyHeld(int32_t key) { return key >= 0 && key < kKeyStateSize && keyState[key] != 0; }

int32_t GetActionKey(int32_t action) {
    // An unknown action yields a null pointer here and is turned into kNoKey. IsKeyHeld answers
    // false for that code, so the result can be passed on unchecked.
    const int32_t* key = controls.primaryKeys.At(action);
    return key != nullptr ? *key : KeyBindings::kNoKey;
}

void ClearGameInput() {
    std::memset(keyState, 0, sizeof keyState);
    std::memset(consoleLine, 0, sizeof consoleLine);
    std::memset(pointerButtons, 0, sizeof pointerButtons);
}

void ReleaseHeldKeys() {
    // Has to be read before the table is emptied, or the paddle would keep the speed that the
    // steering key gave it.
    const bool steering = IsKeyHeld(GetActionKey(ControlAction::Left)) || IsKeyHeld(GetActionKey(ControlAction::Right));
    if (IsKeyHeld(GetActionKey(ControlAction::Action))) {
        autoFireTimer = 0.0f;
        fireHeld = 0;
    }
    // Only the keys are let go: unlike in ClearGameInput, a half-typed console line and the
    // pointer buttons survive a pause.
    std::memset(keyState, 0, sizeof keyState);
    if (steering && paddle != nullptr) {
        paddle->vx = 0.0f;
        paddle->vy = 0.0f;
    }
}

void RunConsoleWord(const char* line) {
    // Without a paddle the items fall back to position 0 instead of reading through a null
    // pointer.
    const int32_t px = paddle != nullptr ? static_cast<int32_t>(paddle->x) : 0;
    const int32_t py = paddle != nullptr ? static_cast<int32_t>(paddle->y) : 0;

    for (const ItemWord& item : kItemWords) {
        if (std::strcmp(line, item.word) != 0) continue;
        if (item.abovePaddle) SpawnItemAbovePaddle(item.kind, px, py);
        else SpawnItemAtTop(item.kind, px);
        return;
    }

    if (std::strcmp(line, "saucer") == 0) {
        LaunchSaucer(saucer);
    } else if (std::strcmp(line, "saucerhit") == 0) {
        // As if shot: the rewards are given.
        if (saucer != nullptr) saucer->Deactivate(false, 0.0f, 0.0f);
    } else if (std::strcmp(line, "pemby") == 0) {
        // The set-up draws this wait between 60 and 360 seconds; the word cuts it to nothing.
        creatureTimer = 0.0f;
    } else if (std::strcmp(line, "xpon") == 0) {
        gameState.xpRank = 1;
    } else if (std::strcmp(line, "xpoff") == 0) {
        gameState.xpRank = 0;
    } else if (std::strcmp(line, "ha") == 0) {
        for (int i = 0; i < 6; ++i) HitAllBricks();
    } else if (std::strcmp(line, "ha1") == 0) {
        HitAllBricks();
    } else if (std::strcmp(line, "ending") == 0) {
        StartEnding();
    } else if (std::strcmp(line, "skip") == 0) {
        KillAllBricks();
    } else if (std::strcmp(line, "stats") == 0) {
        gameState.debugOverlay = gameState.debugOverlay ? 0 : 1;
    } else if (std::strcmp(line, "auto") == 0) {
        gameState.autoPlay = gameState.autoPlay ? 0 : 1;
    } else if (std::strcmp(line, "ballpath") == 0) {
        gameState.ballPathFlag = gameState.ballPathFlag ? 0 : 1;
    } else if (std::strcmp(line, "loadlevel") == 0) {
        LoadLevelFromDialog();
    } else if (std::strcmp(line, "fullliquid") == 0) {
        if (leftTank != nullptr) leftTank->SetLevel(100.0f);
        if (rightTank != nullptr) rightTank->SetLevel(100.0f);
    } else if (std::strcmp(line, "fullgems") == 0) {
        for (uint8_t& ammo : gameState.ammo) ammo = 100;
    } else if (std::strstr(line, "fpsclip") != nullptr) {
        // This word and "goto" carry a number, so they are searched for within the line, while the
        // words above must match it exactly.
        double fps = 0.0;
        if (!ReadNumberAfter(line, "fpsclip", &fps)) return;
        // The lower bound also prevents a division by zero: "fpsclip0" becomes 1 and gives a limit
        // of 1 second, "fpsclip50" gives 0.02, and anything over 1000 gives 0.001.
        if (fps < 1.0) fps = 1.0;
        if (fps > 1000.0) fps = 1000.0;
        gameState.frameTimeLimit = static_cast<float>(1.0 / fps);
    } else if (std::strstr(line, "goto") != nullptr) {
        double number = 0.0;
        if (!ReadNumberAfter(line, "goto", &number)) return;
        const int32_t levels = static_cast<int32_t>(gameState.levelNames.Count());
        int32_t index = static_cast<int32_t>(number) - 1;
        // The upper bound comes first so that an empty level list, which gives -1 here, still ends
        // at 0. With 20 levels "goto12" gives index 11, "goto50" gives 19 and "goto0" gives 0.
        if (index > levels - 1) index = levels - 1;
        if (index < 0) index = 0;
        // Stored before the bricks go, because the set-up of the following level takes this
        // override to choose what to play.
        levelOverride = index;
        KillAllBricks();
    }
}

int32_t HandleGameKeyDown(int32_t key) {
    const int32_t leftKey = GetActionKey(ControlAction::Left);
    const int32_t rightKey = GetActionKey(ControlAction::Right);
    // An unbound action has the key -1, so the sign test keeps an invalid key code from matching
    // it.
    if (key >= 0 && key == leftKey) {
        // Only the first press starts the ramp; repeated key-down events of a held key must not
        // restart it. That is why SetKeyHeld comes after both steering tests.
        if (!IsKeyHeld(leftKey)) steerRampTimer.Reset();
        lastSteerKey = leftKey;
    }
    if (key >= 0 && key == rightKey) {
        if (!IsKeyHeld(rightKey)) steerRampTimer.Reset();
        lastSteerKey = rightKey;
    }
    SetKeyHeld(key, 1);

    if (key == sys::key::F1 + 6) {  // F7
        int32_t& style = gameState.backgroundStyle;
        // Steps through 0, 1, 3, 4 and back to 0; style 2 is passed over, but moves on to 3 if it
        // was set elsewhere.
        style = (style == 1) ? 3 : style + 1;
        if (style > 4) style = 0;
    } else if (key == sys::key::F12) {
        // Both modifiers come from the held-key table, so they must have gone down before F12. F12
        // returns here in either case and never reaches the action bindings.
        if (IsKeyHeld(sys::key::Control) && IsKeyHeld(sys::key::Shift))
            gameState.consoleOpen = gameState.consoleOpen ? 0 : 1;
        return 0;
    }

    const bool jumpLeft = IsActionKey(ControlAction::JumpLeft, key);
    const bool jumpRight = IsActionKey(ControlAction::JumpRight, key);
    if (jumpLeft || jumpRight) {
        if (paddle != nullptr && !gameState.paused) {
            // The old position is kept before the jump, as the stylus handler does when it moves
            // the paddle.
            paddle->prevX = paddle->x;
            paddle->prevY = paddle->y;
            const float half = paddle->width * 0.5f;
            // x is the paddle's centre, so half the width keeps it inside the field: a left edge
            // at 63 and a width of 80 put it at 103. A key bound to both jumps goes left.
            paddle->x = jumpLeft ? static_cast<float>(playfieldLeft) + half : static_cast<float>(playfieldRight) - half;
        }
    } else if (IsActionKey(ControlAction::Action, key) && IsPlayingAndRunning()) {
        fireHeld = 1;
    }
    return 0;
}

int32_t HandleGameKeyUp(int32_t key) {
    // Cleared first, so the steering test below sees the released key as up and stops the paddle
    // only when the opposite key isn't held either.
    SetKeyHeld(key, 0);

    const int32_t leftKey = GetActionKey(ControlAction::Left);
    const int32_t rightKey = GetActionKey(ControlAction::Right);
    if (key >= 0 && (key == leftKey || key == rightKey)) {
        if (paddle != nullptr && !IsKeyHeld(leftKey) && !IsKeyHeld(rightKey)) {
            paddle->vx = 0.0f;
            paddle->vy = 0.0f;
        }
    } else if (IsActionKey(ControlAction::Action, key)) {
        // The button acts on release; the press merely marks it as held. The two resets below run
        // even while paused, so firing can't stay switched on.
        if (IsPlayingAndRunning()) OnActionButton();
        autoFireTimer = 0.0f;
        fireHeld = 0;
    } else if (IsActionKey(ControlAction::GameInput9, key)) {
        // A retry is accepted only while the end-of-level timer runs with outcome 1. It is just
        // noted here, and the game frame does the restart.
        if (IsPlayingAndRunning() && gameState.levelEndTimer > 0.0f && gameState.levelOutcome == 1)
            retryLevelRequest = 1;
    }

    // Typing is taken from releases, after the bindings above have run, so a letter bound to an
    // action still triggers it while the console is open.
    if (gameState.consoleOpen && gameMode == GameMode::Playing) {
        if (key >= 'A' && key <= 'Z') {
            // Key codes are capitals and the console words lower case: 'G' (71) becomes 'g' (103).
            AppendConsoleChar(static_cast<char>(key - 'A' + 'a'));
        } else if (key >= '0' && key <= '9') {
            AppendConsoleChar(static_cast<char>(key));
        } else if (key == sys::key::Backspace) {
            const size_t length = std::strlen(consoleLine);
            if (length > 0) consoleLine[length - 1] = '\0';
        } else if (key == sys::key::Enter) {
            char line[kConsoleLineSize];
            // The word runs from a copy, with the shared line already emptied, so a command that
            // resets the game input can't change the text being compared.
            std::memcpy(line, consoleLine, sizeof line);
            consoleLine[0] = '\0';
            RunConsoleWord(line);
        }
    }
    return 0;
}

bool HandleGameStylus(const GamePointerEvent& event) {
    if (gameMode == GameMode::LevelEditor) return HandleEditorStylus(event);
    if (gameMode != GameMode::Playing) return false;
    constexpr int32_t kLeftDown = 0, kLeftUp = 1, kRightDown = 4, kRightUp = 5, kMove = 6;
    const int32_t kind = event.kind;
    const bool running = !gameState.paused;

    if ((kind == kLeftDown || kind == kLeftUp || kind == kMove) && paddle != nullptr && running) {
        // Pointer y grows downwards. The lower half steers at any x, even beside the field; the
        // upper half only over the field. With a height of 480 and a field from 63 to 577 starting
        // at 82, (10, 300) and (200, 100) both steer, but (10, 100) doesn't.
        const bool lowerHalf = event.y > screenHeight / 2;
        const bool overField = event.x >= playfieldLeft && event.x <= playfieldRight && event.y > playfieldTop;
        if (lowerHalf || overField) {
            // Before play has started the paddle stays where it is, though its collision check
            // still runs.
            if (playStarted) {
                paddle->prevX = paddle->x;
                paddle->prevY = paddle->y;
                paddle->x = static_cast<float>(event.x);
                // Drops the fraction, so a height of 50.7 becomes 50.
                paddle->y = static_cast<float>(static_cast<int32_t>(paddle->y));
            }
            paddle->Collide(true);
        }
    }

    bool consumed = false;
    switch (kind) {
        case kLeftDown: pointerButtons[0] = 1; break;
        case kLeftUp:
            pointerButtons[0] = 0;
            // While paused the release still clears the button above but is left unconsumed for
            // the caller.
            if (!running) break;
            // A release above the field opens the pause menu, and one beside the field in the
            // upper half is the action button. These areas don't overlap the steering area, so
            // such a tap never moves the paddle.
            if (event.y < playfieldTop) {
                ShowPauseMenu();
                consumed = true;
            } else if (event.y < screenHeight / 2 && (event.x < playfieldLeft || event.x > playfieldRight)) {
                OnActionButton();
                consumed = true;
            }
            break;
        case kRightDown:
            pointerButtons[2] = 1;
            if (running && gameState.secondButtonFires == 1) {
                autoFireTimer = 0.0f;
                fireHeld = 1;
            }
            break;
        case kRightUp: pointerButtons[2] = 0; break;
        default: break;
    }
    // A drag begun in the editor ends with any release, whatever mode the release reaches.
    if (kind == kLeftUp || kind == kRightUp) EndEditorDrag();
    return consumed;
}

bool IsCursorInWindow() {
    // The window service reports no cursor position of its own; the last pointer position that the
    // window delivered (window coordinates) stands for it, inside the client area.
    sys::WindowRect client;
    if (!sys::Windows().GetClientRect(MainWindow(), client)) return false;
    const int32_t x = StylusX(), y = StylusY();
    return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

void CenterCursor() {
    sys::WindowSystem& windows = sys::Windows();
    // The cursor is left alone while another window is active, so it isn't pulled away from the
    // user's work there.
    if (windows.GetActiveWindow() != MainWindow()) return;
    sys::WindowRect client;
    if (!windows.GetClientRect(MainWindow(), client)) return;
    int x = (client.right - client.left) / 2;
    int y = (client.bottom - client.top) / 2;
    // The centre is worked out in client coordinates, but the cursor is placed in screen
    // coordinates, so it is converted in between.
    windows.ClientToScreen(MainWindow(), x, y);
    windows.SetCursorPos(x, y);
}

bool ShowGameCursor(bool show) {
    const bool previous = cursorShown != 0;
    if (show != previous) {
        sys::Windows().ShowCursor(show);
        cursorShown = show ? 1 : 0;
    }
    // Outside the change test on purpose: hiding an already hidden cursor still centres it again.
    if (!show) CenterCursor();
    return previous;
}
