#include "engine/system/sdl/sdl_capture_file.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <new>

#include "engine/system/files.h"

namespace sys::sdl {

bool SaveBmpWhole(SDL_Surface* surface, const std::string& path) {
    if (surface == nullptr) return false;
    std::string partial;
    try {
        partial = path + ".part";
    } catch (const std::bad_alloc&) {
        SDL_OutOfMemory();
        return false;
    }
    // SDL_SaveBMP leaves what it wrote before a failed write; the error it set is kept for the caller.
    if (SDL_SaveBMP(surface, partial.c_str()) != 0) {
        DeleteFile(partial);
        return false;
    }
    errno = 0;
    if (!RenameOver(partial, path)) {
        SDL_SetError("the picture written could not be given its name%s%s", errno != 0 ? ": " : "",
                     errno != 0 ? std::strerror(errno) : "");
        DeleteFile(partial);
        return false;
    }
    return true;
}

}  // namespace sys::sdl
