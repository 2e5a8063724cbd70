#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/system/window.h"

namespace sys {

// A window system without a desktop. It keeps one registered class and the windows created from
// it, queues the messages a test injects or the code posts, dispatches them to the class's
// procedure, and records every call so a test can check what the code asked for and in which
// order. Every answer is a public field.
class FakeWindowSystem : public WindowSystem {
public:
    // ---- answers ----
    WindowId findWindowAnswer = kNoWindow;  // "another instance is running" when set
    bool registerSucceeds = true;
    WindowId nextWindowId = 7;  // the id CreateMainWindow hands out; kNoWindow makes it fail
    int screenWidth = 480;
    int screenHeight = 640;
    WindowId activeWindow = kNoWindow;
    std::set<WindowId> ownedWindows;  // IsChildOrOwned answers true for these (for any owner)
    bool clientRectSucceeds = true;
    WindowRect clientRect{0, 0, 480, 640};
    bool hasUpdateRect = true;
    WindowRect updateRect{0, 0, 480, 640};
    int64_t defWindowProcResult = 0;
    // Called whenever PeekMessage runs, before it looks at the queue: the place where a test
    // feeds desktop events, or ends a loop, as time goes by.
    std::function<void()> onPeek;
    // Called by WaitForInput with its timeout.
    std::function<void(uint32_t)> onWait;

    // ---- records ----
    std::vector<std::string> calls;  // one line per call, e.g. "ShowWindow 7 Minimize"
    WindowClass registeredClass;     // the last class registered (its name copied below)
    std::string registeredClassName;
    std::string createdTitle;
    std::vector<WindowId> foregroundWindows;  // SetForegroundWindow arguments
    std::vector<bool> shellFullScreen;        // SetShellFullScreen: on/off in call order
    struct Move {
        WindowId window;
        int x, y, width, height;
        bool repaint;
    };
    std::vector<Move> moves;
    struct Show {
        WindowId window;
        ShowCommand command;
    };
    std::vector<Show> shows;
    std::vector<uint32_t> waits;          // WaitForInput timeouts
    int frameWaits = 0;                   // WaitForNextFrame calls
    double frameWaitAtLeast = 0;          // the last one's least wait
    std::vector<WindowId> destroyed;      // DestroyWindow arguments
    std::vector<Message> posted;          // every PostMessage, in order
    std::vector<Message> dispatched;      // every DispatchMessage, in order
    std::vector<Message> translated;      // every TranslateMessage, in order
    std::vector<Message> defaultHandled;  // every DefWindowProc call, in order
    std::vector<WindowRect> frameColourFills;
    int updateRectQueries = 0;
    int peeks = 0;

    // ---- the queue ----
    std::deque<Message> queue;

    // The main window once created, else kNoWindow.
    WindowId MainWindow() const { return window_; }
    // Queues a message for the main window (or for `window` when given).
    void Inject(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0, WindowId window = kNoWindow);
    // Calls the class's procedure at once, as the desktop would for a sent message.
    int64_t Deliver(uint32_t id, uint64_t wParam = 0, int64_t lParam = 0);
    // Number of recorded calls whose line starts with `prefix`.
    int CountCalls(const std::string& prefix) const;

    WindowId FindWindow(const char* className, const char* title) override;
    bool SetForegroundWindow(WindowId window) override;
    bool RegisterWindowClass(const WindowClass& windowClass) override;
    WindowId CreateMainWindow(const char* className, const char* title, void* createParam) override;
    bool DestroyWindow(WindowId window) override;
    bool PeekMessage(Message& out, WindowId filter) override;
    void TranslateMessage(const Message& message) override;
    int64_t DispatchMessage(const Message& message) override;
    bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;
    int64_t SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;
    int64_t DefWindowProc(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;
    void WaitForInput(uint32_t timeoutMs) override;
    void WaitForNextFrame(double atLeastSeconds) override {
        ++frameWaits;
        frameWaitAtLeast = atLeastSeconds;
    }
    int GetSystemMetric(SystemMetric metric) override;
    bool ShowWindow(WindowId window, ShowCommand command) override;
    void UpdateWindow(WindowId window) override;
    void SetFocus(WindowId window) override;
    bool MoveWindow(WindowId window, int x, int y, int width, int height, bool repaint) override;
    WindowId GetActiveWindow() override { return activeWindow; }
    bool IsChildOrOwned(WindowId window, WindowId of) override;
    bool GetClientRect(WindowId window, WindowRect& out) override;
    bool GetUpdateRect(WindowId window, WindowRect& out) override;
    void FillWithFrameColour(WindowId window, const WindowRect& rect) override;
    void SetShellFullScreen(WindowId window, bool on) override;
    void ClientToScreen(WindowId window, int& x, int& y) override;
    void SetCursorPos(int x, int y) override;
    void ShowCursor(bool show) override;

private:
    void Record(std::string line) { calls.push_back(std::move(line)); }
    int64_t CallProcedure(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam);

    WindowId window_ = kNoWindow;
};

}  // namespace sys
