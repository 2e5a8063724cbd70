#pragma once

// Xlib as SDL loaded it for its X11 driver: the game does not link it, and the few calls it makes on
// SDL's connection are looked up here.
namespace sys::sdl {

// The symbol of that name in libX11; null where the library or the symbol is missing.
void* X11Symbol(const char* name);

}  // namespace sys::sdl
