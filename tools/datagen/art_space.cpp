/*
 * Paints space backdrops in layers on a canvas that each call changes in place. PaintSpace lays an
 * opaque gradient, adds gas and stars as light, and darkens the corners last. The planet, the
 * elliptic glow and the soft dark rectangle are separate passes that work on whatever is already
 * there, so the order in which a caller applies them shows in the picture.
 */
#include "tools/datagen/art_space.h"

#include <algorithm>
#include <cmath>

namespace datagen::art {

void PaintSpace(Canvas& canvas, const SpaceStyle& style) {
    const float h = float(canvas.Height()), w = float(canvas.Width());
    for (int y = 0; y < canvas.Height(); ++y) {
        const float t = (float(y) + 0.5f) / h;
        const Rgb base =
            t < 0.5f ? Mix(style.top, style.middle, t * 2.0f) : Mix(style.middle, style.bottom, t * 2.0f - 1.0f);
        // Full opacity replaces the canvas's former content, so anything painted before PaintSpace
        // is lost.
        for (int x = 0; x < canvas.Width(); ++x) canvas.Over(x, y, base, 1.0f);
    }
    // AddNebula calls the weight for each pixel, so it must be set: an empty std::function throws
    // when called.
    for (const GasLayer& layer : style.gas) AddNebula(canvas, layer.gas, layer.weight);
    AddStarfield(canvas, style.stars, 0, 0, canvas.Width(), canvas.Height());
    if (style.vignette > 0.0f) {
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                const float dx = (float(x) + 0.5f) / w * 2.0f - 1.0f, dy = (float(y) + 0.5f) / h * 2.0f - 1.0f;
                // dx and dy run from -1 to 1 on each axis, so the vignette follows the picture's
                // proportions. A corner has r of about 1.18, which at vignette 0.35 leaves about
                // 65% of the light; the middle of a side keeps about 82%.
                const float r = std::sqrt(dx * dx * 0.7f + dy * dy * 0.7f);
                canvas.Darken(x, y, 1.0f - style.vignette * SmoothStep(0.45f, 1.2f, r));
            }
        }
    }
}

void AddEllipseGlow(Canvas& canvas, float cx, float cy, float rx, float ry, Rgb colour) {
    // At 2.5 radii the light is exp(-6.25), about 0.0019, just under the 0.002 cut below, so the
    // box ends where the glow does.
    const int left = std::max(0, int(cx - rx * 2.5f)), right = std::min(canvas.Width(), int(cx + rx * 2.5f) + 1);
    const int top = std::max(0, int(cy - ry * 2.5f)), bottom = std::min(canvas.Height(), int(cy + ry * 2.5f) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const float dx = (float(x) + 0.5f - cx) / rx, dy = (float(y) + 0.5f - cy) / ry;
            const float k = std::exp(-(dx * dx + dy * dy));
            if (k > 0.002f) canvas.AddLight(x, y, colour * k);
        }
    }
}

void PaintPlanet(Canvas& canvas, const Planet& planet) {
    const ValueNoise noise(planet.seed);
    // Four atmosphere widths out, the glow has fallen to exp(-4), about 2%, before it is cut off.
    const float reach = planet.radius + planet.atmosphereWidth * 4.0f;
    const float ll =
        std::sqrt(planet.lightX * planet.lightX + planet.lightY * planet.lightY + planet.lightZ * planet.lightZ);
    const float lx = planet.lightX / ll, ly = planet.lightY / ll, lz = planet.lightZ / ll;
    const int left = std::max(0, int(planet.cx - reach)), right = std::min(canvas.Width(), int(planet.cx + reach) + 1);
    const int top = std::max(0, int(planet.cy - reach)), bottom = std::min(canvas.Height(), int(planet.cy + reach) + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const float px = (float(x) + 0.5f - planet.cx) / planet.radius,
                        py = (float(y) + 0.5f - planet.cy) / planet.radius;
            const float r = std::sqrt(px * px + py * py);
            const float edge = (r - 1.0f) * planet.radius;  // pixels outside the surface
            // The sunlit side of the rim glows; the night side barely.
            const float sunward =
                r > 0.0f ? Clamp01(0.35f + 0.65f * (px * lx + py * ly) / (r * std::sqrt(lx * lx + ly * ly))) : 0.0f;
            // The glow starts half a pixel inside the edge and is added before the surface, so
            // partly covered edge pixels blend the planet over lit atmosphere instead of leaving a
            // dark seam.
            if (edge > -0.5f) {
                const float glow = std::exp(-std::max(edge, 0.0f) / planet.atmosphereWidth);
                canvas.AddLight(x, y, planet.atmosphere * (glow * sunward * 0.9f));
            }
            const float k = Clamp01(0.5f - edge);
            if (k <= 0.0f) continue;
            // Height of the sphere towards the viewer, which also completes the surface normal.
            // Edge pixels can have r slightly above 1, hence the floor at zero.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - r * r));
            const float lit = std::max(0.0f, px * lx + py * ly + nz * lz);
            // Bands run along the latitude, bent by noise into storms.
            const float lat = py * planet.bandScale * 3.0f + (noise.Fractal(px * 2.0f, py * 6.0f, 4) - 0.5f) * 1.2f;
            // One light and dark pair per unit of lat: with bandScale 1, py from -1 to 1 spans six
            // pairs before the noise bends them.
            const float band =
                0.5f + 0.5f * std::sin(lat * 6.2831853f + noise.Fractal(px * 1.5f + 7.0f, py * 3.0f, 3) * 4.0f);
            Rgb surface = Mix(planet.surfaceDark, planet.surfaceLight, band);
            Rgb c = surface * (0.06f + 0.94f * lit);
            // The atmosphere's haze over the limb.
            const float limb =
                std::pow(1.0f - nz, 3.0f) * std::exp(std::min(edge, 0.0f) / (planet.atmosphereWidth * 1.5f));
            c = c + planet.atmosphere * (limb * sunward * 0.8f);
            canvas.Over(x, y, c, k);
        }
    }
}

void DarkenRect(Canvas& canvas, float left, float top, float right, float bottom, float softness, float factor) {
    for (int y = 0; y < canvas.Height(); ++y) {
        const float py = float(y) + 0.5f;
        // The ramps are centred on the sides and reach softness pixels both ways, so some
        // darkening falls outside the rectangle.
        const float vy = SmoothStep(top - softness, top + softness, py) *
                         (1.0f - SmoothStep(bottom - softness, bottom + softness, py));
        if (vy <= 0.0f) continue;
        for (int x = 0; x < canvas.Width(); ++x) {
            const float px = float(x) + 0.5f;
            const float vx = SmoothStep(left - softness, left + softness, px) *
                             (1.0f - SmoothStep(right - softness, right + softness, px));
            // With factor 0.4, full weight multiplies by 0.4, and a point on one side, where the
            // weight is 0.5, by 0.7.
            if (vx > 0.0f) canvas.Darken(x, y, 1.0f - (1.0f - factor) * vx * vy);
        }
    }
}

}  // namespace datagen::art
