#pragma once

#include <pthread.h>
#include <semaphore.h>

#include "engine/system/sdl/sdl_box_process.h"
#include "engine/system/sdl/sdl_box_signal.h"
#include "engine/system/sdl/x11_box_ping.h"

struct SDL_Window;

// What keeps a desktop answered while the game waits in a message box: a thread beside the box
// answers the window manager's pings on the game's connection, and ends the box's process when a
// quit signal comes meanwhile, so that the box returns and SDL's quit ends the game with its saves.
// The box itself stays on the thread that made the window, as SDL wants it.
namespace sys::sdl {

class BoxWatch {
public:
    // On the thread that shows the box, just before; `window` is the game's (null: none yet).
    explicit BoxWatch(SDL_Window* window);
    // Stops the watch (Stop).
    ~BoxWatch();
    BoxWatch(const BoxWatch&) = delete;
    BoxWatch& operator=(const BoxWatch&) = delete;

    // Once the box has returned, before its answer goes back to the game: the thread is stopped,
    // and nothing reads the connection any more. True when a quit signal ended the box.
    bool Stop();
    // Whether SIGTERM or SIGINT came since the watch was made.
    bool QuitNoted() const { return signals_.Noted(); }

private:
    static void* Run(void* self);
    void Watch();

    QuitSignalsNoted signals_;
    BoxProcess process_;
    X11PingAnswers pings_;
    bool answersPings_ = false;
    int stopRead_ = -1;
    int stopWrite_ = -1;
    pthread_t thread_{};
    sem_t started_{};  // posted by the thread once it runs the watch's own code
    bool running_ = false;
    bool ended_ = false;  // written by the thread, read once it is joined
};

}  // namespace sys::sdl
