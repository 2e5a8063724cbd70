// The symbols of the items that change the paddle or the balls: speeds, sizes, more balls, the
// mad and electric modes, the safety floor, and the two energy drops.
#include <cmath>

#include "tools/datagen/art_items.h"
#include "tools/datagen/art_items_symbols.h"
#include "tools/datagen/art_items_tokens.h"
#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr float kPi = 3.14159265f;

const Rgb kBallColour = art::Hex(0x9FE8FF);

// A bright wave that runs through `count` parts once per cycle: the part `index` is brightest when
// the wave passes it (1) and rests at `floor` otherwise.
float Wave(float phase, int index, int count, float floor) {
    float t = phase - float(index) / float(count);
    t -= std::floor(t);
    const float k = std::exp(-(t - 0.5f) * (t - 0.5f) / 0.03f);
    return floor + (1.0f - floor) * k;
}

// Two chevrons, one above the other, lit in turn in the direction they point.
void PaintChevronPair(art::Canvas& canvas, float topTipY, float dir, Rgb colour, float phase) {
    for (int i = 0; i < 2; ++i) {
        // For arrows pointing up the lower one lights first, so the light climbs.
        const int order = dir < 0.0f ? 1 - i : i;
        const float tipY = topTipY + float(i) * 3.8f;
        const float light = Wave(phase, order, 2, 0.62f);
        PaintFlat(
            canvas,
            [=](Vec2 p) {
                return SdChevron(p, {12.0f, tipY}, 3.7f, 2.9f, dir, 1.8f);
            },
            colour * light + Rgb{1.0f, 1.0f, 1.0f} * (0.35f * (light - 0.62f)));
    }
}

}  // namespace

float SdHead(Vec2 p, Vec2 tip, Vec2 dir, float halfWidth, float length, float thickness) {
    const Vec2 base = tip - dir * length;
    const Vec2 side{-dir.y * halfWidth, dir.x * halfWidth};
    return Stroke(std::min(art::SdSegment(p, base + side, tip), art::SdSegment(p, tip, base - side)), thickness);
}

void PaintPaddleIcon(art::Canvas& canvas, float x0, float x1, float y, Rgb colour) {
    art::Bevel bevel;
    bevel.width = 1.2f;
    bevel.light = 0.7f;
    bevel.rim = 0.35f;
    art::PaintBevelled(
        canvas,
        [=](Vec2 p) {
            return Stroke(art::SdSegment(p, {x0, y}, {x1, y}), 3.4f);
        },
        [=](Vec2 p) { return p.y < y ? colour : colour * 0.75f; }, bevel, 0, 0, canvas.Width(), canvas.Height());
}

float OnFace(float distance, Vec2 p) { return std::max(distance, art::SdCircle(p, kFaceCentre, kFaceRadius - 0.6f)); }

Rgb Hue(float hue, float value) {
    hue -= std::floor(hue);
    const float h = hue * 6.0f;
    const float f = h - std::floor(h);
    const int sector = int(h) % 6;
    const float rising = f * value, falling = (1.0f - f) * value;
    switch (sector) {
        case 0: return {value, rising, 0.0f};
        case 1: return {falling, value, 0.0f};
        case 2: return {0.0f, value, rising};
        case 3: return {0.0f, falling, value};
        case 4: return {rising, 0.0f, value};
        default: return {value, 0.0f, falling};
    }
}

void PaintPaddleFaster(art::Canvas& canvas, float phase) {
    // The paddle glows red while it is fast, as the game tints it.
    PaintChevronPair(canvas, 6.2f, -1.0f, art::Hex(0xFFD24A), phase);
    PaintPaddleIcon(canvas, 8.0f, 16.0f, 16.4f, art::Hex(0xFF7A5A));
}

