/*
 * Keeps a 16-bit 565 picture in one streaming texture and copies it to an SDL renderer. Make
 * settles the pixel format and the sizes that Upload and Draw rely on; without a texture both do
 * nothing. Upload sends only a changed rectangle, directly or by way of a staging buffer in the
 * texture's format. Draw copies the whole texture but leaves presenting to the caller.
 */
#include "engine/system/sdl/sdl_window_texture.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/system/sdl/sdl_pixel_colours.h"

namespace sys::sdl {
namespace {

// The renderer's first texture format that holds plain RGB pixels, RGB 565 when it has that.
Uint32 TextureFormatFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_RGB565;
    Uint32 chosen = SDL_PIXELFORMAT_UNKNOWN;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i) {
        const Uint32 format = info.texture_formats[i];
        if (format == SDL_PIXELFORMAT_RGB565) return format;
        if (chosen == SDL_PIXELFORMAT_UNKNOWN && !SDL_ISPIXELFORMAT_FOURCC(format) &&
            !SDL_ISPIXELFORMAT_INDEXED(format) && SDL_BYTESPERPIXEL(format) >= 2)
            chosen = format;
    }
    return chosen != SDL_PIXELFORMAT_UNKNOWN ? chosen : Uint32{SDL_PIXELFORMAT_RGB565};
}

}  // namespace

bool WindowTexture::Make(SDL_Renderer* renderer, int width, int height, bool keep565) {
    // The old texture goes first, so a failed creation leaves none, not a stale one.
    Destroy();
    const Uint32 format = keep565 ? Uint32{SDL_PIXELFORMAT_RGB565} : TextureFormatFor(renderer);
    texture_ = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture_ == nullptr) {
        std::fprintf(stderr, "Could not make the picture's texture: %s\n", SDL_GetError());
        return false;
    }
    renderer_ = renderer;
    width_ = width;
    height_ = height;
    converts_ = format != SDL_PIXELFORMAT_RGB565;
    bytesPerPixel_ = SDL_BYTESPERPIXEL(format);
    staging_.clear();
    if (converts_) {
        // The colours SDL's upload of a 565 texture would have given.
        const std::vector<uint32_t>& colours = ColoursOf565In(format);
        converter_.Configure(width, height, 0, 0, width, height, LayoutOf(format),
                             colours.empty() ? nullptr : colours.data());
        // Holds a whole picture, so each rectangle is converted at its own place: 640 by 480 at 4
        // bytes takes 1,228,800 bytes.
        staging_.assign(static_cast<size_t>(width) * height * bytesPerPixel_, 0);
    }
    return true;
}

void WindowTexture::Destroy() {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

void WindowTexture::Upload(const uint16_t* picture, int left, int top, int right, int bottom) {
    if (texture_ == nullptr) return;
    // The row offsets below need a rectangle inside the picture; one clamped to nothing is
    // dropped.
    left = std::clamp(left, 0, width_), right = std::clamp(right, 0, width_);
    top = std::clamp(top, 0, height_), bottom = std::clamp(bottom, 0, height_);
    if (left >= right || top >= bottom) return;
    const SDL_Rect area{left, top, right - left, bottom - top};
    if (!converts_) {
        // The pointer steps in pixels, the pitch in bytes: at width 640, left 10 and top 2 skip
        // 1290 pixels, with a pitch of 1280.
        SDL_UpdateTexture(texture_, &area, picture + static_cast<size_t>(top) * width_ + left, width_ * 2);
        return;
    }
    const int pitch = width_ * bytesPerPixel_;
    converter_.Write(picture, width_, left, top, right, bottom, staging_.data(), pitch);
    SDL_UpdateTexture(texture_, &area, staging_.data() + static_cast<size_t>(top) * pitch + left * bytesPerPixel_,
                      pitch);
}

void WindowTexture::Draw() {
    if (texture_ == nullptr) return;
    // With the picture's aspect the logical size fills the output: the copy covers every pixel.
    int outputWidth = 0, outputHeight = 0;
    // Cross-multiplying compares the aspects without rounding: 1280 by 960 matches 640 by 480, as
    // both products are 614,400. A failed size query counts as not covering, so the output is
    // cleared.
    const bool covers = SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight) == 0 &&
                        static_cast<int64_t>(outputWidth) * height_ == static_cast<int64_t>(outputHeight) * width_;
    if (!covers) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
}

}  // namespace sys::sdl
