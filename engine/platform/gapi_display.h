#pragma once

#include <cstdint>

#include "engine/system/frame_buffer.h"
#include "engine/system/messages.h"

// Flags of GapiDisplay::Present. The application itself only passes Flip and NoCompare.
namespace PresentFlag {
inline constexpr uint32_t Flip = 1;        // the second of the two placements that fit the frame buffer
inline constexpr uint32_t PlainCopy = 2;   // a plain pixel walk instead of the unrolled loops
inline constexpr uint32_t WholeImage = 4;  // ignore the rectangle
inline constexpr uint32_t NoCompare = 8;   // no changed-pixel test against the shadow
inline constexpr uint32_t PerPixel = 16;   // per-pixel loops instead of pixel pairs
}  // namespace PresentFlag

// The direct display: writes finished 16-bit RGB 565 frames straight into the device frame
// buffer, turning them when the frame buffer lies across the logical screen, copying only a
// rectangle when asked and skipping pixel pairs that did not change since the last frame.
struct GapiDisplay {
    uint8_t open = 0;            // the display is open
    uint8_t overrideActive = 0;  // a device-table or registry override is in force
    // Frame-buffer address named by the device table or the registry. Kept for the display
    // report only: an address from outside is never written to here, the library's pointer is.
    uint32_t overrideBuffer = 0;
    uint32_t beginDrawWithOverride = 0;
    uint32_t endDrawWithOverride = 0;
    int32_t width = 0;  // frame-buffer size and depth (overrides, raw query or properties)
    int32_t height = 0;
    int32_t bpp = 0;
    int32_t xPitch = 0;  // override steps in bytes; 0 = none
    int32_t yPitch = 0;
    uint8_t useRawFrameBuffer = 0;
    uint8_t isDramBuffer = 0;
    sys::WindowId window = sys::kNoWindow;
    const sys::FrameBufferLibrary* library = nullptr;
    sys::DisplayProperties properties{};
    sys::KeyList keys{};

    // The library's entry points, null when missing.
    int (*GXOpenDisplay)(sys::WindowId, uint32_t) = nullptr;
    int (*GXCloseDisplay)() = nullptr;
    void* (*GXBeginDraw)() = nullptr;
    int (*GXEndDraw)() = nullptr;
    int (*GXOpenInput)() = nullptr;
    int (*GXCloseInput)() = nullptr;
    sys::DisplayProperties (*GXGetDisplayProperties)() = nullptr;
    sys::KeyList (*GXGetDefaultKeys)(int) = nullptr;
    int (*GXSuspend)() = nullptr;
    int (*GXResume)() = nullptr;
    int (*GXSetViewport)(uint32_t, uint32_t, uint32_t, uint32_t) = nullptr;
    int (*GXIsDisplayDRAMBuffer)() = nullptr;
    int (*GXMarkChanged)(int32_t, int32_t, int32_t, int32_t) = nullptr;
    void* (*GXBeginUprightDraw)(sys::FramePlacement, int32_t, int32_t) = nullptr;

    uint8_t allowRawFrameBuffer = 1;

    GapiDisplay() = default;
    ~GapiDisplay() { Unload(); }
    GapiDisplay(const GapiDisplay&) = delete;
    GapiDisplay& operator=(const GapiDisplay&) = delete;

    // Loads the library; false when it is missing or lacks OpenDisplay.
    bool Load();
    // Forgets the entry points, the properties and the keys, and frees the library.
    void Unload();
    // Opens the display full screen for the window and settles the frame geometry. False (with
    // the library's error shown) when it cannot be opened or is not 16-bit 565.
    bool Open(sys::WindowId window);
    // Reads the device table and the registry overrides; always true.
    bool ApplyDeviceOverrides();
    // Shows the back buffer `pixels` (W by H). The rectangle is half-open in back-buffer
    // coordinates, -1 meaning that image edge. `shadow`, when given, is a W by H copy of what was
    // last presented and is brought up to date. False when the display is not open, no frame
    // buffer is available or the frame geometry would not fit the library's buffer.
    bool Present(const uint16_t* pixels, int32_t W, int32_t H, uint32_t flags, int32_t left, int32_t top, int32_t right,
                 int32_t bottom, uint16_t* shadow);
};

// Tells the player why the frame-buffer library failed: the last system error's text, else its
// number.
void ShowLastErrorBox();
