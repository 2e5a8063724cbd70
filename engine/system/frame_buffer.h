#pragma once

#include <cstdint>

#include "engine/system/keys.h"
#include "engine/system/messages.h"

// The handheld's direct frame-buffer library, rebuilt over the SDL window: a device-size 16-bit
// RGB 565 buffer that the game writes into between BeginDraw and EndDraw; EndDraw shows it in the
// window, turned back upright by the view's turn (device.h).
namespace sys {

constexpr uint32_t kOpenFullScreen = 1;  // OpenDisplay flags
constexpr int kNormalKeys = 2;           // GetDefaultKeys argument

// DisplayProperties::ffFormat bits.
namespace displayFormat {
constexpr uint32_t Rotated270 = 8;
constexpr uint32_t Paletted = 16;
constexpr uint32_t Direct = 32;
constexpr uint32_t Direct555 = 64;
constexpr uint32_t Direct565 = 128;
constexpr uint32_t Direct888 = 0x100;
constexpr uint32_t Direct444 = 0x200;
constexpr uint32_t DirectInverted = 0x400;
}  // namespace displayFormat

struct DisplayProperties {
    uint32_t cxWidth = 0;  // frame-buffer size in pixels
    uint32_t cyHeight = 0;
    int32_t cbxPitch = 0;  // bytes from a pixel to its right neighbour (signed)
    int32_t cbyPitch = 0;  // bytes from a pixel to the one below (signed)
    int32_t cBPP = 0;
    uint32_t ffFormat = 0;
};

struct KeyEntry {
    int16_t vkCode = 0;
    int32_t x = 0;  // where the button sits on the device, in screen pixels
    int32_t y = 0;
};

struct KeyList {
    KeyEntry vkUp, vkDown, vkLeft, vkRight, vkA, vkB, vkC, vkStart;
};

// The device's default key list: up, down, left, right, then buttons 193, 194 and 195 and the
// action button 134.
inline constexpr KeyList kDeviceDefaultKeys = {{key::Up, 0, 0},
                                               {key::Down, 0, 0},
                                               {key::Left, 0, 0},
                                               {key::Right, 0, 0},
                                               {key::PrimaryButton, 0, 0},
                                               {key::JumpLeftButton, 0, 0},
                                               {key::JumpRightButton, 0, 0},
                                               {key::ActionButton, 0, 0}};

// How a writer lays a W by H picture into the frame buffer: unturned, a half turn ((x, y) at
// (W - 1 - x, H - 1 - y)), or across a frame of H by W: a quarter turn ((x, y) at (y, W - 1 - x))
// or the other quarter turn ((x, y) at (H - 1 - y, x)).
enum class FramePlacement : int32_t { Same, HalfTurn, QuarterTurn, QuarterTurnBack };

// The library's entry points; a missing one is null.
struct FrameBufferLibrary {
    const char* path = nullptr;                                     // where the library lives, for the display report
    int (*OpenDisplay)(WindowId window, uint32_t flags) = nullptr;  // non-zero on success
    int (*CloseDisplay)() = nullptr;
    void* (*BeginDraw)() = nullptr;  // the frame buffer for this frame, or null
    int (*EndDraw)() = nullptr;
    int (*OpenInput)() = nullptr;
    int (*CloseInput)() = nullptr;
    DisplayProperties (*GetDisplayProperties)() = nullptr;
    KeyList (*GetDefaultKeys)(int which) = nullptr;
    int (*Suspend)() = nullptr;
    int (*Resume)() = nullptr;
    int (*SetViewport)(uint32_t top, uint32_t height, uint32_t reserved1, uint32_t reserved2) = nullptr;
    int (*IsDisplayDRAMBuffer)() = nullptr;
    // Our own addition, null in a library without it: between BeginDraw and EndDraw, the writer
    // says that only this half-open rectangle of the frame buffer (in its pixels, as GetDisplayProperties
    // describes them) changed since the last EndDraw, so that only that part is shown anew. Without
    // the call, EndDraw takes the whole frame as changed.
    int (*MarkChanged)(int32_t left, int32_t top, int32_t right, int32_t bottom) = nullptr;
    // Our own addition, null in a library without it: in place of BeginDraw, for a writer that would
    // lay a `width` by `height` picture into the frame buffer by `placement`. Where the screen
    // shows the frame buffer turned straight back, the library hands out the picture as the screen
    // shows it (rows of `width` pixels, one after the other) and the writer writes its picture there
    // unturned, marks what changed (in frame-buffer pixels, as ever) and calls EndDraw: both turns
    // are saved. Null when the screen shows the frame another way: then BeginDraw as usual.
    void* (*BeginUprightDraw)(FramePlacement placement, int32_t width, int32_t height) = nullptr;
};

// Loads the library: null when it is not available (the program then presents through a bitmap
// buffer). The result stays valid until FreeFrameBufferLibrary.
const FrameBufferLibrary* LoadFrameBufferLibrary();
void FreeFrameBufferLibrary(const FrameBufferLibrary* library);
// Tests: LoadFrameBufferLibrary returns this one (null: the real one again).
void SetFrameBufferLibraryForTesting(const FrameBufferLibrary* library);
// Tests and scripted runs: LoadFrameBufferLibrary fails, as on a device without the library.
void SetFrameBufferLibraryAvailable(bool available);

// The raw frame-buffer query some devices answer. There is none on the desktop, so the query fails
// and callers use the library.
struct RawFrameBufferInfo {
    uint16_t wFormat = 0;
    uint16_t wBPP = 0;
    void* pFramePointer = nullptr;
    int32_t cxStride = 0;
    int32_t cyStride = 0;
    int32_t cxPixels = 0;
    int32_t cyPixels = 0;
};
// Returns what the query returned: above 0 on success (never on the desktop).
int QueryRawFrameBuffer(RawFrameBufferInfo& out);

}  // namespace sys
