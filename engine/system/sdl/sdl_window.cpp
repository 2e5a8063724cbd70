#include "engine/system/sdl/sdl_window.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text_encoding.h"
#include "engine/system/device.h"
#include "engine/system/files.h"
#include "engine/system/paths.h"
#include "engine/system/run_options.h"
#include "engine/system/sdl/sdl_window_system.h"
#include "engine/system/sdl/x11_window_watch.h"
#include "engine/system/single_instance.h"
#include "engine/system/window.h"
#include "engine/system/window_scale.h"

namespace sys {
namespace sdl {
namespace {

// The window of another running instance, as FindWindow names it. The framework sets the lowest
// bit when it brings that window forward, so the bit is ignored.
constexpr WindowId kOtherInstanceWindowId = 0x7FFFFFF0;
// The icon is a small picture; anything larger is not it.
constexpr uint64_t kMaxIconBytes = 4u << 20;

// What the framework runs when the desktop goes away (WindowSystem::OnDesktopLost).
void (*desktopLostHandler)(void*) = nullptr;
void* desktopLostContext = nullptr;

// The X server is gone: the run's last words, then the lock file goes as at a clean end.
void EndWithoutDesktop() {
    if (desktopLostHandler != nullptr) desktopLostHandler(desktopLostContext);
    TheSdlWindows().ReleaseInstanceLock();
}

// Drops the focus changes that a message box caused while it was up and, where the box belongs to
// the game's answer to a close (`closesAnswered` points to true), the window's closes that came
// meanwhile: SDL's box runs apart from the window, whose closes wait at the X server until it is gone.
int DropBoxEvents(void* closesAnswered, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    const Uint8 kind = event->window.event;
    if (kind == SDL_WINDOWEVENT_CLOSE) return *static_cast<const bool*>(closesAnswered) ? 0 : 1;
    return kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_FOCUS_LOST ||
                   kind == SDL_WINDOWEVENT_TAKE_FOCUS
               ? 0
               : 1;
}

}  // namespace

WindowId SdlWindowSystem::FindWindow(const char* className, const char* title) {
    // Looking for another copy takes the lock at once. Had it only looked, a copy started at the
    // same moment could look too before either took the lock, and both would run on one save folder.
    if (!ClaimInstance(className, title)) {
        otherInstanceTitle_ = title != nullptr ? title : className;
        return kOtherInstanceWindowId;
    }
    return lock_.Held() ? main_ : kNoWindow;
}

bool SdlWindowSystem::ClaimInstance(const char* className, const char* title) {
    const std::string lockPath = InstanceLockPath(SaveFolder(), className);
    if (lockPath == claimedLockPath_) return true;
    ReleaseInstanceLock();
    // The handler before the lock: a copy that finds this one holding it asks it to come forward.
    ListenForComeForwardRequests();
    if (!EnsureSaveFolder()) return true;  // nothing can be saved either: the run goes on without
    int holder = 0;
    otherInstanceFolderHeld_ = false;
    switch (TakeOrFindInstance(lock_, lockPath, title, holder)) {
        case LockOutcome::Taken:
            if (lock_.FolderLockError() != 0) {
                std::fprintf(stderr,
                             "%s: the save folder cannot be locked (%s); only its lock file keeps a second copy out\n",
                             SaveFolder().c_str(), std::strerror(lock_.FolderLockError()));
            }
            // No other copy can be writing now: what interrupted saves left behind goes, and so do
            // the temporaries of copies that were being set aside.
            RemoveStaleTemporaries(SaveFolder());
            RemoveStaleTemporaries(SaveFolder() + kObsoleteFolder);
            break;
        case LockOutcome::HeldByAnother: otherInstancePid_ = holder; return false;
        case LockOutcome::FolderHeld:
            otherInstancePid_ = 0;
            otherInstanceFolderHeld_ = true;
            return false;
        case LockOutcome::NotAFile:
            std::fprintf(stderr, "%s: not a regular file, so no lock can be taken; this one runs without\n",
                         lockPath.c_str());
            break;
        case LockOutcome::CannotOpen:
            std::fprintf(stderr, "%s: cannot be made (%s); this one runs without a lock\n", lockPath.c_str(),
                         std::strerror(errno));
            break;
    }
    claimedLockPath_ = lockPath;
    return true;
}

void SdlWindowSystem::ReleaseInstanceLock() {
    lock_.Release();
    claimedLockPath_.clear();
}

bool SdlWindowSystem::SetForegroundWindow(WindowId window) {
    const WindowId id = window & ~WindowId{1};
    if (id == kOtherInstanceWindowId) {
        // The new copy ends without a window of its own: whoever started it hears why.
        const bool asked = AskInstanceToComeForward(otherInstancePid_);
        const std::string name = Windows1252ToUtf8(otherInstanceTitle_);
        if (asked) {
            std::fprintf(stderr, "%s is already running (process %d): its window comes to the front.\n", name.c_str(),
                         otherInstancePid_);
        } else if (otherInstanceFolderHeld_) {
            // Its lock file, which names it, was deleted from outside: the player still hears why
            // nothing opens.
            std::fprintf(stderr,
                         "%s is already running: another copy holds the save folder %s, but its lock file is gone, "
                         "so it could not be asked to come to the front.\n",
                         name.c_str(), SaveFolder().c_str());
        } else if (otherInstancePid_ > 0) {
            std::fprintf(stderr,
                         "%s is already running (process %d), but it could not be asked to come to the front.\n",
                         name.c_str(), otherInstancePid_);
        } else {
            std::fprintf(stderr, "%s is already running, but it could not be asked to come to the front.\n",
                         name.c_str());
        }
        return asked;
    }
    if (id != main_ || main_ == kNoWindow) return false;
    if (!sdl::IsHeadlessRun() && !hasFocus_) SDL_RaiseWindow(window_);
    return true;
}

bool SdlWindowSystem::RegisterWindowClass(const WindowClass& windowClass) {
    if (windowClass.name == nullptr || windowClass.procedure == nullptr) return false;
    for (RegisteredClass& existing : classes_) {
        if (existing.name == windowClass.name) {
            existing.procedure = windowClass.procedure;
            existing.doubleClicks = windowClass.doubleClicks;
            existing.iconId = windowClass.iconId;
            return true;
        }
    }
    classes_.push_back({windowClass.name, windowClass.procedure, windowClass.doubleClicks, windowClass.iconId});
    return true;
}

void SdlWindowSystem::SetIconFromProgramFolder() {
    // Read through the file service, which opens regular files only and never waits on one.
    std::vector<uint8_t> bytes;
    if (ReadWholeFile(ProgramFolder() + "icon.bmp", bytes, kMaxIconBytes).status != ReadStatus::Ok) return;
    SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (icon == nullptr) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

WindowId SdlWindowSystem::CreateMainWindow(const char* className, const char* title, void* createParam) {
    if (main_ != kNoWindow || className == nullptr) return kNoWindow;
    const RegisteredClass* windowClass = nullptr;
    for (const RegisteredClass& candidate : classes_) {
        if (candidate.name == className) windowClass = &candidate;
    }
    if (windowClass == nullptr) return kNoWindow;
    // The framework's FindWindow took the lock already (and ended the run when another copy holds
    // it); a window made without asking it first takes the lock here, before it shows.
    if (!ClaimInstance(className, title)) {
        std::fprintf(stderr, "%s: held by another instance; no second window opens\n",
                     InstanceLockPath(SaveFolder(), className).c_str());
        return kNoWindow;
    }
    // Said on stderr when the lock was taken; the log begins only after that, in the game's start.
    if (lock_.Held() && lock_.FolderLockError() != 0) {
        Log("The save folder cannot be locked (%s): only its lock file keeps a second copy from running on it.\n",
            std::strerror(lock_.FolderLockError()));
    }
    const bool headless = sdl::IsHeadlessRun();
    ChoosePictureRoad(headless);
    if (!StartVideo()) {
        ReleaseInstanceLock();
        return kNoWindow;
    }

    const DeviceSettings& settings = TheDevice().Settings();
    viewWidth_ = TheDevice().ViewWidth();
    viewHeight_ = TheDevice().ViewHeight();
    scale_ = ChooseScale(viewWidth_, viewHeight_);
    fullScreen_ = settings.fullScreen && !headless;

    Uint32 flags = SDL_WINDOW_RESIZABLE;
    if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const std::string utf8Title = Windows1252ToUtf8(title != nullptr ? title : "");
    window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, viewWidth_ * scale_,
                               viewHeight_ * scale_, flags);
    if (window_ == nullptr) {
        std::fprintf(stderr, "Could not open the window: %s\n", SDL_GetError());
        ReleaseInstanceLock();
        return kNoWindow;
    }
    const bool drawable = OpenPicture(headless, settings.vsync);
    if (windowClass->iconId != 0) SetIconFromProgramFolder();
    if (!drawable) {
        std::fprintf(stderr, "Could not draw into the window: %s\n", SDL_GetError());
        CloseSdlWindow();
        return kNoWindow;
    }
    // Only now: an OpenGL renderer may have made the window anew.
    WatchX11Window(window_, EndWithoutDesktop);
    goneNoticed_ = false;
    refusalNoticed_ = false;
    if (!FollowViewSize(true)) {
        CloseSdlWindow();
        return kNoWindow;
    }
    ConfigurePacing(settings.vsync && !headless);

    main_ = kMainWindowId;
    procedure_ = windowClass->procedure;
    input_.SetDoubleClicks(windowClass->doubleClicks);
    needsPaint_ = true;
    quitPosted_ = false;
    ownedWindow_ = kNoWindow;
    hasFocus_ = false;
    asleep_ = false;
    iconified_ = false;

    CreateParams params;
    params.param = createParam;
    if (procedure_(main_, msg::Create, 0, reinterpret_cast<int64_t>(&params)) == -1) {
        main_ = kNoWindow;
        procedure_ = nullptr;
        CloseSdlWindow();
        return kNoWindow;
    }
    ShowCurrentPicture();
    // A headless window never hears from a window manager: it has the focus from the start.
    if (headless || (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0) SetFocusState(true);
    PlayScript(0);
    return main_;
}

bool SdlWindowSystem::DestroyWindow(WindowId window) {
    if (window != main_ || main_ == kNoWindow) return false;
    procedure_(main_, msg::Destroy, 0, 0);
    std::deque<Message> kept;
    for (const Message& message : queue_) {
        if (message.window != main_) kept.push_back(message);
    }
    queue_.swap(kept);
    main_ = kNoWindow;
    procedure_ = nullptr;
    hasFocus_ = false;
    CloseSdlWindow();
    return true;
}

bool SdlWindowSystem::PeekMessage(Message& out, WindowId filter) {
    PumpDesktopEvents();
    for (auto it = queue_.begin(); it != queue_.end(); ++it) {
        // Messages for no window (the thread's own, such as a quit) reach every filter.
        if (filter == kNoWindow || it->window == filter || it->window == kNoWindow) {
            out = *it;
            queue_.erase(it);
            return true;
        }
    }
    return false;
}

int64_t SdlWindowSystem::DispatchMessage(const Message& message) {
    if (message.window != main_ || main_ == kNoWindow) return 0;
    if (message.id != msg::Close) return procedure_(message.window, message.id, message.wParam, message.lParam);
    const bool outer = answeringClose_;
    answeringClose_ = true;
    const int64_t result = procedure_(message.window, message.id, message.wParam, message.lParam);
    answeringClose_ = outer;
    return result;
}

bool SdlWindowSystem::PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != kNoWindow && (window != main_ || main_ == kNoWindow)) return false;
    Post(window, message, wParam, lParam);
    return true;
}

int64_t SdlWindowSystem::SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    if (window != main_ || main_ == kNoWindow) return 0;
    return procedure_(window, message, wParam, lParam);
}

