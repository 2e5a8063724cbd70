#pragma once

#include <cstdint>

#include "engine/core/rect.h"
#include "engine/core/result.h"
#include "engine/platform/gapi_display.h"
#include "engine/platform/gdi_buffer.h"
#include "engine/system/messages.h"

// Bits of AppDescriptor::flags.
namespace AppFlag {
// Losing the focus to a window that is neither a child of the main window nor owned by it asks
// for a suspend.
inline constexpr uint32_t SuspendOnFocusLoss = 1;
inline constexpr uint32_t UseGapi = 4;         // present through the frame-buffer library
inline constexpr uint32_t GdiBufferReady = 8;  // the bitmap buffer exists (set by InitDisplay)
}  // namespace AppFlag

// How the logical screen lies on the device screen. At most one rotation bit is set; Upright is
// what an application passes for "none". Other bits have no effect.
namespace DisplayMode {
inline constexpr uint32_t Upright = 16;
inline constexpr uint32_t Rotate90 = 32;
inline constexpr uint32_t Rotate270 = 64;
inline constexpr uint32_t Rotate180 = 128;
}  // namespace DisplayMode

// What the entry point hands to Application::Run (zeroed, then filled).
struct AppDescriptor {
    const void* instance = nullptr;  // the program's instance token; required
    const char* title = nullptr;     // window title (Windows-1252); required
    uint32_t flags = 0;              // AppFlag bits
    uint32_t displayMode = 0;        // DisplayMode word; 0 = not set
    uint32_t doubleClicks = 0;       // deliver double clicks as their own messages
    uint32_t runWhileInactive = 0;   // frames run while the window is not active
    // The logical screen: the frame given to the back end and the size the point turning uses.
    // Overwritten with the device size when the display falls back to the bitmap buffer.
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    uint32_t gdiDepth = 0;  // 16 or 32
    uint32_t iconId = 0;
};

// The framework: one window, its message loop and the display back ends. A program derives one
// class, supplies Init and Start, and hands its descriptor to Run. Everything runs on the thread
// that called Run. Window events become the virtual operations below, with pointer points already
// turned onto the logical screen.
class Application {
public:
    static constexpr int kTextCapacity = 260;  // errorText and windowClassName, terminator included

    Application() = default;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The whole life of the program; 0 on a normal end.
    virtual Result Run(const AppDescriptor& descriptor);
    virtual Result RequestQuit();
    // The next frame step sends the window to the background.
    virtual Result RequestSuspend();
    // The next `count` frame steps pass without drawing; 0 fails.
    virtual Result SkipFrames(uint32_t count);
    // Refused once the bitmap buffer exists (its picture is never turned).
    virtual Result SetDisplayMode(uint32_t mode);
    // Keeps the text (cut to fit) and, for a non-zero code, "\nError code=0x%x.": shown in the
    // "Error" box when the window is destroyed. A null text keeps a text of its own and fails.
    virtual Result SetError(const char* text, uint32_t code);
    virtual Result OnActivate();
    virtual Result OnDeactivate();
    virtual Result OnRestored();
    virtual Result OnMinimized();
    virtual Result OnMaximized();
    virtual Result Init() = 0;   // before the window exists; failure ends the run silently
    virtual Result Start() = 0;  // once the display is set up; failure ends the loop
    virtual Result Exit();       // the loop has ended
    virtual Result Shutdown();   // before the window is destroyed
    virtual Result OnDestroy();
    // One frame; a negative result from a frame step ends the loop.
    virtual Result RenderFrame();
    // The least time in seconds that the wait after a rendered frame lasts (a frame-rate cap's
    // rest of the frame); none by default.
    virtual double SecondsBeforeNextFrame();
    virtual Result OnKeyDown(int16_t key);
    virtual Result OnKeyUp(int16_t key);
    virtual Result OnMouseMove(int32_t x, int32_t y);
    // Buttons: 1 left (the stylus), 2 middle, 3 right.
    virtual Result OnButtonDown(int32_t x, int32_t y, int32_t button);
    virtual Result OnButtonUp(int32_t x, int32_t y, int32_t button);
    virtual Result OnDoubleClick(int32_t x, int32_t y, int32_t button);
    virtual int64_t WindowProc(sys::WindowId window, uint32_t message, uint64_t wParam, int64_t lParam);
    virtual ~Application();

    // Steps of the run.
    Result CreateMainWindow();
    Result DestroyMainWindow();
    Result InitDisplay();
    Result ShutdownDisplay();
    // One idle turn of the loop.
    Result FrameStep();
    // Shows a finished frame: 1 without drawing while inactive, 0 on success, a failure when the
    // back end fails. On the bitmap-buffer road the application drew into gdiBuffer.bits and the
    // arguments are not used. `shadow` is updated by the changed-pixel test.
    Result Present(const uint16_t* pixels, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t flags,
                   uint16_t* shadow);
    // A window point onto the logical screen (W, H = the descriptor's screen size).
    void RotatePoint(Point& point) const;
    // True when the key is swallowed; a passing arrow key is turned with the display mode.
    bool FilterKey(int16_t& key) const;

    sys::WindowId window = sys::kNoWindow;
    uint32_t active = 0;
    uint32_t framesToSkip = 0;
    uint32_t quitRequested = 0;
    uint32_t suspendRequested = 0;
    char errorText[kTextCapacity] = {};
    char windowClassName[kTextCapacity] = {};
    uint32_t paintAllowed = 0;  // set once the first frame step has ended
    uint8_t isSmartphone = 0;
    AppDescriptor descriptor;
    GdiBuffer gdiBuffer;
    GapiDisplay gapiDisplay;
};

// The application that the main window's procedure talks to; set on msg::Create.
extern Application* windowApplication;

// The window class's procedure.
int64_t MainWndProc(sys::WindowId window, uint32_t message, uint64_t wParam, int64_t lParam);

// Enters or leaves full screen on the simulated device.
void SetFullScreen(Application* application, sys::WindowId window, bool on);