void PaintPaddleSlower(art::Canvas& canvas, float phase) {
    PaintChevronPair(canvas, 9.2f, 1.0f, art::Hex(0x9AD8FF), phase);
    PaintPaddleIcon(canvas, 8.0f, 16.0f, 16.4f, art::Hex(0x6A9CFF));
}

void PaintBallFaster(art::Canvas& canvas, float phase) {
    PaintChevronPair(canvas, 5.8f, -1.0f, art::Hex(0xFFC040), phase);
    PaintSphere(canvas, {12.0f, 16.2f}, 2.9f, kBallColour);
}

void PaintBallSlower(art::Canvas& canvas, float phase) {
    PaintChevronPair(canvas, 8.6f, 1.0f, art::Hex(0x8CF0C8), phase);
    PaintSphere(canvas, {12.0f, 16.2f}, 2.9f, kBallColour);
}

void PaintEnergy(art::Canvas& canvas, float phase, bool red) {
    const Vec2 bulb{12.0f, 13.6f};
    const float radius = 4.2f;
    // A drop: its round belly and the two tangents up to the tip.
    const std::vector<Vec2> tip = {{12.0f, 5.3f}, {15.6f, 11.45f}, {12.0f, 13.6f}, {8.4f, 11.45f}};
    const auto sd = [=](Vec2 p) { return std::min(art::SdCircle(p, bulb, radius), art::SdPolygon(p, tip)); };
    const Rgb deep = red ? art::Hex(0xA00A12) : art::Hex(0x0A2AA8);
    const Rgb bright = red ? art::Hex(0xFF5A40) : art::Hex(0x40A8FF);
    art::PaintShape(canvas, sd, [=](Vec2 p, float d) {
        // A lighter swell rises through the liquid once per cycle.
        float level = 19.0f - 15.0f * phase;
        const float swell = std::exp(-(p.y - level) * (p.y - level) / 3.0f) * 0.45f;
        const float depth = art::Clamp01(-d / 2.5f);
        Rgb c = art::Mix(bright, deep, art::Clamp01((p.x - 9.0f) / 7.0f)) * (0.75f + 0.25f * depth);
        return c + (Rgb{1.0f, 1.0f, 1.0f} - c) * swell * 0.6f;
    });
    // The drop's own highlight.
    AddLightOnSolid(canvas, {10.6f, 12.4f}, 1.1f, Rgb{0.9f, 0.9f, 0.9f});
    AddLightOnSolid(canvas, bulb, 4.0f, bright * (0.18f + 0.12f * std::sin(phase * 2.0f * kPi)));
}

void PaintPaddleBigger(art::Canvas& canvas, float phase) {
    // The arrow heads push outwards and spring back once per cycle.
    const float push = 1.3f * std::sin(phase * kPi);
    const Rgb arrow = art::Hex(0x7CFFB0);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return Stroke(art::SdSegment(p, {8.0f, 10.0f}, {16.0f, 10.0f}), 1.4f);
        },
        arrow * 0.8f);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return SdHead(p, {16.6f + push * 0.6f, 10.0f}, {1.0f, 0.0f}, 2.6f, 2.4f, 1.7f);
        },
        arrow);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return SdHead(p, {7.4f - push * 0.6f, 10.0f}, {-1.0f, 0.0f}, 2.6f, 2.4f, 1.7f);
        },
        arrow);
    PaintPaddleIcon(canvas, 6.8f, 17.2f, 15.8f, art::Hex(0xC8D8EE));
}

void PaintPaddleSmaller(art::Canvas& canvas, float phase) {
    const float push = 1.1f * std::sin(phase * kPi);
    const Rgb arrow = art::Hex(0xFFB070);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return SdHead(p, {10.2f + push * 0.5f, 10.0f}, {1.0f, 0.0f}, 2.5f, 2.3f, 1.7f);
        },
        arrow);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return SdHead(p, {13.8f - push * 0.5f, 10.0f}, {-1.0f, 0.0f}, 2.5f, 2.3f, 1.7f);
        },
        arrow);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return Stroke(art::SdSegment(p, {5.8f, 10.0f}, {9.4f, 10.0f}), 1.4f);
        },
        arrow * 0.8f);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return Stroke(art::SdSegment(p, {14.6f, 10.0f}, {18.2f, 10.0f}), 1.4f);
        },
        arrow * 0.8f);
    PaintPaddleIcon(canvas, 10.2f, 13.8f, 15.8f, art::Hex(0xC8D8EE));
}

