#pragma once

struct SDL_Window;

// A window manager sends _NET_WM_PING to a window it has asked to close (and some whenever it gives
// one the focus) and, with no answer in a few seconds, tells the player the game hangs and offers to
// kill it. SDL answers as it reads its events, which nobody does while a message box is up: SDL's
// box runs in a process of its own that the game waits for. This answers them meanwhile, from
// another thread, on the game's own connection.
namespace sys::sdl {

class X11PingAnswers {
public:
    // On the thread that made the window, before the other thread starts: false where there is
    // nothing to answer on (another video driver, no window) or it is not safe to (an Xlib without
    // its threads turned on; SDL and Xlib 1.8 turn them on when they start).
    bool Open(SDL_Window* window);
    // The connection's socket, readable when the server sent something; -1 before Open.
    int Descriptor() const { return descriptor_; }
    // Takes the pings that came off the connection and answers each as a window manager expects,
    // sent back to the root window. Every other event (a close among them) stays queued, in order,
    // for SDL to read after the box.
    void Answer();

private:
    void* display_ = nullptr;
    unsigned long root_ = 0;
    unsigned long protocolsAtom_ = 0;
    unsigned long pingAtom_ = 0;
    int descriptor_ = -1;
};

}  // namespace sys::sdl
