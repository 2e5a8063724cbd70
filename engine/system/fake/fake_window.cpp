/*
 * Desktop calls are answered from public fields and noted in lists, while messages reach the
 * registered procedure by one of two ways: through the queue (Inject or PostMessage, then
 * PeekMessage, then DispatchMessage) or at once (Deliver, SendMessage, and the create and destroy
 * messages). Both ways end in CallProcedure. A class has to be registered before CreateMainWindow
 * can succeed, and that call sets the window which Inject and Deliver address.
 */
#include "engine/system/fake/fake_window.h"

namespace sys {

namespace {

std::string Id(WindowId window) { return std::to_string(window); }

}  // namespace

void FakeWindowSystem::Inject(uint32_t id, uint64_t wParam, int64_t lParam, WindowId window) {
    // Before the main window exists window_ is kNoWindow too, so the message is queued for no
    // window: it passes every PeekMessage filter, but CallProcedure answers it with 0 on dispatch.
    queue.push_back(Message{window != kNoWindow ? window : window_, id, wParam, lParam});
}

int64_t FakeWindowSystem::Deliver(uint32_t id, uint64_t wParam, int64_t lParam) {
    return CallProcedure(window_, id, wParam, lParam);
}

int FakeWindowSystem::CountCalls(const std::string& prefix) const {
    int count = 0;
    for (const std::string& line : calls)
        if (line.compare(0, prefix.size(), prefix) == 0) ++count;
    return count;
}

int64_t FakeWindowSystem::CallProcedure(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    // Any id but kNoWindow gets through, even one that was never created, because the one
    // registered class serves them all.
    if (registeredClass.procedure == nullptr || window == kNoWindow) return 0;
    return registeredClass.procedure(window, message, wParam, lParam);
}

WindowId FakeWindowSystem::FindWindow(const char* className, const char* title) {
    Record(std::string("FindWindow ") + (className ? className : "") + "|" + (title ? title : ""));
    return findWindowAnswer;
}

bool FakeWindowSystem::SetForegroundWindow(WindowId window) {
    Record("SetForegroundWindow " + Id(window));
    foregroundWindows.push_back(window);
    return true;
}

bool FakeWindowSystem::RegisterWindowClass(const WindowClass& windowClass) {
    Record(std::string("RegisterWindowClass ") + (windowClass.name ? windowClass.name : ""));
    if (!registerSucceeds) return false;
    // The copy still holds the caller's name pointer, so the text is copied as well and the
    // pointer is moved to that copy; it then stays valid after the caller's string is gone. A
    // refused registration leaves the earlier class in place.
    registeredClass = windowClass;
    registeredClassName = windowClass.name ? windowClass.name : "";
    registeredClass.name = registeredClassName.c_str();
    return true;
}

WindowId FakeWindowSystem::CreateMainWindow(const char* className, const char* title, void* createParam) {
    Record(std::string("CreateMainWindow ") + (className ? className : "") + "|" + (title ? title : ""));
    if (nextWindowId == kNoWindow || className == nullptr || registeredClassName != className) return kNoWindow;
    // Set before the create message goes out, so that a procedure which asks for MainWindow()
    // while handling it already finds the window. Should the procedure destroy the window in
    // there, window_ is cleared again and the return below gives kNoWindow.
    window_ = nextWindowId;
    createdTitle = title ? title : "";
    // This lives only until the function returns: the procedure has to take createParam out of it
    // during the call and must not keep its address.
    CreateParams params{createParam};
    CallProcedure(window_, msg::Create, 0, reinterpret_cast<int64_t>(&params));
    return window_;
}

bool FakeWindowSystem::DestroyWindow(WindowId window) {
    Record("DestroyWindow " + Id(window));
    destroyed.push_back(window);
    // The procedure runs while window_ still holds the id, so MainWindow() and Deliver work until
    // its handler returns.
    CallProcedure(window, msg::Destroy, 0, 0);
    if (window == window_) window_ = kNoWindow;
    return true;
}

bool FakeWindowSystem::PeekMessage(Message& out, WindowId filter) {
    ++peeks;
    // Runs before the loop takes an iterator, since a push to the deque would invalidate it. What
    // the hook adds can be returned by this same call.
    if (onPeek) onPeek();
    // The first match is taken from wherever it stands, and messages for other windows keep their
    // order: with windows 7, 9, 7 queued and filter 9, the middle one goes and both 7s stay.
    for (auto it = queue.begin(); it != queue.end(); ++it) {
        // Messages for no window in particular (the quit message) pass every filter.
        if (filter == kNoWindow || it->window == filter || it->window == kNoWindow) {
            out = *it;
            queue.erase(it);
            return true;
        }
    }
    return false;
}

void FakeWindowSystem::TranslateMessage(const Message& message) { translated.push_back(message); }

int64_t FakeWindowSystem::DispatchMessage(const Message& message) {
    dispatched.push_back(message);
    return CallProcedure(message.window, message.id, message.wParam, message.lParam);
}

bool FakeWindowSystem::PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Record("PostMessage " + Id(window) + " " + std::to_string(message));
    const Message posting{window, message, wParam, lParam};
    // This record outlives the queue entry, which PeekMessage erases. The procedure sees nothing
    // until the message is dispatched, unlike with SendMessage.
    posted.push_back(posting);
    queue.push_back(posting);
    return true;
}

