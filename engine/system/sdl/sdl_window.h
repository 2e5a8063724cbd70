#pragma once

#include <cstdint>

#include "engine/system/messages.h"

struct SDL_Window;

// What the frame buffer, the bitmap buffers, the message boxes and the POSIX dialogs need of the SDL
// window; beyond engine/system only the benchmarks use it, to time the present apart from SDL's
// drawing.
namespace sys::sdl {

// The main window, or kNoWindow while none exists.
WindowId MainWindow();
// Its SDL window, or null.
SDL_Window* MainSdlWindow();

// No display: SDL's dummy video driver, by --headless or by the environment.
bool IsHeadlessRun();

// Shows a finished upright picture of the view's size (TheDevice().ViewWidth() by ViewHeight(),
// RGB 565, rows ViewWidth apart): uploads it, draws it, writes it to the capture folder when the
// script marked this frame, presents it, moves the clock on by one frame and then plays what the
// script holds for the next frame (or ends the run when it was the last frame allowed). False when
// no window exists.
bool PresentView(const uint16_t* view);
// The same when only the half-open rectangle [left, right) by [top, bottom) of the view changed
// since this same buffer was last presented: only that part is uploaded. A buffer not presented
// last time is taken whole.
bool PresentViewArea(const uint16_t* view, int left, int top, int right, int bottom);
// The same from a presenter that knows what changed: the half-open rectangle is taken as changed
// and uploaded straight from `view`, nothing outside it is looked at, and the window keeps no copy
// of its own, so the presenter leaves `view` as it is until it presents it again or calls
// ReleaseView. A buffer not presented last time is taken whole, as by PresentViewArea.
bool PresentViewChanges(const uint16_t* view, int left, int top, int right, int bottom);
// Before a buffer shown by PresentViewChanges changes by other means or goes away: the window
// takes its own copy of the picture, and takes the buffer's next present whole.
void ReleaseView(const uint16_t* view);

// For measuring the present alone: while off, PresentView stops after the upload, before SDL draws
// and shows the picture (nothing is captured then). On by default.
void SetPictureDrawing(bool on);
// Draws the picture last uploaded and shows it: SDL's own part of a present, measured apart.
void ShowPicture();

// Message boxes are windows owned by the main window. Opening one takes the focus from the main
// window (Activate inactive, the box as the other window) and closing it gives it back (Activate
// active), so the game does not take a box for a switch to another program. kNoWindow when there
// is no main window to own it. Keys go to the box only as pressed for it: on a display, opening
// waits until the keys the window saw pressed are let go (the key that brought the box up), for a
// few seconds at most, and a key still down as the box closes (the one that answered it, or one
// held on past the wait) stays away from the game until let go.
WindowId OpenOwnedWindow();
void CloseOwnedWindow(WindowId box);

class BoxWatch;

// While the game's thread waits for a dialog program that it started (a file dialog, the form), the
// desktop is answered as under a message box (sdl_box_watch.h): the window manager's pings, which
// would otherwise call the game hung, and a quit signal, which ends the program so that the game
// ends with its saves. Made on that thread just before the program starts.
class DialogWatch {
public:
    DialogWatch();
    ~DialogWatch();
    DialogWatch(const DialogWatch&) = delete;
    DialogWatch& operator=(const DialogWatch&) = delete;

    // Once the program has ended: true when a quit signal ended it (its answer is then no answer).
    bool Stop();
    // Whether a quit signal came meanwhile, for a wait on the game's thread that has no program of
    // its own to end.
    bool QuitNoted() const;

private:
    BoxWatch* watch_;  // null where there was no memory for it: then nothing is answered
};

}  // namespace sys::sdl
