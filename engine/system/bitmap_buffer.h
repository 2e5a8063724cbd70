#pragma once

#include <cstdint>

#include "engine/system/messages.h"
#include "engine/system/service.h"

// A 16-bit (RGB 565) or 32-bit (XRGB 8888) pixel buffer that the game draws into and shows in the
// window, copied when the sizes agree and stretched otherwise. It stands for the desktop road of
// the handheld (a bitmap selected into a memory context); its picture is shown unturned.
namespace sys {

struct BitmapBuffer;  // opaque

class BitmapBuffers {
public:
    virtual ~BitmapBuffers() = default;

    // Top-down rows of width pixels; bpp is 16 or 32 (anything else fails). Null on failure.
    virtual BitmapBuffer* Create(WindowId window, int width, int height, int bpp) = 0;
    virtual void* Pixels(BitmapBuffer* buffer) = 0;
    virtual void Release(BitmapBuffer* buffer) = 0;
    // Shows the source rectangle of the buffer in the window's client area: a plain copy at (0, 0)
    // when the client area is exactly sourceWidth by sourceHeight, else stretched over all of it.
    virtual bool Present(WindowId window, BitmapBuffer* buffer, int sourceX, int sourceY, int sourceWidth,
                         int sourceHeight) = 0;

    static BitmapBuffers& Real();
};

inline BitmapBuffers& Bitmaps() { return Service<BitmapBuffers>::Get(); }

}  // namespace sys
