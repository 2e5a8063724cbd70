// The two visitors of the play field: the creature that peeks in at the field's lower corners, and
// the flying saucer whose rim lights run round it over its sixteen looping frames. Both burst into
// particles when caught or shot, pixel by pixel, so black stays outside their figures only.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

constexpr float kPi = 3.14159265f;

Rgb Lighter(Rgb c, float k) { return c + (Rgb{1.0f, 1.0f, 1.0f} - c) * Clamp01(k); }

// The creature as it peeks in from the left edge, its face turned right towards the field. The
// right-hand picture is its mirror image. Its bottom rests on the picture's bottom row, the field's
// floor.
Canvas Creature(bool fromLeft) {
    Canvas canvas(40, 40);
    const auto m = [=](Vec2 p) { return fromLeft ? p : Vec2{40.0f - p.x, p.y}; };
    Bevel bevel;
    bevel.width = 3.0f;
    bevel.light = 0.45f;
    bevel.shadow = 0.55f;
    bevel.rim = 0.6f;
    const Rgb skin = Hex(0x78D040), belly = Hex(0xC8F078), dark = Hex(0x2A6018);
    // Antennae with glowing tips, behind the head.
    for (const auto& a :
         {std::pair<Vec2, Vec2>{{15.0f, 12.0f}, {10.0f, 3.0f}}, std::pair<Vec2, Vec2>{{25.0f, 11.0f}, {29.0f, 2.5f}}}) {
        PaintShape(
            canvas, [=](Vec2 p) { return SdSegment(m(p), a.first, a.second) - 1.1f; },
            [=](Vec2, float) { return dark; });
        PaintBevelled(
            canvas, [=](Vec2 p) { return SdCircle(m(p), a.second, 2.4f); }, [](Vec2) { return Hex(0xFFD040); }, bevel,
            0, 0, 40, 40);
    }
    // Body: a round blob flattened where it sits.
    const auto body = [=](Vec2 p) {
        p = m(p);
        return std::max(SdEllipse(p, {19.0f, 26.0f}, {17.5f, 16.5f}), p.y - 39.6f);
    };
    PaintBevelled(
        canvas, body,
        [=](Vec2 p) {
            const Vec2 q = m(p);
            const float b = std::exp(-((q.x - 24.0f) * (q.x - 24.0f) / 90.0f + (q.y - 33.0f) * (q.y - 33.0f) / 40.0f));
            return Mix(Mix(skin, dark, Clamp01((q.y - 14.0f) / 40.0f)), belly, b * 0.8f);
        },
        bevel, 0, 0, 40, 40);
    // Two hands gripping the floor on its face side.
    for (float x : {27.0f, 35.0f}) {
        PaintBevelled(
            canvas,
            [=](Vec2 p) {
                return std::max(SdEllipse(m(p), {x, 38.5f}, {3.6f, 2.8f}), m(p).y - 39.6f);
            },
            [=](Vec2) { return Lighter(skin, 0.15f); }, bevel, 0, 0, 40, 40);
    }
    // Big eyes, looking towards the field.
    for (const auto& eye :
         {std::pair<Vec2, float>{{22.5f, 19.0f}, 5.0f}, std::pair<Vec2, float>{{32.0f, 20.5f}, 4.2f}}) {
        const Vec2 c = eye.first;
        const float r = eye.second;
        PaintShape(
            canvas, [=](Vec2 p) { return SdCircle(m(p), c, r + 0.9f); }, [=](Vec2, float) { return dark * 0.7f; });
        PaintShape(
            canvas, [=](Vec2 p) { return SdCircle(m(p), c, r); },
            [=](Vec2 p, float) { return Mix(Hex(0xFFFFFF), Hex(0xB8C0D0), Clamp01((m(p).y - c.y + r) / (2.0f * r))); });
        const Vec2 pupil = c + Vec2{r * 0.38f, r * 0.1f};
        PaintShape(
            canvas, [=](Vec2 p) { return SdCircle(m(p), pupil, r * 0.5f); }, [](Vec2, float) { return Hex(0x101018); });
        PaintShape(
            canvas,
            [=](Vec2 p) {
                return SdCircle(m(p), pupil + Vec2{-r * 0.2f, -r * 0.22f}, r * 0.17f);
            },
            [](Vec2, float) { return Hex(0xFFFFFF); });
    }
    // A cheeky grin under the eyes.
    PaintShape(
        canvas,
        [=](Vec2 p) {
            p = m(p);
            const float arc = std::fabs(Length(p - Vec2{28.0f, 23.0f}) - 7.0f) - 1.2f;
            return std::max(arc, 27.5f - p.y);
        },
        [](Vec2, float) { return Hex(0x501828); });
    PaintShape(
        canvas,
        [=](Vec2 p) {
            return SdCircle(m(p), {33.5f, 31.5f}, 1.2f);
        },
        [](Vec2, float) { return Hex(0xFFFFFF); }, 0.9f);
    return canvas;
}

