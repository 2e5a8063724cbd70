#pragma once

// A game in play on a 640 by 480 screen for the frame loop and the input handlers: the engine's
// faked services (sound, clock, window), a recording front end, the default key map, a play field of 63..577
// by 82..448, a paddle 60 pixels wide at (320, 50), play started and nothing paused.

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/graphics/image.h"
#include "engine/system/keys.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/level_flow.h"
#include "game/world/brick.h"
#include "game/world/game_object.h"
#include "game/world/paddle.h"
#include "game/world/playfield.h"
#include "tests/game/recording_front_end.h"
#include "tests/game/whole_screen.h"
#include "tests/support/engine_services_fixture.h"

namespace game_loop_test {

class GameLoopTest : public engine_services_test::EngineServicesTest, public gameplay_test::WithRecordingFrontEnd {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        BindDefaultControls(false);
        UseWholeScreen(640, 480);
        playfieldLeft = 63;
        playfieldRight = 577;
        playfieldTop = 82;
        playfieldBottom = 448;
        backBuffer.Create(640, 480);
        ResetRandom();
        ClearGameObjects();
        ClearGameInput();
        ResetGameFrameLoop();
        ClearLevelRecord(&gameState.levelRecord);
        gameState.paused = 0;
        gameState.resumeCountdown = 0.0f;
        gameState.levelEndTimer = 0.0f;
        gameState.levelOutcome = 0;
        gameState.consoleOpen = 0;
        gameState.gameSpeedPercent = 100;
        gameState.keySteerSpeed = 1.0f;
        gameState.keySteerRampSeconds = 0.15f;
        levelOverride = -1;
        gameMode = GameMode::Playing;
        playStarted = 1;
        windows.activeWindow = sys::kNoWindow;

        paddle = new Paddle;
        paddle->width = 60.0f;
        paddle->height = 10.0f;
        paddle->x = 320.0f;
        paddle->y = 50.0f;
        objectList.Insert(paddle);
    }

    void TearDown() override {
        ClearGameObjects();
        ClearGameInput();
        gameMode = GameMode::None;
        playStarted = 0;
        gameState.paused = 0;
        gameState.consoleOpen = 0;
        gameState.autoPlay = 0;
        gameState.levelNames.Free();
        levelOverride = -1;
        EngineServicesTest::TearDown();
    }

    static void Press(int32_t key) { HandleGameKeyDown(key); }
    static void Release(int32_t key) { HandleGameKeyUp(key); }
    static void Tap(int32_t key) {
        HandleGameKeyDown(key);
        HandleGameKeyUp(key);
    }
    // Types a console line and runs it with Enter.
    static void TypeLine(const char* text) {
        for (const char* c = text; *c != '\0'; ++c) {
            const int32_t key = (*c >= 'a' && *c <= 'z') ? *c - 'a' + 'A' : *c;
            Tap(key);
        }
        Tap(sys::key::Enter);
    }
};

}  // namespace game_loop_test
