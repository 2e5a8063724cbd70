/*
 * Owns one system bitmap at a time together with its pixel pointer: creating puts both in place,
 * presenting hands the bitmap to the system, and releasing returns to the empty state in which
 * presenting fails.
 */
#include "engine/platform/gdi_buffer.h"

#include "engine/system/window.h"

bool GdiBuffer::Create(sys::WindowId window, int32_t newWidth, int32_t newHeight, int32_t newBpp) {
    Release();
    if (newBpp != 16 && newBpp != 32) return false;
    if (newWidth <= 0 || newHeight <= 0) return false;
    sys::BitmapBuffers& buffers = sys::Bitmaps();
    sys::BitmapBuffer* created = buffers.Create(window, newWidth, newHeight, newBpp);
    if (created == nullptr) return false;
    void* pixels = buffers.Pixels(created);
    if (pixels == nullptr) {
        // The members are still in their released state here, so the new bitmap has to go back
        // before failing or nothing would own it.
        buffers.Release(created);
        return false;
    }
    bitmap = created;
    bits = pixels;
    width = newWidth;
    height = newHeight;
    bpp = newBpp;
    return true;
}

// Nulling the pointer lets a second call, or the destructor after an explicit call, skip the
// system release.
void GdiBuffer::Release() {
    if (bitmap != nullptr) sys::Bitmaps().Release(bitmap);
    bitmap = nullptr;
    bits = nullptr;
    width = height = bpp = 0;
}

bool GdiBuffer::Present(sys::WindowId window, int32_t x, int32_t y, int32_t sourceWidth, int32_t sourceHeight) {
    if (bitmap == nullptr) return false;
    sys::WindowRect client;
    if (!sys::Windows().GetClientRect(window, client)) return false;
    if (sourceWidth == 0) sourceWidth = width;
    if (sourceHeight == 0) sourceHeight = height;
    // The system buffer copies when the client area is exactly the source size and stretches
    // otherwise, which is the rule this back end promises.
    return sys::Bitmaps().Present(window, bitmap, x, y, sourceWidth, sourceHeight);
}
