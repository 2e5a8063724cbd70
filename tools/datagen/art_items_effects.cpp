// The small effects: the four guns' shots (added onto the picture, so black adds nothing and
// brightness is their opacity), the shine on a struck metal brick, and the three spark
// templates of the particle bursts.
#include <cmath>

#include "tools/datagen/art_items.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr float kPi = 3.14159265f;
const Rgb kWhite{1.0f, 1.0f, 1.0f};
const char* const kSheet = "balls-effects";

// A glowing streak between a and b: a soft body and a hot core.
void PaintStreak(art::Canvas& canvas, Vec2 a, Vec2 b, float body, Rgb colour, float brightness) {
    PaintFlat(
        canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, a, b), body); }, colour * brightness);
    PaintFlat(
        canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, a, b), body * 0.4f); },
        art::Mix(colour, kWhite, 0.7f) * brightness);
}

void AddShots(Package& package) {
    for (int frame = 0; frame < 6; ++frame) {
        const float phase = Phase(frame, 6);
        const float pulse = 0.8f + 0.2f * std::cos(phase * 2.0f * kPi);
        {
            // The zapper's bullet, green like the emerald that feeds it.
            art::Canvas canvas(4, 10);
            PaintStreak(canvas, {2.0f, 2.6f + 0.4f * (1.0f - pulse)}, {2.0f, 8.0f}, 2.8f, art::Hex(0x50FF60), pulse);
            AddKeyedFrame(package, FrameName("effects\\bullet", frame), canvas, kSheet);
        }
        {
            // The gluon: a teal ball of light with a bright spot running round it.
            art::Canvas canvas(10, 10);
            const Vec2 c{5.0f, 5.0f};
            art::PaintShape(
                canvas, [=](Vec2 p) { return art::SdCircle(p, c, 3.8f); },
                [=](Vec2 p, float) {
                    const float r = art::Length(p - c) / 3.8f;
                    return art::Mix(art::Mix(art::Hex(0x40FFE0), kWhite, 0.8f), art::Hex(0x30F0D0) * 0.8f, r * r) *
                           pulse;
                });
            const float a = phase * 2.0f * kPi;
            art::AddGlow(canvas, c + Vec2{std::cos(a), std::sin(a)} * 2.2f, 1.0f, kWhite * 0.6f);
            AddKeyedFrame(package, FrameName("effects\\gluon", frame), canvas, kSheet);
        }
        {
            // The laser: a crimson beam with ripples running up it.
            art::Canvas canvas(4, 24);
            for (int y = 0; y < 24; ++y) {
                const float ripple = 0.75f + 0.25f * std::sin((float(y) * 0.5f + phase * 2.0f * kPi) * 1.0f);
                const Vec2 a{2.0f, float(y)}, b{2.0f, float(y) + 1.0f};
                if (y < 2 || y > 21) continue;
                PaintStreak(canvas, a, b, 3.0f, art::Hex(0xFF3A6A), ripple);
            }
            AddKeyedFrame(package, FrameName("effects\\laser", frame), canvas, kSheet);
        }
    }
    for (int frame = 0; frame < 2; ++frame) {
        // The cannon's shot: a white-hot ball whose flame ring breathes between two frames.
        art::Canvas canvas(12, 12);
        const Vec2 c{6.0f, 6.0f};
        const float flame = frame == 0 ? 4.6f : 5.2f;
        PaintFlat(
            canvas, [=](Vec2 p) { return art::SdCircle(p, c, flame); }, art::Hex(0xC04010));
        art::PaintShape(
            canvas, [=](Vec2 p) { return art::SdCircle(p, c, 3.6f); },
            [=](Vec2 p, float) {
                return art::Mix(art::Hex(0xFFF4C0), art::Hex(0xFF9020), art::Length(p - c - Vec2{-0.8f, -0.8f}) / 4.0f);
            });
        AddKeyedFrame(package, FrameName("effects\\cannon shot", frame), canvas, kSheet);
    }
}

