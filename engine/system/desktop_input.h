#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

// The one road from what the player does at the desktop to the window's messages, taken by SDL's
// events and by scripts alike: keys by the game's code (sdl/sdl_desktop_keys.h) and points of the logical
// picture go in; device keys and device points come out (device.h), as the framework expects them.
namespace sys {

class DesktopInput {
public:
    using Post = std::function<void(uint32_t message, uint64_t wParam, int64_t lParam)>;
    explicit DesktopInput(Post post) : post_(std::move(post)) {}

    // Whether double clicks arrive as their own messages (the window class asked for them).
    void SetDoubleClicks(bool on) { doubleClicks_ = on; }

    // A key as the player pressed it. Every key is a key message, also while Alt is held; only
    // F10 comes as the system-key message. Going down, Backspace, Enter (either) and Escape also
    // type their character (8, 13, 27).
    void Key(int16_t code, bool down);
    // Typed characters, Windows-1252; control characters are not typed this way.
    void Text(std::string_view characters);
    // Points of the logical picture; points outside it are moved onto its edge.
    void PointerMove(int x, int y);
    // Button 1 left (the stylus), 2 middle, 3 right. A second click in quick succession
    // (doubleClick) comes as the double-click message when those were asked for.
    void Button(int x, int y, int button, bool down, bool doubleClick);
    // Wheel notches, positive away from the player: 120 per notch, at the pointer's last point.
    void Wheel(int notches);

private:
    int64_t DevicePoint(int x, int y);

    Post post_;
    bool doubleClicks_ = false;
    int64_t lastPoint_ = 0;
};

}  // namespace sys
