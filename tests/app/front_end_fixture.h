/*
 * Puts the global app, gameState and preloadProgress into a known state around each front-end
 * test, since they outlast the test. SetUp lets the engine services come up first and then sets
 * the fields, the menu pages and the default controls. TearDown clears the front end first and
 * takes the services down last. A derived fixture calls this SetUp before its own changes, which
 * would otherwise be overwritten, and this TearDown after its own clearing.
 */
#pragma once

// A fixture for the application object's front-end services, over the engine's faked services
// (tests/support/engine_services_fixture.h). Every test starts from a quiet App in the title menu's
// state fields, with the menus' eleven pages.

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/sound_front_end.h"
#include "engine/ui/key_bindings.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "tests/support/engine_services_fixture.h"

namespace front_end_test {

using engine_services_test::FakeImageLoader;
using engine_services_test::FakeSoundLoader;

class FrontEndTest : public engine_services_test::EngineServicesTest {
protected:
    void SetUp() override {
        EngineServicesTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the set-up would go on without working services.
        if (HasFatalFailure()) return;

        gameState.effectsVolume = 100;
        gameState.musicVolume = 100;
        gameState.sampleRateIndex = 3;
        gameState.stereo = 1;
        gameState.zoomActive = 0;
        gameState.compareFrames = 0;
        gameState.showFrameRate = 0;
        gameState.showMusicInfo = 0;

        app.soundOn = 1;
        app.musicOn = 1;
        app.useHardwareSound = 1;
        app.quitPending = 0;
        app.quitRequested = 0;
        app.suspendRequested = 0;
        app.controlsScreenShown = 0;
        // Here -1 means that no control is being redefined; 0 or above would make the controls
        // screen take the next key as a binding.
        app.redefineIndex = -1;
        app.loadingStep = 0;
        app.musicInfoTime = 0.0f;
        app.musicTrack = 0;
        app.fatalError = "";
        app.mode = AppMode::Startup;
        app.pointer = PointerState{};
        app.keysDown.fill(0);
        app.keyTakenByPopup.fill(0);
        app.soundThrottleNames.Free();
        app.soundThrottleTimers.Free();
        preloadProgress = PreloadProgress{};

        app.menu.Clear();
        // Tests go to pages by their MenuPage number, so a page must exist for each number even
        // though its text is of no interest.
        for (int page = 0; page < 11; ++page) app.menu.AddPage(String("page"), String("title"));
        app.menu.GoToPage(0);

        app.SetDefaultControls();
    }

    void TearDown() override {
        // These are plain pointers that may refer to images owned by the test, so they are cleared
        // before those images go.
        app.background = nullptr;
        app.splashImage = nullptr;
        app.buttonPanel.images.Free();
        app.buttonPanel.buttons.Free();
        app.mode = AppMode::Startup;
        app.quitPending = 0;
        app.quitRequested = 0;
        app.suspendRequested = 0;
        app.fatalError = "";
        app.menu.Clear();
        app.soundThrottleNames.Free();
        app.soundThrottleTimers.Free();
        preloadProgress = PreloadProgress{};
        EngineServicesTest::TearDown();
    }
};

}  // namespace front_end_test
