#pragma once

#include <cstdint>
#include <vector>

// The picture of RGB 565 pixels written into a window's own pixels: converted to the window's
// pixel layout and scaled by nearest neighbour to an area of the window, for a rectangle of the
// picture at a time, so that a frame that changed a few rows costs those rows alone.
//
// A destination pixel (X, Y) of the area shows the picture's pixel (X * width / areaWidth,
// Y * height / areaHeight), the rule by which a renderer samples a texture stretched over a
// viewport with nearest filtering; at an integer scale each picture pixel becomes a square.

// How the destination stores a pixel: 2, 3 or 4 bytes in the machine's byte order, and where each
// channel lies in it (a mask of contiguous bits; an alpha mask is set to opaque).
struct PixelLayout {
    int bytesPerPixel = 4;
    uint32_t redMask = 0x00FF0000;
    uint32_t greenMask = 0x0000FF00;
    uint32_t blueMask = 0x000000FF;
    uint32_t alphaMask = 0;
};

// A rectangle of destination pixels, half-open; empty when right <= left or bottom <= top.
struct PixelArea {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
};

class ScaledPicture {
public:
    // The picture's size, the destination area it fills (at areaLeft, areaTop of the destination)
    // and the destination's layout. Sizes below 1 leave nothing to write. `colours`, when given,
    // holds the destination pixel of each of the 65536 picture pixels (as another converter, such
    // as SDL's, makes them); without it each channel is widened to 8 bits rounded to nearest.
    void Configure(int width, int height, int areaLeft, int areaTop, int areaWidth, int areaHeight,
                   const PixelLayout& layout, const uint32_t* colours = nullptr);

    // The destination pixel of a picture pixel's colour.
    uint32_t Convert(uint16_t pixel) const { return colours_[pixel]; }

    // Writes the picture's rectangle [left, right) by [top, bottom) (clipped to the picture) where
    // it shows in the destination, whose rows are `pitch` bytes apart; `picture` has rows of
    // `picturePitch` pixels. Returns the destination pixels written.
    PixelArea Write(const uint16_t* picture, int picturePitch, int left, int top, int right, int bottom,
                    uint8_t* destination, int pitch) const;

    // The destination pixels that show the picture's rectangle, without writing them.
    PixelArea AreaOf(int left, int top, int right, int bottom) const;

    // The destination area the picture fills.
    PixelArea Area() const { return {areaLeft_, areaTop_, areaLeft_ + areaWidth_, areaTop_ + areaHeight_}; }

private:
    // The first destination column (row) at or after which picture column (row) `at` shows.
    int FirstColumn(int at) const;
    int FirstRow(int at) const;

    int width_ = 0, height_ = 0;
    int areaLeft_ = 0, areaTop_ = 0, areaWidth_ = 0, areaHeight_ = 0;
    PixelLayout layout_;
    std::vector<uint32_t> colours_ = std::vector<uint32_t>(65536, 0);  // by picture pixel
    std::vector<int> sourceColumn_;  // for each column of the area, the picture column it shows
};
