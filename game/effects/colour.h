#pragma once

#include <cstdint>

// Hue, saturation and lightness for the effects that tint pictures: hue in degrees (0..360),
// saturation and lightness from 0 to 1, channels from 0 to 255.

// The channel function of the HSL-to-RGB conversion; a hue one turn out of range is brought back
// once (420 counts as 60, -30 as 330).
float HueToChannel(float m1, float m2, float hue);
// Each channel is kept to its low 8 bits; saturation exactly 0 gives the grey of the lightness.
void HslToRgb(float hue, float saturation, float lightness, uint32_t* r, uint32_t* g, uint32_t* b);
// The 565 pixel in the given hue and saturation at its own lightness; black (0) stays 0.
uint16_t RecolourPixel565(uint16_t pixel, float hue, float saturation);
