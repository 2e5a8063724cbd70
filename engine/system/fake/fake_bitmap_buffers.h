#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/system/bitmap_buffer.h"

namespace sys {

// Bitmap buffers in plain memory. Creation follows the real rules (16 or 32 bits, positive sizes)
// unless told to fail; presents are recorded, not shown.
class FakeBitmapBuffers : public BitmapBuffers {
public:
    // ---- answers ----
    bool createFails = false;
    bool presentSucceeds = true;

    // ---- records ----
    struct Created {
        WindowId window;
        int width, height, bpp;
    };
    std::vector<Created> creates;  // successful and failed requests
    int releases = 0;
    struct Presented {
        WindowId window;
        BitmapBuffer* buffer;
        int x, y, width, height;
    };
    std::vector<Presented> presents;

    // Buffers created and not yet released.
    int LiveBuffers() const;

    BitmapBuffer* Create(WindowId window, int width, int height, int bpp) override;
    void* Pixels(BitmapBuffer* buffer) override;
    void Release(BitmapBuffer* buffer) override;
    bool Present(WindowId window, BitmapBuffer* buffer, int sourceX, int sourceY, int sourceWidth,
                 int sourceHeight) override;

    ~FakeBitmapBuffers() override;

private:
    struct Bitmap {
        int width, height, bpp;
        std::vector<uint8_t> pixels;
    };
    std::vector<std::unique_ptr<Bitmap>> live_;
};

}  // namespace sys
