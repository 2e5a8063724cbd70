/*
 * Turns key, text, pointer and wheel input into window messages and hands each one straight to the
 * post callback. Keys and points first pass through the device's current rotation, while
 * characters go out as they are. Pointer moves and button events also store their device point,
 * which a wheel turn reuses because it brings no position.
 */
#include "engine/system/desktop_input.h"

#include "engine/system/device.h"
#include "engine/system/keys.h"
#include "engine/system/messages.h"

namespace sys {
namespace {

// The character a key types by itself, or 0.
int CharacterOfKey(int16_t code) {
    switch (code) {
        case key::Backspace: return 8;
        case key::Enter:
        case key::ActionButton: return 13;
        case key::Escape:
        case key::BackButton: return 27;
        default: return 0;
    }
}

}  // namespace

void DesktopInput::Key(int16_t code, bool down) {
    if (code <= 0) return;
    const int16_t deviceCode = TheDevice().ViewKeyToDevice(code);
    uint32_t message;
    if (code == key::F10) message = down ? msg::SysKeyDown : msg::SysKeyUp;
    else message = down ? msg::KeyDown : msg::KeyUp;
    post_(message, static_cast<uint64_t>(static_cast<uint16_t>(deviceCode)), 0);
    const int character = CharacterOfKey(code);
    // Posted after the key-down message and looked up by the unturned code; releases type nothing.
    if (down && character != 0) post_(msg::Char, static_cast<uint64_t>(character), 0);
}

void DesktopInput::Text(std::string_view characters) {
    for (char c : characters) {
        // Without the unsigned step, Windows-1252 letters above 127 could turn negative and be
        // dropped as control characters.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127) continue;
        post_(msg::Char, byte, 0);
    }
}

int64_t DesktopInput::DevicePoint(int x, int y) {
    const Device& device = TheDevice();
    const int w = device.ViewWidth();
    const int h = device.ViewHeight();
    // In a view 640 wide, x = 700 becomes 639 and x = -5 becomes 0.
    x = x < 0 ? 0 : (x >= w ? w - 1 : x);
    y = y < 0 ? 0 : (y >= h ? h - 1 : y);
    int deviceX = 0, deviceY = 0;
    device.ViewPointToDevice(x, y, deviceX, deviceY);
    lastPoint_ = MakePointParam(deviceX, deviceY);
    return lastPoint_;
}

void DesktopInput::PointerMove(int x, int y) { post_(msg::MouseMove, 0, DevicePoint(x, y)); }

void DesktopInput::Button(int x, int y, int button, bool down, bool doubleClick) {
    uint32_t message;
    // A release stays a plain up message, even with doubleClick set.
    const bool asDouble = down && doubleClick && doubleClicks_;
    switch (button) {
        case 1: message = asDouble ? msg::LButtonDoubleClick : (down ? msg::LButtonDown : msg::LButtonUp); break;
        case 2: message = asDouble ? msg::MButtonDoubleClick : (down ? msg::MButtonDown : msg::MButtonUp); break;
        case 3: message = asDouble ? msg::RButtonDoubleClick : (down ? msg::RButtonDown : msg::RButtonUp); break;
        // Leaves before DevicePoint runs, so an unknown button does not move the stored point.
        default: return;
    }
    post_(message, 0, DevicePoint(x, y));
}

void DesktopInput::Wheel(int notches) {
    if (notches == 0) return;
    // Two notches towards the player give -240; before any pointer event the point is still 0.
    post_(msg::MouseWheel, MakeWheelParam(notches * 120), lastPoint_);
}

}  // namespace sys
