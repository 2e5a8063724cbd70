#pragma once

#include <cstdint>

// The desktop keyboard as the game's key codes (keys.h): the keys that stand for the handheld's
// buttons (Space 193, Home 194, End 195, Escape 196, Left Alt 197, keypad Enter 134), every other
// key as its Windows virtual-key code. Letter, digit and punctuation keys that the keyboard layout
// gives another character go by their position instead.
namespace sys {

// SDL's key code and scan code of a key; 0 for a key the game has no code for.
int16_t DesktopKeyCode(int32_t sdlKeycode, int32_t sdlScancode);

}  // namespace sys
