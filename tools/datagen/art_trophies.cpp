// The medals of the GAMES screen (gold, silver and bronze cups) and the ending's victory picture.
// Black is transparent in all of them, so they carry no glow: every covered pixel is opaque.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"

namespace datagen::art {

namespace {

// Polished metal round a vertical axis: a bright streak left of the centre, dark flanks, and a
// reflected glow at the far right.
Rgb CylinderShade(const Metal& metal, float u) {
    u = std::clamp(u, -1.0f, 1.0f);
    const float streak = std::exp(-(u + 0.38f) * (u + 0.38f) * 18.0f);
    const float body = 1.0f - u * u;
    const float back = std::exp(-(u - 0.8f) * (u - 0.8f) * 30.0f) * 0.45f;
    Rgb c = Mix(metal.dark, metal.mid, Clamp01(body * 1.1f));
    c = Mix(c, metal.light, Clamp01(streak + back));
    return c;
}

struct Part {
    Distance sd;
    float axis, halfWidth;  // the cylinder the shading wraps round
};

void PaintParts(Canvas& canvas, const std::vector<Part>& parts, const Metal& metal, float bevelWidth) {
    for (const Part& part : parts) {
        const float axis = part.axis, halfWidth = part.halfWidth;
        Bevel bevel;
        bevel.width = bevelWidth;
        bevel.light = 0.35f;
        bevel.shadow = 0.45f;
        bevel.rim = 0.75f;
        PaintBevelled(
            canvas, part.sd, [&](Vec2 p) { return CylinderShade(metal, (p.x - axis) / halfWidth); }, bevel, 0, 0,
            canvas.Width(), canvas.Height());
    }
}

// A cup at design size 48 x 64, scaled about the picture's top-left corner by `s` and moved by
// (ox, oy).
void PaintCup(Canvas& canvas, const Metal& metal, float s, float ox, float oy) {
    auto at = [=](float x, float y) { return Vec2{ox + x * s, oy + y * s}; };
    const float cx = ox + 24.0f * s;
    std::vector<Part> parts;
    // Plinth: two dark steps with a metal plate.
    const Metal plinth{Hex(0x6A7898), Hex(0x2A3048), Hex(0x10121E)};
    PaintParts(canvas,
               {{[=](Vec2 p) {
                     return SdRoundBox(p, at(24, 58.5f), Vec2{16, 4.5f} * s, 1.5f * s);
                 },
                 cx, 16 * s},
                {[=](Vec2 p) {
                     return SdRoundBox(p, at(24, 51.5f), Vec2{12, 3.0f} * s, 1.0f * s);
                 },
                 cx, 12 * s}},
               plinth, 1.5f * s);
    PaintParts(canvas,
               {{[=](Vec2 p) {
                     return SdRoundBox(p, at(24, 58.5f), Vec2{7, 1.6f} * s, 0.6f * s);
                 },
                 cx, 7 * s}},
               metal, 0.8f * s);
    // Handles: rings on both sides of the bowl, behind it.
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 centre = at(24 + side * 16.5f, 17);
        const float r = 7.0f * s, w = 1.6f * s;
        parts = {{[=](Vec2 p) {
                      const float ring = std::fabs(Length(p - centre) - r) - w;
                      // Only the outer half shows; the bowl covers the rest.
                      return std::max(ring, side * (centre.x - p.x) - 1.0f * s);
                  },
                  centre.x, r + w}};
        PaintParts(canvas, parts, metal, 1.0f * s);
    }
    // Stem with a knob, and the bowl: the lower half of an ellipse under a rolled rim.
    PaintParts(canvas,
               {{[=](Vec2 p) {
                     return SdRoundBox(p, at(24, 43), Vec2{2.6f, 6.0f} * s, 0.8f * s);
                 },
                 cx, 3 * s},
                {[=](Vec2 p) {
                     return SdEllipse(p, at(24, 40), Vec2{5.0f, 2.6f} * s);
                 },
                 cx, 5 * s},
                {[=](Vec2 p) {
                     return SdRoundBox(p, at(24, 49), Vec2{6.0f, 1.6f} * s, 0.8f * s);
                 },
                 cx, 6 * s},
                {[=](Vec2 p) {
                     return std::max(SdEllipse(p, at(24, 6), Vec2{17.5f, 30.0f} * s), (oy + 6.0f * s) - p.y);
                 },
                 cx, 17.5f * s},
                {[=](Vec2 p) {
                     return SdEllipse(p, at(24, 6.5f), Vec2{18.5f, 2.6f} * s);
                 },
                 cx, 18.5f * s}},
               metal, 2.0f * s);
    // The mouth: a dark opening inside the rim.
    PaintShape(
        canvas,
        [=](Vec2 p) {
            return SdEllipse(p, at(24, 6.3f), Vec2{15.5f, 1.5f} * s);
        },
        [=](Vec2, float) { return metal.dark * 0.55f; });
    // An embossed star on the bowl.
    Bevel star;
    star.width = 1.2f * s;
    star.light = 0.6f;
    star.shadow = 0.5f;
    star.rim = 0.3f;
    PaintBevelled(
        canvas, [=](Vec2 p) { return SdStar(p, at(24, 20), 6.5f * s, 2.8f * s, 5, 0.0f); },
        [=](Vec2 p) { return Mix(metal.light, metal.mid, Clamp01((p.y - (oy + 14.0f * s)) / (12.0f * s))); }, star, 0,
        0, canvas.Width(), canvas.Height());
}

Canvas Trophy(const Metal& metal) {
    Canvas canvas(48, 64);
    PaintCup(canvas, metal, 1.0f, 0.0f, 0.0f);
    return canvas;
}

// The ending's picture: a large gold cup under a star that radiates solid rays.
Canvas Victory() {
    Canvas canvas(150, 250);
    const Metal gold = Gold();
    const Vec2 starCentre{75.0f, 44.0f};
    for (int i = 0; i < 16; ++i) {
        const float angle = float(i) * 3.14159265f / 8.0f + 0.1963f;
        const float length = (i % 2) == 0 ? 44.0f : 33.0f;
        const Vec2 dir{std::sin(angle), -std::cos(angle)}, n{-dir.y, dir.x};
        const std::vector<Vec2> ray{starCentre + dir * 14.0f + n * 3.0f, starCentre + dir * length,
                                    starCentre + dir * 14.0f - n * 3.0f};
        PaintShapeIn(
            canvas, 0, 0, 150, 90, [&](Vec2 p) { return SdPolygon(p, ray); },
            [&](Vec2 p, float) { return Mix(Hex(0xFFF4C0), Hex(0xF0A020), Clamp01(Length(p - starCentre) / length)); });
    }
    Bevel bevel;
    bevel.width = 4.0f;
    bevel.light = 0.7f;
    bevel.shadow = 0.55f;
    bevel.rim = 0.7f;
    PaintBevelled(
        canvas, [&](Vec2 p) { return SdStar(p, starCentre, 28.0f, 12.0f, 5, 0.0f); },
        [&](Vec2 p) { return MetalRamp(gold.light, gold.mid, gold.dark, (p.y - 16.0f) / 56.0f); }, bevel, 0, 0, 150,
        90);
    PaintCup(canvas, gold, 2.9f, 75.0f - 24.0f * 2.9f, 250.0f - 64.0f * 2.9f);
    return canvas;
}

}  // namespace

void AddTrophies(Package& package) {
    AddBlackKeyedBmp(package, "gui\\trophy gold.bmp", Trophy(Gold()), "gui");
    AddBlackKeyedBmp(package, "gui\\trophy silver.bmp", Trophy(Silver()), "gui");
    AddBlackKeyedBmp(package, "gui\\trophy bronze.bmp", Trophy(Bronze()), "gui");
    AddBlackKeyedBmp(package, "gui\\you_win.bmp", Victory(), "gui");
}

}  // namespace datagen::art
