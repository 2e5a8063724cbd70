#pragma once

#include <SDL.h>

#include <bitset>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/system/desktop_input.h"
#include "engine/system/frame_pacer.h"
#include "engine/system/sdl/sdl_window_surface.h"
#include "engine/system/sdl/sdl_window_texture.h"
#include "engine/system/sdl/x11_keys_held.h"
#include "engine/system/single_instance.h"
#include "engine/system/window.h"

// The SDL window behind sys::Windows() and sdl_window.h; only engine/system/sdl uses this header.
// One window system, its work in three files: the window itself and its message queue
// (sdl_window.cpp), what the desktop and a script put in (sdl_window_input.cpp), and the picture
// with the pace of the frames (sdl_window_presentation.cpp).
namespace sys::sdl {

constexpr WindowId kMainWindowId = 0x100;
// Message boxes count up from here.
constexpr WindowId kFirstOwnedWindowId = 0x1000;

struct RegisteredClass {
    std::string name;
    WindowProcedure procedure = nullptr;
    bool doubleClicks = false;
    uint32_t iconId = 0;
};

class SdlWindowSystem final : public WindowSystem {
public:
    SdlWindowSystem()
        : input_([this](uint32_t message, uint64_t wParam, int64_t lParam) {
              if (main_ != kNoWindow) Post(main_, message, wParam, lParam);
          }) {}

    // --- single instance ---

    // Takes the single-instance lock on the way (see ClaimInstance): the run that finds no other
    // copy holds the save folder from here on, until its window closes or the process ends.
    WindowId FindWindow(const char* className, const char* title) override;
    bool SetForegroundWindow(WindowId window) override;

    // --- the window's life ---

    bool RegisterWindowClass(const WindowClass& windowClass) override;

    // The class's icon is the picture "icon.bmp" beside the program (the data generator writes it,
    // 32-bit with alpha); a missing one leaves the desktop's default icon.
    void SetIconFromProgramFolder();
    WindowId CreateMainWindow(const char* className, const char* title, void* createParam) override;
    bool DestroyWindow(WindowId window) override;

    // --- the queue ---

    bool PeekMessage(Message& out, WindowId filter) override;

    // The characters go with their keys already where the keys come in (desktop_input.h), so
    // there is nothing left to add here.
    void TranslateMessage(const Message&) override {}

    int64_t DispatchMessage(const Message& message) override;
    bool PostMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;
    int64_t SendMessage(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam) override;
    int64_t DefWindowProc(WindowId window, uint32_t message, uint64_t, int64_t) override;
    void WaitForNextFrame(double atLeastSeconds) override;
    void WaitForInput(uint32_t timeoutMs) override;

    // --- the window's shape and state ---

    int GetSystemMetric(SystemMetric metric) override;

    // The game goes to the background: the window is iconified when the player chose Minimise,
    // and a full-screen one whenever the game goes; otherwise it stays on the desktop as it is
    // and the game just stops drawing until the player comes back to it.
    bool ShowWindow(WindowId window, ShowCommand command) override;
    void UpdateWindow(WindowId window) override;
    void SetFocus(WindowId) override {}

    // The window always covers the whole simulated screen.
    bool MoveWindow(WindowId window, int, int, int, int, bool) override;
    WindowId GetActiveWindow() override;
    bool IsChildOrOwned(WindowId window, WindowId of) override;
    bool GetClientRect(WindowId window, WindowRect& out) override;
    bool GetUpdateRect(WindowId window, WindowRect& out) override;
    void FillWithFrameColour(WindowId window, const WindowRect& rect) override;

    // There is no task bar on the desktop; the state is only kept.
    void SetShellFullScreen(WindowId window, bool on) override;

    // The window's client area is the whole simulated screen, so client and screen points agree.
    void ClientToScreen(WindowId, int&, int&) override {}
    void OnDesktopLost(void (*handler)(void* context), void* context) override;

