#pragma once

#include <cstdint>

#include "game/base/virtual_screen.h"

// The virtual screen over a whole screen of width by height, as the display set-up lays it out
// without the play-area zoom.
inline void UseWholeScreen(int32_t width, int32_t height) {
    screenWidth = width;
    screenHeight = height;
    playAreaWidth = static_cast<float>(width);
    playAreaHeight = static_cast<float>(height);
}
