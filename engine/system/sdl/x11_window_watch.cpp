#include "engine/system/sdl/x11_window_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>

#include "engine/system/sdl/x11_library.h"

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
std::atomic<bool> refused{false};  // an error that the game cannot go on after
bool closing = false;              // the game destroys the window itself
void (*lastWords)() = nullptr;
// The process whose last words they are. Xlib's handlers belong to the whole process and a fork
// keeps them: SDL shows a message box in a child process of its own, which loses its connection
// when the server goes just as the game does.
pid_t lastWordsOwner = 0;

constexpr unsigned char kBadWindow = 3, kBadDrawable = 9;

bool IsAboutTheWindow(const XErrorEvent& error) {
    // BadWindow and BadDrawable from the core protocol; an extension's own error on the window
    // (GLX names a dead drawable so) counts too.
    constexpr unsigned char kFirstExtensionError = 128;
    const unsigned char code = error.error_code;
    return watched != 0 && error.resourceid == watched &&
           (code == kBadWindow || code == kBadDrawable || code >= kFirstExtensionError);
}

// What an X error means to the game. Xlib's own answer to every error is to print it and call
// exit(), which runs the game's global destructors in the middle of a frame (seen to crash) and
// saves nothing; so no error is handed on to it.
enum class ErrorMeaning {
    kWindowGone,       // the game's window was destroyed, or is being destroyed by the game
    kOtherWindowGone,  // a window of another program went before the game's request on it came
    kRefused,          // anything else: the game cannot trust its display any more
};

ErrorMeaning Judge(const XErrorEvent& error) {
    if (gone.load() || closing || IsAboutTheWindow(error)) return ErrorMeaning::kWindowGone;
    // An ordinary race on X: the window manager's frame destroyed as it goes away or is replaced
    // (SDL asks where the frame lies on every move), a drag's source window closed mid-drag. The
    // request did nothing, and nothing of the game's depends on it.
    if (error.error_code == kBadWindow || error.error_code == kBadDrawable) return ErrorMeaning::kOtherWindowGone;
    return ErrorMeaning::kRefused;
}

int OnXError(Display*, XErrorEvent* error) {
    if (error == nullptr) return 0;
    switch (Judge(*error)) {
        case ErrorMeaning::kWindowGone: gone.store(true); break;
        case ErrorMeaning::kOtherWindowGone:
            std::fprintf(stderr,
                         "A window of another program was gone before the game's request on it (window 0x%lx, "
                         "X error %d, request %d.%d): the game goes on.\n",
                         error->resourceid, error->error_code, error->request_code, error->minor_code);
            break;
        case ErrorMeaning::kRefused:
            // A box's process has no saves to write: the game itself, waiting for it, ends its own way.
            if (getpid() != lastWordsOwner) _exit(1);
            std::fprintf(stderr,
                         "The X server refused a request of the game (X error %d, request %d.%d, resource 0x%lx): "
                         "the game ends.\n",
                         error->error_code, error->request_code, error->minor_code, error->resourceid);
            refused.store(true);
            break;
    }
    return 0;  // Xlib goes on; the game ends, where it must, through its own close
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
    refused.store(false);
    closing = false;
    lastWords = connectionLost;
    lastWordsOwner = getpid();
    setError(OnXError);
    setIoError(OnXIoError);
}

// The tests' stand-ins for Xlib's setters: they keep the handler they are given, and hand back a
// stand-in for Xlib's own error handler, which would end the process.
IoErrorHandler installedIoErrorHandler = nullptr;
ErrorHandler installedErrorHandler = nullptr;
bool xlibHandlerRan = false;
int XlibErrorHandlerStandIn(Display*, XErrorEvent*) {
    xlibHandlerRan = true;
    return 0;
}
ErrorHandler KeepErrorHandler(ErrorHandler handler) {
    installedErrorHandler = handler;
    return XlibErrorHandlerStandIn;
}
IoErrorHandler KeepIoErrorHandler(IoErrorHandler handler) {
    installedIoErrorHandler = handler;
    return nullptr;
}

#endif

}  // namespace

void WatchX11Window(SDL_Window* window, void (*connectionLost)()) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    const auto setError = reinterpret_cast<SetErrorHandler>(X11Symbol("XSetErrorHandler"));
    const auto setIoError = reinterpret_cast<SetIoErrorHandler>(X11Symbol("XSetIOErrorHandler"));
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

X11ErrorFeed WatchX11ErrorsForTests(unsigned long window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    installedErrorHandler = nullptr;
    InstallWatch(window, KeepErrorHandler, KeepIoErrorHandler, nullptr);
    if (installedErrorHandler == nullptr) return nullptr;
    return [](unsigned char errorCode, unsigned char requestCode, unsigned long resourceId) {
        XErrorEvent error{};
        error.type = 0;  // what Xlib gives an error
        error.resourceid = resourceId;
        error.error_code = errorCode;
        error.request_code = requestCode;
        xlibHandlerRan = false;
        installedErrorHandler(nullptr, &error);
        return xlibHandlerRan;
    };
#else
    (void)window;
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

bool X11ErrorEndsGame() {
#if defined(SDL_VIDEO_DRIVER_X11)
    return refused.load();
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
