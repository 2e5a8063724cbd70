// One frame of the application: frame counting, the frame-rate cap, the time step, the music
// playlist, the current mode's work and the present.
#include <algorithm>
#include <cmath>

#include "app/app.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/clock.h"
#include "engine/system/window.h"
#include "engine/ui/language_table.h"
#include "engine/ui/popup_queue.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/game_setup.h"
#include "game/play/level_flow.h"
#include "game/world/playfield.h"
#include "game/world/text_names.h"

bool App::IsPlayfieldOnlyFrame() const {
    if (mode != AppMode::Playing || !gameState.playfieldUpdateOnly || gameState.fullFrameInterval == 0) return false;
    // The editor and the ending draw the whole screen every frame (the editor's palettes and
    // statistics lie outside the play field): only a level in play may present its field alone.
    if (gameMode != GameMode::Playing) return false;
    // The console's line lies above the field: while it is open every frame shows what is typed.
    if (gameState.consoleOpen) return false;
    if (presentedFrames % static_cast<uint32_t>(gameState.fullFrameInterval) == 0) return false;
    return !fullRedraw && popups.GetCount() == 0 && hintPopups.GetCount() == 0;
}

Result App::RenderFrame() {
    playfieldOnlyFrame = 0;
    int32_t left = -1, top = -1, right = -1, bottom = -1;
    if (mode == AppMode::Playing) {
        if (IsPlayfieldOnlyFrame()) {
            left = playfieldLeft;
            top = playfieldTop;
            right = playfieldRight;
            bottom = playfieldBottom;
            playfieldOnlyFrame = 1;
        }
        fullRedraw = 0;
    }

    Timer timer;
    UpdateFrame();
    updateSeconds = timer.GetSeconds();

    uint32_t flags = 0;
    if (!gameState.compareFrames || screenCache.IsEmpty()) flags |= PresentFlag::NoCompare;
    if (gameState.displayModeActive == 1 || gameState.displayModeActive == 3) flags |= PresentFlag::Flip;

    if (quitPending) {
        RequestQuit();
        return kFail;
    }

    timer.Reset();
    if (refreshScreenCache) {
        refreshScreenCache = 0;
        if (!screenCache.IsEmpty() && !backBuffer.IsEmpty()) {
            // Every cached pixel differs from the frame, so the whole frame counts as changed.
            const int32_t n = std::min(
                {width * height, screenCache.width * screenCache.height, backBuffer.width * backBuffer.height});
            for (int32_t i = 0; i < n; ++i) screenCache.pixels[i] = static_cast<uint16_t>(backBuffer.pixels[i] + 1);
        }
    }
    Present(backBuffer.pixels, left, top, right, bottom, flags, screenCache.pixels);
    presentSeconds = timer.GetSeconds();
    presentSecondsSum += presentSeconds;
    ++presentCount;
    ++presentedFrames;
    return kOk;
}

namespace {

// The least length of a frame under the cap, in seconds; 0 for no cap (a cap that is not a number
// means none, like one below 10).
float CapFrameSeconds(float cap) {
    if (!std::isfinite(cap) || cap < 10.0f) return 0.0f;
    return static_cast<float>(1.0 / (static_cast<double>(cap) + 1.0));
}

}  // namespace

double App::SecondsBeforeNextFrame() {
    // The display's wait after the frame then covers the cap too, in one sleep, and the cap's own
    // check at the next frame finds its time up. Each wake-up costs the frame after it: its
    // buffers have left the processor's caches while it slept. The wait runs a little over, so that
    // the check, which reads whole microseconds on another clock, never finds a sliver left.
    constexpr double kMarginSeconds = 20e-6;
    const float target = CapFrameSeconds(gameState.frameRateCap);
    if (target <= 0.0f) return 0.0;
    const double left = static_cast<double>(target - frameTimer.GetSeconds());
    return left > 0.0 ? left + kMarginSeconds : 0.0;
}

