/*
 * Turns one SDL key event's key code and scan code into the game's 16-bit key code. The key code,
 * which follows the keyboard layout, is tried first: letters, digits and F1 to F12 by arithmetic,
 * the others through a table. Only when it matches nothing does the scan code, which names the
 * key's place on the board, decide in the same way. The tables are constant and nothing is
 * remembered between calls, so the order of calls doesn't matter.
 */
#include "engine/system/sdl/sdl_desktop_keys.h"

#include <SDL.h>

#include "engine/system/keys.h"

namespace sys {
namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int16_t code;
};

// Searched from the top by SDL key code, which appears once per row; several rows may share a game
// code, as both Shift keys do.
constexpr KeyPair kKeys[] = {
    // The handheld's buttons.
    {SDLK_SPACE, key::PrimaryButton},
    {SDLK_HOME, key::JumpLeftButton},
    {SDLK_END, key::JumpRightButton},
    {SDLK_ESCAPE, key::BackButton},
    {SDLK_LALT, key::FastButton},
    {SDLK_KP_ENTER, key::ActionButton},
    // Editing and control keys.
    {SDLK_BACKSPACE, key::Backspace},
    {SDLK_TAB, key::Tab},
    {SDLK_RETURN, key::Enter},
    {SDLK_RETURN2, key::Enter},
    {SDLK_LSHIFT, key::Shift},
    {SDLK_RSHIFT, key::Shift},
    {SDLK_LCTRL, key::Control},
    {SDLK_RCTRL, key::Control},
    {SDLK_RALT, key::Alt},
    {SDLK_PAUSE, 19},
    {SDLK_CAPSLOCK, key::CapsLock},
    {SDLK_PAGEUP, key::PageUp},
    {SDLK_PAGEDOWN, key::PageDown},
    {SDLK_LEFT, key::Left},
    {SDLK_UP, key::Up},
    {SDLK_RIGHT, key::Right},
    {SDLK_DOWN, key::Down},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, 45},
    {SDLK_DELETE, key::Delete},
    {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},
    {SDLK_NUMLOCKCLEAR, 144},
    {SDLK_SCROLLLOCK, 145},
    // The numeric keypad.
    {SDLK_KP_0, key::Numpad0 + 0},
    {SDLK_KP_1, key::Numpad0 + 1},
    {SDLK_KP_2, key::Numpad0 + 2},
    {SDLK_KP_3, key::Numpad0 + 3},
    {SDLK_KP_4, key::Numpad0 + 4},
    {SDLK_KP_5, key::Numpad0 + 5},
    {SDLK_KP_6, key::Numpad0 + 6},
    {SDLK_KP_7, key::Numpad0 + 7},
    {SDLK_KP_8, key::Numpad0 + 8},
    {SDLK_KP_9, key::Numpad0 + 9},
    {SDLK_KP_MULTIPLY, 106},
    {SDLK_KP_PLUS, 107},
    {SDLK_KP_COMMA, 108},
    {SDLK_KP_MINUS, 109},
    {SDLK_KP_PERIOD, 110},
    {SDLK_KP_DIVIDE, 111},
    // Punctuation on a US layout.
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, 219},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, 221},
    {SDLK_QUOTE, 222},
};

// Kept apart from KeyPair because SDL numbers key codes and scan codes differently: a value of one
// must not be looked up among the other.
struct ScanPair {
    SDL_Scancode sdl;
    int16_t code;
};

// Punctuation keys whose character the layout changes (a German keyboard's ö sits where ';' is on a US one).
constexpr ScanPair kPunctuationPositions[] = {
    {SDL_SCANCODE_SEMICOLON, 186},    {SDL_SCANCODE_EQUALS, 187},      {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_MINUS, 189},        {SDL_SCANCODE_PERIOD, 190},      {SDL_SCANCODE_SLASH, 191},
    {SDL_SCANCODE_GRAVE, 192},        {SDL_SCANCODE_LEFTBRACKET, 219}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_APOSTROPHE, 222},  {SDL_SCANCODE_NONUSBACKSLASH, 226},
};

}  // namespace

int16_t DesktopKeyCode(int32_t sdlKeycode, int32_t sdlScancode) {
    // SDL's letter key codes are the lower-case characters in order, so SDLK_c gives LetterA + 2
    // wherever the layout puts C.
    if (sdlKeycode >= SDLK_a && sdlKeycode <= SDLK_z) return static_cast<int16_t>(key::LetterA + (sdlKeycode - SDLK_a));
    if (sdlKeycode >= SDLK_0 && sdlKeycode <= SDLK_9) return static_cast<int16_t>(key::Digit0 + (sdlKeycode - SDLK_0));
    if (sdlKeycode >= SDLK_F1 && sdlKeycode <= SDLK_F12) return static_cast<int16_t>(key::F1 + (sdlKeycode - SDLK_F1));
    for (const KeyPair& pair : kKeys) {
        if (pair.sdl == sdlKeycode) return pair.code;
    }
    // A layout without Latin letters or with symbols on the digit row: go by the key's position.
    if (sdlScancode >= SDL_SCANCODE_A && sdlScancode <= SDL_SCANCODE_Z) {
        // On a Russian layout the key at A's place gives a Cyrillic letter, which matches nothing
        // above; its position still makes it LetterA.
        return static_cast<int16_t>(key::LetterA + (sdlScancode - SDL_SCANCODE_A));
    }
    if (sdlScancode >= SDL_SCANCODE_1 && sdlScancode <= SDL_SCANCODE_9) {
        // Scan codes run from 1 to 9 with 0 after them, unlike the characters, hence the 1 added
        // here and the separate test for 0: SDL_SCANCODE_3 gives Digit0 + 1 + 2.
        return static_cast<int16_t>(key::Digit0 + 1 + (sdlScancode - SDL_SCANCODE_1));
    }
    if (sdlScancode == SDL_SCANCODE_0) return key::Digit0;
    // The German ö key has no row in kKeys, so its place gives 186. Code 226 comes only from this
    // table.
    for (const ScanPair& pair : kPunctuationPositions) {
        if (pair.sdl == sdlScancode) return pair.code;
    }
    // F13, for one, ends here: it is outside each range and in neither table.
    return 0;
}

}  // namespace sys
