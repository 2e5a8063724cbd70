// The backgrounds of the text screens and of the ending.
#include <cmath>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_space.h"

namespace datagen::art {

namespace {

// Loading, GAMES and information screens: lines of white text everywhere, so the picture stays
// dark and calm: thin gas, dim stars, the night side of a planet in the corner.
Canvas PlayerBackdrop() {
    SpaceStyle style;
    style.top = Hex(0x040816);
    style.middle = Hex(0x050A1A);
    style.bottom = Hex(0x02040C);
    GasLayer teal;
    teal.gas = {301, 1.0f / 230.0f, Hex(0x0C7CA0), 1.5f, 0.36f, 70.0f};
    teal.weight = [](float x, float) { return 0.5f + 0.5f * SmoothStep(200.0f, 640.0f, x); };
    GasLayer indigo;
    indigo.gas = {302, 1.0f / 170.0f, Hex(0x3A2A9A), 0.9f, 0.42f, 60.0f};
    indigo.weight = [](float, float y) { return 1.0f - 0.6f * SmoothStep(0.0f, 480.0f, y); };
    style.gas = {teal, indigo};
    style.stars = {303, 650, 0.65f, 0.008f};
    style.vignette = 0.5f;

    Canvas canvas(640, 480);
    PaintSpace(canvas, style);
    Planet planet;
    planet.cx = 700.0f;
    planet.cy = 640.0f;
    planet.radius = 330.0f;
    planet.surfaceLight = Hex(0x243C66);
    planet.surfaceDark = Hex(0x0C1428);
    planet.atmosphere = Hex(0x2C88C8);
    planet.lightX = -1.0f;
    planet.lightY = -0.9f;
    planet.lightZ = -0.3f;
    planet.atmosphereWidth = 10.0f;
    planet.seed = 304;
    PaintPlanet(canvas, planet);
    // The text column stays the darkest part.
    DarkenRect(canvas, 40.0f, 50.0f, 600.0f, 460.0f, 60.0f, 0.8f);
    return canvas;
}

// The ending: the sun rising over a planet's rim in a warm nebula, behind fireworks and the
// victory picture. The text pages sit around the middle, so the sun stays low.
Canvas EndingBackdrop() {
    SpaceStyle style;
    style.top = Hex(0x05041A);
    style.middle = Hex(0x120A2E);
    style.bottom = Hex(0x1A0C24);
    GasLayer rose;
    rose.gas = {401, 1.0f / 200.0f, Hex(0xD8407A), 1.1f, 0.4f, 70.0f};
    rose.weight = [](float, float y) { return 0.4f + 0.6f * SmoothStep(0.0f, 360.0f, y); };
    GasLayer gold;
    gold.gas = {402, 1.0f / 150.0f, Hex(0xF0A030), 0.75f, 0.48f, 60.0f};
    gold.weight = [](float x, float y) {
        const float dx = (x - 320.0f) / 360.0f, dy = (y - 400.0f) / 260.0f;
        return std::exp(-(dx * dx + dy * dy));
    };
    GasLayer violet;
    violet.gas = {403, 1.0f / 240.0f, Hex(0x6A30E0), 1.0f, 0.38f, 80.0f};
    violet.weight = [](float, float y) { return 1.0f - SmoothStep(100.0f, 380.0f, y); };
    style.gas = {violet, rose, gold};
    style.stars = {404, 700, 1.0f, 0.02f};
    style.vignette = 0.4f;

    Canvas canvas(640, 480);
    PaintSpace(canvas, style);
    // The sun behind the rim: a wide warm dawn, a hot core and a horizontal flare.
    AddEllipseGlow(canvas, 320.0f, 392.0f, 360.0f, 95.0f, Hex(0xB04818) * 0.8f);
    AddEllipseGlow(canvas, 320.0f, 392.0f, 120.0f, 40.0f, Hex(0xFFB050) * 0.9f);
    AddEllipseGlow(canvas, 320.0f, 392.0f, 36.0f, 16.0f, Hex(0xFFF0C8));
    AddEllipseGlow(canvas, 320.0f, 391.0f, 220.0f, 1.8f, Hex(0xFFE0B0) * 0.6f);
    Planet planet;
    planet.cx = 320.0f;
    planet.cy = 392.0f + 1400.0f;
    planet.radius = 1400.0f;
    planet.surfaceLight = Hex(0x2A3458);
    planet.surfaceDark = Hex(0x0E1226);
    planet.atmosphere = Hex(0xFFB868);
    planet.lightX = 0.0f;
    planet.lightY = -1.0f;
    planet.lightZ = -0.25f;
    planet.bandScale = 4.0f;
    planet.atmosphereWidth = 7.0f;
    planet.seed = 405;
    PaintPlanet(canvas, planet);
    return canvas;
}

}  // namespace

void AddPlayerBackdrop(Package& package) { AddOpaqueJpeg(package, "panels\\player.jpg", PlayerBackdrop(), "panels"); }

void AddEndingBackdrop(Package& package) { AddOpaqueJpeg(package, "panels\\end_back.jpg", EndingBackdrop(), "panels"); }

}  // namespace datagen::art
