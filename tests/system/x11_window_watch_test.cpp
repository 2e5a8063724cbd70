#include "engine/system/sdl/x11_window_watch.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

namespace sys::sdl {
namespace {

int lastWordsPipe = -1;

// The game's last words, standing in for its exit saves and the removal of its lock file.
void SayLastWords() {
    const std::string said = "last words of " + std::to_string(getpid()) + "\n";
    (void)!write(lastWordsPipe, said.data(), said.size());
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<size_t>(got));
    return text;
}

// Xlib's handler of a lost connection belongs to the whole process and survives a fork: SDL shows
// its message boxes from a child, which loses its own connection when the server goes. The child
// must end at once, leaving the game's work to the game. Both run in processes of their own here,
// as the handler ends the process it runs in. The handler is installed by the code that installs
// the game's (only Xlib's setters are stand-ins), so that what it knows of the game's process is
// what the game's watch records.
TEST(X11WindowWatch, ALostConnectionEndsAForkedChildWithoutTheGamesLastWords) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    const pid_t game = fork();
    ASSERT_GE(game, 0);
    if (game == 0) {
        close(ends[0]);
        lastWordsPipe = ends[1];
        const X11ConnectionLostHandler connectionLost = WatchX11ConnectionForTests(SayLastWords);
        if (connectionLost == nullptr) _exit(77);
        const pid_t box = fork();
        if (box == 0) {
            connectionLost();
            _exit(99);  // never reached: the handler ends the process
        }
        int status = 0;
        if (box < 0 || waitpid(box, &status, 0) != box) _exit(98);
        const std::string ended =
            "box ended with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + "\n";
        (void)!write(lastWordsPipe, ended.data(), ended.size());
        connectionLost();
        _exit(97);
    }
    close(ends[1]);
    const std::string said = ReadAll(ends[0]);
    close(ends[0]);
    int status = 0;
    ASSERT_EQ(waitpid(game, &status, 0), game);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "SDL is built without its X11 driver";
    EXPECT_EQ(WEXITSTATUS(status), 0) << said;
    EXPECT_EQ(said, "box ended with status 1\nlast words of " + std::to_string(game) + "\n")
        << "the box's process must end at once, and only the game say its last words";
}

// Xlib hands every failed request to the error handler, and its own handler ends the process with
// exit(), which runs the game's global destructors in the middle of a frame and saves nothing. The
// watch keeps every error from it: a window of another program gone before the game's request on
// it (the window manager's frame as it goes away, a drag's source) lets the game go on; the game's
// own window gone marks it gone; anything else ends the game through its close.
TEST(X11WindowWatch, NoXErrorReachesXlibsHandlerAndOnlyAnOtherProgramsWindowGoneLetsTheGameGoOn) {
    constexpr unsigned long kWindow = 0x400002, kFrame = 0x200261;
    constexpr unsigned char kBadWindow = 3, kBadMatch = 8, kBadDrawable = 9, kBadAlloc = 11, kGlxBadDrawable = 170;
    constexpr unsigned char kGetProperty = 20, kTranslateCoords = 40, kSetInputFocus = 42, kCreatePixmap = 53;
    const struct Case {
        const char* name;
        unsigned char code, request;
        unsigned long resource;
        bool windowGone, gameEnds;
    } cases[] = {
        {"the game's window destroyed", kBadWindow, kGetProperty, kWindow, true, false},
        {"the game's window destroyed, drawn into", kBadDrawable, kCreatePixmap, kWindow, true, false},
        {"the game's window destroyed, told by GLX", kGlxBadDrawable, 152, kWindow, true, false},
        {"the window manager's frame gone", kBadWindow, kTranslateCoords, kFrame, false, false},
        {"another program's window gone, drawn into", kBadDrawable, kCreatePixmap, kFrame, false, false},
        {"the game's window in a state that refuses", kBadMatch, kSetInputFocus, kWindow, false, true},
        {"the server out of memory", kBadAlloc, kCreatePixmap, 0, false, true},
        {"an extension's error about another resource", kGlxBadDrawable, 152, kFrame, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const X11ErrorFeed feed = WatchX11ErrorsForTests(kWindow);
        if (feed == nullptr) GTEST_SKIP() << "SDL is built without its X11 driver";
        EXPECT_FALSE(feed(c.code, c.request, c.resource)) << "handed on to Xlib, which ends the process";
        EXPECT_EQ(X11WindowGone(), c.windowGone);
        EXPECT_EQ(X11ErrorEndsGame(), c.gameEnds);
    }
}

// An error that ends the game, met in a box's process (SDL forks one, which keeps Xlib's handlers):
// the process ends at once with status 1, as on a lost connection, running none of the game's
// global destructors; the game, waiting for the box, ends its own way.
TEST(X11WindowWatch, AnErrorThatEndsTheGameEndsAForkedChildAtOnce) {
    const X11ErrorFeed feed = WatchX11ErrorsForTests(0x400002);
    if (feed == nullptr) GTEST_SKIP() << "SDL is built without its X11 driver";
    const pid_t box = fork();
    ASSERT_GE(box, 0);
    if (box == 0) {
        feed(11, 53, 0);  // BadAlloc
        _exit(99);
    }
    int status = 0;
    ASSERT_EQ(waitpid(box, &status, 0), box);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_FALSE(X11ErrorEndsGame()) << "only the box's process met it";
}

}  // namespace
}  // namespace sys::sdl
