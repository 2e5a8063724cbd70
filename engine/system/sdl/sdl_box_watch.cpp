#include "engine/system/sdl/sdl_box_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "engine/system/sdl/sdl_window.h"

namespace sys::sdl {
namespace {

// A ping waits up to this long in Xlib's queue when the game's own thread read it there (SDL's
// steps around the box reach the server too) and no more comes off the connection to wake the
// watch. Window managers wait about five seconds.
constexpr int kQueueLookMs = 500;
// How often a quit signal that came before SDL forked the box looks for its process again.
constexpr int kBoxLookMs = 20;

// SDL forks the box's process while the watch runs. A fork copies whatever lock another thread holds
// at that moment into the child, held for ever there: the allocator's, Xlib's. The box's process
// then hangs on its first allocation (seen with the address sanitizer's allocator, which has no
// handler of forks), and the game with it. So a fork waits for the watch's step at work to end, and
// the watch steps only outside forks; its thread's own start is waited for before the box comes.
pthread_mutex_t watchStep = PTHREAD_MUTEX_INITIALIZER;
void TakeStep() { pthread_mutex_lock(&watchStep); }
void LeaveStep() { pthread_mutex_unlock(&watchStep); }

bool GuardForks() {
    static const bool guarded = pthread_atfork(TakeStep, LeaveStep, LeaveStep) == 0;
    return guarded;
}

}  // namespace

BoxWatch::BoxWatch(SDL_Window* window) {
    answersPings_ = pings_.Open(window);
    int ends[2];
    if (pipe2(ends, O_CLOEXEC) != 0) {
        std::fprintf(stderr, "[message box] nothing answers the desktop while the box or dialog is up: %s\n",
                     std::strerror(errno));
        return;
    }
    stopRead_ = ends[0];
    stopWrite_ = ends[1];
    if (!GuardForks() || sem_init(&started_, 0, 0) != 0) {
        std::fprintf(stderr, "[message box] nothing answers the desktop while the box or dialog is up: %s\n",
                     std::strerror(errno));
        return;
    }
    // The watch takes no signal: the quit signals are handled on the game's other threads, and
    // their handler wakes the watch.
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);
    const int made = pthread_create(&thread_, nullptr, Run, this);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    running_ = made == 0;
    while (running_ && sem_wait(&started_) != 0 && errno == EINTR) {
    }
    sem_destroy(&started_);
    if (!running_)
        std::fprintf(stderr, "[message box] nothing answers the desktop while the box or dialog is up: %s\n",
                     std::strerror(made));
}

BoxWatch::~BoxWatch() { Stop(); }

bool BoxWatch::Stop() {
    if (running_) {
        const char byte = 1;
        while (write(stopWrite_, &byte, 1) < 0 && errno == EINTR) {
        }
        pthread_join(thread_, nullptr);
        running_ = false;
    }
    if (stopRead_ >= 0) close(stopRead_);
    if (stopWrite_ >= 0) close(stopWrite_);
    stopRead_ = stopWrite_ = -1;
    return ended_;
}

void* BoxWatch::Run(void* self) {
    auto* watch = static_cast<BoxWatch*>(self);
    sem_post(&watch->started_);
    watch->Watch();
    return nullptr;
}

void BoxWatch::Watch() {
    bool connection = answersPings_;
    int timeoutMs = 0;  // the pings already queued are answered at once
    for (;;) {
        pollfd waits[3] = {{stopRead_, POLLIN, 0},
                           {signals_.WakeDescriptor(), POLLIN, 0},
                           {connection ? pings_.Descriptor() : -1, POLLIN, 0}};
        if (poll(waits, 3, timeoutMs) < 0 && errno != EINTR) break;
        if (waits[0].revents != 0) break;
        TakeStep();
        if (waits[1].revents != 0) signals_.Drain();
        // A connection that the server closed is left for the game's own thread to meet: Xlib runs
        // its handler of a lost connection, the game's last words, on the thread that meets it, and
        // they are that thread's work (the other waits on the connection's lock meanwhile).
        if ((waits[2].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) connection = false;
        if (connection) pings_.Answer();
        if (signals_.Noted() && !ended_) ended_ = process_.End();
        timeoutMs = signals_.Noted() && !ended_ ? kBoxLookMs : kQueueLookMs;
        LeaveStep();
    }
}

DialogWatch::DialogWatch() : watch_(new (std::nothrow) BoxWatch(MainSdlWindow())) {}

DialogWatch::~DialogWatch() { delete watch_; }

bool DialogWatch::Stop() { return watch_ != nullptr && watch_->Stop(); }

bool DialogWatch::QuitNoted() const { return watch_ != nullptr && watch_->QuitNoted(); }

}  // namespace sys::sdl
