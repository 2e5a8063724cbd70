/*
 * Runs an application from its descriptor to its end: it makes one window, opens the direct
 * display or else a bitmap buffer, and then loops, handling waiting messages first and stepping a
 * frame when none wait. Window messages reach the application through one global pointer, are
 * turned from device to logical coordinates and keys, and end in handlers that do nothing unless
 * overridden. The `active` flag is shared by the message handlers, the frame step and Present, and
 * decides whether frames are drawn. Requests to quit or suspend only set flags, which the loop
 * acts on later, outside the handler that made them.
 */
#include "engine/platform/application.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/string.h"
#include "engine/system/device.h"
#include "engine/system/keys.h"
#include "engine/system/machine.h"
#include "engine/system/message_box.h"
#include "engine/system/registry.h"
#include "engine/system/window.h"

// The application that MainWndProc hands messages to. It is set by the window's Create message and
// cleared by the destructor, so there is one receiver at a time.
Application* windowApplication = nullptr;

namespace {

// InitDisplay reads the value "forcegdi" under this key; anything but 0 there turns the direct
// display off.
constexpr const char* kEngineKey = "Software\\KV17\\Tolmar Engine";
constexpr uint32_t kInactiveWaitMs = 250;

// Copies text into a fixed buffer, cut to fit and always terminated.
void CopyCut(char* destination, size_t capacity, const char* text) { std::snprintf(destination, capacity, "%s", text); }

// The device is told how the logical picture lies on it, so that the window shows it upright.
sys::ScreenRotation RotationOf(uint32_t mode) {
    // The mode is a set of bits, tested in the order 90, 270, 180. RotatePoint and FilterKey test
    // in the same order, so picture, pointer and arrow keys agree even if more than one bit is
    // set; keep the three in step.
    if (mode & DisplayMode::Rotate90) return sys::ScreenRotation::Rotate90;
    if (mode & DisplayMode::Rotate270) return sys::ScreenRotation::Rotate270;
    if (mode & DisplayMode::Rotate180) return sys::ScreenRotation::Rotate180;
    return sys::ScreenRotation::Upright;
}

// Compares against the eight entries of the list. An entry left at 0 matches only a key code of 0.
bool IsDefaultKey(const sys::KeyList& keys, int16_t key) {
    const sys::KeyEntry* entries[] = {&keys.vkUp, &keys.vkDown, &keys.vkLeft, &keys.vkRight,
                                      &keys.vkA,  &keys.vkB,    &keys.vkC,    &keys.vkStart};
    for (const sys::KeyEntry* entry : entries)
        if (entry->vkCode == key) return true;
    return false;
}

// One nonzero code is enough for the list to count as filled in; a list of zeros makes FilterKey
// use the device's default keys instead.
bool HasKeyList(const sys::KeyList& keys) {
    return keys.vkUp.vkCode != 0 || keys.vkDown.vkCode != 0 || keys.vkLeft.vkCode != 0 || keys.vkRight.vkCode != 0 ||
           keys.vkA.vkCode != 0 || keys.vkB.vkCode != 0 || keys.vkC.vkCode != 0 || keys.vkStart.vkCode != 0;
}

// The keys that pass besides the library's default keys: the hardware buttons, letters and
// digits, and the keyboard keys that the game acts on or names (Backspace, Tab, Enter, Shift,
// Ctrl, Caps Lock, Space, Page Up/Down, Delete, F1-F12).
bool IsPassingKey(int16_t key) {
    if (key >= 193 && key <= 197) return true;
    if (key >= 97 && key <= 122) return true;
    if (key >= 65 && key <= 90) return true;
    if (key >= 48 && key <= 57) return true;
    if (key >= sys::key::F1 && key <= sys::key::F12) return true;
    switch (key) {
        case sys::key::Escape:
        case sys::key::Enter:
        case 128:
        case 129:
        case sys::key::Backspace:
        case sys::key::Tab:
        case sys::key::Shift:
        case sys::key::Control:
        case sys::key::CapsLock:
        case sys::key::Space:
        case sys::key::PageUp:
        case sys::key::PageDown:
        case sys::key::Delete:
        case sys::key::ActionButton: return true;
        default: return false;
    }
}

}  // namespace

