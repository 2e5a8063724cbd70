#pragma once

#include <cstdint>

#include "engine/system/bitmap_buffer.h"
#include "engine/system/messages.h"

// The fallback display: a 16- or 32-bit pixel buffer that the application draws into directly and
// that is copied (or stretched) into the window. Used when the frame-buffer library is missing or
// refused. The picture is shown unturned.
struct GdiBuffer {
    sys::BitmapBuffer* bitmap = nullptr;  // the system's buffer; null when none exists
    void* bits = nullptr;                 // its pixels, top-down rows of `width` pixels
    int32_t width = 0;
    int32_t height = 0;
    int32_t bpp = 0;

    GdiBuffer() = default;
    ~GdiBuffer() { Release(); }
    GdiBuffer(const GdiBuffer&) = delete;
    GdiBuffer& operator=(const GdiBuffer&) = delete;

    // A buffer of width by height pixels of bpp bits (16: RGB 565, 32: XRGB 8888; any other depth
    // fails). A buffer that already exists is released first.
    bool Create(sys::WindowId window, int32_t width, int32_t height, int32_t bpp);
    void Release();
    // Shows the source rectangle (x, y, width, height; a width or height of 0 means the buffer's
    // own) in the window's client area: copied when the client area has exactly that size,
    // stretched over it otherwise.
    bool Present(sys::WindowId window, int32_t x, int32_t y, int32_t width, int32_t height);
};
