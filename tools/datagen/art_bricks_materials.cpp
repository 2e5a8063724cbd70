// Bricks made of something: liquids in glass vials, dirt, glass, lamps and glowing cores. Their
// frames are states: a vial's liquid flows by itself, the others show the damage of each hit.
#include <cmath>
#include <string>
#include <vector>

#include "tools/datagen/art_bricks_output.h"
#include "tools/datagen/art_bricks_paint.h"
#include "tools/datagen/art_noise.h"

namespace datagen::art::bricks {

namespace {

constexpr float kTau = 6.2831853f;

// --- liquids: a glass vial whose liquid waves and bubbles; 30 frames make one seamless loop ---

Canvas LiquidFrame(Rgb deep, Rgb bright, int frame, int frames) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(
        canvas, [](Vec2 p) { return Mix(Hex(0x38445C), Hex(0x141824), p.y / float(kHeight)); }, 1.8f);
    const float phase = kTau * float(frame) / float(frames);
    const auto surface = [phase](float x) {
        return 5.2f + 0.8f * std::sin(x * kTau / 12.5f - phase) + 0.3f * std::sin(x * kTau / 5.0f + 2.0f * phase);
    };
    const Distance inside = [](Vec2 p) { return SdSlab(p, 2.0f, 1.5f); };
    PaintShape(
        canvas, [&](Vec2 p) { return std::max(inside(p), surface(p.x) - p.y); },
        [&](Vec2 p, float) {
            const float below = p.y - surface(p.x);
            const float depth = Clamp01(below / 6.5f);
            Rgb c = Mix(Lighten(bright, 0.25f), deep, depth);
            if (below < 0.8f) c = Lighten(bright, 0.45f);  // the lit surface
            // Currents drifting along the vial.
            const float current = std::sin(p.x * 0.9f - 2.0f * phase + p.y * 0.7f);
            return c * (0.9f + 0.12f * current);
        });
    // Bubbles rise a whole number of times per loop, so the last frame leads into the first.
    struct Bubble {
        float x, offset;
        int laps;
        float radius;
    };
    const Bubble bubbles[] = {
        {6.0f, 0.1f, 1, 0.9f}, {11.0f, 0.55f, 2, 0.7f}, {15.5f, 0.3f, 1, 1.0f}, {19.5f, 0.8f, 2, 0.75f}};
    for (const Bubble& b : bubbles) {
        const float rise = std::fmod(float(frame) * float(b.laps) / float(frames) + b.offset, 1.0f);
        const Vec2 c{b.x + 0.6f * std::sin(rise * kTau), 11.2f - rise * 6.5f};
        if (c.y < surface(c.x) + 0.8f) continue;
        PaintFlat(
            canvas, [c, b](Vec2 p) { return std::fabs(SdCircle(p, c, b.radius)) - 0.35f; }, Lighten(bright, 0.7f),
            0.8f);
    }
    AddInnerGlow(canvas, {12.5f, 8.5f}, 6.0f, bright * 0.25f);
    // The vial's glass catches the light along its top.
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return SdCapsule(p, {5.0f, 2.1f}, {14.0f, 2.1f}, 0.45f);
        },
        Grey(1.0f), 0.55f);
    return canvas;
}

std::vector<Canvas> Liquid(Rgb deep, Rgb bright) {
    std::vector<Canvas> frames;
    for (int i = 0; i < 30; ++i) frames.push_back(LiquidFrame(deep, bright, i, 30));
    return frames;
}

// --- dirt: a rough clod of earth; the second frame is cracked and has lost a corner ---

struct Soil {
    Rgb light, dark, stone;  // the earth's two tones and its pebbles
    uint32_t seed;
    float grain;  // noise cycles per pixel
};