// ---- the virtual operations -------------------------------------------------------------------

Result Application::Run(const AppDescriptor& newDescriptor) {
    // The descriptor is copied, so the changes that InitDisplay and SetDisplayMode make to mode,
    // size and flags do not reach the caller's record. The title is still held by pointer and must
    // stay valid while the window is made.
    descriptor = newDescriptor;
    window = sys::kNoWindow;
    active = 1;
    framesToSkip = 0;
    quitRequested = 0;
    suspendRequested = 0;
    minimizeRequested = 0;
    errorText[0] = '\0';
    windowClassName[0] = '\0';
    // A title of "Demo" gives the class name "Demo WndCls". The same name is used to look for a
    // running instance and to register the class, and the two must match for a second start to
    // find the first. The title may still be null here, as it is checked only below.
    if (descriptor.title != nullptr)
        std::snprintf(windowClassName, sizeof windowClassName, "%s WndCls", descriptor.title);

    if (descriptor.instance == nullptr || descriptor.title == nullptr) {
        SetError("Invalid configuration.", 0);
        return kFail;
    }

    // The look takes the single-instance lock as well (window.h), so it comes before anything that
    // touches the save folder.
    sys::WindowSystem& windows = sys::Windows();
    const sys::WindowId running = windows.FindWindow(windowClassName, descriptor.title);
    // A second start brings the first one's window forward and reports success without having
    // called Init.
    if (running != sys::kNoWindow) {
        windows.SetForegroundWindow(running);
        return kOk;
    }

    std::string platform;
    if (sys::MachineFacts().GetPlatformType(platform) && EqualsIgnoringCase(platform.c_str(), "smartphone"))
        isSmartphone = 1;

    // Init runs before there is a window. A display mode it sets through SetDisplayMode is only
    // stored at that point, and the SetRotation below passes it to the device.
    Result result = Init();
    if (Failed(result)) return result;

    sys::TheDevice().SetRotation(RotationOf(descriptor.displayMode));
    result = CreateMainWindow();
    if (Failed(result)) return result;
    windows.OnDesktopLost(&Application::EndWithoutDesktop, this);

    result = InitDisplay();
    // The window exists by now, so DestroyMainWindow both removes it and shows the error text that
    // InitDisplay left.
    if (Failed(result)) {
        DestroyMainWindow();
        return result;
    }

    // Drops a quit asked for during Init or while the window and display were being made; from
    // Start onwards a request counts. A failing Start skips the loop but still goes through the
    // whole teardown below.
    quitRequested = 0;
    if (Failed(Start())) quitRequested = 1;

    // A frame is stepped only when no message is waiting, so input is handled before the next
    // drawing. A Quit message leaves the loop without being dispatched.
    while (!quitRequested) {
        sys::Message message;
        if (windows.PeekMessage(message, window)) {
            if (message.id == sys::msg::Quit) break;
            windows.TranslateMessage(message);
            windows.DispatchMessage(message);
        } else if (Failed(FrameStep())) {
            quitRequested = 1;
        }
    }

    // Exit runs while display and window still exist, and the display goes before the window it
    // was opened on. Both results are collected before either is checked, so a failing display
    // shutdown does not leave the window standing.
    Exit();
    const Result shutdown = ShutdownDisplay();
    const Result destroy = DestroyMainWindow();
    if (Failed(shutdown)) return shutdown;
    if (Failed(destroy)) return destroy;
    return kOk;
}

Result Application::RequestQuit() {
    quitRequested = 1;
    return kOk;
}

// Only marks the wish; the next FrameStep posts the Suspend message, and OnSuspendMessage does the
// work.
Result Application::RequestSuspend() {
    suspendRequested = 1;
    return kOk;
}

// Goes the same way as RequestSuspend, with the extra flag choosing the Minimize kind when
// FrameStep posts the message.
Result Application::RequestMinimize() {
    minimizeRequested = 1;
    return RequestSuspend();
}