int64_t SdlWindowSystem::DefWindowProc(WindowId window, uint32_t message, uint64_t, int64_t) {
    if (message == msg::Paint && window == main_) needsPaint_ = false;
    return 0;
}

int SdlWindowSystem::GetSystemMetric(SystemMetric metric) {
    const DeviceSettings& settings = TheDevice().Settings();
    return metric == SystemMetric::ScreenWidth ? settings.width : settings.height;
}

bool SdlWindowSystem::ShowWindow(WindowId window, ShowCommand command) {
    if (window != main_ || main_ == kNoWindow) return false;
    if (command == ShowCommand::Show) {
        SDL_ShowWindow(window_);
        return true;
    }
    asleep_ = true;
    // Whether the window still has the focus says nothing of who sent the game away: a dialog or
    // a page that the game opened may have given the focus back already.
    if (command == ShowCommand::Minimize || fullScreen_) Iconify();
    return true;
}

void SdlWindowSystem::OnDesktopLost(void (*handler)(void* context), void* context) {
    desktopLostHandler = handler;
    desktopLostContext = context;
}

void SdlWindowSystem::UpdateWindow(WindowId window) {
    if (window == main_ && main_ != kNoWindow && needsPaint_) SendMessage(main_, msg::Paint, 0, 0);
}