    // (x, y) is a point of the picture the window shows.
    void SetCursorPos(int x, int y) override;
    void ShowCursor(bool show) override;

    // --- for the presenters and the message boxes (sdl_window.h) ---

    WindowId Main() const { return main_; }
    SDL_Window* MainSdl() const { return main_ != kNoWindow ? window_ : nullptr; }

    bool Present(const uint16_t* view, int left, int top, int right, int bottom);

    // The presenter says what changed: no row is compared and the window keeps no copy; the
    // texture is filled straight from the view.
    bool PresentChanges(const uint16_t* view, int left, int top, int right, int bottom);

    // The presenter is about to change `view` without PresentChanges, or to free it.
    void ReleaseView(const uint16_t* view);
    bool FinishPresent(bool changed);
    void SetPictureDrawing(bool on) { pictureDrawing_ = on; }
    void ShowPicture() { ShowCurrentPicture(); }

    WindowId OpenOwned();
    void CloseOwned(WindowId box);
    void ReleaseInstanceLock();

private:
    // --- the window itself (sdl_window.cpp) ---

    // Takes the class's lock in the save folder, once for the window to come: false when another
    // copy holds it (otherInstancePid_ names it, 0 when it could not be told); true when this copy
    // holds it, or runs without one where no lock can be had (said on stderr).
    bool ClaimInstance(const char* className, const char* title);

    void Post(WindowId window, uint32_t message, uint64_t wParam, int64_t lParam);
    bool Waiting(uint32_t message) const;
    // msg::Close of that closeKind, unless one of that kind waits already: a player's close may be
    // refused, so one that cannot be must still come behind it.
    void PostClose(uint64_t kind);
    static bool StartVideo();

    // The largest integer scale at which the window and its title bar fit the desktop's usable
    // area (the screen less the panels); --scale asks for one, but never more than fits, or the
    // title bar would lie off the screen where the window cannot be moved back.
    int ChooseScale(int width, int height) const;

    // SDL's dummy driver has no window manager to iconify or restore the window: there the
    // window plays its part and reports what a desktop would.
    void Iconify();
    void Restore();

    // The game went to the background while its window kept the focus (a desktop without a window
    // manager ignores the iconify, and a restore need not move the focus): then no focus change
    // will come to wake it, so the window's coming back, or the player's key or click on it, does.
    void WakeIfAsleep();
    void SetFocusState(bool focused);
    void CloseSdlWindow();

    // --- the desktop's and the script's input (sdl_window_input.cpp) ---

    // After a frame was shown (or an idle turn passed in a scripted run): the run ends at its
    // frame limit, else what the script holds for the next frame comes in.
    void FrameEnded();
    void PlayScript(int64_t frame);
    void PumpDesktopEvents();
    void HandleDesktopEvent(const SDL_Event& event);
    void HandleWindowEvent(Uint8 kind);

    // A box takes a held key's repeats for presses of its own (the X server sends them as releases
    // and presses, and SDL's box answers a release whose press it saw): one opened by a key still
    // held would be answered unread. So a box opens once the keys the window saw pressed are let go,
    // or once HeldKeysWait's limit has passed; their repeats meanwhile are dropped with what they
    // type, their releases go on to the game.
    void LetGoOfHeldKeys();
    // A key still down as the box closes was pressed for the box (a Return held on past the repeat
    // that answered it): until the keys down then are let go, the window's key presses are kept
    // from the game, and so are the releases of the presses kept.
    void KeepKeysHeldPastTheBox();
    bool KeptFromGame(const SDL_KeyboardEvent& key);

    // --- the picture and the frame's pace (sdl_window_presentation.cpp) ---

