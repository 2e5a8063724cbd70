#pragma once

#include <string>

struct SDL_Surface;

namespace sys::sdl {

// Writes the surface as a BMP file at path, whole or not at all: it is written beside path under a
// name of its own and given path's name once complete, so that whoever watches for path (a test
// polling for a capture) never reads it half-written. A write that fails (a full disk, a folder not
// ours) leaves nothing new at path and nothing beside it: false, with SDL's error saying why.
bool SaveBmpWhole(SDL_Surface* surface, const std::string& path);

}  // namespace sys::sdl