// Called back through a plain function pointer with the `this` that Run registered, so the
// argument must be an Application. It gives the application its Exit and OnDestroy calls without
// going through Run's teardown.
void Application::EndWithoutDesktop(void* application) {
    auto* self = static_cast<Application*>(application);
    self->Exit();
    self->OnDestroy();
}

// The count replaces what was left and is not added to it: 5 followed at once by 2 skips two
// frames. Zero is refused and leaves the earlier count standing.
Result Application::SkipFrames(uint32_t count) {
    if (count == 0) return kFail;
    framesToSkip = count;
    return kOk;
}

Result Application::SetDisplayMode(uint32_t mode) {
    // The bitmap buffer is shown unturned, so once it is in use the mode must stay the Upright
    // that InitDisplay chose.
    if (descriptor.flags & AppFlag::GdiBufferReady) return kFail;
    descriptor.displayMode = mode;
    // Once the window shows the picture, the device must follow a change of the turn.
    if (window != sys::kNoWindow) sys::TheDevice().SetRotation(RotationOf(mode));
    return kOk;
}

Result Application::SetError(const char* text, uint32_t code) {
    if (text == nullptr) {
        CopyCut(errorText, sizeof errorText, "Invalid error code description.");
        return kFail;
    }
    CopyCut(errorText, sizeof errorText, text);
    if (code != 0) {
        // CopyCut always terminates the text, so at least one byte is left for this call and a
        // long addition is cut. "Bad file." with code 31 becomes "Bad file.", a new line and
        // "Error code=0x1f.".
        const size_t used = std::strlen(errorText);
        std::snprintf(errorText + used, sizeof errorText - used, "\nError code=0x%x.", code);
    }
    return kOk;
}

Result Application::OnActivate() { return kOk; }
Result Application::OnDeactivate() { return kOk; }
Result Application::OnRestored() { return kOk; }
Result Application::OnMinimized() { return kOk; }
Result Application::OnMaximized() { return kOk; }
Result Application::Exit() { return kOk; }
Result Application::Shutdown() { return kOk; }
Result Application::OnDestroy() { return kOk; }
// The result matters here: a failure from an override travels through FrameStep and ends the loop
// in Run.
Result Application::RenderFrame() { return kOk; }
double Application::SecondsBeforeNextFrame() { return 0.0; }
Result Application::OnKeyDown(int16_t) { return kOk; }
Result Application::OnKeyUp(int16_t) { return kOk; }
Result Application::OnMouseMove(int32_t, int32_t) { return kOk; }
Result Application::OnButtonDown(int32_t, int32_t, int32_t) { return kOk; }
Result Application::OnButtonUp(int32_t, int32_t, int32_t) { return kOk; }
Result Application::OnDoubleClick(int32_t, int32_t, int32_t) { return kOk; }

