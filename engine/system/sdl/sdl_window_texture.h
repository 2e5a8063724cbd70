#pragma once

#include <cstdint>
#include <vector>

#include "engine/graphics/scaled_picture.h"

struct SDL_Renderer;
struct SDL_Texture;

// The picture in a texture of SDL's renderer, which draws it over the window scaled to the
// renderer's logical size. The texture takes the renderer's own format where the renderer has no
// RGB 565 textures, and then the changed rows are converted here, once, instead of by SDL on every
// upload; headless runs keep RGB 565, which SDL's software renderer converts for the captures as
// it always has.
namespace sys::sdl {

class WindowTexture {
public:
    // A texture of width by height for the renderer; false when none could be made.
    bool Make(SDL_Renderer* renderer, int width, int height, bool keep565);
    void Destroy();
    bool Exists() const { return texture_ != nullptr; }

    // Uploads the picture's half-open rectangle (rows `width` apart).
    void Upload(const uint16_t* picture, int left, int top, int right, int bottom);
    // Draws the texture over the window; the window is cleared to black first only where the
    // picture leaves a border.
    void Draw();

private:
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0, height_ = 0;
    bool converts_ = false;  // the texture is not RGB 565: rows are converted into staging_
    int bytesPerPixel_ = 2;
    ScaledPicture converter_;       // at scale 1, into the texture's format
    std::vector<uint8_t> staging_;  // the converted picture, rows width_ * bytesPerPixel_ apart
};

}  // namespace sys::sdl
