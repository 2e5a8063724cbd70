#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/scaled_picture.h"

struct SDL_Window;
struct SDL_Surface;

// The picture written straight into the window's own pixels (SDL's window surface), for a window
// that has no hardware OpenGL: there a renderer would have a software OpenGL, or SDL's software
// renderer, scale and convert the whole picture every frame on the processor. Here the rows that
// changed alone are converted into the surface's pixel format and scaled by our own scaler, and only
// their part of the window is sent to the display. The picture is letterboxed as SDL's renderer
// would lay out a logical size at an integer scale (FitPicture): centred, black around it.
namespace sys::sdl {

class WindowSurfacePicture {
public:
    // Before the window's surface is first asked for: SDL is to give the window's own pixels, not a
    // texture of its renderer (which would bring the OpenGL back).
    static void AskForPlainSurfaces();

    // False when the window has no pixels of its own (a video driver without them).
    bool Open(SDL_Window* window);
    void Close();
    bool IsOpen() const { return window_ != nullptr; }

    // The window changed its size (SDL's size event): its surface is new, and the next Show or
    // ShowAgain draws the whole picture into it, border and all.
    void TakeResize() { wholeNext_ = true; }

    // Shows the picture (width by height, rows `width` apart) where only the half-open rectangle
    // [left, right) by [top, bottom) changed since the last call; after a resize (TakeResize, or a
    // surface of another size), or for a picture of another size, it takes it all, border and all.
    // False when the window has no surface.
    bool Show(const uint16_t* picture, int width, int height, int left, int top, int right, int bottom);
    // The window shows its surface again (after an expose) as it stands.
    bool ShowAgain(const uint16_t* picture, int width, int height);

    // Writes the picture as the window shows it, scaled, as BMP; false when it could not.
    bool Capture(const std::string& path);

    // A point of the window in the picture's pixels (as a renderer's logical size gives mouse
    // events), and the window point at the centre of a picture point.
    void WindowToPicture(int& x, int& y) const;
    void PictureToWindow(int x, int y, int& windowX, int& windowY) const;

private:
    // Lays the picture out on the surface; false when the surface's pixels cannot take it.
    bool Layout(SDL_Surface* surface, int width, int height);
    bool NeedsWhole(const SDL_Surface* surface, int width, int height) const;

    SDL_Window* window_ = nullptr;
    int surfaceWidth_ = 0, surfaceHeight_ = 0;  // the size of the surface last laid out for
    bool wholeNext_ = true;                     // the window was resized (or opened) since the last whole picture
    int width_ = 0, height_ = 0;                // the picture's size laid out for
    ScaledPicture scaled_;
};

}  // namespace sys::sdl