bool SdlWindowSystem::MoveWindow(WindowId window, int, int, int, int, bool) {
    return window == main_ && main_ != kNoWindow;
}

WindowId SdlWindowSystem::GetActiveWindow() {
    if (ownedWindow_ != kNoWindow) return ownedWindow_;
    return hasFocus_ ? main_ : kNoWindow;
}

bool SdlWindowSystem::IsChildOrOwned(WindowId window, WindowId of) {
    return of != kNoWindow && of == main_ && window >= kFirstOwnedWindowId && window < nextOwnedWindow_;
}

bool SdlWindowSystem::GetClientRect(WindowId window, WindowRect& out) {
    if (window != main_ || main_ == kNoWindow) return false;
    out = {0, 0, TheDevice().ViewWidth(), TheDevice().ViewHeight()};
    return true;
}

bool SdlWindowSystem::GetUpdateRect(WindowId window, WindowRect& out) {
    if (window != main_ || main_ == kNoWindow || !needsPaint_) return false;
    return GetClientRect(window, out);
}

void SdlWindowSystem::SetShellFullScreen(WindowId window, bool on) {
    if (window == main_) shellFullScreen_ = on;
}

WindowId SdlWindowSystem::OpenOwned() {
    if (main_ == kNoWindow) return kNoWindow;
    LetGoOfHeldKeys();
    const WindowId box = nextOwnedWindow_++;
    ownedWindow_ = box;
    Post(main_, msg::Activate, activation::Inactive, static_cast<int64_t>(box));
    return box;
}

