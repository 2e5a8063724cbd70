#pragma once

#include <bitset>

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

}  // namespace sys::sdl
