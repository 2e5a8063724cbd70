/*
 * Manages the buffer, size and clip rectangle of a 16-bit picture, and reads or writes single
 * pixels inside that clip. Operations that replace the buffer set the size and clip along with it,
 * and giving the buffer up ends in Detach, which zeroes them all. An empty image therefore has an
 * empty clip rectangle, and the point methods rely on that to keep away from the null buffer.
 */
#include "engine/graphics/image.h"

#include <cstring>
#include <new>

#include "engine/graphics/blend565.h"
#include "engine/graphics/image_clip.h"

namespace {
constexpr int32_t kMaxSide = 65535;  // the fields are 16-bit

bool IsValidSide(int32_t n) { return n >= 0 && n <= kMaxSide; }
}  // namespace

Image::~Image() { Free(); }

// The fields already hold their defaults here, so the Free inside the assignment finds a null
// pointer.
Image::Image(Image&& other) noexcept { *this = static_cast<Image&&>(other); }

Image& Image::operator=(Image&& other) noexcept {
    // Without this test, Free would delete the very buffer about to be taken over.
    if (this == &other) return *this;
    Free();
    width = other.width;
    height = other.height;
    pixels = other.pixels;
    clipLeft = other.clipLeft;
    clipTop = other.clipTop;
    clipRight = other.clipRight;
    clipBottom = other.clipBottom;
    // Keeps other's destructor from deleting the buffer now held here.
    other.Detach();
    return *this;
}

bool Image::Create(int32_t w, int32_t h) {
    Free();
    if (!IsValidSide(w) || !IsValidSide(h)) return false;
    if (w == 0 || h == 0) return true;  // nothing to hold: the empty image
    // The product is formed in size_t because 65535 * 65535 does not fit in an int32_t.
    uint16_t* buffer = new (std::nothrow) uint16_t[static_cast<size_t>(w) * static_cast<size_t>(h)];
    if (!buffer) return false;
    pixels = buffer;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    ResetClipRect();
    return true;
}

bool Image::CreateFromPixels(const uint16_t* src, int32_t w, int32_t h) {
    // Built beside the old buffer, which src may point into (a copy of the image itself).
    Image copy;
    // A null src matters only when there are pixels to copy, so copying an empty image succeeds.
    if (!copy.Create(w, h) || (copy.pixels && !src)) {
        Free();
        return false;
    }
    if (copy.pixels) std::memcpy(copy.pixels, src, static_cast<size_t>(w) * static_cast<size_t>(h) * 2);
    *this = static_cast<Image&&>(copy);
    return true;
}

bool Image::CopyFrom(const Image& src) {
    if (&src == this) {
        ResetClipRect();
        return true;
    }
    return CreateFromPixels(src.pixels, SourceWidth(src), SourceHeight(src));
}

bool Image::Attach(uint16_t* buffer, int32_t w, int32_t h) {
    if (!buffer || w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) return false;
    // Attaching the buffer already held changes only size and clip; freeing it first would delete
    // the memory being attached.
    if (pixels != buffer) Free();
    pixels = buffer;
    width = static_cast<uint16_t>(w);
    height = static_cast<uint16_t>(h);
    ResetClipRect();
    return true;
}

void Image::Detach() {
    pixels = nullptr;
    width = height = 0;
    clipLeft = clipTop = clipRight = clipBottom = 0;
}

void Image::Free() {
    delete[] pixels;
    Detach();
}

bool Image::HasClip() const { return clipLeft != 0 || clipTop != 0 || clipRight != width || clipBottom != height; }

void Image::SetClipRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    auto cut = [](int32_t v, int32_t limit) { return static_cast<uint16_t>(v < 0 ? 0 : (v > limit ? limit : v)); };
    clipLeft = cut(left, width);
    clipTop = cut(top, height);
    clipRight = cut(right, width);
    clipBottom = cut(bottom, height);
    // A reversed rectangle becomes empty: in a width of 100, left 80 and right 20 end as 80 and
    // 80.
    if (clipRight < clipLeft) clipRight = clipLeft;
    if (clipBottom < clipTop) clipBottom = clipTop;
}

void Image::ResetClipRect() {
    clipLeft = clipTop = 0;
    clipRight = width;
    clipBottom = height;
}

void Image::PutPixel(int32_t x, int32_t y, uint16_t colour) {
    // The offset is widened before multiplying, as y * width can exceed 32 bits signed in a large
    // image.
    if (ClipBoxOf(*this).Contains(x, y)) pixels[static_cast<int64_t>(y) * width + x] = colour;
}

void Image::BlendPixel(int32_t x, int32_t y, uint16_t colour, uint8_t alpha) {
    if (!ClipBoxOf(*this).Contains(x, y)) return;
    uint16_t& p = pixels[static_cast<int64_t>(y) * width + x];
    p = ApplyAlpha(p, colour, alpha);
}

uint16_t Image::GetPixel(int32_t x, int32_t y) const {
    if (!ClipBoxOf(*this).Contains(x, y)) return 0;
    return pixels[static_cast<int64_t>(y) * width + x];
}