namespace {

// The window's size changed: a minimised window goes to the background and stops drawing.
void OnSizeMessage(Application& app, uint64_t kind) {
    switch (kind) {
        // Neither this nor Maximized makes the application active again; OnActivateMessage does
        // that.
        case sys::sizeKind::Restored: app.OnRestored(); break;
        case sys::sizeKind::Maximized: app.OnMaximized(); break;
        case sys::sizeKind::Minimized:
        case sys::sizeKind::MaxHide:
            app.OnMinimized();
            sys::Windows().PostMessage(app.window, sys::msg::Suspend, 0, 0);
            app.active = 0;
            break;
        case sys::sizeKind::MaxShow:
            app.OnMinimized();
            app.active = 0;
            break;
        default: break;
    }
}

// The window was activated or deactivated; `other` is the window on the other side of the change.
void OnActivateMessage(Application& app, uint64_t wParam, sys::WindowId other) {
    GapiDisplay& display = app.gapiDisplay;
    // Focus moving to one of our own boxes or children is not a change of activation.
    const bool ours = sys::Windows().IsChildOrOwned(other, app.window);
    // The activation state is in the low 16 bits, so the rest is masked off before comparing.
    if ((wParam & 0xFFFF) != sys::activation::Inactive) {
        // Undoes what OnSuspendMessage let go. The test keeps input and display from being opened
        // again when a window that is already active gets another activation.
        if (!app.active) {
            app.active = 1;
            SetFullScreen(&app, app.window, true);
            if (display.GXOpenInput != nullptr) display.GXOpenInput();
            if (display.open && display.GXResume != nullptr) display.GXResume();
        }
        if (!ours) app.OnActivate();
    } else if (!ours) {
        // The window stays active until FrameStep has posted the Suspend message and it has been
        // handled, so OnDeactivate below still runs with `active` set.
        if (app.descriptor.flags & AppFlag::SuspendOnFocusLoss) app.RequestSuspend();
        app.OnDeactivate();
    }
}

// Once the first frame step has ended, a paint draws a frame; on the direct display's road an
// inactive window only fills what needs painting with the frame colour.
void OnPaintMessage(Application& app) {
    // CreateMainWindow updates the window before InitDisplay and Start have run, and a paint at
    // that moment must not reach RenderFrame.
    if (!app.paintAllowed) return;
    if (app.active || (app.descriptor.flags & AppFlag::UseGapi) == 0) {
        app.RenderFrame();
        return;
    }
    sys::WindowSystem& windows = sys::Windows();
    sys::WindowRect rect;
    if (windows.GetUpdateRect(app.window, rect)) windows.FillWithFrameColour(app.window, rect);
}

// A key the filter passes goes to the application; of the system keys, only F10 does.
void OnKeyMessage(Application& app, uint32_t message, uint64_t wParam) {
    namespace msg = sys::msg;
    int16_t key = static_cast<int16_t>(wParam & 0xFFFF);
    const bool systemKey = message == msg::SysKeyDown || message == msg::SysKeyUp;
    if (systemKey && key != sys::key::F10) return;
    // FilterKey returns true for a key to be dropped. For one that passes it may also change
    // `key`, so the handlers get arrows as the player sees them on the turned picture.
    if (app.FilterKey(key)) return;
    if (systemKey) key = sys::key::F10;
    if (message == msg::KeyDown || message == msg::SysKeyDown) app.OnKeyDown(key);
    else app.OnKeyUp(key);
}

// The game goes to the background: out of full screen, minimised, its display and input let go.
void OnSuspendMessage(Application& app, uint64_t kind) {
    // A second Suspend finds the application inactive and does nothing, so input and display are
    // let go once for each activation.
    if (!app.active) return;
    GapiDisplay& display = app.gapiDisplay;
    SetFullScreen(&app, app.window, false);
    // Only the player's Minimise sends a window on a desktop to its icon (see sys::ShowCommand).
    sys::Windows().ShowWindow(
        app.window, kind == sys::suspendKind::Minimize ? sys::ShowCommand::Minimize : sys::ShowCommand::Background);
    app.active = 0;
    if (display.GXCloseInput != nullptr) display.GXCloseInput();
    if (display.open && display.GXSuspend != nullptr) display.GXSuspend();
}

}  // namespace

