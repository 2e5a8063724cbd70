#pragma once

#include <sys/types.h>

// SDL shows an X11 message box from a child process that the showing thread forks and then waits
// for; the box returns, as not shown, once that process ends. The game has other children, started
// by other threads (the Tell a friend worker's opener, say): only the box's own process may be ended
// for the box, so it is told apart as a child of the showing thread that was not there before.
namespace sys::sdl {

class BoxProcess {
public:
    // On the thread about to show the box: the children it has already started are not the box.
    BoxProcess();

    // From any thread: ends the processes that the showing thread started since, with SIGKILL (SDL's
    // box keeps SDL's handler of SIGTERM, which only notes it). False while there is none yet (the
    // box is not forked yet, or runs without a process of its own), or when the children could not
    // be read, now or at the start, and none can be told for sure.
    bool End() const;

private:
    static constexpr int kMostChildren = 64;

    pid_t thread_;
    pid_t before_[kMostChildren];
    int beforeCount_ = 0;
    bool known_ = false;
};

}  // namespace sys::sdl
