// Plays, for the window tests, a drag whose source program closed its window before the drag
// reached the game's: it makes a window, destroys it and tells the game's window (its id the one
// argument) that a drag of many types enters from it (XdndEnter with its type list on the source),
// so that the game's next request about the source meets a window that is gone, an ordinary race
// on X. Prints the source's id and ends once the server has taken the message.
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    const Window target = std::strtoul(argv[1], nullptr, 0);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr || target == 0) return 2;
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, source);
    XEvent enter{};
    enter.xclient.type = ClientMessage;
    enter.xclient.window = target;
    enter.xclient.message_type = XInternAtom(display, "XdndEnter", False);
    enter.xclient.format = 32;
    enter.xclient.data.l[0] = static_cast<long>(source);
    constexpr long kTypesListed = 1, kVersion = 5;
    enter.xclient.data.l[1] = kTypesListed | (kVersion << 24);
    XSendEvent(display, target, False, NoEventMask, &enter);
    XSync(display, False);
    XCloseDisplay(display);
    std::printf("0x%lx\n", source);
    return 0;
}
