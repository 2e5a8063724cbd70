#pragma once

#include <cstdint>

#include "tools/datagen/art_canvas.h"

// Randomness of the art: every picture seeds its own generators, so the package comes out the
// same on every run and one picture's changes never shift another's stars.
namespace datagen::art {

class ArtRandom {
public:
    explicit ArtRandom(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 0x632BE59BD9B4E019ull) {}
    uint32_t Next();
    // Uniform in [0, 1).
    float Unit();
    float Range(float low, float high) { return low + (high - low) * Unit(); }

private:
    uint64_t state_;
};

// Smooth value noise on an integer lattice, hashed from the seed (no tables).
class ValueNoise {
public:
    explicit ValueNoise(uint32_t seed) : seed_(seed) {}
    // 0..1, smooth, period-free.
    float At(float x, float y) const;
    // Sum of octaves, normalised to 0..1.
    float Fractal(float x, float y, int octaves, float gain = 0.5f) const;
    // 1 - |noise| folded octaves: thin bright filaments for nebulae.
    float Ridged(float x, float y, int octaves) const;

private:
    float Lattice(int x, int y) const;
    uint32_t seed_;
};

struct NebulaLayer {
    uint32_t seed = 1;
    float scale = 1.0f / 180.0f;  // noise cycles per pixel
    Rgb colour;
    float strength = 1.0f;
    float threshold = 0.45f;  // noise below this adds nothing
    float warp = 40.0f;       // pixels of domain warp, for swirls
};

// Adds one layer of glowing gas, weighted per pixel by `weight` (x, y in pixels -> 0..1).
template <class Weight>
void AddNebula(Canvas& canvas, const NebulaLayer& layer, Weight weight);

struct StarfieldStyle {
    uint64_t seed = 7;
    int count = 300;
    float brightest = 1.0f;
    float bigFraction = 0.03f;  // stars that get a halo and four spikes
};

// Scatters stars: tiny anti-aliased points of white, blue and amber tints.
void AddStarfield(Canvas& canvas, const StarfieldStyle& style, int left, int top, int right, int bottom);
// A bright star with a halo and four thin spikes.
void AddSparkle(Canvas& canvas, float x, float y, float size, Rgb colour);

// --- template bodies ---

// The gas at every second pixel in both directions; it is smooth enough to be interpolated.
Field NebulaField(int width, int height, const NebulaLayer& layer);

template <class Weight>
void AddNebula(Canvas& canvas, const NebulaLayer& layer, Weight weight) {
    const Field gas = NebulaField(canvas.Width(), canvas.Height(), layer);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float w = weight(float(x), float(y));
            if (w <= 0.0f) continue;
            const float v = gas.Sample(float(x) * 0.5f, float(y) * 0.5f);
            if (v > 0.0f) canvas.AddLight(x, y, layer.colour * (v * w * layer.strength));
        }
    }
}

}  // namespace datagen::art