void SdlWindowSystem::CloseOwned(WindowId box) {
    if (box == kNoWindow || main_ == kNoWindow) return;
    ownedWindow_ = kNoWindow;
    if (!sdl::IsHeadlessRun() && SDL_WasInit(SDL_INIT_VIDEO)) {
        KeepKeysHeldPastTheBox();
        // The desktop's own focus changes around the box must not reach the game as a switch
        // to another program.
        SDL_PumpEvents();
        bool closesAnswered = answeringClose_;
        SDL_FilterEvents(DropBoxEvents, &closesAnswered);
        hasFocus_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
    }
    Post(main_, msg::Activate, activation::Active, static_cast<int64_t>(box));
}

void SdlWindowSystem::Post(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    queue_.push_back(Message{window, message, wParam, lParam});
}

bool SdlWindowSystem::Waiting(uint32_t message) const {
    for (const Message& queued : queue_) {
        if (queued.id == message && queued.window == main_) return true;
    }
    return false;
}

void SdlWindowSystem::PostClose(uint64_t kind) {
    for (const Message& queued : queue_) {
        if (queued.id == msg::Close && queued.window == main_ && queued.wParam == kind) return;
    }
    Post(main_, msg::Close, kind, 0);
}

bool SdlWindowSystem::StartVideo() {
    if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    // The last window's close would also come as SDL_QUIT, which stands for a signal here: a close
    // the player can still be asked about (the window's) must not come twice, once as one that
    // cannot.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "Could not start the display: %s\n", SDL_GetError());
        return false;
    }
    // A display that cannot be reached (DISPLAY naming a server that is gone) leaves SDL
    // drawing off screen unless a driver was asked for: the game would run where nobody sees it.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    const char* driver = SDL_GetCurrentVideoDriver();
    if ((asked == nullptr || asked[0] == '\0') && driver != nullptr &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        const char* display = std::getenv("DISPLAY");
        std::fprintf(stderr,
                     "Could not reach the display%s%s%s. Start the game from a desktop session, or add "
                     "--headless to run it without a display.\n",
                     display != nullptr ? " (DISPLAY=" : "", display != nullptr ? display : "",
                     display != nullptr ? ")" : "");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    return true;
}

