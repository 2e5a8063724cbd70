/*
 * Supplies repeatable randomness and the sky effects built on it. Value noise hashes a seed with
 * lattice coordinates and blends between the points, and the fractal and ridged sums stack octaves
 * of it. The nebula combines two such noises, one for the gas and one that bends, clumps and
 * darkens it. Stars instead draw from a sequential generator, so the order of draws decides the
 * picture, and the larger ones are handed to the sparkle painter.
 */
#include "tools/datagen/art_noise.h"

#include <cmath>

#include "tools/datagen/art_shapes.h"

namespace datagen::art {

// The state must not be zero, because shifts and exclusive ors would keep it at zero for good.
uint32_t ArtRandom::Next() {
    // xorshift64*: small, fast and good enough for scattering stars.
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    // The multiplied value is not stored back. Its upper half is returned, as the better mixed
    // bits are there.
    return uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Keeps 24 bits, which a float holds exactly, so the result lies in 0..1 and never rounds up to 1.
float ArtRandom::Unit() { return float(Next() >> 8) * (1.0f / 16777216.0f); }

// A fixed pseudo-random value in 0..1, below 1, for a lattice point. The unsigned casts let
// negative coordinates wrap in a defined way.
float ValueNoise::Lattice(int x, int y) const {
    uint32_t h = uint32_t(x) * 0x8DA6B343u ^ uint32_t(y) * 0xD8163841u ^ seed_ * 0xCB1AB31Fu;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    h *= 0x297A2D39u;
    h ^= h >> 15;
    return float(h >> 8) * (1.0f / 16777216.0f);
}

float ValueNoise::At(float x, float y) const {
    // Floor rather than a plain cast, so negative positions find the right cell: -0.25 belongs to
    // cell -1 with an offset of 0.75, not to cell 0.
    const float fx = std::floor(x), fy = std::floor(y);
    const int ix = int(fx), iy = int(fy);
    float tx = x - fx, ty = y - fy;
    // Quintic fade: no visible lattice creases in smooth gas.
    tx = tx * tx * tx * (tx * (tx * 6.0f - 15.0f) + 10.0f);
    ty = ty * ty * ty * (ty * (ty * 6.0f - 15.0f) + 10.0f);
    const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy);
    const float c = Lattice(ix, iy + 1), d = Lattice(ix + 1, iy + 1);
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

// Dividing by the summed amplitudes keeps the result within 0..1 for positive gains. At least one
// octave is needed, otherwise this is zero over zero.
float ValueNoise::Fractal(float x, float y, int octaves, float gain) const {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        sum += At(x, y) * amplitude;
        total += amplitude;
        amplitude *= gain;
        // Rotate a little each octave so the lattice axes do not line up.
        const float nx = x * 1.6f - y * 1.2f + 3.1f, ny = x * 1.2f + y * 1.6f + 7.7f;
        // The step above multiplies the frequency by sqrt(1.6^2 + 1.2^2) = 2 and turns by about 37
        // degrees. Both new coordinates are computed from the old pair before either is replaced.
        x = nx;
        y = ny;
    }
    return sum / total;
}

float ValueNoise::Ridged(float x, float y, int octaves) const {
    float sum = 0.0f, amplitude = 1.0f, total = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Folds the noise at its middle: 0.5 becomes a crest of 1, while 0 and 1 become 0.
        // Squaring then narrows the crests into ridges.
        const float v = 1.0f - std::fabs(At(x, y) * 2.0f - 1.0f);
        sum += v * v * amplitude;
        total += amplitude;
        amplitude *= 0.5f;
        const float nx = x * 1.7f - y * 1.1f + 1.3f, ny = x * 1.1f + y * 1.7f + 5.9f;
        x = nx;
        y = ny;
    }
    return sum / total;
}

namespace {

float NebulaValue(const ValueNoise& noise, const ValueNoise& warp, const NebulaLayer& layer, float x, float y) {
    const float s = layer.scale;
    // Subtracting one half centres the shift, so a point moves by at most half of layer.warp
    // either way. The offsets in the next line sample another region, so the two shifts differ.
    const float wx = (warp.Fractal(x * s * 0.7f, y * s * 0.7f, 3) - 0.5f) * layer.warp;
    const float wy = (warp.Fractal(x * s * 0.7f + 31.7f, y * s * 0.7f - 11.3f, 3) - 0.5f) * layer.warp;
    const float u = (x + wx) * s, v = (y + wy) * s;
    // Large clumps of gas with empty space between them...
    const float clump = SmoothStep(0.32f, 0.72f, warp.Fractal(x * s * 0.35f + 50.0f, y * s * 0.35f - 20.0f, 2));
    // Empty sky ends here, before the costlier octaves below.
    if (clump <= 0.0f) return 0.0f;
    // ...billowing inside...
    const float base = noise.Fractal(u, v, 5);
    float density = SmoothStep(layer.threshold, 1.0f, base);
    density = std::pow(density, 1.4f);
    // ...with bright filaments along the billows' edges and dark dust lanes across them.
    const float filament = noise.Ridged(u * 2.2f + 9.1f, v * 2.2f, 3);
    // The sixth power leaves just the crests: 0.9 becomes 0.53 but 0.7 only 0.12. The last factor
    // fades filaments in around the gas threshold, so they do not float in empty space.
    density += 0.45f * std::pow(filament, 6.0f) * SmoothStep(layer.threshold - 0.12f, layer.threshold + 0.15f, base);
    const float dust = SmoothStep(0.6f, 0.85f, warp.Ridged(u * 1.6f - 4.0f, v * 1.6f + 2.0f, 2));
    return density * clump * (1.0f - 0.7f * dust);
}

}  // namespace

