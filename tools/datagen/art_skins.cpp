// The popup skins: nine-part frames for boxes and buttons and the balloon arrows, in two sizes.
// Black is transparent in all of them; the popups write black text over the light interiors.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"

namespace datagen::art {

namespace {

struct SkinStyle {
    float outline = 1.0f;  // dark rim, pixels
    float border = 2.0f;   // lit frame inside the rim, pixels
    Rgb rim, borderLit, borderBase, borderShade, fill;
};

struct SkinSize {
    const char* folder;
    int tile;
    float radius;
    SkinStyle box, button;
};

// Distance-driven layers: rim, then a frame lit from the top left, then the flat fill. Everything
// lies within a tile of the edge, so the nine parts repeat without seams.
Rgb SkinColour(const SkinStyle& style, float depth, Vec2 normal) {
    const Vec2 towardsLight{-0.6f, -0.8f};
    const float facing = Dot(normal, towardsLight);
    Rgb frame = facing > 0.0f ? Mix(style.borderBase, style.borderLit, facing)
                              : Mix(style.borderBase, style.borderShade, -facing);
    const float toFrame = SmoothStep(style.outline - 0.5f, style.outline + 0.5f, depth);
    const float toFill = SmoothStep(style.outline + style.border - 0.5f, style.outline + style.border + 0.5f, depth);
    return Mix(Mix(style.rim, frame, toFrame), style.fill, toFill);
}

void PaintSkinShape(Canvas& canvas, const Distance& sd, const std::function<Rgb(Vec2, float, Vec2)>& colour) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = sd(p);
            const float k = CoverageAt(d);
            if (k <= 0.0f) continue;
            const float e = 0.25f;
            Vec2 n{sd({p.x + e, p.y}) - sd({p.x - e, p.y}), sd({p.x, p.y + e}) - sd({p.x, p.y - e})};
            const float len = Length(n);
            n = len > 1e-6f ? n * (1.0f / len) : Vec2{0.0f, 0.0f};
            canvas.Over(x, y, colour(p, -d, n), k);
        }
    }
}

// The box or button skin: one rounded rectangle over the whole picture (3 x 3 tiles).
void AddFrame(Package& package, const SkinSize& size, const std::string& file, const SkinStyle& style) {
    const int side = size.tile * 3;
    Canvas canvas(side, side);
    const float half = float(side) * 0.5f;
    PaintSkinShape(
        canvas,
        [&](Vec2 p) {
            return SdRoundBox(p, {half, half}, {half, half}, size.radius);
        },
        [&](Vec2, float depth, Vec2 normal) { return SkinColour(style, depth, normal); });
    AddBlackKeyedBmp(package, std::string("gui\\") + size.folder + "\\" + file, canvas, "skins");
}

// A balloon arrow: a tile of the box's straight edge merged with a triangle whose point lies a
// tile away from the box. The rim runs round the arrow without a break and the box's lit frame
// opens under it, so the fill flows into the point.
void AddArrow(Package& package, const SkinSize& size, bool up) {
    const float t = float(size.tile);
    const SkinStyle& style = size.box;
    Canvas canvas(size.tile, size.tile * 2);
    const float wide = 1000.0f;
    // The box's edge lies at y = t on the picture; the box extends far beyond the picture.
    const float edge = t;
    const float tipY = up ? 0.5f : 2.0f * t - 0.5f;
    // The point is as wide as the tile where it meets the box, and its stem reaches past the box's
    // frame so the opening runs all the way to the fill.
    const float reach = style.outline + style.border + 1.0f;
    const float inner = up ? edge + reach : edge - reach;
    const float spread = 0.3f;
    const std::vector<Vec2> triangle{
        {t * 0.5f, tipY}, {t + spread, edge}, {t + spread, inner}, {-spread, inner}, {-spread, edge}};
    const Distance box = [=](Vec2 p) {
        return SdRoundBox(p, {t * 0.5f, up ? edge + wide : edge - wide}, {wide, wide}, 0.0f);
    };
    const Distance point = [=](Vec2 p) { return SdPolygon(p, triangle); };
    const Distance shape = [=](Vec2 p) { return std::min(box(p), point(p)); };
    const Vec2 edgeNormal{0.0f, up ? -1.0f : 1.0f};
    PaintSkinShape(canvas, shape, [&](Vec2 p, float depth, Vec2) {
        // Inside the point: rim and fill only; elsewhere the box's own edge.
        const float inPoint = SmoothStep(-0.5f, 0.5f, -point(p) - style.outline);
        const Rgb rimmed = Mix(style.rim, style.fill, SmoothStep(style.outline - 0.5f, style.outline + 0.5f, depth));
        return Mix(SkinColour(style, -box(p), edgeNormal), rimmed, inPoint);
    });
    AddBlackKeyedBmp(package, std::string("gui\\") + size.folder + (up ? "\\tt arrow up.bmp" : "\\tt arrow down.bmp"),
                     canvas, "skins");
}

SkinStyle BoxStyle(float border) {
    SkinStyle style;
    style.outline = 1.0f;
    style.border = border;
    style.rim = Hex(0x081436);
    style.borderLit = Hex(0xB4DCFF);
    style.borderBase = Hex(0x4C8CE6);
    style.borderShade = Hex(0x1E4A9C);
    style.fill = Hex(0xE3EDFC);
    return style;
}

SkinStyle ButtonStyle(float border) {
    SkinStyle style;
    style.outline = 1.0f;
    style.border = border;
    style.rim = Hex(0x0A1A40);
    style.borderLit = Hex(0xFFFFFF);
    style.borderBase = Hex(0x9CC4F4);
    style.borderShade = Hex(0x3A6AB4);
    style.fill = Hex(0xB8D6FA);
    return style;
}

}  // namespace

void AddPopupSkins(Package& package) {
    // "blue" for screens wider than 320 pixels, "small" for the rest; never resized, so each is
    // drawn at the device's own pixel size.
    const SkinSize sizes[] = {
        {"blue", 8, 6.0f, BoxStyle(2.0f), ButtonStyle(2.5f)},
        {"small", 4, 3.0f, BoxStyle(1.0f), ButtonStyle(1.2f)},
    };
    for (const SkinSize& size : sizes) {
        AddFrame(package, size, "dialog.bmp", size.box);
        AddFrame(package, size, "button.bmp", size.button);
        AddArrow(package, size, true);
        AddArrow(package, size, false);
    }
}

}  // namespace datagen::art
