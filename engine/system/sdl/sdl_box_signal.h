#pragma once

// SDL turns SIGTERM and SIGINT into its quit event only when its events are next pumped (its
// handler leaves a pending quit that SDL_PumpEvents sends), and nobody pumps them while a message
// box is up: a desktop's End Process would wait for the player to answer the box. While one of
// these objects lives, the box's time, those signals are noted here too, and still run the handler
// they had, so that SDL's quit is waiting once the box is gone.
namespace sys::sdl {

class QuitSignalsNoted {
public:
    // On the thread that shows the box, before it is shown. A signal handled by a function (SDL's
    // handler) is taken over; one at its default or ignored is left so: it ends the game, or leaves
    // it be, under a box as anywhere else.
    QuitSignalsNoted();
    // Gives each signal back the handler it had.
    ~QuitSignalsNoted();
    QuitSignalsNoted(const QuitSignalsNoted&) = delete;
    QuitSignalsNoted& operator=(const QuitSignalsNoted&) = delete;

    // True once SIGTERM or SIGINT reached this process since the object was made.
    bool Noted() const;
    // Readable once one was noted (each signal writes a byte), for a thread that polls; -1 when no
    // pipe could be made, and then only Noted() tells.
    int WakeDescriptor() const;
    // Reads away what the signals wrote.
    void Drain() const;
};

}  // namespace sys::sdl
