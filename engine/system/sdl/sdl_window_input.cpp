// What reaches the SDL window from outside: the desktop's events and, frame by frame, what a
// script plays in their place. Both go through DesktopInput, which maps them onto the handheld.
#include "engine/system/sdl/sdl_window_system.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "engine/core/script.h"
#include "engine/core/text_encoding.h"
#include "engine/system/clock.h"
#include "engine/system/file_dialog.h"
#include "engine/system/files.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl/sdl_desktop_keys.h"
#include "engine/system/sdl/sdl_window.h"
#include "engine/system/sdl/x11_keys_held.h"
#include "engine/system/sdl/x11_window_watch.h"
#include "engine/system/single_instance.h"

namespace sys::sdl {

void SdlWindowSystem::WaitForInput(uint32_t timeoutMs) {
    // Scripted and headless runs never wait: the wait's time passes at once on the fixed-step
    // clock, and the idle turn counts as a frame so that the script goes on and a game in the
    // background can be brought back (or the frame limit still ends the run).
    if (sdl::IsHeadlessRun() || IsFixedStep()) {
        if (IsFixedStep()) Clocks().Sleep(timeoutMs);
        if (main_ != kNoWindow) FrameEnded();
        return;
    }
    if (!queue_.empty() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_WaitEventTimeout(nullptr, static_cast<int>(timeoutMs > 0x7FFFFFFF ? 0x7FFFFFFF : timeoutMs));
}

void SdlWindowSystem::SetCursorPos(int x, int y) {
    if (main_ == kNoWindow || sdl::IsHeadlessRun()) return;
    int windowX = 0, windowY = 0;
    if (WindowPointOf(x, y, windowX, windowY)) SDL_WarpMouseInWindow(window_, windowX, windowY);
}

void SdlWindowSystem::ShowCursor(bool show) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

void SdlWindowSystem::FrameEnded() {
    if (quitPosted_) return;
    ScriptedRun& run = TheScriptedRun();
    if (run.CountFrame()) {
        Post(main_, msg::Quit, 0, 0);
        quitPosted_ = true;
        return;
    }
    PlayScript(run.FramesShown());
}

void SdlWindowSystem::PlayScript(int64_t frame) {
    std::vector<ScriptEvent> due;
    TheScriptedRun().TakeDueEvents(frame, due);
    for (const ScriptEvent& event : due) {
        switch (event.action) {
            case ScriptAction::KeyDown: input_.Key(static_cast<int16_t>(event.key), true); break;
            case ScriptAction::KeyUp: input_.Key(static_cast<int16_t>(event.key), false); break;
            case ScriptAction::Text: input_.Text(event.text); break;
            case ScriptAction::Move: input_.PointerMove(event.x, event.y); break;
            case ScriptAction::Press: input_.Button(event.x, event.y, event.button, true, false); break;
            case ScriptAction::Release: input_.Button(event.x, event.y, event.button, false, false); break;
            case ScriptAction::Wheel: input_.Wheel(event.amount); break;
            case ScriptAction::Close: PostClose(closeKind::Player); break;
            case ScriptAction::Restore: Restore(); break;
            case ScriptAction::FocusOn: SetFocusState(true); break;
            case ScriptAction::FocusOff: SetFocusState(false); break;
            case ScriptAction::SaveFolderReadOnly: SetSaveFolderReadOnly(true); break;
            case ScriptAction::SaveFolderFull: SetSaveFolderFull(true); break;
            case ScriptAction::SaveFolderWritable:
                SetSaveFolderReadOnly(false);
                SetSaveFolderFull(false);
                break;
            case ScriptAction::ChooseFile: QueueFileDialogAnswer(event.text); break;
            case ScriptAction::Capture:
            case ScriptAction::Answer:
            case ScriptAction::Form: break;  // kept by the scripted run itself
        }
    }
}

void SdlWindowSystem::PumpDesktopEvents() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (TakeComeForwardRequest() && main_ != kNoWindow) Restore();
    // The server answers behind every event it sent before: those are read with the keys held past
    // a box as they were, so that a key let go leaves them only after its last repeat was kept.
    const bool keysToForget = heldPastBox_.any();
    X11Keys stillHeld;
    if (keysToForget && !QueryX11KeysHeld(window_, stillHeld)) stillHeld.reset();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (main_ != kNoWindow) HandleDesktopEvent(event);
    }
    if (keysToForget) heldPastBox_ &= stillHeld;
    // A window destroyed from outside ends the game, with no question: there is no window left to
    // ask in.
    if (main_ != kNoWindow && !goneNoticed_ && X11WindowGone()) {
        goneNoticed_ = true;
        pictureDrawing_ = false;  // nothing is drawn into a window that is gone
        std::fprintf(stderr, "The window was destroyed from outside: the game ends.\n");
        PostClose(closeKind::Forced);
    }
    // So does a request the X server refused for a reason the game cannot go on after (the watch
    // told it on stderr), through the same close: the game's saves are written as it ends.
    if (main_ != kNoWindow && !refusalNoticed_ && X11ErrorEndsGame()) {
        refusalNoticed_ = true;
        PostClose(closeKind::Forced);
    }
}

