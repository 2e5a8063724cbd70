// The paddle: its pads in three sizes (and their device-size twins for small screens), the glow
// and corner badges of the XP mode, the four gun barrels and the tractor-beam emitters.
//
// The pads are tinted at run time by a recolouring that keeps only each pixel's lightness, so the
// shape is carried by light and dark (chrome body, glowing end caps, dark grooves), not by hue.
// The bounce treats the pad as a capsule of the picture's full width and height, so the picture
// is exactly that capsule: end radius half the height, touching all four edges.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

float SdCapsule(Vec2 p, float width, float height) {
    const float r = height * 0.5f;
    return SdSegment(p, {r, r}, {width - r, r}) - r;
}

Rgb Lighter(Rgb c, float k) { return c + (Rgb{1.0f, 1.0f, 1.0f} - c) * Clamp01(k); }

Canvas Pad(int width, int height) {
    Canvas canvas(width, height);
    const float w = float(width), h = float(height);
    const float cap = std::max(3.0f, h * 0.95f);  // length of each glowing end cap
    const Metal chrome{Hex(0xF2F6FF), Hex(0x8E9AB4), Hex(0x262C40)};
    const Rgb energyLight = Hex(0xB8F4FF), energy = Hex(0x2AA8E8), energyDark = Hex(0x0C3A78);
    const auto face = [=](Vec2 p) {
        const float t = p.y / h;
        const float fromEnd = std::min(p.x, w - p.x);
        if (fromEnd < cap) {
            // Glowing caps: bright along their middle, as if lit from inside.
            const float core = 1.0f - std::fabs(t - 0.45f) * 2.2f;
            return Mix(energyDark, Mix(energy, energyLight, Clamp01(core * 1.4f - 0.4f)), Clamp01(core * 1.6f));
        }
        return MetalRamp(chrome.light, chrome.mid, chrome.dark, t);
    };
    Bevel bevel;
    bevel.width = std::max(1.0f, h * 0.2f);
    bevel.light = 0.5f;
    bevel.shadow = 0.5f;
    bevel.rim = 0.55f;
    PaintBevelled(
        canvas, [=](Vec2 p) { return SdCapsule(p, w, h); }, face, bevel, 0, 0, width, height);
    // Dark grooves where the caps meet the body.
    for (float x : {cap, w - cap}) {
        PaintShape(
            canvas, [=](Vec2 p) { return std::max(std::fabs(p.x - x) - 0.5f, SdCapsule(p, w, h) + 1.0f); },
            [](Vec2, float) { return Hex(0x141a2c); });
    }
    // A thin light slot along the middle of the body on the larger pads.
    if (h >= 10.0f) {
        const float y = h * 0.5f;
        PaintShape(
            canvas,
            [=](Vec2 p) {
                return SdSegment(p, {cap + 4.0f, y}, {w - cap - 4.0f, y}) - 0.6f;
            },
            [=](Vec2 p, float) { return Mix(Hex(0x9CE8FF), Hex(0x3C78B0), std::fabs(p.x - w * 0.5f) / w * 2.0f); },
            0.8f);
    }
    return canvas;
}

// The XP mode's aura round the big pad: gold, strongest just outside the capsule's edge.
Canvas PadGlow() {
    Canvas canvas(120, 30);
    const float pw = 104.0f, ph = 14.0f, ox = 8.0f, oy = 8.0f;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float d = SdCapsule({float(x) + 0.5f - ox, float(y) + 0.5f - oy}, pw, ph);
            float k = d > 0.0f ? std::exp(-(d * d) / 22.0f) : 0.22f + 0.5f * std::exp(-(d * d) / 3.0f);
            // Fades to nothing before the picture's edge, so no rectangle ever shows.
            k *= Clamp01((7.0f - std::max(d, 0.0f)) / 2.0f);
            if (k > 0.0f) canvas.AddLight(x, y, Hex(0xFFB83C) * (k * 0.75f));
        }
    }
    return canvas;
}

float SdStrokes(Vec2 p, std::initializer_list<std::pair<Vec2, Vec2>> strokes, float half) {
    float d = 1e9f;
    for (const auto& s : strokes) d = std::min(d, SdSegment(p, s.first, s.second) - half);
    return d;
}

