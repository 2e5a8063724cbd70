#include "engine/system/window.h"

#include "engine/system/files.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <cstring>
#include <deque>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/text_encoding.h"
#include "engine/system/clock.h"
#include "engine/system/desktop_input.h"
#include "engine/system/device.h"
#include "engine/system/file_dialog.h"
#include "engine/system/frame_pacer.h"
#include "engine/system/paths.h"
#include "engine/system/run_options.h"
#include "engine/system/scripted_run.h"
#include "engine/system/sdl_desktop_keys.h"
#include "engine/system/sdl_window.h"
#include "engine/system/single_instance.h"
#include "engine/system/window_scale.h"

namespace sys {
namespace {

constexpr WindowId kMainWindowId = 0x100;
// Message boxes count up from here.
constexpr WindowId kFirstOwnedWindowId = 0x1000;
// The window of another running instance, as FindWindow names it. The framework sets the lowest
// bit when it brings that window forward, so the bit is ignored.
constexpr WindowId kOtherInstanceWindowId = 0x7FFFFFF0;
// The icon is a small picture; anything larger is not it.
constexpr uint64_t kMaxIconBytes = 4u << 20;

struct RegisteredClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    bool doubleClicks = false;
    uint32_t iconId = 0;
};

// Drops the focus changes that a message box caused while it was up.
int DropFocusEvents(void*, SDL_Event* event) {
    if (event->type != SDL_WINDOWEVENT) return 1;
    const Uint8 kind = event->window.event;
    return kind == SDL_WINDOWEVENT_FOCUS_GAINED || kind == SDL_WINDOWEVENT_FOCUS_LOST ||
                   kind == SDL_WINDOWEVENT_TAKE_FOCUS
               ? 0
               : 1;
}

class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem()
        : input_([this](uint32_t message, uint64_t wParam, int64_t lParam) {
              if (main_ != kNoWindow) Post(main_, message, wParam, lParam);
          }) {}

    // --- single instance ---

    WindowId FindWindow(const char* className, const char* title) override {
        const int pid = FindInstanceHolder(InstanceLockPath(SaveFolder(), className), title);
        if (pid <= 0) return kNoWindow;
        if (pid == getpid()) return main_;
        otherInstancePid_ = pid;
        otherInstanceTitle_ = title != nullptr ? title : className;
        return kOtherInstanceWindowId;
    }

    bool SetForegroundWindow(WindowId window) override {
        const WindowId id = window & ~WindowId{1};
        if (id == kOtherInstanceWindowId) {
            // The new copy ends without a window of its own: whoever started it hears why.
            const bool asked = AskInstanceToComeForward(otherInstancePid_);
            std::fprintf(stderr,
                         asked ? "%s is already running (process %d): its window comes to the front.\n"
                               : "%s is already running (process %d), but it could not be asked to come "
                                 "to the front.\n",
                         Windows1252ToUtf8(otherInstanceTitle_).c_str(), otherInstancePid_);
            return asked;
        }
        if (id != main_ || main_ == kNoWindow) return false;
        if (!sdl::IsHeadlessRun() && !hasFocus_) SDL_RaiseWindow(window_);
        return true;
    }

    // --- the window's life ---