Canvas DirtFrame(const Soil& soil, bool cracked) {
    Canvas canvas(kWidth, kHeight);
    const ValueNoise noise(soil.seed);
    // The edge is only ever eaten into, so the corners stay clear of the figure.
    Distance shape = [noise](Vec2 p) { return SdSlab(p, 0.0f, 3.5f) + noise.At(p.x * 0.7f, p.y * 0.7f) * 0.9f; };
    if (cracked) {
        shape = [shape](Vec2 p) { return Subtract(shape(p), SdCircle(p, {24.5f, 14.5f}, 4.2f)); };
    }
    const Face face = [&soil, noise](Vec2 p) {
        const float n = noise.Fractal(p.x * soil.grain, p.y * soil.grain, 3);
        Rgb c = Mix(soil.dark, soil.light, SmoothStep(0.2f, 0.8f, n));
        if (noise.At(p.x * 0.9f + 40.0f, p.y * 0.9f) < 0.14f) c = c * 0.62f;  // pits
        return c;
    };
    PaintSlab(canvas, shape, face, 2.0f);
    // Pebbles pressed into the clod, lit like the brick from the top left.
    ArtRandom random(soil.seed);
    for (int i = 0; i < 6; ++i) {
        const Vec2 c{random.Range(3.5f, 21.5f), random.Range(3.0f, 11.0f)};
        const float r = random.Range(0.9f, 1.6f);
        PaintShape(
            canvas,
            [&](Vec2 p) {
                return std::max(SdEllipse(p, c, {r * 1.3f, r}), shape(p) + 1.0f);
            },
            [&](Vec2 p, float) {
                const float lit = Clamp01(0.5f - (p.x - c.x + p.y - c.y) / (2.0f * r));
                return Mix(soil.stone * 0.5f, Lighten(soil.stone, 0.3f), lit);
            });
    }
    if (cracked) {
        const std::vector<std::vector<Vec2>> cracks = {
            {{8.0f, -1.0f}, {10.0f, 4.0f}, {8.8f, 7.5f}, {12.0f, 10.0f}, {11.0f, 15.0f}},
            {{10.0f, 4.0f}, {14.5f, 5.5f}, {18.5f, 3.0f}, {20.5f, -1.0f}},
            {{12.0f, 10.0f}, {16.5f, 10.5f}, {19.0f, 8.0f}},
            {{8.8f, 7.5f}, {4.0f, 9.0f}},
        };
        for (const auto& crack : cracks) {
            // A lit lip below each crack makes it read as a split rather than a painted line.
            PaintFlat(
                canvas,
                [&](Vec2 p) {
                    return std::max(SdPolyline(p - Vec2{0.4f, 0.6f}, crack, 0.45f), shape(p));
                },
                Lighten(soil.light, 0.3f), 0.6f);
            PaintFlat(
                canvas, [&](Vec2 p) { return std::max(SdPolyline(p, crack, 0.6f), shape(p)); }, soil.dark * 0.25f);
        }
    }
    return canvas;
}

std::vector<Canvas> Dirt(const Soil& soil) { return {DirtFrame(soil, false), DirtFrame(soil, true)}; }

// --- glass: a cool pane with reflections; the second frame is starred by a hit ---

Canvas GlassFrame(bool cracked) {
    Canvas canvas(kWidth, kHeight);
    const Face face = [](Vec2 p) {
        Rgb c = Mix(Hex(0x3A9AB8), Hex(0x0C3444), Clamp01(p.y / float(kHeight)));
        const float band = p.x - p.y * 1.1f;
        if (band > 3.0f && band < 6.0f) c = Lighten(c, 0.5f);
        if (band > 8.0f && band < 9.2f) c = Lighten(c, 0.32f);
        if (band > 17.0f && band < 18.0f) c = Lighten(c, 0.22f);
        return c;
    };
    PaintSlab(canvas, face, 1.6f);
    // The thickness of the pane shows as a bright inner edge.
    PaintFlat(
        canvas, [](Vec2 p) { return std::fabs(SdSlab(p, 2.0f, 1.5f)) - 0.35f; }, Hex(0xC8F4FF), 0.55f);
    if (cracked) {
        const Vec2 hit{16.0f, 6.5f};
        const std::vector<std::vector<Vec2>> rays = {
            {hit, {19.0f, 3.5f}, {22.5f, 2.0f}},   {hit, {20.0f, 8.0f}, {23.5f, 11.0f}},
            {hit, {15.0f, 10.5f}, {13.0f, 13.0f}}, {hit, {12.0f, 7.5f}, {7.5f, 6.0f}, {4.0f, 8.5f}},
            {hit, {14.5f, 3.0f}, {12.0f, 1.0f}},
        };
        for (const auto& ray : rays) {
            PaintFlat(
                canvas, [&](Vec2 p) { return std::max(SdPolyline(p, ray, 0.5f), SdSlab(p, 1.0f)); }, Hex(0xF0FFFF),
                0.95f);
        }
        PaintFlat(
            canvas, [hit](Vec2 p) { return std::fabs(SdCircle(p, hit, 2.4f)) - 0.45f; }, Hex(0xE0FFFF), 0.8f);
    }
    return canvas;
}

// --- lights: a row of four lamps; each hit puts one out, the last lamp is the last hit point ---

