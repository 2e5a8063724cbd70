/*
 * Tints 565 pixels by keeping their lightness and replacing hue and saturation. RecolourPixel565
 * widens the channels to 8 bits, derives the lightness, lets HslToRgb build the new colour through
 * HueToChannel, and packs it again.
 */
#include "game/effects/colour.h"

#include <array>

namespace {

// The 5- and 6-bit channels widened to 8 bits (v * 255 / 31 and v * 255 / 63, rounded down).
template <int kLevels>
constexpr std::array<uint8_t, kLevels> MakeWidening() {
    std::array<uint8_t, kLevels> table{};
    for (int v = 0; v < kLevels; ++v) table[v] = static_cast<uint8_t>(v * 255 / (kLevels - 1));
    return table;
}

constexpr std::array<uint8_t, 32> kWiden5 = MakeWidening<32>();
constexpr std::array<uint8_t, 64> kWiden6 = MakeWidening<64>();

// The signed step keeps a negative value defined before the mask; results wrap rather than clamp.
uint32_t ToChannel(float value) { return static_cast<uint32_t>(static_cast<int32_t>(value * 255.0f)) & 0xFF; }

}  // namespace

// A trapezoid over the hue: up from m1 to m2 by 60, level to 180, down to m1 at 240. Hue 30 gives
// the halfway value.
float HueToChannel(float m1, float m2, float hue) {
    if (hue > 360.0f) {
        hue -= 360.0f;
    } else if (hue < 0.0f) {
        hue += 360.0f;
    }
    if (hue < 60.0f) return m1 + (m2 - m1) * hue / 60.0f;
    if (hue < 180.0f) return m2;
    if (hue < 240.0f) return m1 + (m2 - m1) * (240.0f - hue) / 60.0f;
    return m1;
}

void HslToRgb(float hue, float saturation, float lightness, uint32_t* r, uint32_t* g, uint32_t* b) {
    if (saturation == 0.0f) {
        *r = *g = *b = ToChannel(lightness);
        return;
    }
    const float m2 =
        lightness <= 0.5f ? lightness * (1.0f + saturation) : lightness + saturation - lightness * saturation;
    // m1 and m2 are the smallest and largest channel: saturation 1 at lightness 0.5 gives 0 and 1.
    const float m1 = 2.0f * lightness - m2;
    *r = ToChannel(HueToChannel(m1, m2, hue + 120.0f));
    *g = ToChannel(HueToChannel(m1, m2, hue));
    *b = ToChannel(HueToChannel(m1, m2, hue - 120.0f));
}

uint16_t RecolourPixel565(uint16_t pixel, float hue, float saturation) {
    if (pixel == 0) return 0;
    const int32_t r8 = kWiden5[pixel >> 11];
    const int32_t g8 = kWiden6[(pixel >> 5) & 63];
    const int32_t b8 = kWiden5[pixel & 31];
    int32_t high = r8 > g8 ? r8 : g8;
    if (b8 > high) high = b8;
    int32_t low = r8 < g8 ? r8 : g8;
    if (b8 < low) low = b8;
    // Rounded mean of the extremes: 255 and 0 give 256 * 255 / 510 = 128.
    const int32_t lightness = ((high + low + 1) * 255) / 510;
    uint32_t r = 0, g = 0, b = 0;
    HslToRgb(hue, saturation, static_cast<float>(lightness) / 255.0f, &r, &g, &b);
    return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
}