int64_t FakeWindowSystem::SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    Record("SendMessage " + Id(window) + " " + std::to_string(message));
    return CallProcedure(window, message, wParam, lParam);
}

int64_t FakeWindowSystem::DefWindowProc(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) {
    defaultHandled.push_back(Message{window, message, wParam, lParam});
    return defWindowProcResult;
}

void FakeWindowSystem::WaitForInput(uint32_t timeoutMs) {
    Record("WaitForInput " + std::to_string(timeoutMs));
    waits.push_back(timeoutMs);
    // No time passes unless the hook spends it, so a loop under test runs at full speed whatever
    // timeout it asks for.
    if (onWait) onWait(timeoutMs);
}

int FakeWindowSystem::GetSystemMetric(SystemMetric metric) {
    return metric == SystemMetric::ScreenWidth ? screenWidth : screenHeight;
}

bool FakeWindowSystem::ShowWindow(WindowId window, ShowCommand command) {
    Record("ShowWindow " + Id(window) + (command == ShowCommand::Show ? " Show" : " Minimize"));
    shows.push_back(Show{window, command});
    return true;
}

void FakeWindowSystem::UpdateWindow(WindowId window) { Record("UpdateWindow " + Id(window)); }

void FakeWindowSystem::SetFocus(WindowId window) { Record("SetFocus " + Id(window)); }

bool FakeWindowSystem::MoveWindow(WindowId window, int x, int y, int width, int height, bool repaint) {
    // The repaint flag is left out of the line and can be checked only in moves.
    Record("MoveWindow " + Id(window) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
           std::to_string(width) + " " + std::to_string(height));
    moves.push_back(Move{window, x, y, width, height, repaint});
    return true;
}

bool FakeWindowSystem::IsChildOrOwned(WindowId window, WindowId) { return ownedWindows.count(window) != 0; }

bool FakeWindowSystem::GetClientRect(WindowId, WindowRect& out) {
    if (!clientRectSucceeds) return false;
    out = clientRect;
    return true;
}

bool FakeWindowSystem::GetUpdateRect(WindowId, WindowRect& out) {
    // Counted before the answer, so refused queries count as well. Asking does not use the
    // rectangle up: the answer stays the same until hasUpdateRect is changed.
    ++updateRectQueries;
    if (!hasUpdateRect) return false;
    out = updateRect;
    return true;
}

void FakeWindowSystem::FillWithFrameColour(WindowId window, const WindowRect& rect) {
    Record("FillWithFrameColour " + Id(window));
    frameColourFills.push_back(rect);
}

void FakeWindowSystem::SetShellFullScreen(WindowId window, bool on) {
    Record("SetShellFullScreen " + Id(window) + (on ? " on" : " off"));
    shellFullScreen.push_back(on);
}

// The coordinates stay as they are, as if the client area began at the screen's top left corner;
// the call is not recorded.
void FakeWindowSystem::ClientToScreen(WindowId, int&, int&) {}

void FakeWindowSystem::SetCursorPos(int x, int y) {
    Record("SetCursorPos " + std::to_string(x) + " " + std::to_string(y));
}

void FakeWindowSystem::ShowCursor(bool show) { Record(show ? "ShowCursor on" : "ShowCursor off"); }

}  // namespace sys
