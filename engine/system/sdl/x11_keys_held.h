#pragma once

#include <bitset>
#include <cstdint>

struct SDL_Window;

// Which keys of the keyboard are down at the X server right now, whichever window they go to. SDL
// keeps the keys of its own window only, and forgets them when the window loses the focus: a key
// pressed on a message box and held past its closing is down for the server but up for SDL, and its
// next repeat reaches the game as a fresh press.
namespace sys::sdl {

// Indexed by X key code.
using X11Keys = std::bitset<256>;

// False where that cannot be told (another video driver, no window).
bool QueryX11KeysHeld(SDL_Window* window, X11Keys& held);

// The X key code of a key press that SDL passed on as SDL_SYSWMEVENT (the window watch turns those
// on), or -1 for any other event.
int X11KeyPressOf(const void* sdlSysWmMessage);

// How long a box waits for the keys that brought it up before it opens. Only a key that the game's
// window saw pressed counts, as long as the server still holds it: a key held on in another window,
// or one that SDL takes for held because its release went elsewhere, is not the player's press on
// the game. A key held longer than kLimitMs, or one that the server never lets go, does not keep
// the box away for good: it opens over the key, whose repeats stay away from the game past the box.
// Times are milliseconds of a tick count that wraps at 2^32.
class HeldKeysWait {
public:
    static constexpr uint32_t kLimitMs = 3000;

    explicit HeldKeysWait(uint32_t startMs) : start_(startMs) {}

    // After a look at the server (`downAtServer`): the keys of `pressedInWindow` that it no longer
    // holds are forgotten there, and true while one of them is still down and the limit has not
    // passed.
    bool WaitsOn(X11Keys& pressedInWindow, const X11Keys& downAtServer, uint32_t nowMs);
    // The keys the box opens over: those still down when the limit ended the wait, none when they
    // were let go in time.
    const X11Keys& HeldOn() const { return heldOn_; }

private:
    uint32_t start_;
    X11Keys heldOn_;
};

}  // namespace sys::sdl