Canvas LightFrame(int lit) {
    Canvas canvas(kWidth, kHeight);
    PaintSlab(
        canvas, [](Vec2 p) { return Mix(Hex(0x4A5462), Hex(0x1C2028), p.y / float(kHeight)); }, 2.0f);
    const float xs[] = {5.3f, 10.1f, 14.9f, 19.7f};
    for (int i = 0; i < 4; ++i) {
        const Vec2 c{xs[i], 7.0f};
        PaintFlat(
            canvas, [c](Vec2 p) { return SdCircle(p, c, 2.7f); }, Hex(0x0E1014));
        if (i < lit) AddInnerGlow(canvas, c, 3.6f, Rgb{1.0f, 0.72f, 0.25f} * 0.55f);
    }
    for (int i = 0; i < 4; ++i) {
        const Vec2 c{xs[i], 7.0f};
        const bool on = i < lit;
        PaintShape(
            canvas, [c](Vec2 p) { return SdCircle(p, c, 2.0f); },
            [c, on](Vec2 p, float) {
                const float r = Clamp01(Length(p - (c + Vec2{-0.5f, -0.6f})) / 2.4f);
                return on ? Mix(Hex(0xFFFFF0), Hex(0xFFB020), r) : Mix(Hex(0x6A6A5C), Hex(0x1E1E1A), r);
            });
    }
    return canvas;
}

// --- glows: a dark glass brick round a core of light that dims with every hit ---

Canvas GlowFrame(Rgb colour, float level) {
    Canvas canvas(kWidth, kHeight);
    const Face body = [colour, level](Vec2 p) {
        return Mix(colour * (0.22f + 0.2f * level), colour * 0.07f, p.y / float(kHeight));
    };
    PaintSlab(canvas, body, 2.0f);
    const Distance core = [](Vec2 p) { return SdRoundBox(p, kCentre, {8.5f, 3.2f}, 2.5f); };
    PaintShape(canvas, core, [colour, level](Vec2, float d) {
        const float inner = Clamp01(-d / 2.5f);
        const Rgb hot = Lighten(colour, 0.35f + 0.5f * inner);
        return Mix(colour * 0.16f, hot, level * (0.55f + 0.45f * inner));
    });
    AddInnerGlow(canvas, {8.0f, 7.0f}, 5.0f, colour * (0.45f * level));
    AddInnerGlow(canvas, {17.0f, 7.0f}, 5.0f, colour * (0.45f * level));
    return canvas;
}

std::vector<Canvas> Glow(uint32_t hex, int frames) {
    std::vector<Canvas> out;
    for (int k = 0; k < frames; ++k) {
        // Frame k after k hits: full light first, still a clear ember on the last hit point.
        const float level = frames > 1 ? 1.0f - 0.8f * float(k) / float(frames - 1) : 1.0f;
        out.push_back(GlowFrame(Hex(hex), level));
    }
    return out;
}

}  // namespace

void AddMaterialBricks(BrickOutput& out) {
    out.Series("b_lred00", Liquid(Hex(0x5A0008), Hex(0xFF2A3A)));
    out.Series("b_lblue00", Liquid(Hex(0x061A66), Hex(0x3A8CFF)));

    out.Series("b_bdirt", Dirt({Hex(0x9A6A3E), Hex(0x3C2410), Hex(0xC8B090), 11, 0.3f}));
    out.Series("b_bdirtb", Dirt({Hex(0x8C867A), Hex(0x34302C), Hex(0xD8D0C0), 23, 0.4f}));
    out.Series("b_bdirtc", Dirt({Hex(0xB85A32), Hex(0x4A1A0A), Hex(0xE0A070), 37, 0.25f}));

    out.Series("b_bglass", {GlassFrame(false), GlassFrame(true)});

    std::vector<Canvas> lights;
    for (int hits = 0; hits < 4; ++hits) lights.push_back(LightFrame(4 - hits));
    out.Series("b_blight", lights);

    out.Series("b_bglow", Glow(0x3CFF6A, 6));
    out.Series("b_bglowb", Glow(0xFF9A2A, 4));
    out.Series("b_bglowc", Glow(0xFF4CE0, 3));
    out.Series("b_bglowd", Glow(0x38E4FF, 5));
    out.Series("b_bglowe", Glow(0xFFEE3A, 4));
    out.Series("b_bglowf", Glow(0xFF3A3A, 4));
    out.Series("b_bglowg", Glow(0x5A6CFF, 4));
}

}  // namespace datagen::art::bricks
