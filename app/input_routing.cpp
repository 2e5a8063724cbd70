// Where each key press and pointer event of the window goes: the controls screen while it is shown,
// the global screen keys, the menus, the GAMES, information and loading screens, the popups, and
// last gameplay. Screen keys are looked up in the key map, so every one of them can be rebound.
#include "app/app.h"
#include "app/menu_page.h"
#include "engine/sound/sound_manager.h"
#include "engine/system/keys.h"
#include "engine/ui/key_bindings.h"
#include "engine/ui/popup_queue.h"
#include "game/play/control_actions.h"
#include "game/play/game_frame.h"
#include "game/play/game_input.h"
#include "game/play/game_mode.h"
#include "game/base/game_state.h"
#include "game/play/level_editor.h"

void PointerState::Update(int32_t newX, int32_t newY) {
    prevX = x;
    prevY = y;
    x = newX;
    y = newY;
    deltaX = prevX - x;
    deltaY = prevY - y;
}

namespace {

bool IsRelease(PointerEvent kind) {
    return kind == PointerEvent::Up1 || kind == PointerEvent::Up2 || kind == PointerEvent::Up3;
}

// Where the back key leads from a menu page: another page, or -1 for the two pages that leave the
// menu (the title page quits, the pause page resumes play).
int32_t BackKeyTarget(int32_t page, bool inPauseMenu) {
    switch (static_cast<MenuPage>(page)) {
        case MenuPage::Options:
        case MenuPage::Extras: return static_cast<int32_t>(inPauseMenu ? MenuPage::Pause : MenuPage::Title);
        case MenuPage::Display:
        case MenuPage::Sound:
        case MenuPage::Misc:
        case MenuPage::Controls:
        case MenuPage::Gameplay: return static_cast<int32_t>(MenuPage::Options);
        case MenuPage::Effects:
        case MenuPage::Performance: return static_cast<int32_t>(MenuPage::Display);
        default: return -1;
    }
}

}  // namespace

// ---- framework events ------------------------------------------------------------------------------

Result App::OnKeyDown(int16_t key) {
    const bool inTable = key >= 0 && key < static_cast<int16_t>(keysDown.size());
    // The window sends a held key's repeats as presses: only the first press of a key is new.
    const bool repeat = inTable && keysDown[key] != 0;
    if (inTable) keysDown[key] = 1;
    const bool takenByPopup = inTable && keyTakenByPopup[key];
    if (PopupTakesKeys()) {
        // The popup alone sees the key: the one that closes it must not also start a ball, a
        // level or the next step of the results behind it. It answers only a press that began
        // while it showed: a key held from before, or held on from the popup before it, would
        // answer with its repeats a question the player has not read. A key the game already
        // holds stays the game's, so that its release still stops what it started.
        if (!HandleKeyUnderPopup(key) && !repeat) {
            if (inTable && !IsKeyHeld(key)) keyTakenByPopup[key] = 1;
            OnPopupKey(key);
        }
        if (quitPending) RequestQuit();
        return kOk;
    }
    // A key a popup took stays its own until released: its repeats held past the popup's closing
    // would start in the screen behind it what the press was not meant for (a level, a ball), and
    // leave the game holding a key whose release it never sees.
    if (takenByPopup) return kOk;
    HandleScreenKey(key);
    // The mode is read after the screen key: one that has just opened a menu keeps the key from
    // gameplay.
    if (mode != AppMode::TitleMenu && mode != AppMode::PauseMenu) HandleGameKeyDown(key);
    if (quitPending) RequestQuit();
    return kOk;
}

Result App::OnKeyUp(int16_t key) {
    if (key >= 0 && key < static_cast<int16_t>(keysDown.size())) keysDown[key] = 0;
    if (key == nameEndingKey) nameEndingKey = -1;
    // Gameplay acts on the release of its action key: one pressed on a popup stays the popup's.
    if (key >= 0 && key < static_cast<int16_t>(keyTakenByPopup.size()) && keyTakenByPopup[key]) {
        keyTakenByPopup[key] = 0;
        return kOk;
    }
    // The menus take no key releases.
    if (mode != AppMode::TitleMenu && mode != AppMode::PauseMenu) HandleGameKeyUp(key);
    return kOk;
}

bool App::HandleKeyUnderPopup(int16_t key) {
    // The keys that open nothing of their own (screenshots, music) and help act as on any screen;
    // help leaves play for the pause menu, and the popup waits there for the player's return.
    if (HandleGlobalScreenKey(key)) return true;
    // Minimise puts play aside as it would without the popup, which waits for the player's return.
    if (mode == AppMode::Playing && IsActionKey(ControlAction::Minimise, key)) {
        RequestMinimize();
        PlayMenuSound(0);
        return true;
    }
    return false;
}

