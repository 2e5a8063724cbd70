#pragma once

#include <cstdint>

#include "engine/system/messages.h"
#include "engine/system/service.h"

// The window and its message queue. The program has one window; events of the desktop (keys,
// mouse, focus, size, close) become messages in its queue, already mapped onto the simulated
// handheld (see device.h): points are device points, arrow keys device keys.
namespace sys {

using WindowProcedure = int64_t (*)(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam);

struct WindowClass {
    const char* name = nullptr;
    WindowProcedure procedure = nullptr;
    bool doubleClicks = false;  // deliver double clicks as their own messages
    uint32_t iconId = 0;
};

// Minimize: the player's own Minimise, the window goes to its icon. Background: the game went to
// the background by itself (it lost the focus, or opened a page for the player): a full-screen
// window is iconified so that the desktop shows, a window stays where it is and only stops
// being drawn.
enum class ShowCommand { Show, Minimize, Background };

enum class SystemMetric { ScreenWidth, ScreenHeight };  // the device screen, in pixels

struct WindowRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class WindowSystem {
public:
    virtual ~WindowSystem() = default;

    // Single instance: the window of another running instance with this class name and title, or
    // kNoWindow. SetForegroundWindow on it asks that instance to come to the front. On the desktop
    // the look takes the instance's lock too, so that of two copies started at the same moment
    // exactly one finds no other: call it before anything touches the save folder.
    virtual WindowId FindWindow(const char* className, const char* title) = 0;
    virtual bool SetForegroundWindow(WindowId window) = 0;

    virtual bool RegisterWindowClass(const WindowClass& windowClass) = 0;
    // Creates the main window; the class's procedure receives msg::Create (lParam: CreateParams*
    // holding createParam) before this returns. kNoWindow on failure.
    virtual WindowId CreateMainWindow(const char* className, const char* title, void* createParam) = 0;
    // Sends msg::Destroy to the procedure, then closes the window.
    virtual bool DestroyWindow(WindowId window) = 0;

    // Takes the next message for the window (or any window with kNoWindow), reading new desktop
    // events first; false when none waits.
    virtual bool PeekMessage(Message& out, WindowId filter) = 0;
    // Adds the char message that goes with a key message, if any. (The SDL window queues each
    // char right behind its key already, so there it adds nothing.)
    virtual void TranslateMessage(const Message& message) = 0;
    // Calls the window's procedure.
    virtual int64_t DispatchMessage(const Message& message) = 0;
    virtual bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) = 0;
    // Calls the window's procedure at once.
    virtual int64_t SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) = 0;
    // What a message that the procedure does not handle gets: msg::Close destroys nothing, msg::Paint
    // validates, the rest 0.
    virtual int64_t DefWindowProc(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) = 0;
    // Waits until input arrives or the time is up (the idle wait while the window is inactive).
    virtual void WaitForInput(uint32_t timeoutMs) = 0;
    // Ends a frame step of the active window: where the present did not wait for the display
    // (no vertical sync in effect), waits out the rest of the display's refresh period, and while
    // the picture has not changed for a while, waits for input up to a tenth of a second, so that
    // a paused game or a still menu costs almost nothing. The wait lasts at least atLeastSeconds
    // (what a frame-rate cap still asks for), in the same sleep. Fixed-step runs never wait.
    virtual void WaitForNextFrame(double atLeastSeconds) = 0;

    virtual int GetSystemMetric(SystemMetric metric) = 0;
    virtual bool ShowWindow(WindowId window, ShowCommand command) = 0;
    virtual void UpdateWindow(WindowId window) = 0;
    virtual void SetFocus(WindowId window) = 0;
    virtual bool MoveWindow(WindowId window, int x, int y, int width, int height, bool repaint) = 0;
    virtual WindowId GetActiveWindow() = 0;
    // True when `window` is a child of `of` or owned by it (our message boxes are owned by the
    // main window).
    virtual bool IsChildOrOwned(WindowId window, WindowId of) = 0;
    // The client area in device pixels.
    virtual bool GetClientRect(WindowId window, WindowRect& out) = 0;
    // The part of the window that needs painting; false when nothing does.
    virtual bool GetUpdateRect(WindowId window, WindowRect& out) = 0;
    // Fills a rectangle of the window with the window-frame colour.
    virtual void FillWithFrameColour(WindowId window, const WindowRect& rect) = 0;
    // The shell's full-screen call on the simulated device (hide or show its task bar).
    virtual void SetShellFullScreen(WindowId window, bool on) = 0;

    virtual void ClientToScreen(WindowId window, int& x, int& y) = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    virtual void ShowCursor(bool show) = 0;

    // The desktop can go away under the game (the X server ends, or the connection to it breaks):
    // then nothing of the window can be used again and the run cannot go back to its loop. The
    // handler runs in place of the rest of the run (it saves what the end of a run saves), and the
    // process ends with status 0 after it. Only the SDL window on X11 can lose its desktop so.
    virtual void OnDesktopLost(void (*handler)(void* context), void* context) {
        (void)handler;
        (void)context;
    }

    // The SDL window (made on first use).
    static WindowSystem& Real();
};

inline WindowSystem& Windows() { return Service<WindowSystem>::Get(); }

}  // namespace sys
