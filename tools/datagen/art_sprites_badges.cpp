// Small marks of play: the HUD's medals, the good and bad highlights round falling items, the star
// over a brick that is about to drop its item, and the stub that stands in for a missing picture.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

// Polished metal round the cup's vertical axis: a streak left of the middle, dark flanks.
Rgb Cylinder(const Metal& metal, float u) {
    u = std::clamp(u, -1.0f, 1.0f);
    const float streak = std::exp(-(u + 0.4f) * (u + 0.4f) * 14.0f);
    return Mix(Mix(metal.dark, metal.mid, Clamp01((1.0f - u * u) * 1.2f)), metal.light, Clamp01(streak));
}

// The HUD medal, 20 by 30: a cup with handles on a dark plinth, drawn for this size (finer
// detail would only blur at 20 pixels).
Canvas SmallTrophy(const Metal& metal) {
    Canvas canvas(20, 30);
    Bevel bevel;
    bevel.width = 1.2f;
    bevel.light = 0.35f;
    bevel.shadow = 0.45f;
    bevel.rim = 0.7f;
    const auto part = [&](const Distance& sd, float axis, float half, const Metal& m) {
        PaintBevelled(
            canvas, sd, [=](Vec2 p) { return Cylinder(m, (p.x - axis) / half); }, bevel, 0, 0, 20, 30);
    };
    const Metal plinth{Hex(0x6A7898), Hex(0x2A3048), Hex(0x10121E)};
    part([](Vec2 p) { return SdRoundBox(p, {10.0f, 27.0f}, {7.5f, 2.6f}, 1.0f); }, 10.0f, 7.5f, plinth);
    part([](Vec2 p) { return SdRoundBox(p, {10.0f, 23.0f}, {5.0f, 1.6f}, 0.8f); }, 10.0f, 5.0f, plinth);
    for (float side : {-1.0f, 1.0f}) {
        const Vec2 c{10.0f + side * 6.8f, 8.0f};
        part([=](Vec2 p) { return std::max(std::fabs(Length(p - c) - 2.8f) - 0.9f, side * (c.x - p.x) - 0.5f); }, c.x,
             3.7f, metal);
    }
    part([](Vec2 p) { return SdRoundBox(p, {10.0f, 18.5f}, {1.3f, 3.0f}, 0.5f); }, 10.0f, 1.5f, metal);
    part([](Vec2 p) { return std::max(SdEllipse(p, {10.0f, 3.0f}, {7.2f, 12.5f}), 3.0f - p.y); }, 10.0f, 7.2f, metal);
    part([](Vec2 p) { return SdEllipse(p, {10.0f, 3.2f}, {7.8f, 1.6f}); }, 10.0f, 7.8f, metal);
    PaintShape(
        canvas,
        [](Vec2 p) {
            return SdEllipse(p, {10.0f, 3.1f}, {6.0f, 0.8f});
        },
        [=](Vec2, float) { return metal.dark * 0.6f; });
    return canvas;
}

// A highlight round a falling item: a soft halo ring, green and calm for good items, red with
// warning spikes for bad ones. Added over the item, so black adds nothing.
Canvas Highlight(bool good) {
    Canvas canvas(32, 32);
    const Vec2 centre{16.0f, 16.0f};
    const Rgb colour = good ? Hex(0x40FF90) : Hex(0xFF3030);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Vec2 q = Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre;
            const float r = Length(q);
            float ringRadius = 12.5f;
            if (!good) {
                // Eight spikes: the ring swells outwards at every 45 degrees.
                const float a = std::atan2(q.y, q.x);
                ringRadius += 1.6f * std::pow(std::fabs(std::cos(a * 4.0f)), 6.0f);
            }
            const float dr = r - ringRadius;
            float k = std::exp(-dr * dr / (good ? 4.5f : 2.5f)) * 0.75f + std::exp(-r * r / 60.0f) * 0.08f;
            k *= Clamp01((15.5f - r) / 1.5f);
            if (k > 0.004f) canvas.AddLight(x, y, colour * k);
        }
    }
    return canvas;
}

// The star over a brick whose last hit drops an item: a four-pointed golden sparkle.
Canvas BrickStar(int size) {
    Canvas canvas(size, size);
    const float c = float(size) * 0.5f;
    const float outer = c - 0.2f, inner = std::max(0.8f, c * 0.33f);
    PaintShape(
        canvas,
        [=](Vec2 p) {
            return SdStar(p, {c, c}, outer, inner, 4, 0.0f);
        },
        [=](Vec2 p, float) {
            const float r = Length(p - Vec2{c, c}) / outer;
            return Mix(Hex(0xFFFFF0), Hex(0xFFB020), Clamp01(r * 1.3f));
        });
    return canvas;
}

// The stand-in for a picture that failed to load: a loud magenta and black checker whose top-left
// pixel is black, so it shows the same keyed or not.
bool Stub(Image* out) {
    if (!out->Create(16, 16)) return false;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) out->pixels[y * 16 + x] = ((x / 4 + y / 4) % 2) == 0 ? 0x0000 : 0xF81F;
    }
    return true;
}

}  // namespace

void AddBadgeArt(SpriteOutput& out) {
    out.Add("gui\\trophy small gold.bmp", SmallTrophy(Gold()), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\trophy small silver.bmp", SmallTrophy(Silver()), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\trophy small bronze.bmp", SmallTrophy(Bronze()), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\good item highlight.bmp", Highlight(true), SpriteDraw::Added, "gui-hud");
    out.Add("gui\\bad item highlight.bmp", Highlight(false), SpriteDraw::Added, "gui-hud");
    out.Add("gui\\brick star.bmp", BrickStar(11), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\small brick star.bmp", BrickStar(7), SpriteDraw::BlackKeyed, "gui-hud");
    out.Add("gui\\smaller brick star.bmp", BrickStar(5), SpriteDraw::BlackKeyed, "gui-hud");
    Image stub;
    if (!Stub(&stub)) return out.package().Fail("sprite art: no memory for the stub picture");
    out.AddImage("gui\\stub.bmp", stub, "gui-hud");
}

}  // namespace datagen::art
