// The three gems (gun ammunition): faceted stones without a token, so they read as treasure
// rather than as power-ups. Each series turns its facets through the light once per cycle and
// twinkles once.
#include <cmath>

#include "tools/datagen/art_items.h"
#include "tools/datagen/art_items_tokens.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr float kPi = 3.14159265f;
constexpr int kGemFrames = 9;
constexpr Vec2 kCentre{12.0f, 12.0f};

struct Stone {
    Rgb dark, base, light;
};

// Every cut of stone: a narrow bevel without gloss, the facets doing the shining.
art::Bevel StoneBevel() {
    art::Bevel bevel;
    bevel.width = 0.8f;
    bevel.light = 0.5f;
    bevel.rim = 0.5f;
    bevel.gloss = 0.0f;
    return bevel;
}

Rgb Ramp(const Stone& stone, float s) {
    s = art::Clamp01(s);
    return s < 0.6f ? art::Mix(stone.dark, stone.base, s / 0.6f) : art::Mix(stone.base, stone.light, (s - 0.6f) / 0.4f);
}

// An emerald cut: an octagon with stepped facets round a flat table.
void PaintStepCut(art::Canvas& canvas, const Stone& stone, float phase) {
    const std::vector<Vec2> outline = {{8.6f, 3.6f},   {15.4f, 3.6f}, {18.4f, 6.6f}, {18.4f, 17.4f},
                                       {15.4f, 20.4f}, {8.6f, 20.4f}, {5.6f, 17.4f}, {5.6f, 6.6f}};
    // The light swings round the stone once per cycle, as if the stone turned under it.
    const float turn = phase * 2.0f * kPi;
    const Vec2 light{-std::cos(turn) * 0.8f - 0.2f, -0.6f + 0.3f * std::sin(turn)};
    const art::Bevel bevel = StoneBevel();
    art::PaintBevelled(
        canvas, [&](Vec2 p) { return art::SdPolygon(p, outline); },
        [&](Vec2 p) {
            const float d = -art::SdPolygon(p, outline);
            const Vec2 q = p - kCentre;
            // Which side of the octagon the pixel faces: its normal.
            const float angle = std::atan2(q.y * 0.72f, q.x);
            const float side = std::round(angle / (kPi / 4.0f)) * (kPi / 4.0f);
            const Vec2 normal{std::cos(side), std::sin(side)};
            if (d > 3.8f) {
                // The table, with a soft diagonal reflection that moves with the light.
                const float along = (q.x + q.y) * 0.7071f + std::cos(turn) * 4.0f + std::sin(turn) * 1.5f;
                return Ramp(stone, 0.62f + 0.3f * std::exp(-along * along / 6.0f));
            }
            const float facing = art::Dot(normal, light) * (d > 1.9f ? 0.7f : 1.0f);
            return Ramp(stone, 0.45f + 0.5f * facing);
        },
        bevel, 0, 0, kItemSize, kItemSize);
}

// A round or oval brilliant: a table ringed by sixteen crown facets that turn by one facet per
// cycle, which looks like a steady spin.
void PaintBrilliant(art::Canvas& canvas, const Stone& stone, Vec2 radii, float phase) {
    constexpr int kFacets = 16;
    const float turn = phase * 2.0f * kPi / float(kFacets);
    const art::Bevel bevel = StoneBevel();
    art::PaintBevelled(
        canvas, [=](Vec2 p) { return art::SdEllipse(p, kCentre, radii); },
        [=](Vec2 p) {
            const Vec2 q{(p.x - kCentre.x) / radii.x, (p.y - kCentre.y) / radii.y};
            const float r = art::Length(q);
            const float angle = std::atan2(q.y, q.x) - turn;
            const float sector = std::floor(angle / (2.0f * kPi / float(kFacets)));
            const float mid = (sector + 0.5f) * (2.0f * kPi / float(kFacets)) + turn;
            // Facets facing the upper left catch the light; every second one is cut steeper.
            const float facing = std::cos(mid + 0.75f * kPi);
            const bool steep = int(sector + 64.0f) % 2 == 0;
            if (r < 0.48f) return Ramp(stone, 0.7f + 0.2f * (q.x < -q.y ? 1.0f : 0.0f));
            const float s = 0.42f + 0.45f * facing * (steep ? 1.0f : 0.6f) + (r > 0.8f ? -0.1f : 0.05f);
            return Ramp(stone, s);
        },
        bevel, 0, 0, kItemSize, kItemSize);
}

void Twinkle(art::Canvas& canvas, Vec2 at, float phase) {
    // A short star on the upper facets near the middle of the cycle.
    const float k = std::exp(-(phase - 0.5f) * (phase - 0.5f) / 0.012f);
    if (k > 0.05f) art::AddSparkle(canvas, at.x, at.y, 1.6f * k + 0.4f, Rgb{1.0f, 1.0f, 1.0f} * k);
}

}  // namespace

void AddGems(Package& package) {
    struct Gem {
        const char* stem;
        Stone stone;
        Vec2 twinkle;
        Vec2 radii;  // zero for the step cut
    };
    const Gem gems[] = {
        {"powerups\\emerald", {art::Hex(0x04401E), art::Hex(0x18C858), art::Hex(0xC0FFD8)}, {9.0f, 7.0f}, {}},
        {"powerups\\gem_topaz",
         {art::Hex(0x044858), art::Hex(0x18C0D0), art::Hex(0xCCFFFF)},
         {9.4f, 7.6f},
         {7.2f, 9.4f}},
        {"powerups\\gem_ruby",
         {art::Hex(0x4A0618), art::Hex(0xE01848), art::Hex(0xFFB8CC)},
         {8.6f, 8.6f},
         {8.8f, 8.8f}},
    };
    for (const Gem& gem : gems) {
        for (int frame = 0; frame < kGemFrames; ++frame) {
            const float phase = Phase(frame, kGemFrames);
            art::Canvas canvas(kItemSize, kItemSize);
            if (gem.radii.x > 0.0f) PaintBrilliant(canvas, gem.stone, gem.radii, phase);
            else PaintStepCut(canvas, gem.stone, phase);
            Twinkle(canvas, gem.twinkle, phase);
            AddKeyedFrame(package, FrameName(gem.stem, frame), canvas, "items-arms");
        }
    }
}

}  // namespace datagen::items