    bool RegisterWindowClass(const WindowClass& windowClass) override {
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

    // The class's icon is the picture "icon.bmp" beside the program (the data generator writes it,
    // 32-bit with alpha); a missing one leaves the desktop's default icon.
    void SetIconFromProgramFolder() {
        // Read through the file service, which opens regular files only and never waits on one.
        std::vector<uint8_t> bytes;
        if (ReadWholeFile(ProgramFolder() + "icon.bmp", bytes, kMaxIconBytes).status != ReadStatus::Ok) return;
        SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (icon == nullptr) return;
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }

    WindowId CreateMainWindow(const char* className, const char* title, void* createParam) override {
        if (main_ != kNoWindow || className == nullptr) return kNoWindow;
        const RegisteredClass* windowClass = nullptr;
        for (const RegisteredClass& candidate : classes_) {
            if (candidate.name == className) windowClass = &candidate;
        }
        if (windowClass == nullptr || !StartVideo()) return kNoWindow;

        const DeviceSettings& settings = TheDevice().Settings();
        const bool headless = sdl::IsHeadlessRun();
        viewWidth_ = TheDevice().ViewWidth();
        viewHeight_ = TheDevice().ViewHeight();
        scale_ = ChooseScale(viewWidth_, viewHeight_);
        fullScreen_ = settings.fullScreen && !headless;

        // The lock is taken before the window shows, and its signal handler before the lock.
        ListenForComeForwardRequests();
        if (EnsureSaveFolder()) {
            const std::string lockPath = InstanceLockPath(SaveFolder(), className);
            switch (lock_.Acquire(lockPath, title)) {
                case LockOutcome::Taken:
                    // No other copy can be writing now: what interrupted saves left behind goes.
                    RemoveStaleTemporaries(SaveFolder());
                    break;
                case LockOutcome::HeldByAnother:
                    std::fprintf(stderr, "%s: held by another instance; this one runs anyway\n", lockPath.c_str());
                    break;
                case LockOutcome::NotAFile:
                    std::fprintf(stderr, "%s: not a regular file, so no lock can be taken; this one runs without\n",
                                 lockPath.c_str());
                    break;
                case LockOutcome::CannotOpen:
                    std::fprintf(stderr, "%s: cannot be made (%s); this one runs without a lock\n", lockPath.c_str(),
                                 std::strerror(errno));
                    break;
            }
        }

        Uint32 flags = SDL_WINDOW_RESIZABLE;
        if (fullScreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        const std::string utf8Title = Windows1252ToUtf8(title != nullptr ? title : "");
        window_ = SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   viewWidth_ * scale_, viewHeight_ * scale_, flags);
        if (window_ == nullptr) {
            std::fprintf(stderr, "Could not open the window: %s\n", SDL_GetError());
            lock_.Release();
            return kNoWindow;
        }
        Uint32 rendererFlags = headless ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED;
        if (!headless && settings.vsync) rendererFlags |= SDL_RENDERER_PRESENTVSYNC;
        renderer_ = SDL_CreateRenderer(window_, -1, rendererFlags);
        if (renderer_ == nullptr) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (windowClass->iconId != 0) SetIconFromProgramFolder();
        if (renderer_ == nullptr) {
            std::fprintf(stderr, "Could not draw into the window: %s\n", SDL_GetError());
            CloseSdlWindow();
            return kNoWindow;
        }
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

    bool DestroyWindow(WindowId window) override {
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

    // --- the queue ---

    bool PeekMessage(Message& out, WindowId filter) override {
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

    // The characters go with their keys already where the keys come in (desktop_input.h), so
    // there is nothing left to add here.
    void TranslateMessage(const Message&) override {}

    int64_t DispatchMessage(const Message& message) override {
        if (message.window != main_ || main_ == kNoWindow) return 0;
        return procedure_(message.window, message.id, message.wParam, message.lParam);
    }

    bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override {
        if (window != kNoWindow && (window != main_ || main_ == kNoWindow)) return false;
        Post(window, message, wParam, lParam);
        return true;
    }

    int64_t SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override {
        if (window != main_ || main_ == kNoWindow) return 0;
        return procedure_(window, message, wParam, lParam);
    }

    int64_t DefWindowProc(WindowId window, uint32_t message, uint64_t, int64_t) override {
        if (message == msg::Paint && window == main_) needsPaint_ = false;
        return 0;
    }

    void WaitForNextFrame(double atLeastSeconds) override {
        if (main_ == kNoWindow || IsFixedStep()) return;
        const FramePacer::Wait wait = pacer_.NextWait(Seconds(), atLeastSeconds);
        if (pacer_.TakeVsyncDoubt()) {
            Log("The presents do not wait for vertical sync after all: the game keeps to %.0f Hz itself.\n",
                pacer_.RefreshHz());
        }
        if (wait.seconds <= 0.0) return;
        if (!wait.untilInput) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait.seconds));
            return;
        }
        // Input ends a still picture's wait at once: the game answers without delay.
        const int ms = static_cast<int>(wait.seconds * 1000.0) + 1;
        if (!queue_.empty() || SDL_WaitEventTimeout(nullptr, ms) == 1) pacer_.Woken(Seconds());
    }

    void WaitForInput(uint32_t timeoutMs) override {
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

    // --- the window's shape and state ---

    int GetSystemMetric(SystemMetric metric) override {
        const DeviceSettings& settings = TheDevice().Settings();
        return metric == SystemMetric::ScreenWidth ? settings.width : settings.height;
    }

    // The game minimises itself when it goes to the background. A window that lost the focus to
    // another program stays on the desktop as it is (the game just stops drawing); but when the
    // window still has the focus, the player asked from the game itself (its Minimise), and the
    // window is iconified, as a full-screen game always is.
    bool ShowWindow(WindowId window, ShowCommand command) override {
        if (window != main_ || main_ == kNoWindow) return false;
        if (command == ShowCommand::Minimize) {
            asleep_ = true;
            if (fullScreen_ || hasFocus_) Iconify();
        } else {
            SDL_ShowWindow(window_);
        }
        return true;
    }

    void UpdateWindow(WindowId window) override {
        if (window == main_ && main_ != kNoWindow && needsPaint_) SendMessage(main_, msg::Paint, 0, 0);
    }

    void SetFocus(WindowId) override {}

    // The window always covers the whole simulated screen.
    bool MoveWindow(WindowId window, int, int, int, int, bool) override {
        return window == main_ && main_ != kNoWindow;
    }

    WindowId GetActiveWindow() override {
        if (ownedWindow_ != kNoWindow) return ownedWindow_;
        return hasFocus_ ? main_ : kNoWindow;
    }

    bool IsChildOrOwned(WindowId window, WindowId of) override {
        return of != kNoWindow && of == main_ && window >= kFirstOwnedWindowId && window < nextOwnedWindow_;
    }

    bool GetClientRect(WindowId window, WindowRect& out) override {
        if (window != main_ || main_ == kNoWindow) return false;
        out = {0, 0, TheDevice().ViewWidth(), TheDevice().ViewHeight()};
        return true;
    }

    bool GetUpdateRect(WindowId window, WindowRect& out) override {
        if (window != main_ || main_ == kNoWindow || !needsPaint_) return false;
        return GetClientRect(window, out);
    }

    void FillWithFrameColour(WindowId window, const WindowRect& rect) override {
        if (window != main_ || main_ == kNoWindow || !FollowViewSize(false)) return;
        CatchUpShown();
        const int left = rect.left < 0 ? 0 : rect.left;
        const int top = rect.top < 0 ? 0 : rect.top;
        const int right = rect.right > viewWidth_ ? viewWidth_ : rect.right;
        const int bottom = rect.bottom > viewHeight_ ? viewHeight_ : rect.bottom;
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) shown_[static_cast<size_t>(y) * viewWidth_ + x] = 0;  // black frame
        }
        lastView_ = nullptr;
        SDL_UpdateTexture(texture_, nullptr, shown_.data(), viewWidth_ * 2);
        ShowCurrentPicture();
    }

