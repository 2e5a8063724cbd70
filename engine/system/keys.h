#pragma once

#include <cstdint>

// Key codes as the game sees them: the handheld's hardware buttons and the desktop keyboard's keys
// as Windows virtual-key codes (which is what the key bindings, the key-name table and the
// language texts were written for).
namespace sys::key {

constexpr int16_t Backspace = 8;
constexpr int16_t Tab = 9;
constexpr int16_t Enter = 13;
constexpr int16_t Shift = 16;
constexpr int16_t Control = 17;
constexpr int16_t Alt = 18;
constexpr int16_t CapsLock = 20;
constexpr int16_t Escape = 27;
constexpr int16_t Space = 32;
constexpr int16_t PageUp = 33;
constexpr int16_t PageDown = 34;
constexpr int16_t End = 35;
constexpr int16_t Home = 36;
constexpr int16_t Left = 37;
constexpr int16_t Up = 38;
constexpr int16_t Right = 39;
constexpr int16_t Down = 40;
constexpr int16_t Delete = 46;
constexpr int16_t Digit0 = 48;   // '0'..'9' are 48..57
constexpr int16_t LetterA = 65;  // 'A'..'Z' are 65..90
constexpr int16_t Numpad0 = 96;  // numpad 0..9 are 96..105, then * + separator - . / (106..111)
constexpr int16_t F1 = 112;      // F1..F12 are 112..123
constexpr int16_t F10 = 121;
constexpr int16_t F12 = 123;

// The handheld's buttons, and the desktop keys that stand for them.
constexpr int16_t ActionButton = 134;     // keypad Enter
constexpr int16_t PrimaryButton = 193;    // Space
constexpr int16_t JumpLeftButton = 194;   // Home
constexpr int16_t JumpRightButton = 195;  // End
constexpr int16_t BackButton = 196;       // Escape
constexpr int16_t FastButton = 197;       // Left Alt

}  // namespace sys::key
