/*
 * Brings the X server's key map and the key presses SDL passes on to the same X key codes, so that
 * the wait can intersect the two sets.
 */
#include "engine/system/sdl/x11_keys_held.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/system/sdl/x11_library.h"

namespace sys::sdl {

bool QueryX11KeysHeld(SDL_Window* window, X11Keys& held) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo checks this version, so it must be filled in first.
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    // Looked up in the Xlib that SDL loaded: the game does not link it.
    using QueryKeymap = int (*)(Display*, char[32]);
    static const auto query = reinterpret_cast<QueryKeymap>(X11Symbol("XQueryKeymap"));
    if (query == nullptr) return false;
    char keys[32] = {};
    query(info.info.x11.display, keys);
    held.reset();
    for (int code = 0; code < 256; ++code) {
        // One bit per key code, lowest bit first: code 38 is bit 6 of byte 4.
        if ((static_cast<unsigned char>(keys[code / 8]) >> (code % 8)) & 1u) held.set(static_cast<size_t>(code));
    }
    return true;
#else
    (void)window;
    (void)held;
    return false;
#endif
}

int X11KeyPressOf(const void* sdlSysWmMessage) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto* message = static_cast<const SDL_SysWMmsg*>(sdlSysWmMessage);
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11) return -1;
    const XEvent& event = message->msg.x11.event;
    // X11Keys has 256 bits, so a larger code could not be set in it.
    if (event.type != KeyPress || event.xkey.keycode >= 256) return -1;
    return static_cast<int>(event.xkey.keycode);
#else
    (void)sdlSysWmMessage;
    return -1;
#endif
}

bool HeldKeysWait::WaitsOn(X11Keys& pressedInWindow, const X11Keys& downAtServer, uint32_t nowMs) {
    pressedInWindow &= downAtServer;
    heldOn_ = pressedInWindow;
    // Unsigned subtraction survives the tick count's wrap: start 4294967000 and now 704 give 1000
    // ms.
    return heldOn_.any() && nowMs - start_ < kLimitMs;
}

}  // namespace sys::sdl