// The XP badge in the field's top corners: "XP" between two chevrons, in gold light on black. It
// is symmetric, so the left and right copies mirror each other.
Canvas XpIndicator() {
    Canvas canvas(61, 20);
    const auto letters = [](Vec2 p) {
        // X from 19 to 29, P from 33 to 42, rows 4..16.
        const float x = SdStrokes(p, {{{19.5f, 4.5f}, {28.5f, 15.5f}}, {{28.5f, 4.5f}, {19.5f, 15.5f}}}, 1.3f);
        const float stem = SdStrokes(p, {{{33.5f, 4.5f}, {33.5f, 15.5f}}}, 1.3f);
        const float bowl = std::max(std::fabs(Length(p - Vec2{37.5f, 7.8f}) - 3.3f) - 1.3f, 33.5f - p.x);
        const float bars = SdStrokes(p, {{{33.5f, 4.5f}, {37.5f, 4.5f}}, {{33.5f, 11.1f}, {37.5f, 11.1f}}}, 1.3f);
        return std::min({x, stem, bowl, bars});
    };
    const auto chevrons = [](Vec2 p) {
        const float left = SdStrokes(p, {{{12.0f, 5.5f}, {7.0f, 10.0f}}, {{7.0f, 10.0f}, {12.0f, 14.5f}}}, 1.0f);
        const float right = SdStrokes(p, {{{49.0f, 5.5f}, {54.0f, 10.0f}}, {{54.0f, 10.0f}, {49.0f, 14.5f}}}, 1.0f);
        return std::min(left, right);
    };
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = letters(p), c = chevrons(p);
            const float halo = std::exp(-std::max(d, 0.0f) * std::max(d, 0.0f) / 5.0f) * 0.45f +
                               std::exp(-std::max(c, 0.0f) * std::max(c, 0.0f) / 3.0f) * 0.25f;
            Rgb light = Hex(0xFF9A20) * halo;
            light = light + Mix(Hex(0xFFD870), Hex(0xFFFFE8), Clamp01(1.0f - p.y / 20.0f)) * CoverageAt(d);
            light = light + Hex(0xFFC040) * (CoverageAt(c) * 0.8f);
            // Nothing reaches the edges.
            const float edge = std::min({p.x, 61.0f - p.x, p.y, 20.0f - p.y});
            light = light * Clamp01((edge - 0.5f) / 2.0f);
            canvas.AddLight(x, y, light);
        }
    }
    return canvas;
}

// A lit gem: a disc with a bright spot at the top left, for the barrels' emitters.
void PaintGem(Canvas& canvas, Vec2 centre, float radius, Rgb colour) {
    PaintShape(
        canvas, [=](Vec2 p) { return SdCircle(p, centre, radius); },
        [=](Vec2 p, float d) {
            const Vec2 q = (p - centre) * (1.0f / radius);
            const float spot = std::exp(-((q.x + 0.35f) * (q.x + 0.35f) + (q.y + 0.4f) * (q.y + 0.4f)) * 5.0f);
            Rgb c = Mix(colour * 0.55f, Lighter(colour, 0.25f), Clamp01(0.6f - q.y * 0.5f));
            c = Lighter(c, spot * 0.85f);
            return d > -0.8f ? c * 0.7f : c;
        });
}

const Metal kGunMetal{Hex(0xDDE4F0), Hex(0x6A7488), Hex(0x1C2230)};

void PaintMetal(Canvas& canvas, const Distance& sd, float bevelWidth, const Metal& metal, float top, float bottom) {
    Bevel bevel;
    bevel.width = bevelWidth;
    bevel.light = 0.55f;
    bevel.shadow = 0.5f;
    bevel.rim = 0.6f;
    PaintBevelled(
        canvas, sd, [=](Vec2 p) { return MetalRamp(metal.light, metal.mid, metal.dark, (p.y - top) / (bottom - top)); },
        bevel, 0, 0, canvas.Width(), canvas.Height());
}

// The zapper: two small pods with an emerald at the muzzle, one on each side of the pad.
Canvas Zapper() {
    Canvas canvas(8, 12);
    PaintMetal(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, {4.0f, 7.5f}, {2.9f, 4.4f}, 2.0f);
        },
        1.2f, kGunMetal, 3.0f, 12.0f);
    PaintGem(canvas, {4.0f, 3.4f}, 2.6f, Hex(0x30E060));
    return canvas;
}

// The gluon gun: a domed turret with a topaz core and a short nozzle.
Canvas Gluon() {
    Canvas canvas(16, 16);
    PaintMetal(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, {8.0f, 3.6f}, {1.9f, 3.4f}, 1.2f);
        },
        1.0f, kGunMetal, 0.0f, 7.0f);
    PaintMetal(
        canvas,
        [](Vec2 p) {
            return std::max(SdCircle(p, {8.0f, 10.5f}, 6.6f), p.y - 15.6f);
        },
        2.0f, {Hex(0xD8F4FF), Hex(0x4E8AA0), Hex(0x14303C)}, 4.0f, 16.0f);
    PaintGem(canvas, {8.0f, 10.2f}, 3.0f, Hex(0x20D8D0));
    return canvas;
}