Result App::OnMouseMove(int32_t x, int32_t y) {
    pointerIdleTime = 0.0f;
    stylusX = x;
    stylusY = y;
    OnPointerEvent(1, 0, 0, x, y);
    if (quitPending) RequestQuit();
    return kOk;
}

Result App::OnButtonDown(int32_t x, int32_t y, int32_t button) {
    pointerIdleTime = 0.0f;
    stylusX = x;
    stylusY = y;
    OnPointerEvent(0, 0, button, x, y);
    if (quitPending) RequestQuit();
    return kOk;
}

Result App::OnButtonUp(int32_t x, int32_t y, int32_t button) {
    pointerIdleTime = 0.0f;
    stylusX = x;
    stylusY = y;
    OnPointerEvent(0, button, 0, x, y);
    if (quitPending) RequestQuit();
    return kOk;
}

Result App::OnDoubleClick(int32_t x, int32_t y, int32_t /*button*/) {
    pointerIdleTime = 0.0f;
    stylusX = x;
    stylusY = y;
    return kOk;
}

// ---- pointer ---------------------------------------------------------------------------------------

void App::OnPointerEvent(int32_t move, int32_t up, int32_t down, int32_t x, int32_t y) {
    bool recognised = false;
    auto record = [&](PointerEvent kind, int button, int pressed) {
        pointer.eventKind = kind;
        pointer.Update(x, y);
        if (button >= 0) {
            pointer.prevButtonDown[button] = pointer.buttonDown[button];
            pointer.buttonDown[button] = static_cast<uint8_t>(pressed);
        }
        recognised = true;
    };
    if (move == 1) record(PointerEvent::Move, -1, 0);
    if (up == 1) record(PointerEvent::Up1, 0, 0);
    if (down == 1) record(PointerEvent::Down1, 0, 1);
    if (up == 2) record(PointerEvent::Up2, 1, 0);
    if (down == 2) record(PointerEvent::Down2, 1, 1);
    if (up == 3) record(PointerEvent::Up3, 2, 0);
    if (down == 3) record(PointerEvent::Down3, 2, 1);
    // A button the framework does not number is no event: routing the last one again would repeat
    // a tap that the player made once.
    if (recognised) RoutePointer();
}

bool App::OnPopupTap(const Point& point) {
    // The editor's hint balloons (the other queue) only explain and take no taps; what the main
    // queue shows there is a notice that waits for its tap.
    if (pointer.eventKind != PointerEvent::Up1) return false;
    const int32_t before = popups.GetCount();
    if (!popups.OnClick(point)) return false;
    if (popups.GetCount() < before) OnPopupClosed();
    else PlaySound("brick popup\\click1.wav", false, 0, false, 100);
    return true;
}

bool App::PopupTakesKeys() const {
    if (controlsScreenShown || popups.GetCount() == 0) return false;
    return mode == AppMode::Playing || mode == AppMode::GamesScreen;
}

void App::OnPopupKey(int16_t key) {
    PopupKey popupKey = PopupKey::Other;
    if (IsActionKey(ControlAction::Action, key) || key == sys::key::Enter) popupKey = PopupKey::Press;
    else if (IsActionKey(ControlAction::Back, key)) popupKey = PopupKey::Escape;
    else if (IsActionKey(ControlAction::Left, key)) popupKey = PopupKey::Left;
    else if (IsActionKey(ControlAction::Right, key)) popupKey = PopupKey::Right;
    // Left and Right choose only between a question's answers: on other boxes they do nothing
    // and make no sound.
    const PopupMessage* shown = popups.GetMessage(0);
    const bool question = shown != nullptr && (shown->flags & kPopupYesNoButtons) != 0;
    const int32_t before = popups.GetCount();
    popups.OnKey(popupKey);
    if (popups.GetCount() < before) OnPopupClosed();
    else if (question && (popupKey == PopupKey::Left || popupKey == PopupKey::Right)) PlayMenuSound(1);
}

void App::OnPopupClosed() {
    PlaySound("brick popup\\click1.wav", false, 0, false, 100);
    // Closing the last message resumes play; the editor has nothing to resume and keeps its pointer.
    if (mode != AppMode::Playing || popups.GetCount() != 0) return;
    if (gameMode == GameMode::LevelEditor) {
        gameState.paused = 0;
        return;
    }
    ShowGameCursor(false);
    BeginResume();
}

