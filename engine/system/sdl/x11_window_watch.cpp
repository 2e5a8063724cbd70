#include "engine/system/sdl/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

namespace sys::sdl {
namespace {

#if defined(SDL_VIDEO_DRIVER_X11)

// Xlib's setters, looked up at run time: SDL loads Xlib itself, the game does not link it.
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IoErrorHandler = int (*)(Display*);
using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
using SetIoErrorHandler = IoErrorHandler (*)(IoErrorHandler);

Window watched = 0;
std::atomic<bool> gone{false};
bool closing = false;  // the game destroys the window itself
ErrorHandler previousErrorHandler = nullptr;
void (*lastWords)() = nullptr;
// The process whose last words they are. Xlib's handlers belong to the whole process and a fork
// keeps them: SDL shows a message box in a child process of its own, which loses its connection
// when the server goes just as the game does.
pid_t lastWordsOwner = 0;

bool IsAboutTheWindow(const XErrorEvent& error) {
    // BadWindow and BadDrawable from the core protocol; an extension's own error on the window
    // (GLX names a dead drawable so) counts too.
    constexpr unsigned char kBadWindow = 3, kBadDrawable = 9, kFirstExtensionError = 128;
    const unsigned char code = error.error_code;
    return watched != 0 && error.resourceid == watched &&
           (code == kBadWindow || code == kBadDrawable || code >= kFirstExtensionError);
}

int OnXError(Display* display, XErrorEvent* error) {
    if (error != nullptr && (gone.load() || closing || IsAboutTheWindow(*error))) {
        gone.store(true);
        return 0;
    }
    return previousErrorHandler != nullptr ? previousErrorHandler(display, error) : 0;
}

int OnXIoError(Display*) {
    // A child has none of the game's work to do: the game itself saves, and removes its lock file.
    if (getpid() != lastWordsOwner) _exit(1);
    // The last words may try the display once more (a message box): that ends it at once.
    static bool ending = false;
    if (ending) _exit(0);
    ending = true;
    std::fprintf(stderr, "The connection to the X server was lost: the game ends.\n");
    if (lastWords != nullptr) lastWords();
    _exit(0);  // Xlib ends the process when this returns; nothing of the display may run again
}

// Takes connectionLost as this process's last words and installs the handlers through Xlib's
// setters, for `window` (0: none). The one road of both the real watch and the tests' hook, so that
// what the tests see of a lost connection is what the game installs.
void InstallWatch(Window window, SetErrorHandler setError, SetIoErrorHandler setIoError, void (*connectionLost)()) {
    watched = window;
    gone.store(false);
    closing = false;
    lastWords = connectionLost;
    lastWordsOwner = getpid();
    const ErrorHandler previous = setError(OnXError);
    if (previous != OnXError) previousErrorHandler = previous;
    setIoError(OnXIoError);
}

// The tests' stand-ins for Xlib's setters: they keep the handler they are given.
IoErrorHandler installedIoErrorHandler = nullptr;
ErrorHandler KeepErrorHandler(ErrorHandler) { return nullptr; }
IoErrorHandler KeepIoErrorHandler(IoErrorHandler handler) {
    installedIoErrorHandler = handler;
    return nullptr;
}

void* Xlib() {
    static void* const library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL);
    return library;
}

#endif

}  // namespace

void WatchX11Window(SDL_Window* window, void (*connectionLost)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* xlib = Xlib();
    if (xlib == nullptr) return;
    const auto setError = reinterpret_cast<SetErrorHandler>(dlsym(xlib, "XSetErrorHandler"));
    const auto setIoError = reinterpret_cast<SetIoErrorHandler>(dlsym(xlib, "XSetIOErrorHandler"));
    if (setError == nullptr || setIoError == nullptr) return;
    InstallWatch(info.info.x11.window, setError, setIoError, connectionLost);
    // The window's DestroyNotify comes only through SDL's window-manager events.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
#else
    (void)window;
    (void)connectionLost;
#endif
}

X11ConnectionLostHandler WatchX11ConnectionForTests(void (*connectionLost)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    installedIoErrorHandler = nullptr;
    InstallWatch(0, KeepErrorHandler, KeepIoErrorHandler, connectionLost);
    if (installedIoErrorHandler == nullptr) return nullptr;
    return [] { installedIoErrorHandler(nullptr); };
#else
    (void)connectionLost;
    return nullptr;
#endif
}

bool X11WindowGone() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return gone.load();
#else
    return false;
#endif
}

void NoteX11Event(const void* sdlSysWmMessage) {
#if defined(SDL_VIDEO_DRIVER_X11)
    const auto* message = static_cast<const SDL_SysWMmsg*>(sdlSysWmMessage);
    if (message == nullptr || message->subsystem != SDL_SYSWM_X11 || watched == 0) return;
    const XEvent& event = message->msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == watched) gone.store(true);
#else
    (void)sdlSysWmMessage;
#endif
}

void StopWatchingX11Window() {
#if defined(SDL_VIDEO_DRIVER_X11)
    // The errors of the window's own destruction arrive later than its requests; they are not
    // the desktop's doing, so they are kept quiet too.
    closing = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    lastWords = nullptr;
#endif
}

}  // namespace sys::sdl
