#include "engine/system/sdl/x11_box_ping.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include "engine/system/sdl/x11_library.h"

namespace sys::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib's calls, looked up in the library SDL loaded: the game does not link it.
struct XlibCalls {
    Atom (*internAtom)(Display*, const char*, Bool) = nullptr;
    Bool (*checkIfEvent)(Display*, XEvent*, Bool (*)(Display*, XEvent*, XPointer), XPointer) = nullptr;
    Status (*sendEvent)(Display*, Window, Bool, long, XEvent*) = nullptr;
    int (*flush)(Display*) = nullptr;
    int (*connectionNumber)(Display*) = nullptr;
    Window (*defaultRootWindow)(Display*) = nullptr;
    // Xlib's own lock of its global state, made by XInitThreads: without it two threads must not
    // share a connection.
    void* const* globalLock = nullptr;

    bool Loaded() const {
        return internAtom != nullptr && checkIfEvent != nullptr && sendEvent != nullptr && flush != nullptr &&
               connectionNumber != nullptr && defaultRootWindow != nullptr && globalLock != nullptr;
    }
};

template <typename Function>
void Find(const char* name, Function& out) {
    out = reinterpret_cast<Function>(X11Symbol(name));
}

const XlibCalls& Xlib() {
    static const XlibCalls calls = [] {
        XlibCalls found;
        Find("XInternAtom", found.internAtom);
        Find("XCheckIfEvent", found.checkIfEvent);
        Find("XSendEvent", found.sendEvent);
        Find("XFlush", found.flush);
        Find("XConnectionNumber", found.connectionNumber);
        Find("XDefaultRootWindow", found.defaultRootWindow);
        Find("_Xglobal_lock", found.globalLock);
        return found;
    }();
    return calls;
}

struct PingAtoms {
    Atom protocols;
    Atom ping;
};

// Runs with the connection locked: it may call nothing of Xlib.
Bool IsPing(Display*, XEvent* event, XPointer atoms) {
    const auto* wanted = reinterpret_cast<const PingAtoms*>(atoms);
    return event->type == ClientMessage && event->xclient.message_type == wanted->protocols &&
                   event->xclient.format == 32 && static_cast<Atom>(event->xclient.data.l[0]) == wanted->ping
               ? True
               : False;
}

#endif

}  // namespace

bool X11PingAnswers::Open(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    const XlibCalls& xlib = Xlib();
    // SDL turns Xlib's threads on as it makes its video device, before it opens the display, and
    // then each call of either thread holds the connection's lock.
    if (!xlib.Loaded() || *xlib.globalLock == nullptr) return false;
    Display* display = info.info.x11.display;
    protocolsAtom_ = xlib.internAtom(display, "WM_PROTOCOLS", False);
    pingAtom_ = xlib.internAtom(display, "_NET_WM_PING", False);
    root_ = xlib.defaultRootWindow(display);
    descriptor_ = xlib.connectionNumber(display);
    display_ = display;
    return true;
#else
    (void)window;
    return false;
#endif
}

void X11PingAnswers::Answer() {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (display_ == nullptr) return;
    const XlibCalls& xlib = Xlib();
    auto* display = static_cast<Display*>(display_);
    PingAtoms atoms{protocolsAtom_, pingAtom_};
    XEvent event;
    bool answered = false;
    while (xlib.checkIfEvent(display, &event, IsPing, reinterpret_cast<XPointer>(&atoms))) {
        // As the window manager's protocol has it: the same message, for the root window.
        event.xclient.window = root_;
        xlib.sendEvent(display, root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
        answered = true;
    }
    if (answered) xlib.flush(display);
#endif
}

}  // namespace sys::sdl
