#pragma once

#include <cstdint>

// The one translucency formula of the program: destination d moved towards source s by a weight
// of a 64ths (0..64), with arithmetic shifts (rounding toward minus infinity). It is defined on
// red-and-blue and green as two integers:
//   rb = (d & F81F) + ((((s & F81F) - (d & F81F)) * a) >> 6), g likewise with 07E0,
//   result = (rb & F81F) | (g & 07E0).
// That equals blending each channel on its own, which is how it is computed here (16-bit lanes
// vectorise well): the red part of the product is a multiple of 32 * a, so after the shift red
// gets floor((sR - dR) * a / 64) plus a fraction below one from blue, which cannot carry, and
// blue keeps its own floor((sB - dB) * a / 64) because the red part only adds multiples of 32.
inline uint16_t Blend565(uint16_t d, uint16_t s, int32_t a) {
    auto mix = [a](int32_t dc, int32_t sc) { return dc + (((sc - dc) * a) >> 6); };
    const int32_t r = mix(d >> 11, s >> 11);
    const int32_t g = mix((d >> 5) & 63, (s >> 5) & 63);
    const int32_t b = mix(d & 31, s & 31);
    return static_cast<uint16_t>(r << 11 | g << 5 | b);
}

// The weight of a constant alpha byte; only 255 is a plain store, so 254 still blends at 63/64.
constexpr int32_t AlphaWeight(uint8_t alpha) { return alpha >> 2; }

// The weight of a mask pixel: its blue bits, doubled (0..62).
constexpr int32_t MaskWeight(uint16_t mask) { return (mask & 31) * 2; }

// Stores at alpha 255, blends otherwise.
inline uint16_t ApplyAlpha(uint16_t d, uint16_t s, uint8_t alpha) {
    return alpha == 255 ? s : Blend565(d, s, AlphaWeight(alpha));
}
