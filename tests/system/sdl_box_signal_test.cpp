#include "engine/system/sdl/sdl_box_signal.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>

namespace sys::sdl {
namespace {

std::atomic<int> pendingQuits{0};

// Stands in for SDL's handler: it leaves a pending quit and puts itself back with signal().
void LikeSdl(int number) {
    signal(number, LikeSdl);
    ++pendingQuits;
}

// A handler that wants the signal's details.
void WithDetails(int, siginfo_t* info, void*) {
    if (info != nullptr && info->si_pid == getpid()) ++pendingQuits;
}

bool Readable(int fd) {
    pollfd wait{fd, POLLIN, 0};
    return poll(&wait, 1, 0) == 1;
}

struct Restore {
    int number;
    struct sigaction before;
    ~Restore() { sigaction(number, &before, nullptr); }
};

// While the box is up, each quit signal is noted, wakes the watch and still runs the handler it
// had, also after that handler put itself back over the note; once the box is gone the signal has
// its handler back, as it was.
TEST(QuitSignalsNoted, EachQuitSignalUnderABoxIsNotedAndStillRunsItsHandler) {
    const struct {
        const char* name;
        int number;
        bool details;
    } cases[] = {{"SIGTERM, SDL's way", SIGTERM, false},
                 {"SIGINT, SDL's way", SIGINT, false},
                 {"SIGTERM to a handler of details", SIGTERM, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        struct sigaction handler {};
        if (c.details) {
            handler.sa_sigaction = WithDetails;
            handler.sa_flags = SA_SIGINFO;
        } else {
            handler.sa_handler = LikeSdl;
        }
        Restore restore{c.number, {}};
        ASSERT_EQ(sigaction(c.number, &handler, &restore.before), 0);
        pendingQuits = 0;
        {
            QuitSignalsNoted noted;
            EXPECT_FALSE(noted.Noted());
            ASSERT_GE(noted.WakeDescriptor(), 0);
            EXPECT_FALSE(Readable(noted.WakeDescriptor()));
            for (int round = 1; round <= 2; ++round) {
                SCOPED_TRACE(round);
                raise(c.number);
                EXPECT_TRUE(noted.Noted());
                EXPECT_TRUE(Readable(noted.WakeDescriptor())) << "the watch was not woken";
                noted.Drain();
                EXPECT_FALSE(Readable(noted.WakeDescriptor()));
                EXPECT_EQ(pendingQuits, round) << "the handler the signal had did not run";
            }
        }
        struct sigaction after {};
        ASSERT_EQ(sigaction(c.number, nullptr, &after), 0);
        if (c.details) EXPECT_TRUE(after.sa_sigaction == WithDetails);
        else EXPECT_TRUE(after.sa_handler == LikeSdl);
        EXPECT_EQ(after.sa_flags & SA_SIGINFO, handler.sa_flags & SA_SIGINFO);
        raise(c.number);
        EXPECT_EQ(pendingQuits, 3);
        QuitSignalsNoted next;
        EXPECT_FALSE(next.Noted()) << "a signal after the box counted for the next one";
    }
}

// A signal that comes just as a box goes can leave the note's handler on after it. The next box
// finds it there and keeps what the signal ran before the first: the note still runs SDL's handler
// once, not itself over and over.
TEST(QuitSignalsNoted, AHandlerLeftOnAsTheLastBoxWentStillRunsTheOneBefore) {
    struct sigaction handler {};
    handler.sa_handler = LikeSdl;
    Restore restore{SIGTERM, {}};
    ASSERT_EQ(sigaction(SIGTERM, &handler, &restore.before), 0);
    struct sigaction leftOn {};
    {
        QuitSignalsNoted noted;
        ASSERT_EQ(sigaction(SIGTERM, nullptr, &leftOn), 0);
    }
    ASSERT_EQ(sigaction(SIGTERM, &leftOn, nullptr), 0);
    pendingQuits = 0;
    {
        QuitSignalsNoted noted;
        raise(SIGTERM);
        EXPECT_TRUE(noted.Noted());
        EXPECT_EQ(pendingQuits, 1);
    }
    struct sigaction after {};
    ASSERT_EQ(sigaction(SIGTERM, nullptr, &after), 0);
    EXPECT_TRUE(after.sa_handler == LikeSdl) << "SDL's handler was not given back";
}

// A signal at its default ends the game under a box as anywhere, at once; one ignored is ignored.
// Each runs in a child of its own, which the default ends.
TEST(QuitSignalsNoted, ASignalAtItsDefaultOrIgnoredIsLeftSo) {
    for (const auto disposition : {SIG_DFL, SIG_IGN}) {
        SCOPED_TRACE(disposition == SIG_DFL ? "default" : "ignored");
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal(SIGTERM, disposition);
            QuitSignalsNoted noted;
            raise(SIGTERM);
            _exit(noted.Noted() ? 1 : 0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        if (disposition == SIG_DFL) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << "status " << status;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
        }
    }
}

}  // namespace
}  // namespace sys::sdl