void PaintMultiBall(art::Canvas& canvas, float phase) {
    // Three balls circle the centre; a third of a turn per cycle brings them back to their places.
    for (int i = 0; i < 3; ++i) {
        const float angle = -0.5f * kPi + (float(i) + phase) * 2.0f * kPi / 3.0f;
        PaintSphere(canvas, {12.0f + 3.7f * std::cos(angle), 12.2f + 3.7f * std::sin(angle)}, 2.6f, kBallColour);
    }
}

void PaintMadBall(art::Canvas& canvas, float phase) {
    // The ball shakes with rage: a small jitter that repeats every few frames.
    const int step = int(phase * 30.0f) % 4;
    const float jx = step == 1 ? 0.5f : (step == 3 ? -0.5f : 0.0f);
    const float jy = step == 2 ? 0.4f : 0.0f;
    const Vec2 c{12.0f + jx, 12.4f + jy};
    PaintSphere(canvas, c, 5.4f, art::Hex(0xFF7A3A));
    const Rgb eye = art::Hex(0x2A0608);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return Stroke(art::SdSegment(p, c + Vec2{-3.1f, -2.0f}, c + Vec2{-0.8f, -0.6f}), 1.4f);
        },
        eye);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return Stroke(art::SdSegment(p, c + Vec2{3.1f, -2.0f}, c + Vec2{0.8f, -0.6f}), 1.4f);
        },
        eye);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return Stroke(art::SdSegment(p, c + Vec2{-1.8f, 2.6f}, c + Vec2{1.8f, 2.6f}), 1.2f);
        },
        eye);
}

void PaintElectricBall(art::Canvas& canvas, float phase) {
    const std::vector<Vec2> bolt = {{13.6f, 4.8f},  {8.4f, 12.6f},  {11.6f, 12.6f}, {10.0f, 19.2f},
                                    {15.8f, 10.8f}, {12.6f, 10.8f}, {15.4f, 4.8f}};
    // It flickers: brightness jumps between frames by a fixed pattern.
    static const float kFlicker[] = {1.0f, 0.8f, 1.0f, 0.65f, 0.95f, 1.0f, 0.75f, 0.9f};
    const float flicker = kFlicker[int(phase * 30.0f) % 8];
    AddLightOnSolid(canvas, {12.0f, 12.0f}, 5.5f, art::Hex(0x2AA8FF) * (0.35f * flicker));
    art::PaintShape(
        canvas, [&](Vec2 p) { return art::SdPolygon(p, bolt); },
        [=](Vec2, float d) {
            const Rgb core = art::Hex(0xFFFBD0), edge = art::Hex(0xFFD020);
            return art::Mix(edge, core, art::Clamp01(-d / 1.2f)) * (0.7f + 0.3f * flicker);
        });
}

void PaintSafetyFloor(art::Canvas& canvas, float phase) {
    const Rgb floorColour = art::Hex(0x5CFF8A);
    AddLightOnSolid(canvas, {12.0f, 17.4f}, 3.0f, floorColour * 0.3f);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return Stroke(art::SdSegment(p, {6.6f, 17.4f}, {17.4f, 17.4f}), 2.2f);
        },
        floorColour);
    // The ball bounces off the floor once per cycle, resting on it at frame 0.
    const float height = 6.2f * std::sin(phase * kPi);
    PaintSphere(canvas, {12.0f, 14.0f - height}, 2.5f, kBallColour);
}

}  // namespace datagen::items