bool App::RoutePointer() {
    const PointerEvent kind = pointer.eventKind;
    const Point point{pointer.x, pointer.y};

    if (controlsScreenShown) {
        // Only a release of the stylus acts on the controls screen.
        return kind == PointerEvent::Up1 && RunControlsScreen(true);
    }

    switch (mode) {
        case AppMode::TitleMenu:
        case AppMode::PauseMenu:
            // Releasing the stylus activates the row under it; while it is held the row under it
            // is only highlighted.
            if (kind == PointerEvent::Up1) return OnMenuTap(point.x, point.y, true);
            if (pointer.buttonDown[0]) return OnMenuTap(point.x, point.y, false);
            return false;

        case AppMode::Loading:
            // Until LaunchGame has set the game up there is nothing to play: a tap then would open
            // an empty play field, so it waits for the loading screen to finish on its own.
            if (kind != PointerEvent::Up1 || loadingStep < 2) return false;
            SetMode(AppMode::Playing);
            PlaySound("menu.wav", false, 0, false, 100);
            return true;

        case AppMode::GamesScreen:
            if (OnPopupTap(point)) return true;
            return kind == PointerEvent::Up1 && RunGamesScreen(true);

        case AppMode::InfoScreen:
            if (!IsRelease(kind)) return false;
            SetMode(AppMode::TitleMenu);
            PlaySound("menu.wav", false, 0, false, 100);
            return true;

        case AppMode::Playing:
            if (kind == PointerEvent::Up2) {
                // The second button pauses a level in play (not the editor or the ending); the
                // click sounds in any case.
                if (gameMode == GameMode::Playing) SetMode(AppMode::PauseMenu);
                PlaySound("menu.wav", false, 0, false, 100);
            }
            // A tap that closes the last message resumes play instead of reaching gameplay.
            if (OnPopupTap(point)) return true;
            if (mode == AppMode::TitleMenu || mode == AppMode::PauseMenu) return kind == PointerEvent::Up2;
            return HandleGameStylus(GamePointerEvent{point.x, point.y, static_cast<int32_t>(kind)});

        default: return false;
    }
}

// ---- keys ------------------------------------------------------------------------------------------

void App::HandleScreenKey(int16_t key) {
    if (controlsScreenShown) {
        if (redefineIndex < 0) {
            // Outside rebinding any key closes the screen.
            controlsScreenShown = 0;
            PlayMenuSound(0);
        } else {
            // During rebinding every key, the back key too, is the new binding.
            RedefineKey(key);
            PlaySound("menu3.wav", false, 0, false, 100);
        }
        return;
    }

    if (HandleGlobalScreenKey(key)) return;

    const bool backKey = IsActionKey(ControlAction::Back, key);
    switch (mode) {
        case AppMode::TitleMenu:
        case AppMode::PauseMenu: {
            if (!backKey) {
                NavigateMenuByKey(key);
                return;
            }
            const int32_t page = menu.currentPage;
            const int32_t target = BackKeyTarget(page, mode == AppMode::PauseMenu);
            if (target >= 0) {
                menu.GoToPage(target);
            } else if (page == static_cast<int32_t>(MenuPage::Title)) {
                quitPending = 1;
                PrepareToQuit();
            } else if (page == static_cast<int32_t>(MenuPage::Pause)) {
                SetMode(AppMode::Playing);
            }
            PlayMenuSound(0);
            return;
        }
        case AppMode::GamesScreen: HandleGamesScreenKey(key); return;
        case AppMode::InfoScreen: SetMode(AppMode::TitleMenu); return;
        case AppMode::Playing:
            if (backKey) {
                // The editor leaves to the title menu the way its leave button does, asking first
                // about a changed level.
                if (gameMode == GameMode::LevelEditor) LeaveLevelEditor();
                else SetMode(AppMode::PauseMenu);
                PlayMenuSound(0);
            } else if (IsActionKey(ControlAction::Minimise, key)) {
                RequestMinimize();
                PlayMenuSound(0);
            }
            return;
        default: return;
    }
}

bool App::HandleGlobalScreenKey(int16_t key) {
    if (IsActionKey(ControlAction::ScreenshotJpeg, key)) {
        SaveScreenshot(false);
        return true;
    }
    if (IsActionKey(ControlAction::ScreenshotBmp, key)) {
        SaveScreenshot(true);
        return true;
    }
    if (IsActionKey(ControlAction::Help, key)) {
        ShowHelp();
        return true;
    }
    if (IsActionKey(ControlAction::Swallowed, key)) return true;
    if (IsActionKey(ControlAction::NextTrack, key)) {
        soundManager.NextTrack();
        musicInfoTime = 5.0f;
        return true;
    }
    if (IsActionKey(ControlAction::MusicOnOff, key)) {
        if (soundManager.IsMusicStopped()) soundManager.PlayTrack(0);
        else soundManager.StopTrack();
        musicInfoTime = 0.0f;
        return true;
    }
    return false;
}
