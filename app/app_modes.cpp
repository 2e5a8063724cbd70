// The screen modes: entering and leaving them, the backgrounds, the window's state changes and the
// services that gameplay calls on the application.
#include <cstdarg>
#include <cstdio>

#include "app/app.h"
#include "app/page_not_opened.h"
#include "engine/resources/image_cache.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/keys.h"
#include "engine/system/window.h"
#include "engine/ui/popup_queue.h"
#include "game/base/game_state.h"
#include "game/base/virtual_screen.h"
#include "game/effects/arc_effect.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/play/level_editor.h"
#include "game/world/text_names.h"

namespace {
constexpr const char* kTitleArcSound = "arc_weld.wav";
}

void App::SetMode(AppMode newMode) {
    switch (mode) {
        case AppMode::TitleMenu:
            StopSoundByName(kTitleArcSound);
            ClearTitleArcs();
            break;
        case AppMode::Playing: {
            int track = musicTrack;
            if (Succeeded(soundManager.GetTrackIndex(&track))) musicTrack = track;
            break;
        }
        case AppMode::PauseMenu: soundManager.ResumeAll(); break;
        default: break;
    }

    switch (newMode) {
        case AppMode::TitleMenu:
            playAreaWidth = static_cast<float>(width);
            playAreaHeight = static_cast<float>(height);
            AbortStatsUpload();
            popups.Clear();
            hintPopups.Clear();
            if (buttonPanel.layoutId != 0) {
                buttonPanel.layoutId = 0;
                buttonPanel.buttons.Free();
                buttonPanel.buttons.SetGrowBy(16);
            }
            soundManager.StopAllEffects();
            PlayMusic("Zararu VO Vizez.it", true);
            splashImage = nullptr;
            ReleaseImage("panels\\splash.bmp");
            nameEditing = 0;
            SetBackground("panels\\title.jpg");
            ConfigureTitleArcs();
            // One arc loop only, also when the title menu is entered again from itself.
            StopSoundByName(kTitleArcSound);
            PlaySound(kTitleArcSound, false, 0, true, 10);
            titleTimer.Reset();
            menu.GoToPage(0);
            break;
        case AppMode::Loading:
            loadingStep = 0;
            SetBackground("panels\\player.jpg");
            break;
        case AppMode::GamesScreen:
            if (!EnterGamesScreen()) return;
            break;
        case AppMode::Playing:
            fullRedraw = 1;
            refreshScreenCache = 1;
            soundThrottleNames.Free();
            soundThrottleTimers.Free();
            gameState.paused = 0;
            gameState.resumeCountdown = 0.0f;
            // The pointer stays visible over the won and lost screens.
            if (gameMode == GameMode::Playing && gameState.levelOutcome == 0) ShowGameCursor(false);
            if (gameState.musicVolume > 0 && gameMode != GameMode::LevelEditor) soundManager.PlayTrack(musicTrack);
            else if (gameMode == GameMode::LevelEditor) soundManager.StopMusic("music\\Zararu VO Vizez.it");
            break;
        case AppMode::PauseMenu: {
            soundManager.PauseAll();
            menu.GoToPage(5);
            gameState.paused = 1;
            // Keys let go of while the menu is shown (or while the window is in the background)
            // never reach the game: held ones would steer, speed up or fire on after the resume.
            ReleaseHeldKeys();
            ShowGameCursor(true);
            int x = 0, y = 0;
            sys::WindowSystem& windows = sys::Windows();
            windows.ClientToScreen(window, x, y);
            windows.SetCursorPos(x, y);
            pointer.x = 0;
            pointer.y = 0;
            break;
        }
        case AppMode::InfoScreen: SetBackground("panels\\player.jpg"); break;
        default: break;
    }
    mode = newMode;
}

bool App::SetBackground(const char* name) {
    if (background != nullptr) imageCache.Release(String(), background);
    background = nullptr;
    backgroundName = "";
    if (name == nullptr) return false;
    backgroundName = name;
    return GetImage(name, &background);
}

void App::DrawBackground() {
    if (background != nullptr) backBuffer.Blit(*background, 0, 0);
    else backBuffer.Fill(0x8410);
}

void App::DrawDivider(Image* picture, int32_t y, int32_t scroll) {
    if (picture == nullptr || picture->IsEmpty()) return;
    const int32_t w = picture->width;
    if (scroll <= 0 || scroll >= w) {
        backBuffer.Blit(*picture, 0, y);
        return;
    }
    // Columns scroll..w-1 first, then 0..scroll-1 behind them.
    backBuffer.BlitRect(*picture, scroll, 0, w - scroll, picture->height, 0, y);
    backBuffer.BlitRect(*picture, 0, 0, scroll, picture->height, w - scroll, y);
}

void App::SetFatalError(const char* format, ...) {
    if (format == nullptr) {
        fatalError = "";
        return;
    }
    char text[1025];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    fatalError = text;
}

void App::ShowHelp() {
    if (mode == AppMode::Playing) SetMode(AppMode::PauseMenu);
    if (!ShellOpen(mainWindow, "help.html", 1, true))
        TellPageNotOpened(mainWindow, Text::HelpPageNotOpened, "help.html");
    RequestSuspend();
}

void App::OnWheel(int32_t steps) {
    if (mode != AppMode::TitleMenu && mode != AppMode::PauseMenu) return;
    // The notches reach the menu as the arrow keys the player would press. They go straight to the
    // key handlers: through the window they would be turned with the screen like device keys.
    const int16_t key = steps > 0 ? sys::key::Up : sys::key::Down;
    for (int32_t i = 0; i < (steps > 0 ? steps : -steps); ++i) {
        OnKeyDown(key);
        OnKeyUp(key);
    }
}

int64_t App::WindowProc(sys::WindowId hwnd, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case sys::msg::Close:
            // The player's own close asks about a changed level in the editor first, as the editor's
            // leave button does, and at once: a window in the background runs no frame to ask in.
            // A close that cannot be refused (the window destroyed, a signal) ends as it comes.
            if (wParam == sys::closeKind::Player && !quitPending && !ConfirmLeavingLevelEditor()) break;
            quitPending = 1;
            PrepareToQuit();
            break;
        case sys::msg::MouseWheel: OnWheel(sys::WheelParamDelta(wParam) / 120); break;
        case sys::msg::Char: OnNameChar(static_cast<int32_t>(wParam)); break;
        default: break;
    }
    const int64_t result = Application::WindowProc(hwnd, message, wParam, lParam);
    // No frame runs while the window is in the background, so a quit waiting for the next frame
    // would wait for ever there, be the window in the background at the close or sent there by a
    // message after it (a window destroyed from outside is hidden next): it goes now.
    if (quitPending && !active) RequestQuit();
    return result;
}

Result App::OnActivate() {
    if (mode != AppMode::PauseMenu) soundManager.ResumeAll();
    fullRedraw = 1;
    refreshScreenCache = 1;
    sys::Windows().SetForegroundWindow(window);
    return kOk;
}

Result App::OnDeactivate() {
    // Losing the focus pauses a game in play; the level editor and the ending run on.
    if (mode == AppMode::Playing && gameMode == GameMode::Playing) SetMode(AppMode::PauseMenu);
    return RequestSuspend();
}

Result App::OnRestored() { return OnActivate(); }

Result App::OnMinimized() {
    soundManager.PauseAll();
    return kOk;
}

Result App::OnMaximized() {
    if (mode != AppMode::PauseMenu) soundManager.ResumeAll();
    gameState.windowRestored = 1;
    fullRedraw = 1;
    refreshScreenCache = 1;
    return kOk;
}
