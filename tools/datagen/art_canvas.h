#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class Image;

// The front-end art is painted in floats and only turned into 565 pixels at the very end: blends,
// glows and anti-aliased edges need more than five bits per channel while they are built up.
namespace datagen::art {

struct Rgb {
    float r = 0.0f, g = 0.0f, b = 0.0f;
};

inline Rgb operator+(Rgb a, Rgb b) { return {a.r + b.r, a.g + b.g, a.b + b.b}; }
inline Rgb operator-(Rgb a, Rgb b) { return {a.r - b.r, a.g - b.g, a.b - b.b}; }
inline Rgb operator*(Rgb a, float k) { return {a.r * k, a.g * k, a.b * k}; }
inline Rgb operator*(Rgb a, Rgb b) { return {a.r * b.r, a.g * b.g, a.b * b.b}; }
inline Rgb Mix(Rgb a, Rgb b, float t) { return a + (b - a) * t; }
// 0xRRGGBB as floats 0..1.
Rgb Hex(uint32_t rrggbb);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// One float per pixel: coverage, heights, distances, light.
struct Field {
    int width = 0, height = 0;
    std::vector<float> values;

    Field() = default;
    Field(int w, int h, float fill = 0.0f) : width(w), height(h), values(size_t(w) * size_t(h), fill) {}
    float& At(int x, int y) { return values[size_t(y) * size_t(width) + size_t(x)]; }
    float At(int x, int y) const { return values[size_t(y) * size_t(width) + size_t(x)]; }
    // Bilinear, with the edge pixels repeated outside.
    float Sample(float x, float y) const;
};

// A picture as it looks over black: colours are premultiplied by their coverage, which is kept
// beside them. Opaque art fills the whole canvas first; keyed art leaves coverage 0 where the key
// colour must show.
class Canvas {
public:
    Canvas(int w, int h);

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rgb Colour(int x, int y) const { return colour_[Index(x, y)]; }
    float Coverage(int x, int y) const { return coverage_[Index(x, y)]; }

    void Fill(Rgb colour);
    // Paints colour with weight k (0..1) over what is there; outside the canvas nothing happens.
    void Over(int x, int y, Rgb colour, float k);
    // Adds light without changing coverage where the pixel is already opaque; on empty pixels
    // the light itself becomes the coverage (a glow on black is as opaque as it is bright).
    void AddLight(int x, int y, Rgb light);
    // Multiplies the colour (shadows, vignettes).
    void Darken(int x, int y, float factor);

private:
    size_t Index(int x, int y) const { return size_t(y) * size_t(width_) + size_t(x); }
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    int width_, height_;
    std::vector<Rgb> colour_;
    std::vector<float> coverage_;
};

// A colour as 565, rounded; `dither` (0..1) replaces the rounding offset of 0.5.
uint16_t To565(Rgb colour, float dither = 0.5f);

// Opaque pictures: every pixel as it is over black; with dither, a per-pixel noise dither hides
// the banding of 565 in wide gradients (black stays exactly black).
bool ToOpaqueImage(const Canvas& canvas, bool dither, Image* out);
// Pictures keyed by black: pixels covered less than `threshold` become 0, covered pixels never do
// (a colour that would round to black becomes the near-black 0x0821).
bool ToBlackKeyedImage(const Canvas& canvas, Image* out, float threshold = 0.3f);
// Pictures keyed by a colour: pixels covered less than half show the key, covered ones take their
// own colour, un-premultiplied, and never the key.
bool ToColourKeyedImage(const Canvas& canvas, uint16_t key, Image* out);
// A mask: 0xFFFF where the field reaches `threshold`, 0 elsewhere.
bool ToMaskImage(const Field& field, float threshold, Image* out);

}  // namespace datagen::art
