// Stands in for the desktop's dialog programs (zenity, kdialog, xdg-open) in the window tests: it
// opens a small window of its own, which takes the focus from the game as a real dialog or browser
// does, closes it as soon as it has the focus, and ends once the window manager has given the
// focus back to another window (_NET_ACTIVE_WINDOW), so that the game meets both changes of
// focus after it. It appends its command line, then how it found SIGPIPE ("SIGPIPE at its
// default", "SIGPIPE ignored", "SIGPIPE blocked"), then "answered", to the file named by
// STAND_IN_DIALOG_LOG; a file dialog's answer is STAND_IN_DIALOG_ANSWER, else the default name it
// was given (--filename=).
#include <X11/Xlib.h>

#include <poll.h>
#include <signal.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

void Note(const std::string& line) {
    if (const char* log = std::getenv("STAND_IN_DIALOG_LOG")) {
        if (FILE* file = std::fopen(log, "a")) {
            std::fprintf(file, "%s\n", line.c_str());
            std::fclose(file);
        }
    }
}

// Whether SIGPIPE's bit is set in a mask line of this process's status ("SigIgn:\t0000000000001000").
bool SigpipeIn(const char* status, const char* field) {
    const char* line = std::strstr(status, field);
    if (line == nullptr) return false;
    const unsigned long long mask = std::strtoull(line + std::strlen(field), nullptr, 16);
    return ((mask >> (SIGPIPE - 1)) & 1) != 0;
}

// What the program that started this one left of SIGPIPE: a dialog or opener expects to be ended
// by a closed pipe, as when a shell starts it.
std::string SigpipeAsFound() {
    char status[8192] = {};
    if (FILE* file = std::fopen("/proc/self/status", "r")) {
        const size_t got = std::fread(status, 1, sizeof status - 1, file);
        status[got] = '\0';
        std::fclose(file);
    }
    if (std::strstr(status, "SigIgn:") == nullptr) return "SIGPIPE not told";
    if (SigpipeIn(status, "SigIgn:")) return "SIGPIPE ignored";
    if (SigpipeIn(status, "SigBlk:")) return "SIGPIPE blocked";
    return "SIGPIPE at its default";
}

bool WithinPatience(Clock::time_point start) { return Clock::now() - start < std::chrono::seconds(30); }

}  // namespace

int main(int argc, char** argv) {
    std::string answer;
    if (const char* wanted = std::getenv("STAND_IN_DIALOG_ANSWER")) answer = wanted;
    std::string line;
    for (int i = 0; i < argc; ++i) {
        line += (i > 0 ? " " : "") + std::string(argv[i]);
        if (answer.empty() && std::strncmp(argv[i], "--filename=", 11) == 0) answer = argv[i] + 11;
    }
    Note(line);
    Note(SigpipeAsFound());
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return 2;
    const Window window = XCreateSimpleWindow(display, DefaultRootWindow(display), 100, 100, 240, 120, 1, 0, 0xFFFFFF);
    XStoreName(display, window, "Stand-in dialog");
    XSelectInput(display, window, FocusChangeMask | StructureNotifyMask);
    XMapRaised(display, window);
    XFlush(display);

    // A window manager gives a new window the focus.
    const auto start = Clock::now();
    bool focused = false;
    while (!focused && WithinPatience(start)) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == FocusIn) focused = true;
        }
        pollfd waiting{ConnectionNumber(display), POLLIN, 0};
        if (!focused) poll(&waiting, 1, 50);
    }
    XDestroyWindow(display, window);
    XSync(display, False);
    // The window manager hands the focus back to the window before; the caller sees that before
    // it sees this program end.
    const Atom active = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    while (WithinPatience(start) && focused) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* value = nullptr;
        Window now = None;
        if (XGetWindowProperty(display, DefaultRootWindow(display), active, 0, 1, False, AnyPropertyType, &type,
                               &format, &count, &after, &value) == Success &&
            value != nullptr && count == 1 && format == 32)
            now = static_cast<Window>(*reinterpret_cast<unsigned long*>(value));
        if (value != nullptr) XFree(value);
        if (now != None && now != window) break;
        pollfd none{-1, 0, 0};
        poll(&none, 0, 20);
    }
    XCloseDisplay(display);
    Note(focused ? "answered" : "answered without the focus");
    if (!answer.empty()) std::printf("%s\n", answer.c_str());
    return 0;
}
