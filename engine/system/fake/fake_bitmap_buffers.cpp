/*
 * Keeps each created buffer in a list of live records and logs the calls made on it. A handle is
 * the address of its record, and lookups only compare addresses, so a null or already released
 * handle is simply not found.
 */
#include "engine/system/fake/fake_bitmap_buffers.h"

#include <algorithm>

namespace sys {

// The fake's buffers are its own records, handed out under the opaque type.
BitmapBuffer* FakeBitmapBuffers::Create(WindowId window, int width, int height, int bpp) {
    creates.push_back(Created{window, width, height, bpp});
    if (createFails || (bpp != 16 && bpp != 32) || width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_unique<Bitmap>();
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bpp = bpp;
    // Zeroed rows without padding: 4 by 2 pixels at 16 bits take 16 bytes.
    bitmap->pixels.assign(static_cast<size_t>(width) * height * (bpp / 8), 0);
    BitmapBuffer* handle = reinterpret_cast<BitmapBuffer*>(bitmap.get());
    // The list holds pointers, so handles stay valid when it grows.
    live_.push_back(std::move(bitmap));
    return handle;
}

void* FakeBitmapBuffers::Pixels(BitmapBuffer* buffer) {
    for (auto& bitmap : live_)
        if (reinterpret_cast<BitmapBuffer*>(bitmap.get()) == buffer) return bitmap->pixels.data();
    return nullptr;
}

void FakeBitmapBuffers::Release(BitmapBuffer* buffer) {
    // Counts every call, also one whose handle matches nothing.
    ++releases;
    live_.erase(std::remove_if(live_.begin(), live_.end(),
                               [&](const std::unique_ptr<Bitmap>& b) {
                                   return reinterpret_cast<BitmapBuffer*>(b.get()) == buffer;
                               }),
                live_.end());
}

bool FakeBitmapBuffers::Present(WindowId window, BitmapBuffer* buffer, int sourceX, int sourceY, int sourceWidth,
                                int sourceHeight) {
    // Recorded before the outcome is known, so failed presents are listed too.
    presents.push_back(Presented{window, buffer, sourceX, sourceY, sourceWidth, sourceHeight});
    return presentSucceeds && Pixels(buffer) != nullptr;
}

int FakeBitmapBuffers::LiveBuffers() const { return static_cast<int>(live_.size()); }

FakeBitmapBuffers::~FakeBitmapBuffers() = default;

}  // namespace sys