void App::WaitForFrameRateCap() {
    sys::Clock& clock = sys::Clocks();
    if (const float target = CapFrameSeconds(gameState.frameRateCap); target > 0.0f) {
        const float elapsed = frameTimer.GetSeconds();
        if (std::fabs(target - elapsed) > 0.02f) clock.Sleep(1);
        // Sleeps to the deadline rather than spinning on zero-length sleeps: the frame's spare
        // time costs no processor time (and no battery).
        for (float left = target - frameTimer.GetSeconds(); left > 0.0f; left = target - frameTimer.GetSeconds())
            clock.SleepMicroseconds(static_cast<uint32_t>(std::ceil(left * 1e6f)));
    } else {
        clock.Sleep(0);
    }
}

void App::TakeTimeStep() {
    frameTime = frameTimer.GetSeconds();
    frameTimer.Reset();
    if (frameTime < 0.0f) frameTime = 0.0f;
    if (frameTime > 1.0f) {
        // The device was busy: the step stays as it is, but the whole screen is sent again.
        fullRedraw = 1;
        refreshScreenCache = 1;
    }
}

void App::UpdateFrame() {
    const float windowSeconds = frameRateTimer.GetSeconds();
    if (windowSeconds >= 1.0f) {
        frameRate = static_cast<float>(frameCount) / windowSeconds;
        appFrameRate = frameRate;
        frameRateTimer.Reset();
        frameCount = 0;
        // A window without a present keeps the last average rather than dividing by zero.
        if (presentCount > 0) averagePresentSeconds = presentSecondsSum / presentCount;
        presentSecondsSum = 0.0;
        presentCount = 0;
    }
    ++frameCount;

    WaitForFrameRateCap();
    TakeTimeStep();

    Timer musicTimer;
    if (soundManager.Update(false) == kOk) {
        musicInfoTime = 5.0f;
        if (musicTimer.GetSeconds() > 0.1f)
            popups.Add(&backBuffer, languageTable.GetText(Text::MusicLoadedLate), -1, -1, 2, 0, -1, -1);
    }

    switch (mode) {
        case AppMode::Startup:
        case AppMode::Splash:
        case AppMode::Ready:
            if (oneTimeInitPending && presentedFrames != 0) {
                if (!OneTimeInit()) {
                    Log("One time init failed.\n");
                    quitPending = 1;
                    runFailed = 1;
                    PrepareToQuit();
                    return;
                }
                oneTimeInitPending = 0;
            }
            // The frame that ends the splash shows it once more: the title menu draws its first
            // frame at the next one, and a white frame between them would flash.
            backBuffer.Fill(0xFFFF);
            if (splashImage != nullptr)
                backBuffer.Blit(*splashImage, (width - splashImage->width) / 2, (height - splashImage->height) / 2);
            if (mode == AppMode::Ready) {
                SetMode(AppMode::TitleMenu);
                return;
            }
            break;
        case AppMode::InfoScreen: {
            DrawBackground();
            Image* divider = nullptr;
            GetImage("gui\\div_metal_short.bmp", &divider);
            const int32_t margin = ScaleToScreenX(40);
            fonts[kTitleFont].DrawText(margin, VirtualToScreenY(30), 0, languageTable.GetText(Text::InfoHeading));
            const int32_t h1 = fonts[kTextFont].GetLineHeight();
            const int32_t y = VirtualToScreenY(60) + h1 / 2;
            DrawDivider(divider, y, 0);
            fonts[kTextFont].DrawWrapped(&backBuffer, margin, y + h1, width - 2 * margin, height - 2 * margin, 0,
                                         languageTable.GetText(Text::InfoBody), nullptr, nullptr, -1);
            break;
        }
        case AppMode::Loading: RunLoadingScreen(); break;
        case AppMode::TitleMenu:
        case AppMode::Playing:
        case AppMode::PauseMenu:
            // The controls screen stands in for the whole screen while it is shown.
            if (controlsScreenShown) {
                RunControlsScreen(false);
            } else if (mode == AppMode::TitleMenu) {
                DrawMenu(true);
            } else {
                UpdatePlaying(frameTime);
                if (popups.GetCount() > 0) {
                    // A message waits for a tap: the game holds still and the pointer shows.
                    ShowGameCursor(true);
                    gameState.paused = 1;
                }
                if (mode == AppMode::PauseMenu) {
                    DrawMenu(false);
                    UpdateHintPopups();
                }
            }
            break;
        case AppMode::GamesScreen: RunGamesScreenFrame(); break;
        default: break;
    }

    ReportTellAFriend();
    if (mode != AppMode::Ready) DrawDebugStats();
    if ((mode == AppMode::TitleMenu || mode == AppMode::Playing || mode == AppMode::PauseMenu) && !controlsScreenShown)
        DrawMusicInfo();
}