void SdlWindowSystem::HandleDesktopEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (KeptFromGame(event.key)) break;
            if (event.type == SDL_KEYDOWN) WakeIfAsleep();
            input_.Key(DesktopKeyCode(event.key.keysym.sym, event.key.keysym.scancode), event.type == SDL_KEYDOWN);
            break;
        case SDL_TEXTINPUT:
            if (textKept_) textKept_ = false;
            else input_.Text(Utf8ToWindows1252(event.text.text));
            break;
        case SDL_MOUSEMOTION: {
            int x = event.motion.x, y = event.motion.y;
            PicturePointOf(x, y);
            input_.PointerMove(x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = 0;
            if (event.button.button == SDL_BUTTON_LEFT) button = 1;
            else if (event.button.button == SDL_BUTTON_MIDDLE) button = 2;
            else if (event.button.button == SDL_BUTTON_RIGHT) button = 3;
            const bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (down) WakeIfAsleep();
            // Every second click of a run counts as a double click, as on the handheld.
            const bool doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
            int x = event.button.x, y = event.button.y;
            PicturePointOf(x, y);
            input_.Button(x, y, button, down, doubleClick);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y : event.wheel.y;
            if (notches > 273) notches = 273;
            if (notches < -273) notches = -273;
            input_.Wheel(notches);
            break;
        }
        case SDL_WINDOWEVENT: HandleWindowEvent(event.window.event); break;
        case SDL_SYSWMEVENT:
            NoteX11Event(event.syswm.msg);
            if (const int code = X11KeyPressOf(event.syswm.msg); code >= 0) pressedHere_.set(static_cast<size_t>(code));
            break;
        case SDL_QUIT:
            // A signal (SIGTERM, SIGINT): the session is ending and nobody is there to answer. The
            // close button does not come this way (StartVideo asks SDL not to echo it).
            PostClose(closeKind::Forced);
            break;
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET: RestorePicture(); break;
        default: break;
    }
}

void SdlWindowSystem::HandleWindowEvent(Uint8 kind) {
    const int64_t size = MakePointParam(viewWidth_, viewHeight_);
    switch (kind) {
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocusState(true); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetFocusState(false); break;
        case SDL_WINDOWEVENT_MINIMIZED: Post(main_, msg::Size, sizeKind::Minimized, size); break;
        case SDL_WINDOWEVENT_MAXIMIZED: Post(main_, msg::Size, sizeKind::Maximized, size); break;
        case SDL_WINDOWEVENT_RESTORED:
            Post(main_, msg::Size, sizeKind::Restored, size);
            WakeIfAsleep();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            // The window puts its last picture back itself, at the size it now has, so nothing of it
            // is left to paint: a game in the background paints only what needs it, and would fill
            // the whole window with the frame colour (black) over its picture.
            ShowCurrentPicture();
            if (!Waiting(msg::Paint)) Post(main_, msg::Paint, 0, 0);
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED: TakeResize(); break;
        case SDL_WINDOWEVENT_CLOSE:
            if (!answeringClose_) PostClose(closeKind::Player);
            break;
        default: break;
    }
}

void SdlWindowSystem::LetGoOfHeldKeys() {
    heldIntoBox_.reset();
    if (main_ == kNoWindow || sdl::IsHeadlessRun() || !SDL_WasInit(SDL_INIT_VIDEO)) return;
    HeldKeysWait wait(SDL_GetTicks());
    bool typedByRepeat = false;
    while (!X11WindowGone()) {
        // The server answers behind every event it sent before, so the events read by then are
        // taken before its answer is: a key it reports let go has had its last repeats dropped and
        // its release handed on here, and none of them is left for after the box, where the game
        // would meet them among the keys held past it.
        X11Keys down;
        const bool known = QueryX11KeysHeld(window_, down);
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
            if (event.type == SDL_KEYDOWN && event.key.repeat != 0) {
                typedByRepeat = true;
                continue;
            }
            if (event.type == SDL_TEXTINPUT && typedByRepeat) {
                typedByRepeat = false;
                continue;
            }
            typedByRepeat = false;
            HandleDesktopEvent(event);
        }
        if (!known) {
            // No server to ask (another video driver): SDL's own keys are all there is to go by.
            int count = 0;
            const Uint8* state = SDL_GetKeyboardState(&count);
            down.reset();
            for (int i = 0; i < count && i < static_cast<int>(down.size()); ++i) down[i] = state[i] != 0;
            pressedHere_ = down;
        }
        if (!wait.WaitsOn(pressedHere_, down, SDL_GetTicks())) break;
        SDL_WaitEventTimeout(nullptr, 100);
    }
    heldIntoBox_ = wait.HeldOn();
}

void SdlWindowSystem::KeepKeysHeldPastTheBox() {
    if (!QueryX11KeysHeld(window_, heldPastBox_)) heldPastBox_.reset();
    // A key that the box opened over sent its repeats to the window until the box took the focus:
    // they wait behind the box, and are kept as a key held past it is, also where it was let go on
    // the box.
    heldPastBox_ |= heldIntoBox_;
    heldIntoBox_.reset();
}

bool SdlWindowSystem::KeptFromGame(const SDL_KeyboardEvent& key) {
    const auto code = static_cast<size_t>(key.keysym.scancode);
    if (code >= keptKeys_.size()) return false;
    if (key.type == SDL_KEYDOWN) {
        textKept_ = heldPastBox_.any() || keptKeys_.test(code);
        if (textKept_) keptKeys_.set(code);
        return textKept_;
    }
    textKept_ = false;
    if (!keptKeys_.test(code)) return false;
    keptKeys_.reset(code);
    return true;
}

}  // namespace sys::sdl