void AddMetalShine(Package& package) {
    // A flare where the shot struck metal: a long horizontal glint and a short upright one,
    // flashing up at once and fading over the five frames.
    static const float kSize[] = {0.6f, 1.0f, 0.85f, 0.6f, 0.35f};
    static const float kLight[] = {1.0f, 1.0f, 0.8f, 0.55f, 0.35f};
    for (int frame = 0; frame < 5; ++frame) {
        art::Canvas canvas(24, 14);
        const Vec2 c{12.0f, 7.0f};
        const float s = kSize[frame], k = kLight[frame];
        const Rgb tint = art::Hex(0xDDEEFF) * k;
        PaintFlat(
            canvas,
            [=](Vec2 p) {
                return art::SdEllipse(p, c, {10.5f * s, 1.1f * s + 0.3f});
            },
            tint * 0.8f);
        PaintFlat(
            canvas,
            [=](Vec2 p) {
                return art::SdEllipse(p, c, {1.1f * s + 0.3f, 5.6f * s});
            },
            tint * 0.8f);
        PaintFlat(
            canvas, [=](Vec2 p) { return art::SdCircle(p, c, 2.2f * s + 0.4f); }, art::Mix(tint, kWhite * k, 0.6f));
        AddKeyedFrame(package, FrameName("effects\\bmshine", frame), canvas, kSheet);
    }
}

void AddSparks(Package& package) {
    // The brick sparkle: a golden four-pointed twinkle that grows, turns a little and shrinks.
    static const float kTwinkle[] = {0.35f, 0.7f, 1.0f, 0.85f, 0.65f, 0.45f, 0.25f};
    for (int frame = 0; frame < 7; ++frame) {
        art::Canvas canvas(12, 12);
        const Vec2 c{6.0f, 6.0f};
        const float s = kTwinkle[frame];
        const Rgb colour = art::Mix(art::Hex(0xFFC840), kWhite, 0.5f * s) * (0.5f + 0.5f * s);
        PaintFlat(
            canvas,
            [=](Vec2 p) { return art::SdStar(p, c, 5.6f * s + 0.4f, 1.0f * s + 0.35f, 4, float(frame) * 0.12f); },
            colour);
        PaintFlat(
            canvas, [=](Vec2 p) { return art::SdCircle(p, c, 1.3f * s + 0.2f); }, art::Mix(colour, kWhite, 0.6f));
        AddKeyedFrame(package, FrameName("effects\\aspark5", frame), canvas, kSheet);
    }
    // A ring of blue-violet light that widens and fades.
    static const float kRing[] = {1.2f, 2.1f, 2.9f, 3.6f, 4.2f};
    for (int frame = 0; frame < 5; ++frame) {
        art::Canvas canvas(10, 10);
        const Vec2 c{5.0f, 5.0f};
        const float fade = 1.0f - float(frame) * 0.17f;
        const Rgb colour = art::Mix(art::Hex(0x9AE8FF), art::Hex(0x9050FF), float(frame) / 4.0f) * fade;
        PaintFlat(
            canvas, [=](Vec2 p) { return std::fabs(art::SdCircle(p, c, kRing[frame])) - 0.6f; }, colour);
        if (frame < 2)
            PaintFlat(
                canvas, [=](Vec2 p) { return art::SdCircle(p, c, 1.0f); }, kWhite * fade);
        AddKeyedFrame(package, FrameName("effects\\abrspark", frame), canvas, kSheet);
    }
    // The ember of every small burst: white-hot, cooling through orange to a dull red.
    static const float kEmber[] = {2.7f, 2.4f, 2.1f, 1.8f, 1.5f, 1.2f, 0.9f};
    static const uint32_t kHeat[] = {0xFFFFE8, 0xFFF0A0, 0xFFD050, 0xFFA030, 0xF07020, 0xC04818, 0x883010};
    for (int frame = 0; frame < 7; ++frame) {
        art::Canvas canvas(8, 8);
        const Vec2 c{4.0f, 4.0f};
        const Rgb colour = art::Hex(kHeat[frame]);
        if (frame < 3) {
            PaintFlat(
                canvas, [=](Vec2 p) { return art::SdStar(p, c, 3.6f - 0.4f * float(frame), 0.6f, 4, 0.0f); },
                colour * 0.8f);
        }
        PaintFlat(
            canvas, [=](Vec2 p) { return art::SdCircle(p, c, kEmber[frame] * 0.6f); }, colour);
        AddKeyedFrame(package, FrameName("effects\\aspark", frame), canvas, kSheet);
    }
}

}  // namespace

void AddEffects(Package& package) {
    AddShots(package);
    AddMetalShine(package);
    AddSparks(package);
    AddReservoirs(package);
}

}  // namespace datagen::items
