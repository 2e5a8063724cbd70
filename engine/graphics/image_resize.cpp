/*
 * Scales an RGB565 image to a new size by one of four samplers: nearest pixel, a 2x2 average for
 * exact halving, or bilinear in fixed point or floats. Resize checks the request, picks the
 * sampler, lets it fill a temporary image and then moves that over the old one. The samplers check
 * nothing themselves: they rely on Resize for a source with pixels, sides of at least 1 and an
 * output buffer of w * h pixels.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "engine/graphics/image.h"

// The new pixels are computed into a buffer of their own and replace the old ones only when
// complete, so a failed resize leaves the picture as it was. Every sample clamps its neighbours to
// the source's last column and row: an output position on or past the source's edge reads the
// edge pixel, never the pixel beyond it.

namespace {

constexpr int32_t kMaxSide = 65535;

int32_t Red(uint16_t p) { return p >> 11; }
int32_t Green(uint16_t p) { return (p >> 5) & 63; }
int32_t Blue(uint16_t p) { return p & 31; }
// Nothing is masked here, so red and blue must be at most 31 and green at most 63, or they spill
// into the neighbouring channel. The averages passed in never exceed their largest input, which
// keeps that rule.
uint16_t Pack(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(r << 11 | g << 5 | b); }

// Needs w and h to be exactly half the source sides, rounded down: 2 * x + 1 is then at most width
// - 1, and the lower row exists for each y, so no clamping is needed.
void HalveInto(const Image& source, uint16_t* out, int32_t w, int32_t h) {
    for (int32_t y = 0; y < h; ++y) {
        const uint16_t* upper = source.pixels + static_cast<int64_t>(2 * y) * source.width;
        const uint16_t* lower = upper + source.width;
        for (int32_t x = 0; x < w; ++x) {
            const uint16_t p[4] = {upper[2 * x], upper[2 * x + 1], lower[2 * x], lower[2 * x + 1]};
            uint32_t r = 0, g = 0, b = 0;
            for (uint16_t q : p) {
                r += Red(q);
                g += Green(q);
                b += Blue(q);
            }
            // The average rounds down: reds of 31, 31, 31 and 30 sum to 123, and 123 >> 2 is 30.
            out[static_cast<int64_t>(y) * w + x] = Pack(r >> 2, g >> 2, b >> 2);
        }
    }
}

// Bilinear in 12-bit fixed point: channels moved up by 12 bits, weights out of 4096, all in
// unsigned 32-bit arithmetic.
void BilinearFixedInto(const Image& source, uint16_t* out, int32_t w, int32_t h) {
    const int32_t lastColumn = source.width - 1;
    const int32_t lastRow = source.height - 1;
    // Source pixels per output pixel, times 4096. Going from 100 to 200 columns gives 2048, so
    // output column 3 has fx = 6144: source column 1 with weight 2048, halfway to column 2.
    const uint32_t stepX = static_cast<uint32_t>(static_cast<float>(source.width) / static_cast<float>(w) * 4096.0f);
    const uint32_t stepY = static_cast<uint32_t>(static_cast<float>(source.height) / static_cast<float>(h) * 4096.0f);
    auto mix = [](uint32_t c0, uint32_t c1, uint32_t weight) {
        // The largest product is a green of 63 << 12 times 4096, about 1.06 billion, which fits 32
        // bits. Each half is shifted on its own and so rounds down separately.
        return ((c0 * (4096 - weight)) >> 12) + ((c1 * weight) >> 12);
    };
    uint32_t fy = 0;
    for (int32_t y = 0; y < h; ++y, fy += stepY) {
        const int32_t sy = std::min<int32_t>(static_cast<int32_t>(fy >> 12), lastRow);
        // On the last row both neighbours are the same row, so the blend returns about that row
        // whatever the weight; columns work the same way.
        const int32_t sy1 = std::min(sy + 1, lastRow);
        const uint32_t wy = fy & 4095;
        const uint16_t* row0 = source.pixels + static_cast<int64_t>(sy) * source.width;
        const uint16_t* row1 = source.pixels + static_cast<int64_t>(sy1) * source.width;
        uint32_t fx = 0;
        for (int32_t x = 0; x < w; ++x, fx += stepX) {
            const int32_t sx = std::min<int32_t>(static_cast<int32_t>(fx >> 12), lastColumn);
            const int32_t sx1 = std::min(sx + 1, lastColumn);
            const uint32_t wx = fx & 4095;
            const uint16_t p00 = row0[sx], p01 = row0[sx1], p10 = row1[sx], p11 = row1[sx1];
            // Blends along x in the upper and lower row first, then between the two results along
            // y. The 12 extra bits survive until the final shift, so fractions from the first
            // blend still count in the second.
            auto channel = [&](int32_t (*get)(uint16_t)) {
                const uint32_t top =
                    mix(static_cast<uint32_t>(get(p00)) << 12, static_cast<uint32_t>(get(p01)) << 12, wx);
                const uint32_t bottom =
                    mix(static_cast<uint32_t>(get(p10)) << 12, static_cast<uint32_t>(get(p11)) << 12, wx);
                return mix(top, bottom, wy) >> 12;
            };
            out[static_cast<int64_t>(y) * w + x] = Pack(channel(Red), channel(Green), channel(Blue));
        }
    }
}

// The same sampling positions in single-precision floats, accumulated by repeated addition.
void BilinearFloatInto(const Image& source, uint16_t* out, int32_t w, int32_t h) {
    const int32_t lastColumn = source.width - 1;
    const int32_t lastRow = source.height - 1;
    const float stepX = static_cast<float>(source.width) / static_cast<float>(w);
    const float stepY = static_cast<float>(source.height) / static_cast<float>(h);
    float fy = 0.0f;
    for (int32_t y = 0; y < h; ++y, fy += stepY) {
        const float floorY = std::floor(fy);
        const float wy = fy - floorY;
        // Repeated addition gathers rounding error, so floorY may end up on the row count itself;
        // the clamp catches that.
        const int32_t sy = std::min(static_cast<int32_t>(floorY), lastRow);
        const int32_t sy1 = std::min(sy + 1, lastRow);
        const uint16_t* row0 = source.pixels + static_cast<int64_t>(sy) * source.width;
        const uint16_t* row1 = source.pixels + static_cast<int64_t>(sy1) * source.width;
        float fx = 0.0f;
        for (int32_t x = 0; x < w; ++x, fx += stepX) {
            const float floorX = std::floor(fx);
            const float wx = fx - floorX;
            const int32_t sx = std::min(static_cast<int32_t>(floorX), lastColumn);
            const int32_t sx1 = std::min(sx + 1, lastColumn);
            const uint16_t p00 = row0[sx], p01 = row0[sx1], p10 = row1[sx], p11 = row1[sx1];
            auto channel = [&](int32_t (*get)(uint16_t)) {
                const float value =
                    (static_cast<float>(get(p00)) * (1.0f - wx) + static_cast<float>(get(p01)) * wx) * (1.0f - wy) +
                    (static_cast<float>(get(p10)) * (1.0f - wx) + static_cast<float>(get(p11)) * wx) * wy;
                // The cast drops the fraction, so 30.9 becomes 30, in line with the rounding down
                // of the other samplers.
                return static_cast<uint32_t>(value);
            };
            out[static_cast<int64_t>(y) * w + x] = Pack(channel(Red), channel(Green), channel(Blue));
        }
    }
}

}  // namespace

bool Image::Resize(int32_t w, int32_t h, uint32_t flags) {
    if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || !pixels) return false;
    // An unchanged size succeeds without allocating or resampling, whatever the flags say.
    if (w == width && h == height) return true;

    Image result;
    if (!result.Create(w, h)) return false;
    // The order of the tests sets the priority: nearest wins over halving, and halving wins over
    // the float flag. Alpha 255 without a key makes StretchBlit copy source pixels unblended.
    if (flags & kResizeNearest) {
        result.StretchBlit(*this, 0, 0, w, h, 0, 255, false);
    } else if (w == width >> 1 && h == height >> 1) {
        HalveInto(*this, result.pixels, w, h);  // an odd last column or row is dropped
    } else if (flags & kResizeFloatBilinear) {
        BilinearFloatInto(*this, result.pixels, w, h);
    } else {
        BilinearFixedInto(*this, result.pixels, w, h);
    }
    *this = static_cast<Image&&>(result);
    return true;
}