    // There is no task bar on the desktop; the state is only kept.
    void SetShellFullScreen(WindowId window, bool on) override {
        if (window == main_) shellFullScreen_ = on;
    }

    // The window's client area is the whole simulated screen, so client and screen points agree.
    void ClientToScreen(WindowId, int&, int&) override {}

    // (x, y) is a point of the picture the window shows.
    void SetCursorPos(int x, int y) override {
        if (main_ == kNoWindow || sdl::IsHeadlessRun() || renderer_ == nullptr) return;
        int windowX = 0, windowY = 0;
        SDL_RenderLogicalToWindow(renderer_, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, &windowX,
                                  &windowY);
        SDL_WarpMouseInWindow(window_, windowX, windowY);
    }

    void ShowCursor(bool show) override {
        if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
    }

    // --- for the presenters and the message boxes (sdl_window.h) ---

    WindowId Main() const { return main_; }
    SDL_Window* MainSdl() const { return main_ != kNoWindow ? window_ : nullptr; }

    bool Present(const uint16_t* view, int left, int top, int right, int bottom) {
        if (main_ == kNoWindow || !FollowViewSize(false)) {
            ForgetLastView();
            return false;
        }
        CatchUpShown();
        if (view != lastView_) left = 0, top = 0, right = viewWidth_, bottom = viewHeight_;
        lastView_ = view;
        left = std::clamp(left, 0, viewWidth_), right = std::clamp(right, 0, viewWidth_);
        top = std::clamp(top, 0, viewHeight_), bottom = std::clamp(bottom, 0, viewHeight_);
        // Only the rectangle may differ from what the window shows; of it, only the rows that do
        // differ are copied and uploaded.
        int changedTop = bottom, changedBottom = top;
        if (left < right) {
            const size_t span = static_cast<size_t>(right - left) * sizeof(uint16_t);
            for (int y = top; y < bottom; ++y) {
                const size_t at = static_cast<size_t>(y) * viewWidth_ + left;
                if (std::memcmp(shown_.data() + at, view + at, span) == 0) continue;
                std::memcpy(shown_.data() + at, view + at, span);
                changedTop = std::min(changedTop, y);
                changedBottom = y + 1;
            }
        }
        const bool changed = changedTop < changedBottom;
        if (changed) {
            const SDL_Rect area{left, changedTop, right - left, changedBottom - changedTop};
            SDL_UpdateTexture(texture_, &area, shown_.data() + static_cast<size_t>(changedTop) * viewWidth_ + left,
                              viewWidth_ * 2);
        }
        return FinishPresent(changed);
    }

