#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "tools/datagen/art_canvas.h"
#include "tools/datagen/art_noise.h"

// The dark space that every front-end background shares: a deep gradient, drifting gas, stars and
// a vignette.
namespace datagen::art {

struct GasLayer {
    NebulaLayer gas;
    std::function<float(float x, float y)> weight;  // where on the picture the gas lies (0..1)
};

struct SpaceStyle {
    Rgb top = Hex(0x02030A);
    Rgb middle = Hex(0x070A1C);
    Rgb bottom = Hex(0x040410);
    std::vector<GasLayer> gas;
    StarfieldStyle stars;
    float vignette = 0.35f;  // darkening at the corners
};

void PaintSpace(Canvas& canvas, const SpaceStyle& style);

// A soft elliptic light (radii in pixels), for glows behind logos and horizons.
void AddEllipseGlow(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour);

struct Planet {
    float cx = 0, cy = 0, radius = 100;
    Rgb surfaceLight, surfaceDark;  // the colours of its cloud bands
    Rgb atmosphere;                 // the rim's glow
    // Where the sun is, seen from the planet's centre (z towards the viewer: negative lights the far
    // side and leaves only the rim bright).
    float lightX = -0.5f, lightY = -0.7f, lightZ = 0.55f;
    float bandScale = 1.0f;  // bands per radius
    uint32_t seed = 5;
    float atmosphereWidth = 12.0f;  // pixels of rim glow
};

// A lit planet with cloud bands and a glowing atmosphere rim.
void PaintPlanet(Canvas& canvas, const Planet& planet);

// Multiplies a soft-edged rectangle by `factor`: quiet areas behind text.
void DarkenRect(Canvas& canvas, float left, float top, float right, float bottom, float softness, float factor);

}  // namespace datagen::art
