#pragma once

#include <cstdint>

// The framework's window messages. The numbers follow the desktop convention that the rest of the
// engine was written against, so that wParam and lParam carry what they always carried: the key
// code in wParam, a point as two signed 16-bit halves of lParam (x low, y high), the wheel delta in
// the high word of wParam (120 per notch).
namespace sys {

// A window of the program. There is one main window; message boxes count as windows it owns.
using WindowId = uint32_t;
constexpr WindowId kNoWindow = 0;

struct Message {
    WindowId window = kNoWindow;
    uint32_t id = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

namespace msg {
constexpr uint32_t Create = 0x0001;  // lParam: const CreateParams*
constexpr uint32_t Destroy = 0x0002;
constexpr uint32_t Size = 0x0005;      // wParam: a sizeKind value
constexpr uint32_t Activate = 0x0006;  // low word of wParam: an activation value; lParam: the other window
constexpr uint32_t Paint = 0x000F;
constexpr uint32_t Close = 0x0010;  // wParam: a closeKind value
constexpr uint32_t Quit = 0x0012;
constexpr uint32_t EraseBackground = 0x0014;
constexpr uint32_t KeyDown = 0x0100;  // wParam: key code
constexpr uint32_t KeyUp = 0x0101;
constexpr uint32_t Char = 0x0102;        // wParam: a Windows-1252 character (8 Backspace, 13 Enter, 27 Escape)
constexpr uint32_t SysKeyDown = 0x0104;  // only F10 arrives this way
constexpr uint32_t SysKeyUp = 0x0105;
constexpr uint32_t MouseMove = 0x0200;  // lParam: the device point
constexpr uint32_t LButtonDown = 0x0201;
constexpr uint32_t LButtonUp = 0x0202;
constexpr uint32_t LButtonDoubleClick = 0x0203;
constexpr uint32_t RButtonDown = 0x0204;
constexpr uint32_t RButtonUp = 0x0205;
constexpr uint32_t RButtonDoubleClick = 0x0206;
constexpr uint32_t MButtonDown = 0x0207;
constexpr uint32_t MButtonUp = 0x0208;
constexpr uint32_t MButtonDoubleClick = 0x0209;
constexpr uint32_t MouseWheel = 0x020A;  // high word of wParam: signed delta, 120 per notch
constexpr uint32_t User = 0x0400;
constexpr uint32_t Suspend = User + 1;  // the framework's own "go to the background" message
}  // namespace msg

// msg::Close's wParam: whether the game may ask the player before it ends, and stay.
namespace closeKind {
constexpr uint64_t Forced = 0;  // the window or the session goes (destroyed from outside, a signal): the game ends
constexpr uint64_t Player = 1;  // the player's close (the close button, Alt+F4, a script's close): may be refused
}  // namespace closeKind

// msg::Suspend's wParam: why the game goes to the background.
namespace suspendKind {
constexpr uint64_t Background = 0;  // by itself: it lost the focus, or opened a page
constexpr uint64_t Minimize = 1;    // the player chose Minimise
}  // namespace suspendKind

namespace sizeKind {
constexpr uint64_t Restored = 0;
constexpr uint64_t Minimized = 1;
constexpr uint64_t Maximized = 2;
constexpr uint64_t MaxShow = 3;
constexpr uint64_t MaxHide = 4;
}  // namespace sizeKind

namespace activation {
constexpr uint64_t Inactive = 0;
constexpr uint64_t Active = 1;
constexpr uint64_t ClickActive = 2;
}  // namespace activation

// What msg::Create's lParam points at.
struct CreateParams {
    void* param = nullptr;
};

inline int64_t MakePointParam(int x, int y) {
    return static_cast<int64_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
inline int PointParamX(int64_t lParam) { return static_cast<int16_t>(lParam & 0xFFFF); }
inline int PointParamY(int64_t lParam) { return static_cast<int16_t>((lParam >> 16) & 0xFFFF); }

inline uint64_t MakeWheelParam(int delta) {
    return static_cast<uint64_t>(static_cast<uint16_t>(static_cast<int16_t>(delta))) << 16;
}
inline int WheelParamDelta(uint64_t wParam) { return static_cast<int16_t>((wParam >> 16) & 0xFFFF); }

}  // namespace sys