    // The presenter says what changed: no row is compared and the window keeps no copy; the
    // texture is filled straight from the view.
    bool PresentChanges(const uint16_t* view, int left, int top, int right, int bottom) {
        if (main_ == kNoWindow || !FollowViewSize(false)) {
            ForgetLastView();
            return false;
        }
        if (view != lastView_) return Present(view, 0, 0, viewWidth_, viewHeight_);
        left = std::clamp(left, 0, viewWidth_), right = std::clamp(right, 0, viewWidth_);
        top = std::clamp(top, 0, viewHeight_), bottom = std::clamp(bottom, 0, viewHeight_);
        const bool changed = left < right && top < bottom;
        if (changed) {
            const SDL_Rect area{left, top, right - left, bottom - top};
            SDL_UpdateTexture(texture_, &area, view + static_cast<size_t>(top) * viewWidth_ + left, viewWidth_ * 2);
            shownBehind_ = true;
        }
        return FinishPresent(changed);
    }

    // The presenter is about to change `view` without PresentChanges, or to free it.
    void ReleaseView(const uint16_t* view) {
        if (view == nullptr || view != lastView_) return;
        CatchUpShown();
        lastView_ = nullptr;
    }

    bool FinishPresent(bool changed) {
        ScriptedRun& run = TheScriptedRun();
        const bool capture = pictureDrawing_ && run.CaptureWanted(run.FramesShown());
        // The window shows that picture already: a still screen costs the renderer nothing (on a
        // software renderer the drawing is most of a frame's cost).
        const bool draw = changed || capture;
        if (draw && pictureDrawing_) {
            DrawPicture();
            if (capture) Capture(run.CapturePath(run.FramesShown()));
            SDL_RenderPresent(renderer_);
        }
        pacer_.OnPresented(changed, draw && pictureDrawing_, Seconds());
        Clocks().OnFramePresented();
        FrameEnded();
        return true;
    }

