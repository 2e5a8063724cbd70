// Explosive bricks. The small ones carry a bomb, the big ones (wider blast) a hazard-striped case
// with a burst; the two-hit ones are armoured with steel end caps, and their second frame shows
// the armour split and the charge glowing through, fuse alight.
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"

namespace datagen::art::bricks {

namespace {

const Rgb kSpark = Hex(0xFFF2A0);

void PaintBomb(Canvas& canvas, bool burning) {
    const Vec2 c{11.5f, 7.8f};
    PaintSymbol(
        canvas, [c](Vec2 p) { return SdCircle(p, c, 3.9f); }, Hex(0x30303C), 0.8f, Hex(0xFFE6A0) * 0.2f);
    PaintFlat(
        canvas,
        [c](Vec2 p) {
            return SdCircle(p, c + Vec2{-1.3f, -1.4f}, 1.1f);
        },
        Hex(0xB0B0C8), 0.9f);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, {14.2f, 4.4f}, {1.2f, 1.0f}, 0.3f);
        },
        Hex(0x5A5A68));
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return SdPolyline(p, {{15.0f, 3.8f}, {16.6f, 2.4f}, {18.0f, 2.8f}}, 0.45f);
        },
        Hex(0xE0C080));
    const Vec2 spark{18.6f, 2.6f};
    AddInnerGlow(canvas, spark, burning ? 3.6f : 2.2f, Hex(0xFFB020) * (burning ? 1.0f : 0.7f));
    PaintFlat(
        canvas, [spark, burning](Vec2 p) { return SdStar(p, spark, burning ? 2.6f : 1.8f, 0.7f, 4, 0.3f); }, kSpark);
}

void PaintBurst(Canvas& canvas, bool burning) {
    PaintSymbol(
        canvas, [](Vec2 p) { return SdStar(p, kCentre, 6.3f, 3.0f, 8, 0.2f); }, Hex(0xFFC020), 0.9f, Hex(0x3A0808));
    PaintFlat(
        canvas, [](Vec2 p) { return SdStar(p, kCentre, 3.4f, 1.7f, 8, 0.6f); },
        burning ? Hex(0xFFFFF0) : Hex(0xFFF0A0));
    if (burning) AddInnerGlow(canvas, kCentre, 5.5f, Hex(0xFF8020) * 0.8f);
}

// Yellow and near-black hazard stripes across the whole case.
Face Hazard() {
    return [](Vec2 p) {
        const float band = std::fmod(p.x + p.y + 40.0f, 6.0f);
        const Rgb yellow = Mix(Hex(0xFFE040), Hex(0xB08010), p.y / float(kHeight));
        const Rgb dark = Mix(Hex(0x403020), Hex(0x181008), p.y / float(kHeight));
        return band < 3.0f ? yellow : dark;
    };
}

// Steel caps on both ends: this charge takes two hits.
void PaintArmour(Canvas& canvas) {
    const Metal steel{Hex(0xF4F8FF), Hex(0x9AA6B6), Hex(0x2A303A)};
    for (const float x : {2.6f, 22.4f}) {
        PaintSlab(
            canvas,
            [x](Vec2 p) {
                return std::max(SdRoundBox(p, {x, 7.0f}, {2.6f, 7.0f}, 2.5f), SdSlab(p));
            },
            MetalFace(steel), 1.2f);
    }
}

// Glowing splits in the case: the charge inside is showing.
void PaintGlowingCracks(Canvas& canvas) {
    const std::vector<std::vector<Vec2>> cracks = {
        {{5.0f, -1.0f}, {6.5f, 4.0f}, {5.0f, 8.0f}, {6.5f, 15.0f}},
        {{20.5f, -1.0f}, {19.0f, 5.0f}, {20.5f, 9.0f}, {19.0f, 15.0f}},
        {{6.5f, 4.0f}, {9.0f, 3.0f}},
        {{19.0f, 5.0f}, {16.0f, 11.5f}},
    };
    for (const auto& crack : cracks) {
        PaintFlat(
            canvas, [&](Vec2 p) { return std::max(SdPolyline(p, crack, 0.75f), SdSlab(p, 0.8f)); }, Hex(0xFF7A10));
        PaintFlat(
            canvas, [&](Vec2 p) { return std::max(SdPolyline(p, crack, 0.3f), SdSlab(p, 0.8f)); }, Hex(0xFFF4B0));
    }
}

Canvas Small(bool armoured, bool damaged) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, GlossFace(Hex(0xF0501A)));
    if (armoured) PaintArmour(canvas);
    if (damaged) PaintGlowingCracks(canvas);
    PaintBomb(canvas, damaged);
    return canvas;
}

Canvas Big(bool armoured, bool damaged) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(canvas, Hazard());
    if (armoured) PaintArmour(canvas);
    if (damaged) PaintGlowingCracks(canvas);
    PaintBurst(canvas, damaged);
    return canvas;
}

}  // namespace

void AddExplodingBricks(BrickOutput& out) {
    out.Still("b_explode.bmp", Small(false, false));
    out.Series("b_explode", {Small(true, false), Small(true, true)});
    out.Still("b_explodebig.bmp", Big(false, false));
    out.Series("b_explodebig", {Big(true, false), Big(true, true)});
}

}  // namespace datagen::art::bricks