    // Before SDL's video starts: whether the picture goes into the window's own pixels, which it
    // does where there is no hardware OpenGL to draw it (a headless run keeps SDL's software
    // renderer, whose read-back the captures are).
    void ChoosePictureRoad(bool headless);
    // Once the window exists: its renderer, or its surface; false when neither can draw into it.
    bool OpenPicture(bool headless, bool vsync);
    void ClosePicture();
    // A window point in the picture's pixels, as a renderer's logical size gives mouse events.
    void PicturePointOf(int& x, int& y) const;
    // The window point at the centre of a picture point; false when there is no window to show it.
    bool WindowPointOf(int x, int y, int& windowX, int& windowY) const;
    // The renderer lost its textures: the whole picture goes again.
    void RestorePicture();

    // shown_ takes the picture that the last view's changes left in the texture.
    void CatchUpShown();
    void ForgetLastView();
    static double Seconds();

    // The frame loop keeps to the display's refresh rate unless the presents wait for it.
    void ConfigurePacing(bool vsyncAsked);

    // The picture follows the device's rotation, which the framework may set after the window
    // opened: a new size gets a new texture and logical size, and the window its shape again.
    bool FollowViewSize(bool opening);
    void DrawPicture();

    // Draws the last picture again (after an expose or a resize); not a frame of the game.
    void ShowCurrentPicture();
    // The window took a new size (its size event): the picture goes whole into its new pixels.
    void TakeResize();
    // Lays the picture out in the window's output by the one rule of FitPicture (a renderer is
    // told whether to keep to whole scales) and logs the layout when its size changed.
    void FitPictureToOutput();

    // Writes what the renderer holds, the picture as the window shows it, as BMP.
    void Capture(const std::string& path);
    // Shows the changed rectangle of the picture, `picture` being the whole of it.
    void ShowChanges(const uint16_t* picture, int left, int top, int right, int bottom);

    // --- state ---

    std::vector<RegisteredClass> classes_;
    DesktopInput input_;
    std::deque<Message> queue_;
    WindowId main_ = kNoWindow;
    WindowProcedure procedure_ = nullptr;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    WindowTexture texture_;
    // Without a hardware OpenGL, the picture goes into the window's own pixels and there is no
    // renderer.
    bool onSurface_ = false;
    WindowSurfacePicture surface_;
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
    int fittedWidth_ = 0, fittedHeight_ = 0;  // the picture's size in the output, as last logged
    bool fullScreen_ = false;
    bool shellFullScreen_ = false;
    bool hasFocus_ = false;
    bool asleep_ = false;     // the game minimised itself (sys::msg::Suspend) and has not woken
    bool iconified_ = false;  // headless runs: the iconified state a desktop would keep
    bool needsPaint_ = false;
    bool quitPosted_ = false;
    // A close is being dispatched: the game's answer to it (the editor's question about a changed
    // level, or the end) answers the window's closes that come meanwhile too. The window manager
    // asks again on every repeat of a held Alt+F4, or click on the close button.
    bool answeringClose_ = false;
    bool goneNoticed_ = false;     // the window was destroyed from outside, and the game was told
    bool refusalNoticed_ = false;  // the X server refused a request the game cannot go on after, and the game was told
    WindowId ownedWindow_ = kNoWindow;
    WindowId nextOwnedWindow_ = kFirstOwnedWindowId;
    X11Keys pressedHere_;  // pressed in the window, as its X key presses tell, until seen let go at the server
    X11Keys heldIntoBox_;  // still down when the wait for them ran out, as the box opened over them
    X11Keys heldPastBox_;  // down at the server as the last box closed, until let go
    std::bitset<SDL_NUM_SCANCODES> keptKeys_;  // presses kept from the game: their releases are kept too
    bool textKept_ = false;                    // the last key press was kept, and so is what it types
    InstanceLock lock_;
    std::string claimedLockPath_;  // the lock ClaimInstance settled for; empty before and after the run
    int otherInstancePid_ = 0;
    bool otherInstanceFolderHeld_ = false;  // the other copy holds the save folder, and no lock file names it
    std::string otherInstanceTitle_;
    FramePacer pacer_;
};

// The program's one SDL window system (made on first use).
SdlWindowSystem& TheSdlWindows();

}  // namespace sys::sdl
