#include "engine/system/sdl/sdl_box_signal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace sys::sdl {
namespace {

constexpr int kQuitSignals[] = {SIGTERM, SIGINT};
constexpr int kCount = sizeof kQuitSignals / sizeof kQuitSignals[0];

struct Handled {
    bool takenOver = false;
    struct sigaction before {};  // what the signal had; this file's handler runs it
    struct sigaction ours {};
};
Handled handled[kCount];

// Read by the handler, which may run on any thread: lock-free atomics and a pipe are all it touches.
std::atomic<bool> active{false};
std::atomic<bool> noted{false};
int wakeRead = -1;
int wakeWrite = -1;

int IndexOf(int signal) {
    for (int i = 0; i < kCount; ++i) {
        if (kQuitSignals[i] == signal) return i;
    }
    return -1;
}

bool IsAFunction(const struct sigaction& action) {
    if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void OnQuitSignal(int signal, siginfo_t* info, void* context) {
    const int savedErrno = errno;
    const int i = IndexOf(signal);
    // SDL's box, a forked child of the game, keeps this handler too: what it notes is its own, and
    // a byte it writes only wakes the game's watch, which finds nothing noted.
    if (active.load()) {
        noted.store(true);
        if (wakeWrite >= 0) {
            const char byte = 1;
            (void)!write(wakeWrite, &byte, 1);
        }
    }
    if (i >= 0) {
        const struct sigaction& before = handled[i].before;
        if ((before.sa_flags & SA_SIGINFO) != 0) before.sa_sigaction(signal, info, context);
        else before.sa_handler(signal);
        // SDL's handler puts itself back with signal(), over this one: while the box is up this one
        // goes back on top, so that the next signal is noted too.
        if (active.load()) sigaction(signal, &handled[i].ours, nullptr);
    }
    errno = savedErrno;
}

bool IsOurs(const struct sigaction& action) {
    return (action.sa_flags & SA_SIGINFO) != 0 && action.sa_sigaction == OnQuitSignal;
}

}  // namespace

QuitSignalsNoted::QuitSignalsNoted() {
    if (wakeRead < 0) {
        int ends[2];
        // Close-on-exec: no program that the game starts keeps it.
        if (pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
            wakeRead = ends[0];
            wakeWrite = ends[1];
        }
    }
    Drain();
    noted.store(false);
    active.store(true);
    for (int i = 0; i < kCount; ++i) {
        Handled& h = handled[i];
        h.takenOver = false;
        struct sigaction current {};
        if (sigaction(kQuitSignals[i], nullptr, &current) != 0) continue;
        // Left on by a signal that came as the last box went: what it ran before is still known.
        if (IsOurs(current)) {
            h.takenOver = true;
            continue;
        }
        if (!IsAFunction(current)) continue;
        h.before = current;
        h.ours = current;
        h.ours.sa_flags = (current.sa_flags | SA_SIGINFO) & ~SA_RESETHAND;
        h.ours.sa_sigaction = OnQuitSignal;
        for (const int other : kQuitSignals) sigaddset(&h.ours.sa_mask, other);
        h.takenOver = sigaction(kQuitSignals[i], &h.ours, nullptr) == 0;
    }
}

QuitSignalsNoted::~QuitSignalsNoted() {
    active.store(false);
    for (int i = 0; i < kCount; ++i) {
        if (handled[i].takenOver) sigaction(kQuitSignals[i], &handled[i].before, nullptr);
        handled[i].takenOver = false;
    }
}

bool QuitSignalsNoted::Noted() const { return noted.load(); }

int QuitSignalsNoted::WakeDescriptor() const { return wakeRead; }

void QuitSignalsNoted::Drain() const {
    if (wakeRead < 0) return;
    char bytes[64];
    while (read(wakeRead, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace sys::sdl