Field NebulaField(int width, int height, const NebulaLayer& layer) {
    const ValueNoise noise(layer.seed);
    // A different seed keeps the bending independent of the gas pattern while still following from
    // the layer's one seed.
    const ValueNoise warp(layer.seed * 2654435761u + 17u);
    // Sampled at every second pixel to save work. The two extra samples reach past the right and
    // bottom edges: a width of 100 gives 52 samples, the last at 102.
    Field field(width / 2 + 2, height / 2 + 2);
    for (int y = 0; y < field.height; ++y) {
        for (int x = 0; x < field.width; ++x) {
            field.At(x, y) = NebulaValue(noise, warp, layer, float(x) * 2.0f, float(y) * 2.0f);
        }
    }
    return field;
}

void AddSparkle(Canvas& canvas, float x, float y, float size, Rgb colour) {
    AddGlow(canvas, {x, y}, size * 0.45f, colour * 0.9f);
    AddGlow(canvas, {x, y}, size * 1.4f, colour * 0.18f);
    const int reach = int(size * 4.0f);
    for (int i = -reach; i <= reach; ++i) {
        // Dividing by reach + 1 keeps this below 1, so the spike's last pixel is faint but not
        // black.
        const float t = std::fabs(float(i)) / float(reach + 1);
        const float k = (1.0f - t) * (1.0f - t) * 0.8f;
        // The spikes are a pixel wide and straddle the centre, so they stay crisp.
        const int px = int(std::floor(x)), py = int(std::floor(y));
        // The fraction splits a spike between two pixel lines: at x = 10.25, column 10 gets 0.75
        // of the light and column 11 gets 0.25.
        const float fx = x - std::floor(x), fy = y - std::floor(y);
        canvas.AddLight(px + i, py, colour * (k * (1.0f - fy)));
        canvas.AddLight(px + i, py + 1, colour * (k * fy));
        canvas.AddLight(px, py + i, colour * (k * (1.0f - fx)));
        canvas.AddLight(px + 1, py + i, colour * (k * fx));
    }
}

// The same style and rectangle give the same stars. Adding, removing or reordering a draw inside
// the loop changes that star and those after it.
void AddStarfield(Canvas& canvas, const StarfieldStyle& style, int left, int top, int right, int bottom) {
    ArtRandom random(style.seed);
    static const uint32_t kTints[] = {0xFFFFFF, 0xFFFFFF, 0xCFE0FF, 0xA8C8FF, 0xFFE6C0, 0xFFD0A0, 0xE0D8FF};
    for (int i = 0; i < style.count; ++i) {
        const float x = random.Range(float(left), float(right));
        const float y = random.Range(float(top), float(bottom));
        const Rgb tint = Hex(kTints[random.Next() % (sizeof(kTints) / sizeof(kTints[0]))]);
        // Most stars are faint; brightness follows a steep power law as in a real sky.
        const float u = random.Unit();
        // With u = 0.5 the factor is 0.08 + 0.92 * 0.0625, about 0.14, so half of the stars stay
        // below a seventh of the brightest.
        const float brightness = style.brightest * (0.08f + 0.92f * u * u * u * u);
        if (random.Unit() < style.bigFraction) {
            AddSparkle(canvas, x, y, 1.5f + 2.5f * random.Unit(), tint * (0.6f + 0.4f * brightness));
            continue;
        }
        // A point spread over the four pixels around it keeps sub-pixel positions smooth.
        const float fx = x - std::floor(x), fy = y - std::floor(y);
        const int px = int(std::floor(x)), py = int(std::floor(y));
        // The four weights add up to 1, so a star's total light does not depend on where it falls
        // within a pixel.
        canvas.AddLight(px, py, tint * (brightness * (1 - fx) * (1 - fy)));
        canvas.AddLight(px + 1, py, tint * (brightness * fx * (1 - fy)));
        canvas.AddLight(px, py + 1, tint * (brightness * (1 - fx) * fy));
        canvas.AddLight(px + 1, py + 1, tint * (brightness * fx * fy));
    }
}

}  // namespace datagen::art