    void SetPictureDrawing(bool on) { pictureDrawing_ = on; }
    void ShowPicture() { ShowCurrentPicture(); }

    WindowId OpenOwned() {
        if (main_ == kNoWindow) return kNoWindow;
        const WindowId box = nextOwnedWindow_++;
        ownedWindow_ = box;
        Post(main_, msg::Activate, activation::Inactive, static_cast<int64_t>(box));
        return box;
    }

    void CloseOwned(WindowId box) {
        if (box == kNoWindow || main_ == kNoWindow) return;
        ownedWindow_ = kNoWindow;
        if (!sdl::IsHeadlessRun() && SDL_WasInit(SDL_INIT_VIDEO)) {
            // The desktop's own focus changes around the box must not reach the game as a switch
            // to another program.
            SDL_PumpEvents();
            SDL_FilterEvents(DropFocusEvents, nullptr);
            hasFocus_ = (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0;
        }
        Post(main_, msg::Activate, activation::Active, static_cast<int64_t>(box));
    }

private:
    void Post(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
        queue_.push_back(Message{window, message, wParam, lParam});
    }

    // shown_ takes the picture that the last view's changes left in the texture.
    void CatchUpShown() {
        if (!shownBehind_) return;
        shownBehind_ = false;
        if (lastView_ != nullptr) std::memcpy(shown_.data(), lastView_, shown_.size() * sizeof(uint16_t));
    }

    void ForgetLastView() {
        CatchUpShown();
        lastView_ = nullptr;
    }

    bool Waiting(uint32_t message) const {
        for (const Message& queued : queue_) {
            if (queued.id == message && queued.window == main_) return true;
        }
        return false;
    }

    static bool StartVideo() {
        if (SDL_WasInit(SDL_INIT_VIDEO)) return true;
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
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

    static double Seconds() {
        return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
    }

    // The frame loop keeps to the display's refresh rate unless the presents wait for it.
    void ConfigurePacing(bool vsyncAsked) {
        SDL_DisplayMode mode{};
        int refresh = 0;
        if (SDL_GetWindowDisplayMode(window_, &mode) == 0) refresh = mode.refresh_rate;
        if (refresh <= 0 && SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window_), &mode) == 0)
            refresh = mode.refresh_rate;
        SDL_RendererInfo info{};
        const bool presentsWait =
            vsyncAsked && SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
        pacer_.Configure(refresh, presentsWait);
        if (sdl::IsHeadlessRun()) return;  // no display to speak of
        Log("Display refresh %.0f Hz%s; presents %s for vertical sync.\n", pacer_.RefreshHz(),
            refresh <= 0 ? " (not reported)" : "", presentsWait ? "wait" : "do not wait");
    }

    // The largest integer scale at which the window and its title bar fit the desktop's usable
    // area (the screen less the panels); --scale asks for one, but never more than fits, or the
    // title bar would lie off the screen where the window cannot be moved back.
    int ChooseScale(int width, int height) const {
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

    // The picture follows the device's rotation, which the framework may set after the window
    // opened: a new size gets a new texture and logical size, and the window its shape again.
    bool FollowViewSize(bool opening) {
        const int width = TheDevice().ViewWidth();
        const int height = TheDevice().ViewHeight();
        if (texture_ != nullptr && width == viewWidth_ && height == viewHeight_) return true;
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, width, height);
        if (texture_ == nullptr) {
            std::fprintf(stderr, "Could not make the picture's texture: %s\n", SDL_GetError());
            return false;
        }
        SDL_RenderSetLogicalSize(renderer_, width, height);
        if (!opening && !fullScreen_) SDL_SetWindowSize(window_, width * scale_, height * scale_);
        viewWidth_ = width;
        viewHeight_ = height;
        shown_.assign(static_cast<size_t>(width) * height, 0);
        lastView_ = nullptr;
        shownBehind_ = false;
        SDL_UpdateTexture(texture_, nullptr, shown_.data(), width * 2);
        return true;
    }

