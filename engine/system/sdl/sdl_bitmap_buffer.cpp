#include "engine/system/bitmap_buffer.h"

#include <cstddef>
#include <new>
#include <vector>

#include "engine/system/device.h"
#include "engine/system/sdl/sdl_window.h"

namespace sys {

struct BitmapBuffer {
    int width = 0;
    int height = 0;
    int bpp = 0;
    std::vector<uint16_t> pixels16;
    std::vector<uint32_t> pixels32;
};

namespace {

// Larger than any screen the game is made for; keeps a bad size from asking for gigabytes.
constexpr int kMaxSide = 8192;

uint16_t PixelAt(const BitmapBuffer& buffer, int x, int y) {
    const size_t index = static_cast<size_t>(y) * buffer.width + x;
    if (buffer.bpp == 16) return buffer.pixels16[index];
    const uint32_t c = buffer.pixels32[index];
    return static_cast<uint16_t>(((c >> 8) & 0xF800) | ((c >> 5) & 0x07E0) | ((c >> 3) & 0x001F));
}

class SdlBitmapBuffers : public BitmapBuffers {
public:
    BitmapBuffer* Create(WindowId, int width, int height, int bpp) override {
        if ((bpp != 16 && bpp != 32) || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
            return nullptr;
        }
        BitmapBuffer* buffer = new (std::nothrow) BitmapBuffer;
        if (buffer == nullptr) return nullptr;
        buffer->width = width;
        buffer->height = height;
        buffer->bpp = bpp;
        if (bpp == 16) buffer->pixels16.assign(static_cast<size_t>(width) * height, 0);
        else buffer->pixels32.assign(static_cast<size_t>(width) * height, 0);
        return buffer;
    }

    void* Pixels(BitmapBuffer* buffer) override {
        if (buffer == nullptr) return nullptr;
        return buffer->bpp == 16 ? static_cast<void*>(buffer->pixels16.data()) : buffer->pixels32.data();
    }

    void Release(BitmapBuffer* buffer) override { delete buffer; }

    // The view is the window's client area. On this road the framework keeps the device upright,
    // so the view is the device screen and the picture is shown unturned.
    bool Present(WindowId window, BitmapBuffer* buffer, int sourceX, int sourceY, int sourceWidth,
                 int sourceHeight) override {
        if (buffer == nullptr || window == kNoWindow || window != sdl::MainWindow()) return false;
        if (sourceWidth == 0) sourceWidth = buffer->width;
        if (sourceHeight == 0) sourceHeight = buffer->height;
        // Only the part of the source that lies in the buffer can be shown.
        if (sourceX < 0 || sourceY < 0 || sourceWidth <= 0 || sourceHeight <= 0 ||
            sourceX + sourceWidth > buffer->width || sourceY + sourceHeight > buffer->height) {
            return false;
        }
        const int viewWidth = TheDevice().ViewWidth();
        const int viewHeight = TheDevice().ViewHeight();
        view_.assign(static_cast<size_t>(viewWidth) * viewHeight, 0);
        if (viewWidth == sourceWidth && viewHeight == sourceHeight) {
            for (int y = 0; y < viewHeight; ++y) {
                for (int x = 0; x < viewWidth; ++x) {
                    view_[static_cast<size_t>(y) * viewWidth + x] = PixelAt(*buffer, sourceX + x, sourceY + y);
                }
            }
        } else {
            // Nearest neighbour over the whole client area.
            for (int y = 0; y < viewHeight; ++y) {
                const int fromY = sourceY + static_cast<int>(static_cast<int64_t>(y) * sourceHeight / viewHeight);
                for (int x = 0; x < viewWidth; ++x) {
                    const int fromX = sourceX + static_cast<int>(static_cast<int64_t>(x) * sourceWidth / viewWidth);
                    view_[static_cast<size_t>(y) * viewWidth + x] = PixelAt(*buffer, fromX, fromY);
                }
            }
        }
        return sdl::PresentView(view_.data());
    }

private:
    std::vector<uint16_t> view_;
};

}  // namespace

BitmapBuffers& BitmapBuffers::Real() {
    static SdlBitmapBuffers buffers;
    return buffers;
}

}  // namespace sys