int64_t Application::WindowProc(sys::WindowId hwnd, uint32_t message, uint64_t wParam, int64_t lParam) {
    namespace msg = sys::msg;
    sys::WindowSystem& windows = sys::Windows();
    // Mouse positions arrive in device coordinates; handlers get them on the logical screen.
    auto turnedPoint = [&]() {
        Point point{sys::PointParamX(lParam), sys::PointParamY(lParam)};
        RotatePoint(point);
        return point;
    };
    // Turns the point and calls the given handler through a member pointer, which still picks the
    // override of a derived class. Buttons are numbered 1 left, 2 middle, 3 right.
    auto button = [&](int32_t number, Result (Application::*handler)(int32_t, int32_t, int32_t)) {
        const Point point = turnedPoint();
        (this->*handler)(point.x, point.y, number);
        return int64_t{0};
    };

    switch (message) {
        case msg::Create: return 0;
        case msg::Destroy: OnDestroy(); return 0;
        case msg::Size: OnSizeMessage(*this, wParam); return 0;
        case msg::Activate: OnActivateMessage(*this, wParam, static_cast<sys::WindowId>(lParam)); return 0;
        // The default handling follows the application's own drawing. By Win32 rules it marks the
        // window as painted, without which the Paint message would keep coming.
        case msg::Paint: OnPaintMessage(*this); return windows.DefWindowProc(hwnd, message, wParam, lParam);
        // Closing is swallowed, so the window is not destroyed under the running loop; the run
        // ends by RequestQuit, a failing step or a Quit message.
        case msg::Close: return 0;
        // Answers that the background is already erased, so nothing is wiped before the frame is
        // drawn.
        case msg::EraseBackground: return 1;
        case msg::KeyDown:
        case msg::KeyUp:
        case msg::SysKeyDown:
        case msg::SysKeyUp: OnKeyMessage(*this, message, wParam); return 0;
        case msg::MouseMove:
            // Moves are left to the default handling while inactive; button messages have no such
            // test.
            if (!active) return windows.DefWindowProc(hwnd, message, wParam, lParam);
            {
                const Point point = turnedPoint();
                OnMouseMove(point.x, point.y);
            }
            return 0;
        case msg::LButtonDown: return button(1, &Application::OnButtonDown);
        case msg::LButtonUp: return button(1, &Application::OnButtonUp);
        case msg::LButtonDoubleClick: return button(1, &Application::OnDoubleClick);
        case msg::RButtonDown: return button(3, &Application::OnButtonDown);
        case msg::RButtonUp: return button(3, &Application::OnButtonUp);
        case msg::RButtonDoubleClick: return button(3, &Application::OnDoubleClick);
        case msg::MButtonDown: return button(2, &Application::OnButtonDown);
        case msg::MButtonUp: return button(2, &Application::OnButtonUp);
        case msg::MButtonDoubleClick: return button(2, &Application::OnDoubleClick);
        case msg::Suspend: OnSuspendMessage(*this, wParam); return 0;
        default: return windows.DefWindowProc(hwnd, message, wParam, lParam);
    }
}

Application::~Application() {
    // Another application may have taken over the pointer since, and must keep receiving its
    // messages.
    if (windowApplication == this) windowApplication = nullptr;
    // gapiDisplay and gdiBuffer release the library and the buffer as they are destroyed.
}

// ---- the steps of the run ---------------------------------------------------------------------

Result Application::CreateMainWindow() {
    sys::WindowSystem& windows = sys::Windows();
    sys::WindowClass windowClass;
    windowClass.name = windowClassName;
    windowClass.procedure = MainWndProc;
    windowClass.doubleClicks = descriptor.doubleClicks != 0;
    windowClass.iconId = descriptor.iconId;
    if (!windows.RegisterWindowClass(windowClass)) {
        SetError("Could not register main window class.", 0);
        return kFail;
    }
    // `this` travels as the creation parameter. MainWndProc picks it up from the Create message,
    // and from then on messages reach WindowProc.
    window = windows.CreateMainWindow(windowClassName, descriptor.title, this);
    if (window == sys::kNoWindow) {
        SetError("Could not create main window.", 0);
        return kFail;
    }
    windows.SetFocus(window);
    windows.ShowWindow(window, sys::ShowCommand::Show);
    windows.UpdateWindow(window);
    SetFullScreen(this, window, true);
    return kOk;
}

Result Application::DestroyMainWindow() {
    // Shutdown and the error box come before the window is destroyed, because the box is owned by
    // it. The handle is then reset, so a second call destroys nothing.
    SetFullScreen(this, window, false);
    Shutdown();
    if (errorText[0] != '\0')
        sys::ShowMessageBox(window, errorText, "Error", sys::mb::IconHand | sys::mb::SetForeground);
    if (window != sys::kNoWindow) {
        sys::Windows().DestroyWindow(window);
        window = sys::kNoWindow;
    }
    return kOk;
}