// The laser: a ruby prism under a long thin silver barrel.
Canvas Laser() {
    Canvas canvas(16, 16);
    PaintMetal(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, {8.0f, 5.0f}, {1.5f, 5.0f}, 0.8f);
        },
        0.8f, kGunMetal, 0.0f, 10.0f);
    PaintShape(
        canvas,
        [](Vec2 p) {
            return SdCircle(p, {8.0f, 1.6f}, 1.3f);
        },
        [](Vec2, float) { return Hex(0xFF90C8); });
    const std::vector<Vec2> prism{{8.0f, 6.5f},  {13.5f, 10.0f}, {13.5f, 13.0f},
                                  {8.0f, 15.8f}, {2.5f, 13.0f},  {2.5f, 10.0f}};
    Bevel bevel;
    bevel.width = 1.6f;
    bevel.light = 0.6f;
    bevel.shadow = 0.55f;
    bevel.rim = 0.6f;
    PaintBevelled(
        canvas, [&](Vec2 p) { return SdPolygon(p, prism); },
        [](Vec2 p) { return Mix(Hex(0xFF5AA0), Hex(0x9A1048), Clamp01((p.y - 7.0f) / 9.0f)); }, bevel, 0, 0, 16, 16);
    return canvas;
}

// The cannon: a squat mortar with an orange band and a dark muzzle.
Canvas Cannon() {
    Canvas canvas(16, 16);
    const std::vector<Vec2> base{{2.0f, 15.8f}, {3.5f, 10.0f}, {12.5f, 10.0f}, {14.0f, 15.8f}};
    Bevel bevel;
    bevel.width = 1.5f;
    bevel.light = 0.5f;
    bevel.shadow = 0.5f;
    bevel.rim = 0.6f;
    PaintBevelled(
        canvas, [&](Vec2 p) { return SdPolygon(p, base); },
        [](Vec2 p) { return MetalRamp(Hex(0xC8D0DC), Hex(0x586070), Hex(0x181C26), (p.y - 10.0f) / 6.0f); }, bevel, 0,
        0, 16, 16);
    PaintMetal(
        canvas,
        [](Vec2 p) {
            return SdRoundBox(p, {8.0f, 6.0f}, {4.0f, 5.8f}, 2.0f);
        },
        1.6f, kGunMetal, 0.0f, 12.0f);
    PaintShape(
        canvas,
        [](Vec2 p) {
            return std::max(std::fabs(p.y - 7.5f) - 1.0f, SdRoundBox(p, {8.0f, 6.0f}, {4.0f, 5.8f}, 2.0f));
        },
        [](Vec2 p, float) { return Mix(Hex(0xFFC060), Hex(0xC05010), Clamp01((p.y - 6.5f) / 2.0f)); });
    PaintShape(
        canvas,
        [](Vec2 p) {
            return SdEllipse(p, {8.0f, 1.8f}, {2.6f, 1.1f});
        },
        [](Vec2, float) { return Hex(0x0C0C14); });
    return canvas;
}

// A tractor emitter: a coil housing against the pad's end with two prongs reaching outwards and a
// green charge between them. `facingLeft` for the left one.
Canvas Tractor(bool facingLeft) {
    Canvas canvas(8, 14);
    const auto mirror = [=](Vec2 p) { return facingLeft ? p : Vec2{8.0f - p.x, p.y}; };
    const auto prongs = [=](Vec2 p) {
        p = mirror(p);
        return std::min(SdStrokes(p, {{{6.0f, 3.0f}, {1.5f, 1.8f}}}, 1.2f),
                        SdStrokes(p, {{{6.0f, 11.0f}, {1.5f, 12.2f}}}, 1.2f));
    };
    PaintMetal(canvas, prongs, 0.9f, kGunMetal, 0.0f, 14.0f);
    PaintMetal(
        canvas,
        [=](Vec2 p) {
            return SdRoundBox(mirror(p), {6.2f, 7.0f}, {1.8f, 5.6f}, 1.4f);
        },
        1.0f, {Hex(0xD8FFE0), Hex(0x4C8A60), Hex(0x143020)}, 1.0f, 13.0f);
    PaintGem(canvas, mirror({3.2f, 7.0f}), 2.2f, Hex(0x50FF70));
    return canvas;
}

}  // namespace

void AddPaddleArt(SpriteOutput& out) {
    const struct {
        const char* name;
        int width, height;
    } pads[] = {{"gui\\pad1.bmp", 48, 14},      {"gui\\pad2.bmp", 72, 14},      {"gui\\pad3.bmp", 104, 14},
                {"gui\\small pad1.bmp", 26, 8}, {"gui\\small pad2.bmp", 38, 8}, {"gui\\small pad3.bmp", 54, 8}};
    for (const auto& pad : pads) out.Add(pad.name, Pad(pad.width, pad.height), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\pad glow.bmp", PadGlow(), SpriteDraw::Added, "gui-paddle");
    out.Add("gui\\xp indicator.bmp", XpIndicator(), SpriteDraw::Added, "gui-paddle");
    out.Add("gui\\blasterZapper.bmp", Zapper(), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\blasterGluon.bmp", Gluon(), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\blasterLaser.bmp", Laser(), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\blasterCannon.bmp", Cannon(), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\tractor left.bmp", Tractor(true), SpriteDraw::BlackKeyed, "gui-paddle");
    out.Add("gui\\tractor right.bmp", Tractor(false), SpriteDraw::BlackKeyed, "gui-paddle");
}

}  // namespace datagen::art
