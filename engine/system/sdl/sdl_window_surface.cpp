#include "engine/system/sdl/sdl_window_surface.h"

#include <SDL.h>

#include <cstdio>
#include <vector>

#include "engine/system/sdl/sdl_capture_file.h"
#include "engine/system/sdl/sdl_pixel_colours.h"
#include "engine/system/window_scale.h"

namespace sys::sdl {

void WindowSurfacePicture::AskForPlainSurfaces() { SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0"); }

bool WindowSurfacePicture::Open(SDL_Window* window) {
    window_ = nullptr;
    width_ = height_ = 0;
    if (window == nullptr || SDL_GetWindowSurface(window) == nullptr) return false;
    window_ = window;
    wholeNext_ = true;
    return true;
}

void WindowSurfacePicture::Close() { window_ = nullptr; }

bool WindowSurfacePicture::Layout(SDL_Surface* surface, int width, int height) {
    const SDL_PixelFormat* format = surface->format;
    if (format == nullptr || format->BytesPerPixel < 2 || format->palette != nullptr) {
        std::fprintf(stderr, "The window's pixels (%s) cannot show the picture.\n",
                     format != nullptr ? SDL_GetPixelFormatName(format->format) : "unknown");
        return false;
    }
    const PictureFit fit = FitPicture(width, height, surface->w, surface->h);
    // The colours SDL's renderer would have given the picture's texture on this window.
    const std::vector<uint32_t>& colours = ColoursOf565In(format->format);
    scaled_.Configure(width, height, fit.left, fit.top, fit.width, fit.height, LayoutOf(format->format),
                      colours.empty() ? nullptr : colours.data());
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    wholeNext_ = false;
    width_ = width;
    height_ = height;
    return true;
}

bool WindowSurfacePicture::NeedsWhole(const SDL_Surface* surface, int width, int height) const {
    // A resize gives the window a new surface, often at the old one's address (the allocator hands
    // it back): after a resize and back between two presents only the size event tells that the
    // surface's pixels are new, so only it, and the sizes, are trusted, never the address.
    return wholeNext_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_ || width != width_ ||
           height != height_;
}

bool WindowSurfacePicture::Show(const uint16_t* picture, int width, int height, int left, int top, int right,
                                int bottom) {
    if (window_ == nullptr || picture == nullptr || width <= 0 || height <= 0) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    const bool whole = NeedsWhole(surface, width, height);
    if (whole) {
        if (!Layout(surface, width, height)) {
            width_ = height_ = 0;  // nothing is laid out: the next call tries again
            return false;
        }
        left = 0, top = 0, right = width, bottom = height;
    }
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    if (whole) {
        // The border is black; the picture covers the rest.
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    }
    const PixelArea area =
        scaled_.Write(picture, width, left, top, right, bottom, static_cast<uint8_t*>(surface->pixels), surface->pitch);
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (whole) return SDL_UpdateWindowSurface(window_) == 0;
    if (area.IsEmpty()) return true;
    const SDL_Rect rect{area.left, area.top, area.right - area.left, area.bottom - area.top};
    return SDL_UpdateWindowSurfaceRects(window_, &rect, 1) == 0;
}

bool WindowSurfacePicture::ShowAgain(const uint16_t* picture, int width, int height) {
    if (window_ == nullptr) return false;
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr) return false;
    // A resized window has a new surface, which is filled first; the old one is sent as it stands.
    if (NeedsWhole(surface, width, height)) return Show(picture, width, height, 0, 0, width, height);
    return SDL_UpdateWindowSurface(window_) == 0;
}

bool WindowSurfacePicture::Capture(const std::string& path) {
    if (window_ == nullptr || width_ <= 0 || height_ <= 0) return false;
    // The surface as it stands now: one that a resize made anew holds no picture yet.
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (surface == nullptr || NeedsWhole(surface, width_, height_)) return false;
    const PixelArea area = scaled_.Area();
    if (area.IsEmpty()) return false;
    const SDL_PixelFormat* format = surface->format;
    uint8_t* origin = static_cast<uint8_t*>(surface->pixels) + static_cast<ptrdiff_t>(area.top) * surface->pitch +
                      static_cast<ptrdiff_t>(area.left) * format->BytesPerPixel;
    SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(origin, area.right - area.left, area.bottom - area.top,
                                                           format->BitsPerPixel, surface->pitch, format->format);
    const bool written = view != nullptr && SaveBmpWhole(view, path);
    if (!written) std::fprintf(stderr, "Could not write %s: %s\n", path.c_str(), SDL_GetError());
    if (view != nullptr) SDL_FreeSurface(view);
    return written;
}

void WindowSurfacePicture::WindowToPicture(int& x, int& y) const {
    const PixelArea area = scaled_.Area();
    if (area.IsEmpty()) return;
    x = static_cast<int>(static_cast<int64_t>(x - area.left) * width_ / (area.right - area.left));
    y = static_cast<int>(static_cast<int64_t>(y - area.top) * height_ / (area.bottom - area.top));
}

void WindowSurfacePicture::PictureToWindow(int x, int y, int& windowX, int& windowY) const {
    const PixelArea area = scaled_.Area();
    windowX = x, windowY = y;
    if (area.IsEmpty() || width_ <= 0 || height_ <= 0) return;
    windowX = area.left + static_cast<int>((2 * static_cast<int64_t>(x) + 1) * (area.right - area.left) / (2 * width_));
    windowY = area.top + static_cast<int>((2 * static_cast<int64_t>(y) + 1) * (area.bottom - area.top) / (2 * height_));
}

}  // namespace sys::sdl