void App::UpdatePlaying(float dt) {
    RunGameFrame();
    // Over the pause menu a message would stand where the player chooses, and neither keys nor taps
    // reach it there: the queue waits, unopened, for play to come back.
    if (mode != AppMode::PauseMenu) UpdateMainPopups(dt);
    if (gameMode == GameMode::LevelEditor) UpdateHintPopups();
    // With the statistics line on, another window in front pauses the level.
    if (gameMode == GameMode::Playing && gameState.showLevelStats && sys::Windows().GetActiveWindow() != window)
        SetMode(AppMode::PauseMenu);
}

void App::UpdateMainPopups(float dt) {
    popups.Draw(&backBuffer, 255, 0, 0);
    if (popups.Update(dt)) PlaySound("pacdot5.wav", false, 0, false, 100);
}

void App::UpdateHintPopups() {
    hintPopups.Draw(&backBuffer, 255, 0, 0);
    if (hintPopups.Update(frameTime)) PlaySound("pacdot5.wav", false, 0, false, 100);
}

void App::RunLoadingScreen() {
    DrawBackground();
    if (loadingStep == 0) {
        loadingStep = 1;
        fonts[kTitleFont].DrawText(width / 2, height / 3, kTextCentre, languageTable.GetText(Text::GetReady));
        fonts[kTextFont].DrawText(width / 2, height / 2, kTextCentre, languageTable.GetText(Text::PolishingBricks));
        fonts[kTextFont].DrawText(width / 2, 3 * height / 4, kTextCentre, languageTable.GetText(Text::Loading));
        return;
    }
    sys::Clocks().Sleep(2000);
    if (loadingStep == 1) {
        loadingStep = 2;
        if (!LaunchGame()) {
            // Without a game set up there is nothing to play: back to the title menu, unless the
            // failed set-up has already gone there.
            if (mode == AppMode::Loading) SetMode(AppMode::TitleMenu);
            return;
        }
    }
    SetMode(AppMode::Playing);
}

bool App::LaunchGame() {
    if (gameState.zoomActive) GetZoomedPlayArea(width, height, &playAreaWidth, &playAreaHeight);
    // On failure the fatal text is set and the program ends at the next frame.
    VerifyDataPackage();
    popups.Clear();

    // A level picked on the GAMES screen other than the package's current one is a single replay;
    // set-up must know it first, since the level's background follows its number.
    const PackageProgress* progress = GetCurrentPackageProgress();
    if (progress != nullptr && selectedLevel != progress->levelIndex) gameState.chosenLevel = selectedLevel;

    Timer timer;
    if (!InitGameObjects()) return false;
    Log("INIT GAME OBJECTS in %f seconds.\n", static_cast<double>(timer.GetSeconds()));

    timer.Reset();
    if (!InitGameLevel()) return false;
    Log("INIT GAME LEVEL in %f seconds.\n", static_cast<double>(timer.GetSeconds()));
    return true;
}
