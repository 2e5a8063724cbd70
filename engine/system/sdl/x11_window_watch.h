#pragma once

struct SDL_Window;

// What the X server does to the game's window behind SDL's back. Another client (or the window
// manager) may destroy the window, and the server may go away altogether; Xlib's answer to both,
// and to any failed request, is to print the error and end the process on the spot, with nothing
// saved. Here a request that fails because the window is gone marks it gone (the game then ends as
// its close button ends it); one that fails because a window of another program is gone (the
// window manager's frame as it goes away or is replaced, a drag's source) is told on stderr and the
// game goes on; any other failed request is told and ends the game as a window gone does. A lost
// connection runs the caller's last words and ends the process with status 0. On other video
// drivers nothing is watched.
namespace sys::sdl {

// Starts watching the window (after SDL made it). connectionLost runs when the X server cannot be
// reached any more; it must not touch the display. The process ends when it returns. It runs only
// in the process that started the watch: another one (a child forked for a message box, which
// inherits Xlib's handlers) ends at once, with status 1.
void WatchX11Window(SDL_Window* window, void (*connectionLost)());
// Tests only: installs the watch as WatchX11Window does, through the same code, with stand-ins for
// Xlib's setters and no window, and returns what Xlib would run on a lost connection (it never
// returns); null without the X11 driver.
using X11ConnectionLostHandler = void (*)();
X11ConnectionLostHandler WatchX11ConnectionForTests(void (*connectionLost)());
// Tests only: installs the watch as WatchX11Window does, through the same code, for a window of
// this id, with stand-ins for Xlib's setters; the function returned hands the error handler it
// installed an error as a failed request does, and tells whether the handler passed it on to
// Xlib's own (which ends the process). Null without the X11 driver.
using X11ErrorFeed = bool (*)(unsigned char errorCode, unsigned char requestCode, unsigned long resourceId);
X11ErrorFeed WatchX11ErrorsForTests(unsigned long window);
// The window was destroyed from outside: its DestroyNotify, or a request on it that failed so.
bool X11WindowGone();
// The X server refused a request for a reason the game cannot go on after; the game ends.
bool X11ErrorEndsGame();
// Reads one event that SDL passed on as SDL_SYSWMEVENT (the watch turns those on).
void NoteX11Event(const void* sdlSysWmMessage);
// The window is being destroyed by the game itself: errors about it are expected from here on.
void StopWatchingX11Window();

}  // namespace sys::sdl