    void DrawPicture() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    }

    // Draws the last picture again (after an expose or a resize); not a frame of the game.
    void ShowCurrentPicture() {
        if (renderer_ == nullptr || texture_ == nullptr) return;
        DrawPicture();
        SDL_RenderPresent(renderer_);
    }

    // Writes what the renderer holds, the picture as the window shows it, as BMP.
    void Capture(const std::string& path) {
        int outputWidth = 0, outputHeight = 0;
        if (SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) != 0) return;
        SDL_Rect viewport{};
        float scaleX = 1, scaleY = 1;
        SDL_RenderGetViewport(renderer_, &viewport);
        SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
        int width = static_cast<int>(std::floor(viewport.w * scaleX));
        int height = static_cast<int>(std::floor(viewport.h * scaleY));
        if (width <= 0 || height <= 0 || width > outputWidth || height > outputHeight) {
            width = outputWidth;
            height = outputHeight;
        }
        const int pitch = outputWidth * 4;
        std::vector<uint8_t> pixels(static_cast<size_t>(pitch) * outputHeight, 0);
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(), pitch) != 0) {
            std::fprintf(stderr, "Could not read the picture back for %s: %s\n", path.c_str(), SDL_GetError());
            return;
        }
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, pitch, SDL_PIXELFORMAT_RGB888);
        if (surface == nullptr || SDL_SaveBMP(surface, path.c_str()) != 0) {
            std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(), SDL_GetError());
        }
        if (surface != nullptr) SDL_FreeSurface(surface);
    }

    // After a frame was shown (or an idle turn passed in a scripted run): the run ends at its
    // frame limit, else what the script holds for the next frame comes in.
    void FrameEnded() {
        if (quitPosted_) return;
        ScriptedRun& run = TheScriptedRun();
        if (run.CountFrame()) {
            Post(main_, msg::Quit, 0, 0);
            quitPosted_ = true;
            return;
        }
        PlayScript(run.FramesShown());
    }

    void PlayScript(int64_t frame) {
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
                case ScriptAction::Close: Post(main_, msg::Close, 0, 0); break;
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

    // SDL's dummy driver has no window manager to iconify or restore the window: there the
    // window plays its part and reports what a desktop would.
    void Iconify() {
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

    void Restore() {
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

    // The game went to the background while its window kept the focus (a desktop without a window
    // manager ignores the iconify, and a restore need not move the focus): then no focus change
    // will come to wake it, so the window's coming back, or the player's key or click on it, does.
    void WakeIfAsleep() {
        if (!asleep_) return;
        asleep_ = false;
        if (hasFocus_) Post(main_, msg::Activate, activation::Active, static_cast<int64_t>(kNoWindow));
    }

    void SetFocusState(bool focused) {
        if (focused) asleep_ = false;
        if (focused == hasFocus_) return;
        hasFocus_ = focused;
        Post(main_, msg::Activate, focused ? activation::Active : activation::Inactive,
             static_cast<int64_t>(kNoWindow));
    }

    void PumpDesktopEvents() {
        if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
        if (TakeComeForwardRequest() && main_ != kNoWindow) Restore();
        SDL_Event event;
        while (SDL_PollEvent(&event) != 0) {
            if (main_ != kNoWindow) HandleDesktopEvent(event);
        }
    }

    void HandleDesktopEvent(const SDL_Event& event) {
        switch (event.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (event.type == SDL_KEYDOWN) WakeIfAsleep();
                input_.Key(DesktopKeyCode(event.key.keysym.sym, event.key.keysym.scancode), event.type == SDL_KEYDOWN);
                break;
            case SDL_TEXTINPUT: input_.Text(Utf8ToWindows1252(event.text.text)); break;
            case SDL_MOUSEMOTION: input_.PointerMove(event.motion.x, event.motion.y); break;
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
                input_.Button(event.button.x, event.button.y, button, down, doubleClick);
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
            case SDL_QUIT:
                // The window's close button comes as a window event too; one close is enough.
                if (!Waiting(msg::Close)) Post(main_, msg::Close, 0, 0);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                CatchUpShown();
                if (texture_ != nullptr) SDL_UpdateTexture(texture_, nullptr, shown_.data(), viewWidth_ * 2);
                ShowCurrentPicture();
                break;
            default: break;
        }
    }

    void HandleWindowEvent(Uint8 kind) {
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
                ShowCurrentPicture();
                needsPaint_ = true;
                if (!Waiting(msg::Paint)) Post(main_, msg::Paint, 0, 0);
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: ShowCurrentPicture(); break;
            case SDL_WINDOWEVENT_CLOSE:
                if (!Waiting(msg::Close)) Post(main_, msg::Close, 0, 0);
                break;
            default: break;
        }
    }

    void CloseSdlWindow() {
        if (texture_ != nullptr) SDL_DestroyTexture(texture_);
        if (renderer_ != nullptr) SDL_DestroyRenderer(renderer_);
        if (window_ != nullptr) SDL_DestroyWindow(window_);
        texture_ = nullptr;
        renderer_ = nullptr;
        window_ = nullptr;
        lock_.Release();
    }

    std::vector<RegisteredClass> classes_;
    DesktopInput input_;
    std::deque<Message> queue_;
    WindowId main_ = kNoWindow;
    WindowProcedure procedure_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    std::vector<uint16_t> shown_;  // the picture the window shows
    // The buffer whose picture shown_ holds, so that its next present may send only what changed;
    // null once shown_ was changed by anything else.
    const uint16_t* lastView_ = nullptr;
    // The texture holds lastView_'s picture, shown_ an older one (PresentChanges keeps no copy);
    // whoever reads shown_ catches it up first. lastView_'s presenter keeps the buffer unchanged
    // until it presents again or releases it.
    bool shownBehind_ = false;
    bool pictureDrawing_ = true;
    int viewWidth_ = 0;
    int viewHeight_ = 0;
    int scale_ = 1;
    bool fullScreen_ = false;
    bool shellFullScreen_ = false;
    bool hasFocus_ = false;
    bool asleep_ = false;     // the game minimised itself (sys::msg::Suspend) and has not woken
    bool iconified_ = false;  // headless runs: the iconified state a desktop would keep
    bool needsPaint_ = false;
    bool quitPosted_ = false;
    WindowId ownedWindow_ = kNoWindow;
    WindowId nextOwnedWindow_ = kFirstOwnedWindowId;
    InstanceLock lock_;
    int otherInstancePid_ = 0;
    std::string otherInstanceTitle_;
    FramePacer pacer_;
};

SdlWindowSystem& TheSdlWindows() {
    static SdlWindowSystem windows;
    return windows;
}

}  // namespace

WindowSystem& WindowSystem::Real() { return TheSdlWindows(); }

namespace sdl {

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

bool PresentView(const uint16_t* view) { return TheSdlWindows().Present(view, 0, 0, INT_MAX, INT_MAX); }
bool PresentViewArea(const uint16_t* view, int left, int top, int right, int bottom) {
    return TheSdlWindows().Present(view, left, top, right, bottom);
}
bool PresentViewChanges(const uint16_t* view, int left, int top, int right, int bottom) {
    return TheSdlWindows().PresentChanges(view, left, top, right, bottom);
}
void ReleaseView(const uint16_t* view) { TheSdlWindows().ReleaseView(view); }
void SetPictureDrawing(bool on) { TheSdlWindows().SetPictureDrawing(on); }
void ShowPicture() { TheSdlWindows().ShowPicture(); }
WindowId OpenOwnedWindow() { return TheSdlWindows().OpenOwned(); }
void CloseOwnedWindow(WindowId box) { TheSdlWindows().CloseOwned(box); }

}  // namespace sdl
}  // namespace sys