Result Application::InitDisplay() {
    // A mode has to be chosen by now, in the descriptor or through SetDisplayMode.
    if (descriptor.displayMode == 0) {
        SetError("Display mode not set.", static_cast<uint32_t>(kFail));
        return kFail;
    }
    sys::WindowSystem& windows = sys::Windows();
    const int deviceWidth = windows.GetSystemMetric(sys::SystemMetric::ScreenWidth);
    const int deviceHeight = windows.GetSystemMetric(sys::SystemMetric::ScreenHeight);

    {
        sys::RegistryKey key;
        uint32_t forceGdi = 0;
        // A missing key or value leaves the flag as the application set it.
        if (key.Open(sys::RegistryRoot::LocalMachine, kEngineKey) && key.ReadDword("forcegdi", forceGdi) &&
            forceGdi != 0)
            descriptor.flags &= ~AppFlag::UseGapi;
        key.Close();
    }

    gapiDisplay.Load();  // without the library the bitmap buffer does the job
    // Input is opened whenever the library offers it, even if the picture goes through the bitmap
    // buffer.
    if (gapiDisplay.GXOpenInput != nullptr) gapiDisplay.GXOpenInput();

    if (descriptor.flags & AppFlag::UseGapi) {
        if (gapiDisplay.Open(window)) return kOk;
        // The flag must tell which road is really in use, since OnPaintMessage goes by it when the
        // window is inactive.
        descriptor.flags &= ~AppFlag::UseGapi;
    }

    // The bitmap buffer's picture is shown as it is drawn, never turned: the logical screen
    // becomes the device screen upright, or points would be turned while the picture is not.
    descriptor.screenWidth = deviceWidth;
    // An application that asked for 240 by 320 on a 640 by 480 device has 640 by 480 from here on,
    // and Present and RotatePoint work with that size.
    descriptor.screenHeight = deviceHeight;
    descriptor.displayMode = DisplayMode::Upright;
    sys::TheDevice().SetRotation(sys::ScreenRotation::Upright);
    if (gdiBuffer.Create(window, deviceWidth, deviceHeight, static_cast<int32_t>(descriptor.gdiDepth))) {
        // From now on SetDisplayMode refuses changes.
        descriptor.flags |= AppFlag::GdiBufferReady;
        return kOk;
    }
    descriptor.flags &= ~AppFlag::GdiBufferReady;
    SetError("Could not create GDI buffer.\n", static_cast<uint32_t>(kFail));
    return kFail;
}

Result Application::ShutdownDisplay() {
    // Not tied to `open`, because InitDisplay opens the input without regard to whether the
    // display opened.
    if (gapiDisplay.GXCloseInput != nullptr) gapiDisplay.GXCloseInput();
    if (gapiDisplay.open) {
        if (gapiDisplay.GXCloseDisplay != nullptr) gapiDisplay.GXCloseDisplay();
        gapiDisplay.open = 0;
    }
    gdiBuffer.Release();
    return kOk;
}

Result Application::FrameStep() {
    // The message is posted, not handled here, so this step still runs as active and may draw one
    // more frame. Clearing both flags makes one request post one message.
    if (suspendRequested) {
        sys::Windows().PostMessage(window, sys::msg::Suspend,
                                   minimizeRequested ? sys::suspendKind::Minimize : sys::suspendKind::Background, 0);
        suspendRequested = 0;
        minimizeRequested = 0;
    }
    if (active || descriptor.runWhileInactive) {
        // A skipped frame still waits below like a drawn one. After SkipFrames(3) the next three
        // active steps draw nothing and the fourth draws.
        if (framesToSkip > 0) {
            --framesToSkip;
        } else {
            const Result result = RenderFrame();
            if (Failed(result)) return result;
        }
        // A present that does not wait for the display would let the loop run flat out.
        sys::Windows().WaitForNextFrame(SecondsBeforeNextFrame());
    } else {
        // Waits for input instead of drawing, so an application in the background does not keep
        // the processor busy.
        sys::Windows().WaitForInput(kInactiveWaitMs);
    }
    paintAllowed = 1;
    return kOk;
}

