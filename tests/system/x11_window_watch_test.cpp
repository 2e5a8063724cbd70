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

}  // namespace
}  // namespace sys::sdl
