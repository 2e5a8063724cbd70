/*
 * Builds pictures in float colour and turns them into 16-bit 565 images. Over, AddLight and Darken
 * change the premultiplied colour of one pixel, the first two its coverage as well, and the
 * converters then read the canvas to decide what each pixel becomes. A converter creates its
 * output image first and returns false, before writing a pixel, when that fails. Added light may
 * push colours above 1, since they are clamped only on the way to 565 levels.
 */
#include "tools/datagen/art_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/image.h"

namespace datagen::art {

Rgb Hex(uint32_t rrggbb) {
    return {float((rrggbb >> 16) & 0xFF) / 255.0f, float((rrggbb >> 8) & 0xFF) / 255.0f, float(rrggbb & 0xFF) / 255.0f};
}

float Clamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

// The ramp is flat at both ends: a quarter of the way gives 0.156 rather than 0.25. edge0 and
// edge1 must differ, as their difference is the divisor.
float SmoothStep(float edge0, float edge1, float v) {
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3.0f - 2.0f * t);
}

float Field::Sample(float x, float y) const {
    // std::clamp needs a lower bound that is not above the upper one, which a width or height of 0
    // would break.
    if (width == 0 || height == 0) return 0.0f;
    x = std::clamp(x, 0.0f, float(width - 1));
    y = std::clamp(y, 0.0f, float(height - 1));
    const int x0 = int(x), y0 = int(y);
    const int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    const float fx = x - float(x0), fy = y - float(y0);
    const float top = At(x0, y0) + (At(x1, y0) - At(x0, y0)) * fx;
    const float bottom = At(x0, y1) + (At(x1, y1) - At(x0, y1)) * fx;
    return top + (bottom - top) * fy;
}

Canvas::Canvas(int w, int h)
    : width_(w), height_(h), colour_(size_t(w) * size_t(h)), coverage_(size_t(w) * size_t(h), 0.0f) {}

void Canvas::Fill(Rgb colour) {
    std::fill(colour_.begin(), colour_.end(), colour);
    std::fill(coverage_.begin(), coverage_.end(), 1.0f);
}

void Canvas::Over(int x, int y, Rgb colour, float k) {
    if (!Inside(x, y) || k <= 0.0f) return;
    k = std::min(k, 1.0f);
    const size_t i = Index(x, y);
    // Half-weight white on an empty pixel gives 0.5 for both colour and coverage; a second coat
    // gives 0.75 for both.
    colour_[i] = colour * k + colour_[i] * (1.0f - k);
    coverage_[i] = k + coverage_[i] * (1.0f - k);
}

void Canvas::AddLight(int x, int y, Rgb light) {
    if (!Inside(x, y)) return;
    const size_t i = Index(x, y);
    colour_[i] = colour_[i] + light;
    const float brightness = std::max({light.r, light.g, light.b});
    // Light fills only the share still uncovered: 0.4 on a coverage of 0.5 gives 0.7. The cap
    // matters for light brighter than 1.
    coverage_[i] = std::min(1.0f, coverage_[i] + brightness * (1.0f - coverage_[i]));
}

void Canvas::Darken(int x, int y, float factor) {
    if (!Inside(x, y)) return;
    colour_[Index(x, y)] = colour_[Index(x, y)] * factor;
}

namespace {

int Channel(float v, int maximum, float dither) {
    // With a dither of 0.5 this rounds to nearest: half of 31 is 15.5, which becomes level 16.
    const int level = int(std::floor(Clamp01(v) * float(maximum) + dither));
    return std::clamp(level, 0, maximum);
}

// A rounding offset in (0, 1) hashed from the position: unlike an ordered matrix it leaves no
// visible pattern in dark, slowly changing gas.
float DitherOffset(int x, int y) {
    uint32_t h = uint32_t(x) * 0x9E3779B1u ^ uint32_t(y) * 0x85EBCA77u;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return (float(h >> 8) + 0.5f) * (1.0f / 16777216.0f);
}

bool Prepare(const Canvas& canvas, Image* out) {
    return out != nullptr && out->Create(canvas.Width(), canvas.Height()) && !out->IsEmpty();
}

}  // namespace

uint16_t To565(Rgb colour, float dither) {
    const int r = Channel(colour.r, 31, dither);
    const int g = Channel(colour.g, 63, dither);
    const int b = Channel(colour.b, 31, dither);
    return uint16_t((r << 11) | (g << 5) | b);
}

bool ToOpaqueImage(const Canvas& canvas, bool dither, Image* out) {
    if (!Prepare(canvas, out)) return false;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            out->pixels[y * canvas.Width() + x] = To565(canvas.Colour(x, y), dither ? DitherOffset(x, y) : 0.5f);
        }
    }
    return true;
}

bool ToBlackKeyedImage(const Canvas& canvas, Image* out, float threshold) {
    if (!Prepare(canvas, out)) return false;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            uint16_t pixel = 0;
            if (canvas.Coverage(x, y) >= threshold) {
                pixel = To565(canvas.Colour(x, y));
                // 0x0821 is level 1 in each of the three channels.
                if (pixel == 0) pixel = 0x0821;
            }
            out->pixels[y * canvas.Width() + x] = pixel;
        }
    }
    return true;
}

bool ToColourKeyedImage(const Canvas& canvas, uint16_t key, Image* out) {
    if (!Prepare(canvas, out)) return false;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            uint16_t pixel = key;
            const float k = canvas.Coverage(x, y);
            if (k >= 0.5f) {
                // Against a key that is not black, an edge left premultiplied would look too dark:
                // 0.5 at half coverage goes back to 1. k is at least 0.5 here, so it can't be a
                // zero divisor.
                pixel = To565(canvas.Colour(x, y) * (1.0f / k));
                // Flipping the lowest blue bit is enough to leave the key, as in 0xF81F to 0xF81E.
                if (pixel == key) pixel ^= 0x0001;
            }
            out->pixels[y * canvas.Width() + x] = pixel;
        }
    }
    return true;
}

bool ToMaskImage(const Field& field, float threshold, Image* out) {
    if (out == nullptr || !out->Create(field.width, field.height) || out->IsEmpty()) return false;
    for (size_t i = 0; i < field.values.size(); ++i) {
        out->pixels[i] = field.values[i] >= threshold ? 0xFFFF : 0x0000;
    }
    return true;
}

}  // namespace datagen::art