// The saucer's hull, dome and pilot: the part that all sixteen frames share.
Canvas SaucerBody() {
    Canvas canvas(48, 24);
    Bevel bevel;
    bevel.width = 2.0f;
    bevel.light = 0.5f;
    bevel.shadow = 0.5f;
    bevel.rim = 0.6f;
    // The engine's glow underneath.
    PaintShape(
        canvas,
        [](Vec2 p) {
            return SdEllipse(p, {24.0f, 19.5f}, {9.0f, 2.6f});
        },
        [](Vec2 p, float) { return Mix(Hex(0xE0FFD0), Hex(0x50C060), Clamp01(std::fabs(p.x - 24.0f) / 9.0f)); });
    // Glass dome with the little pilot.
    PaintShape(
        canvas,
        [](Vec2 p) {
            return std::max(SdEllipse(p, {24.0f, 10.0f}, {10.0f, 8.4f}), p.y - 12.5f);
        },
        [](Vec2 p, float) { return Mix(Hex(0x90D8FF), Hex(0x205080), Clamp01((p.y - 2.0f) / 10.0f)); });
    PaintBevelled(
        canvas,
        [](Vec2 p) {
            return std::min(SdCircle(p, {24.0f, 7.5f}, 3.0f), SdEllipse(p, {24.0f, 12.0f}, {3.5f, 2.5f}));
        },
        [](Vec2) { return Hex(0x80E050); }, bevel, 0, 0, 48, 24);
    for (float x : {22.8f, 25.2f}) {
        PaintShape(
            canvas,
            [=](Vec2 p) {
                return SdCircle(p, {x, 7.2f}, 0.8f);
            },
            [](Vec2, float) { return Hex(0x101018); });
    }
    // The dome's reflection.
    PaintShape(
        canvas,
        [](Vec2 p) {
            return SdEllipse(p, {20.0f, 5.0f}, {3.0f, 1.6f});
        },
        [](Vec2, float) { return Hex(0xF0FAFF); }, 0.7f);
    // The hull: a wide lens of polished metal with a dark seam round its rim.
    PaintBevelled(
        canvas,
        [](Vec2 p) {
            return SdEllipse(p, {24.0f, 14.5f}, {23.6f, 5.4f});
        },
        [](Vec2 p) { return MetalRamp(Hex(0xF4F8FF), Hex(0x98A4BC), Hex(0x303850), (p.y - 9.0f) / 11.0f); }, bevel, 0,
        0, 48, 24);
    PaintShape(
        canvas,
        [](Vec2 p) {
            return std::max(std::fabs(p.y - 15.0f) - 0.55f, SdEllipse(p, {24.0f, 14.5f}, {22.5f, 4.5f}));
        },
        [](Vec2, float) { return Hex(0x1C2234); });
    return canvas;
}

// One frame: eight lights round the rim, turned by a sixteenth of a half turn more each frame
// (lights alternate in two colours, so the pattern repeats after half a turn and the loop is
// seamless). Lights on the far side are hidden by the hull.
Canvas SaucerFrame(const Canvas& body, int frame) {
    Canvas canvas = body;
    for (int i = 0; i < 8; ++i) {
        const float angle = 2.0f * kPi * (float(i) / 8.0f + float(frame) / 16.0f / 4.0f);
        const float depth = std::cos(angle);
        if (depth < -0.15f) continue;
        const Vec2 c{24.0f + 20.0f * std::sin(angle), 15.0f + 1.6f * depth};
        const Rgb colour = (i % 2) == 0 ? Hex(0xFFD040) : Hex(0x40F0FF);
        const float k = Clamp01(0.35f + 0.65f * depth);
        PaintShapeIn(
            canvas, int(c.x) - 3, int(c.y) - 3, int(c.x) + 4, int(c.y) + 4,
            [=](Vec2 p) { return SdCircle(p, c, 1.5f); },
            [=](Vec2 p, float) {
                return Mix(Lighter(colour, 0.7f), colour, Clamp01(Length(p - c) / 1.5f)) * (0.4f + 0.6f * k);
            });
    }
    return canvas;
}

}  // namespace

void AddCreatureArt(SpriteOutput& out) {
    out.Add("gui\\zumbo left.bmp", Creature(true), SpriteDraw::BlackKeyed, "gui-creatures");
    out.Add("gui\\zumbo right.bmp", Creature(false), SpriteDraw::BlackKeyed, "gui-creatures");
    const Canvas body = SaucerBody();
    for (int frame = 0; frame < 16; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "objects\\saucer%04d.bmp", frame);
        out.Add(name, SaucerFrame(body, frame), SpriteDraw::BlackKeyed, "objects");
    }
}

}  // namespace datagen::art
