#pragma once

#include <cstdint>

// The pages of App::menu, by their index in the menu: the title menu is page 0 and the pause
// menu page 5; every other page is reached from one of those.
enum class MenuPage : int32_t {
    Title = 0,
    Options = 1,
    Display = 2,
    Sound = 3,
    Misc = 4,
    Pause = 5,
    Extras = 6,
    Controls = 7,
    Effects = 8,
    Gameplay = 9,
    Performance = 10,
};
