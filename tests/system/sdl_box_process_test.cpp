#include "engine/system/sdl/sdl_box_process.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <future>
#include <thread>

namespace sys::sdl {
namespace {

// A child that waits until it is ended; -1 when none could be started.
pid_t StartWaitingChild() {
    const pid_t child = fork();
    if (child == 0) {
        for (;;) pause();
    }
    return child;
}

bool StillRuns(pid_t child) {
    int status = 0;
    return waitpid(child, &status, WNOHANG) == 0;
}

void EndChild(pid_t child) {
    if (child <= 0) return;
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
}

// The box is shown on a thread that has a child of its own already, while another thread has one
// too (the Tell a friend worker's opener): only the child that the box's thread starts once the box
// is on its way is ended, with SIGKILL, and before it comes nothing is.
TEST(BoxProcess, OnlyTheChildThatTheBoxesThreadStartsForItIsEnded) {
    pid_t older = -1, box = -1;
    std::promise<BoxProcess*> ready;
    std::promise<void> startBox, boxStarted, done;
    std::thread showing([&] {
        older = StartWaitingChild();
        BoxProcess process;
        ready.set_value(&process);
        startBox.get_future().wait();
        box = StartWaitingChild();
        boxStarted.set_value();
        done.get_future().wait();
    });
    BoxProcess* process = ready.get_future().get();
    const pid_t others = StartWaitingChild();
    ASSERT_GT(others, 0);
    ASSERT_GT(older, 0);
    EXPECT_FALSE(process->End()) << "something was ended before the box came";

    startBox.set_value();
    boxStarted.get_future().wait();
    ASSERT_GT(box, 0);
    EXPECT_TRUE(process->End());
    int status = 0;
    EXPECT_EQ(waitpid(box, &status, 0), box);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_TRUE(StillRuns(older)) << "the box's thread's older child was ended";
    EXPECT_TRUE(StillRuns(others)) << "another thread's child was ended";
    EXPECT_FALSE(process->End()) << "the box, once reaped, is ended again";

    done.set_value();
    showing.join();
    EndChild(older);
    EndChild(others);
}

}  // namespace
}  // namespace sys::sdl
