#pragma once

// The game in-process without a window, playing whole levels of a built-in package the way a
// player would: the console's "auto" keeps the balls in play, the pointer keeps the paddle under
// the lowest ball, and the action key starts play, makes new balls and fires the brick blaster.
// Every frame advances the clock by exactly 1/60 s, and every level starts from a seed of its own,
// so a level plays the same however many levels ran before it.

#include <cstdint>
#include <string>

#include "engine/system/fake/fake_clock.h"
#include "engine/system/fake/fake_sound_library.h"
#include "engine/system/fake/fake_window.h"
#include "engine/system/memory_registry.h"
#include "engine/system/service.h"

namespace playtest {

inline constexpr int kFramesPerSecond = 60;

// How one level went.
struct LevelRun {
    int index = 0;
    std::string name;  // the level's file name in the package
    bool won = false;
    int frames = 0;      // frames played until the level was won, or the bound
    uint32_t score = 0;  // the level's points when it ended
    // Why the level was not won: lost, left the game, or the bricks still standing at the bound.
    std::string failure;
};

class PlaytestSession {
public:
    // Sets up the screen (640 by 480), the file system on the data package at packagePath, the
    // fake services, the default settings and controls and the fonts. Check Ready().
    explicit PlaytestSession(const std::string& packagePath);
    ~PlaytestSession();
    PlaytestSession(const PlaytestSession&) = delete;
    PlaytestSession& operator=(const PlaytestSession&) = delete;

    bool Ready() const { return error_.empty(); }
    const std::string& Error() const { return error_; }

    // A fresh saved game whose only package is this one. False when the package cannot be read.
    bool UsePackage(const char* package);
    int LevelCount() const;

    // Sets the level up as the next level of the package and plays it for at most maxFrames.
    LevelRun PlayLevel(int index, int maxFrames);

private:
    void Press(int32_t key);
    void TypeConsoleWord(const char* word);
    void FollowLowestBall();
    bool WantsAction() const;
    void RunFrame();

    std::string error_;
    std::string folder_;  // the program folder: the package linked in, the save folder inside
    uint32_t followSeed_ = 1;
    float followOffset_ = 0.0f;
    uint16_t lastPaddleHits_ = 0;
    int frame_ = 0;

    sys::ManualClock clock_;
    sys::ScopedService<sys::Clock> useClock_{clock_};
    sys::FakeSoundLibrary sounds_;
    sys::ScopedService<sys::SoundLibrary> useSounds_{sounds_};
    sys::FakeWindowSystem windows_;
    sys::ScopedService<sys::WindowSystem> useWindows_{windows_};
    sys::MemoryRegistry registry_;
    sys::ScopedService<sys::Registry> useRegistry_{registry_};
};

// Frames as seconds of game time.
inline double FramesToSeconds(int frames) { return static_cast<double>(frames) / kFramesPerSecond; }

}  // namespace playtest
