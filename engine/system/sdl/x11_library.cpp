/*
 * Opens libX11 on the first lookup and keeps that result, even a failure.
 */
#include "engine/system/sdl/x11_library.h"

#include <dlfcn.h>

namespace sys::sdl {

void* X11Symbol(const char* name) {
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return library != nullptr ? dlsym(library, name) : nullptr;
}

}  // namespace sys::sdl
