#pragma once

#include <cstdint>

// The game's own reaction to keys and the stylus while a game is shown: the held-key table,
// steering and placing the paddle, the action button, the retry request after a lost level, the
// cheat console and the background style. The application's input routing hands every key outside
// the title and pause menus and every pointer event of the playing screen to these handlers.

inline constexpr int kKeyStateSize = 256;
inline constexpr int kConsoleLineSize = 64;  // at most 63 characters and a terminating zero

extern uint8_t keyState[kKeyStateSize];     // 1 while the key with that code is held
extern char consoleLine[kConsoleLineSize];  // the console's input line
extern uint8_t pointerButtons[3];           // [0] the stylus (left button) is down, [2] the right button
extern uint8_t cursorShown;                 // the cursor's visibility as last set
// Seconds since the last pointer event: the game frame counts it up, the front end's pointer
// handlers set it back to 0.
extern float pointerIdleTime;

// Whether the key with this code is held; codes outside the table are never held.
bool IsKeyHeld(int32_t key);
// The key bound to an action of the key map, or -1 when the action is unbound or unknown.
int32_t GetActionKey(int32_t action);

int32_t HandleGameKeyDown(int32_t key);
int32_t HandleGameKeyUp(int32_t key);

// A pointer event in screen pixels: kind 0 left down, 1 left up, 4 right down, 5 right up, 6 move
// (the values of the application's PointerEvent). True when the event was used up.
struct GamePointerEvent {
    int32_t x = 0;
    int32_t y = 0;
    int32_t kind = 0;
};
bool HandleGameStylus(const GamePointerEvent& event);

// Runs one console line as a word (the line is not cleared).
void RunConsoleWord(const char* line);

// The cursor lies inside the main window (right and bottom edges excluded).
bool IsCursorInWindow();
// When the main window is active, the cursor moves to the centre of its client area.
void CenterCursor();
// Shows or hides the cursor, only when the state changes; hiding also centres it. The previous state.
bool ShowGameCursor(bool show);

// Empties the held keys, the console line and the pointer buttons (every game set-up does).
void ClearGameInput();
// Lets go of every held key as its release would, without the release's action: the paddle stops
// when it was being steered, and a held action key no longer fires. The pause menu does this on
// opening, since the releases that come while it is shown reach nobody.
void ReleaseHeldKeys();