int SdlWindowSystem::ChooseScale(int width, int height) const {
    const DeviceSettings& settings = TheDevice().Settings();
    if (sdl::IsHeadlessRun()) return settings.scale > 0 ? settings.scale : 1;
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        const int scale = settings.scale > 0 ? settings.scale : 1;
        Log("Window scale %d; the desktop's usable area is unknown: %s\n", scale, SDL_GetError());
        return scale;
    }
    const int scale = FitWindowScale(settings.scale, width, height, usable.w, usable.h);
    if (settings.scale > scale) {
        Log("Window scale %d, not the %d asked for: the desktop's usable area is %d x %d.\n", scale, settings.scale,
            usable.w, usable.h);
    } else {
        Log("Window scale %d (the desktop's usable area is %d x %d).\n", scale, usable.w, usable.h);
    }
    return scale;
}

void SdlWindowSystem::Iconify() {
    if (!sdl::IsHeadlessRun()) {
        SDL_MinimizeWindow(window_);
        return;
    }
    if (iconified_) return;
    iconified_ = true;
    std::fprintf(stderr, "The window is iconified.\n");
    Post(main_, msg::Size, sizeKind::Minimized, MakePointParam(viewWidth_, viewHeight_));
    SetFocusState(false);
}

void SdlWindowSystem::Restore() {
    if (!sdl::IsHeadlessRun()) {
        if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window_);
        SDL_RaiseWindow(window_);
        WakeIfAsleep();
        return;
    }
    if (!iconified_) return;
    iconified_ = false;
    std::fprintf(stderr, "The window is restored.\n");
    Post(main_, msg::Size, sizeKind::Restored, MakePointParam(viewWidth_, viewHeight_));
    SetFocusState(true);
}

void SdlWindowSystem::WakeIfAsleep() {
    if (!asleep_) return;
    asleep_ = false;
    if (hasFocus_) Post(main_, msg::Activate, activation::Active, static_cast<int64_t>(kNoWindow));
}

void SdlWindowSystem::SetFocusState(bool focused) {
    if (focused) asleep_ = false;
    if (focused == hasFocus_) return;
    hasFocus_ = focused;
    Post(main_, msg::Activate, focused ? activation::Active : activation::Inactive, static_cast<int64_t>(kNoWindow));
}

void SdlWindowSystem::CloseSdlWindow() {
    // A window destroyed from outside is left as SDL holds it: SDL would hide it first and wait
    // for ever for the unmapping of a window that no longer exists. The process ends soon after.
    const bool gone = X11WindowGone();
    StopWatchingX11Window();
    if (!gone) {
        ClosePicture();
        if (window_ != nullptr) SDL_DestroyWindow(window_);
    }
    window_ = nullptr;
    ReleaseInstanceLock();
}

SdlWindowSystem& TheSdlWindows() {
    static SdlWindowSystem windows;
    return windows;
}

WindowId MainWindow() { return TheSdlWindows().Main(); }
SDL_Window* MainSdlWindow() { return TheSdlWindows().MainSdl(); }

bool IsHeadlessRun() {
    if (CurrentRunOptions().headless) return true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver != nullptr && std::strcmp(driver, "dummy") == 0;
    }
    const char* wanted = std::getenv("SDL_VIDEODRIVER");
    return wanted != nullptr && std::strcmp(wanted, "dummy") == 0;
}

WindowId OpenOwnedWindow() { return TheSdlWindows().OpenOwned(); }
void CloseOwnedWindow(WindowId box) { TheSdlWindows().CloseOwned(box); }

}  // namespace sdl

WindowSystem& WindowSystem::Real() { return sdl::TheSdlWindows(); }

}  // namespace sys
