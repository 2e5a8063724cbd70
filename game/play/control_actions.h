#pragma once

#include <cstdint>

// The actions of the key map (`controls`), by index: the index is an action's identity in
// "controls.dat", in game input and on the controls screen.
namespace ControlAction {
inline constexpr int32_t Action = 0;  // launch, fire; GAMES screen start
inline constexpr int32_t Left = 1;    // steer left; GAMES screen previous
inline constexpr int32_t Up = 2;      // GAMES screen next level
inline constexpr int32_t Right = 3;   // steer right; GAMES screen next
inline constexpr int32_t Down = 4;    // game action; GAMES screen previous level
inline constexpr int32_t JumpLeft = 5;
inline constexpr int32_t JumpRight = 6;
inline constexpr int32_t Fast = 7;
inline constexpr int32_t Back = 8;  // back, pause
inline constexpr int32_t GameInput9 = 9;
inline constexpr int32_t Minimise = 10;
inline constexpr int32_t ScreenshotJpeg = 11;
inline constexpr int32_t ScreenshotBmp = 12;
// "Spare key 1" on the controls screen: no action reads its key. controls.dat stores a key for
// every index, so the slot stays where the file has it.
inline constexpr int32_t SpareSlot = 13;
inline constexpr int32_t Help = 14;
inline constexpr int32_t MusicOnOff = 15;
inline constexpr int32_t Swallowed = 16;  // its key does nothing and goes no further
inline constexpr int32_t NextTrack = 17;
inline constexpr int32_t Count = 18;
}  // namespace ControlAction

// Whether key is the one bound to the action. An unbound action (-1) never matches: key codes are
// 0 to 255.
bool IsActionKey(int32_t action, int32_t key);

// Fills the key map with every action under its display name and its default key; a device without
// a touch screen gets its own defaults for the action and back keys.
void BindDefaultControls(bool keypadDevice);
