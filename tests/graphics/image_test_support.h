#pragma once

#include <cstdint>
#include <string>

#include "engine/graphics/image.h"

// A w x h image filled with one colour.
inline Image MakeImage(int32_t w, int32_t h, uint16_t colour) {
    Image image;
    image.Create(w, h);
    image.Fill(colour);
    return image;
}

// A distinct, never-keyed value for every pixel of a picture up to 64 x 64: row in the high
// byte, column in the low byte, both counted from 1.
constexpr uint16_t PatternPixel(int32_t x, int32_t y) { return static_cast<uint16_t>((y + 1) << 8 | (x + 1)); }

inline Image MakePattern(int32_t w, int32_t h) {
    Image image;
    image.Create(w, h);
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) image.pixels[y * w + x] = PatternPixel(x, y);
    return image;
}

inline uint16_t At(const Image& image, int32_t x, int32_t y) { return image.pixels[y * image.width + x]; }

// The picture as rows of text: '.' for the background colour, '#' for anything else.
inline std::string Render(const Image& image, uint16_t background) {
    std::string text;
    for (int32_t y = 0; y < image.height; ++y) {
        for (int32_t x = 0; x < image.width; ++x) text += At(image, x, y) == background ? '.' : '#';
        text += '\n';
    }
    return text;
}

// Pixels that differ from the background.
inline int CountChanged(const Image& image, uint16_t background) {
    int count = 0;
    for (int32_t i = 0; i < image.width * image.height; ++i) count += image.pixels[i] != background;
    return count;
}
