// The title screen and the splash: the logo over deep space.
#include <cmath>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_logo.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_space.h"

namespace datagen::art {

namespace {

// Where the title menu lays its arcs over the two artworks (virtual 640 x 480); the masks must
// cover exactly the pixels that the artworks paint here.
constexpr int kEmblemLeft = 174, kEmblemTop = 60;
constexpr int kWordLeft = 23, kWordTop = 117, kWordWidth = 594, kWordHeight = 120;
// Room kept around the letters inside the word's artwork for the outline.
constexpr int kWordPadding = 6;

SpaceStyle TitleSpace() {
    SpaceStyle style;
    style.top = Hex(0x020310);
    style.middle = Hex(0x060920);
    style.bottom = Hex(0x03030B);
    // Violet gas behind the logo, thinning out towards the menu.
    GasLayer violet;
    violet.gas = {11, 1.0f / 210.0f, Hex(0x6A2BE0), 1.5f, 0.36f, 70.0f};
    violet.weight = [](float, float y) { return 1.0f - 0.75f * SmoothStep(150.0f, 420.0f, y); };
    // Teal gas at the sides, framing the menu.
    GasLayer teal;
    teal.gas = {23, 1.0f / 160.0f, Hex(0x0A9FC0), 1.2f, 0.42f, 60.0f};
    teal.weight = [](float x, float y) {
        const float side = std::fabs(x - 320.0f) / 320.0f;
        return SmoothStep(0.25f, 0.95f, side) * (0.55f + 0.45f * SmoothStep(60.0f, 300.0f, y));
    };
    // A few rose wisps for warmth.
    GasLayer rose;
    rose.gas = {37, 1.0f / 120.0f, Hex(0xE0307A), 0.9f, 0.5f, 50.0f};
    rose.weight = [](float, float y) { return 1.0f - SmoothStep(120.0f, 300.0f, y); };
    style.gas = {violet, teal, rose};
    style.stars = {101, 900, 1.0f, 0.015f};
    style.vignette = 0.45f;
    return style;
}

}  // namespace

void AddTitleScreen(Package& package) {
    Field letters;
    std::string error;
    if (!WordmarkLetters(kWordWidth - 2 * kWordPadding, kWordHeight - 2 * kWordPadding, &letters, &error)) {
        package.Fail("front-end art: " + error);
        return;
    }
    Field word(kWordWidth, kWordHeight);
    for (int y = 0; y < letters.height; ++y) {
        for (int x = 0; x < letters.width; ++x) word.At(x + kWordPadding, y + kWordPadding) = letters.At(x, y);
    }
    WordmarkStyle style;

    Canvas title(640, 480);
    PaintSpace(title, TitleSpace());
    // A deep blue light behind the logo lifts it off the gas.
    AddEllipseGlow(title, 320.0f, 170.0f, 300.0f, 95.0f, Hex(0x10245A) * 0.9f);
    // The menu rows, the caption and the bottom line stay quiet for white text.
    DarkenRect(title, 90.0f, 262.0f, 550.0f, 446.0f, 40.0f, 0.62f);
    PaintEmblem(title, float(kEmblemLeft), float(kEmblemTop), 1.0f, 1.0f);
    PaintWordmark(title, word, kWordLeft, kWordTop, style);
    AddOpaqueJpeg(package, "panels\\title.jpg", title, "panels");

    AddMaskBmp(package, "gui\\xp title mask.bmp", EmblemSilhouette(), "gui");
    AddMaskBmp(package, "gui\\qz title mask.bmp", WordmarkSilhouette(word, style.outline), "gui");
}

void AddSplash(Package& package) {
    // Drawn at the size the start-up screen shows it on the default 640 x 480 picture (the
    // screen's height): a smaller picture was scaled up there and looked soft. Smaller screens
    // scale it down. The layout is designed on a 240-pixel card and drawn s times larger.
    constexpr int kSize = 480;
    constexpr float s = kSize / 240.0f;
    Field letters;
    std::string error;
    if (!WordmarkLetters(int(212 * s), int(40 * s), &letters, &error)) {
        package.Fail("front-end art: " + error);
        return;
    }
    // A dark card with rounded corners on the white start-up screen.
    Canvas space(kSize, kSize);
    SpaceStyle style = TitleSpace();
    style.stars.count = int(150 * s * s);
    style.stars.seed = 202;
    style.vignette = 0.3f;
    for (GasLayer& layer : style.gas) {
        layer.gas.scale *= 2.2f / s;
        layer.gas.warp *= s;
        layer.weight = [](float, float) { return 0.8f; };
    }
    PaintSpace(space, style);
    Planet planet;
    planet.cx = 150.0f * s;
    planet.cy = 560.0f * s;
    planet.radius = 360.0f * s;
    planet.surfaceLight = Hex(0x3C5CA8);
    planet.surfaceDark = Hex(0x141E48);
    planet.atmosphere = Hex(0x4FA8FF);
    planet.lightX = -0.2f;
    planet.lightY = -1.0f;
    planet.atmosphereWidth = 9.0f * s;
    PaintPlanet(space, planet);
    AddEllipseGlow(space, 120.0f * s, 118.0f * s, 120.0f * s, 50.0f * s, Hex(0x10245A));
    PaintEmblem(space, (120.0f - 146.0f * 0.72f) * s, 64.0f * s, 0.72f * s, 1.0f);
    WordmarkStyle wordStyle;
    wordStyle.outline = 1.6f * s;
    wordStyle.bevel = 2.2f * s;
    wordStyle.glowRadius = 4.0f * s;
    PaintWordmark(space, letters, (kSize - letters.width) / 2, int(116 * s), wordStyle);

    Canvas splash(kSize, kSize);
    splash.Fill(Hex(0xFFFFFF));
    const float half = kSize / 2.0f;
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float k = CoverageAt(
                SdRoundBox({float(x) + 0.5f, float(y) + 0.5f}, {half, half}, {half - 1.0f, half - 1.0f}, 18.0f * s));
            if (k > 0.0f) splash.Over(x, y, space.Colour(x, y), k);
        }
    }
    AddOpaqueBmp(package, "panels\\splash.bmp", splash, "panels", true);
}

}  // namespace datagen::art
