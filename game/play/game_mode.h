#pragma once

#include <cstdint>

// What the game in progress is doing; the frame loop runs the work of this mode every frame.
enum class GameMode : uint32_t {
    None = 0,         // no game
    Playing = 1,      // a level in play (set by the game set-up)
    LevelEditor = 2,  // the level editor
    Ending = 4,       // the ending sequence after a package's last level
};

extern GameMode gameMode;