// The pixels, rectangle, flags and shadow are used on the direct display only; the bitmap buffer
// shows its own contents over the whole screen.
Result Application::Present(const uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom,
                            uint32_t flags, uint16_t* shadow) {
    if (!active) return kAlreadyPresent;  // 1: nothing drawn
    if (gapiDisplay.open) {
        // Flip is filled in only when the caller passed no flags; flags of the caller's own are
        // kept as they are.
        if (flags == 0 && (descriptor.displayMode & (DisplayMode::Rotate270 | DisplayMode::Rotate180)))
            flags = PresentFlag::Flip;
        return gapiDisplay.Present(pixels, descriptor.screenWidth, descriptor.screenHeight, flags, left, top, right,
                                   bottom, shadow)
                   ? kOk
                   : kFail;
    }
    return gdiBuffer.Present(window, 0, 0, descriptor.screenWidth, descriptor.screenHeight) ? kOk : kFail;
}

// Turns a device point into a logical one, W and H being the logical size. With 240 by 320, the
// point (10, 20) becomes (220, 10) for Rotate90, (20, 310) for Rotate270 and (230, 300) for
// Rotate180; upright it stays.
void Application::RotatePoint(Point& point) const {
    const int32_t W = descriptor.screenWidth, H = descriptor.screenHeight;
    const int32_t x = point.x, y = point.y;
    const uint32_t mode = descriptor.displayMode;
    if (mode & DisplayMode::Rotate90) {
        point.x = W - y;
        point.y = x;
    } else if (mode & DisplayMode::Rotate270) {
        point.x = y;
        point.y = H - x;
    } else if (mode & DisplayMode::Rotate180) {
        point.x = W - x;
        point.y = H - y;
    }
}

bool Application::FilterKey(int16_t& key) const {
    // Without the library's list (the bitmap-buffer road never opens the display) the device's
    // own default keys stand in, so the arrows and the buttons still reach the game.
    const sys::KeyList& keys = HasKeyList(gapiDisplay.keys) ? gapiDisplay.keys : sys::kDeviceDefaultKeys;
    // Dropped keys leave here unchanged; only a passing arrow is turned below.
    if (!IsDefaultKey(keys, key) && !IsPassingKey(key)) return true;

    // Left, Up, Right and Down are 37 to 40, a cycle in which 90 degrees moves one step on, 180
    // two and 270 one back. With Rotate90, Right (39, index 2) becomes 40, Down, just as
    // RotatePoint turns a move to the right into a growing y.
    static const int16_t kTurned90[4] = {38, 39, 40, 37};  // for 37, 38, 39, 40
    static const int16_t kTurned270[4] = {40, 37, 38, 39};
    static const int16_t kTurned180[4] = {39, 40, 37, 38};
    if (key >= sys::key::Left && key <= sys::key::Down) {
        const int index = key - sys::key::Left;
        const uint32_t mode = descriptor.displayMode;
        if (mode & DisplayMode::Rotate90) key = kTurned90[index];
        else if (mode & DisplayMode::Rotate270) key = kTurned270[index];
        else if (mode & DisplayMode::Rotate180) key = kTurned180[index];
    }
    return false;
}

// ---- the window procedure and full screen -----------------------------------------------------

int64_t MainWndProc(sys::WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    // Messages that come before the first Create find no application and get the default handling.
    // Create itself already goes on to WindowProc, as the pointer is set first.
    if (message == sys::msg::Create) {
        const auto* params = reinterpret_cast<const sys::CreateParams*>(lParam);
        if (params != nullptr) windowApplication = static_cast<Application*>(params->param);
    }
    if (windowApplication != nullptr) return windowApplication->WindowProc(window, message, wParam, lParam);
    return sys::Windows().DefWindowProc(window, message, wParam, lParam);
}

void SetFullScreen(Application*, sys::WindowId window, bool on) {
    // There is no task bar to hide on the desktop: the simulated device's shell does the job.
    sys::WindowSystem& windows = sys::Windows();
    // Switching off only tells the shell; the window keeps its place and size. Switching on also
    // stretches it over the whole screen.
    windows.SetShellFullScreen(window, on);
    if (on)
        windows.MoveWindow(window, 0, 0, windows.GetSystemMetric(sys::SystemMetric::ScreenWidth),
                           windows.GetSystemMetric(sys::SystemMetric::ScreenHeight), true);
}
