// The symbols of the guns, the explosives, the aim guide, the tractor beam and the points.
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
const Rgb kWhite{1.0f, 1.0f, 1.0f};

// The part after the whole number, always counted upwards: 1.25 gives 0.25 and -0.25 gives 0.75.
float Fraction(float v) { return v - std::floor(v); }

// A glowing shot: a white core inside a coloured body, both limited to the face.
void PaintShot(art::Canvas& canvas, Vec2 a, Vec2 b, float thickness, Rgb colour, float opacity) {
    // The wide body goes first; the core, two fifths as thick, would be hidden under it otherwise.
    PaintFlat(
        canvas, [=](Vec2 p) { return OnFace(Stroke(art::SdSegment(p, a, b), thickness), p); }, colour, opacity);
    PaintFlat(
        canvas, [=](Vec2 p) { return OnFace(Stroke(art::SdSegment(p, a, b), thickness * 0.4f), p); },
        art::Mix(colour, kWhite, 0.75f), opacity);
}

// The barrel end the shots come out of, centred on x and reaching from y 15.6 to 18.8. Callers
// paint it after the shot, so that it covers the shot's lower end.
void PaintMuzzle(art::Canvas& canvas, float x, float halfWidth) {
    art::Bevel bevel;
    bevel.width = 1.0f;
    bevel.rim = 0.3f;
    art::PaintBevelled(
        canvas,
        [=](Vec2 p) {
            return art::SdRoundBox(p, {x, 17.2f}, {halfWidth, 1.6f}, 0.6f);
        },
        [](Vec2) { return art::Hex(0x8A98AE); }, bevel, 0, 0, canvas.Width(), canvas.Height());
}

}  // namespace

void PaintZapper(art::Canvas& canvas, float phase) {
    // Two pointed shots leave the two barrels, twice per cycle, as the zapper fires in pairs.
    const Rgb green = art::Hex(0x60FF70);
    // The phase doubled and wrapped gives two volleys per series: phases 0.25 and 0.75 both give
    // 0.5.
    const float t = Fraction(phase * 2.0f);
    for (const float x : {9.0f, 15.0f}) {
        for (int i = 0; i < 2; ++i) {
            // Two shots fly 7 pixels apart. While t runs from 0 to 1 the upper one climbs from
            // 10.4 to 3.4 and the lower one from 17.4 to 10.4, where the upper one started, so the
            // wrap of t shows no jump.
            const float top = 10.4f - 7.0f * t + 7.0f * float(i);
            // The opacities meet in the same way: the lower shot grows from 0.3 to 1 and takes
            // over from the upper one, which fades from 1 to 0.3.
            const float opacity = i == 0 ? 1.0f - 0.7f * t : 0.3f + 0.7f * t;
            const std::vector<Vec2> shot = {
                {x, top - 2.6f}, {x + 1.2f, top}, {x + 1.2f, top + 2.6f}, {x - 1.2f, top + 2.6f}, {x - 1.2f, top}};
            AddLightOnSolid(canvas, {x, top}, 2.2f, green * (0.3f * opacity));
            PaintFlat(
                canvas, [&](Vec2 p) { return OnFace(art::SdPolygon(p, shot), p); }, green, opacity);
            // Adding 0.7 to a signed distance shrinks the shape by that much on every side, which
            // leaves a pale core inside the green.
            PaintFlat(
                canvas, [&](Vec2 p) { return OnFace(art::SdPolygon(p, shot) + 0.7f, p); },
                art::Mix(green, kWhite, 0.75f), opacity);
        }
        PaintMuzzle(canvas, x, 1.7f);
    }
}

void PaintGluon(art::Canvas& canvas, float phase) {
    const Rgb teal = art::Hex(0x30F0D0);
    // Two orbits cross over the core and turn half a turn per cycle (an ellipse repeats then).
    for (int i = 0; i < 2; ++i) {
        // The second orbit is a quarter turn ahead of the first, and 0.4 radians tilts both off
        // the axes at phase 0.
        const float angle = phase * kPi + float(i) * kPi * 0.5f + 0.4f;
        const float c = std::cos(angle), s = std::sin(angle);
        PaintFlat(
            canvas,
            [=](Vec2 p) {
                const Vec2 q = p - kFaceCentre;
                // The point is turned into the ellipse's own axes, which is the same as turning
                // the ellipse the other way round the face's centre.
                const Vec2 local{q.x * c + q.y * s, -q.x * s + q.y * c};
                // The absolute distance less 0.5 keeps only a band half a pixel to either side of
                // the ellipse's edge.
                return std::fabs(art::SdEllipse(local, {0.0f, 0.0f}, {6.6f, 2.5f})) - 0.5f;
            },
            art::Mix(teal, kWhite, 0.3f), 0.9f);
    }
    AddLightOnSolid(canvas, kFaceCentre, 4.0f, teal * 0.35f);
    // The core comes after the orbits, so it hides the place where they cross.
    art::PaintShape(
        canvas, [](Vec2 p) { return art::SdCircle(p, kFaceCentre, 2.9f); },
        [=](Vec2 p, float) {
            // Measured from a point up and to the left of the centre, so the white spot sits there
            // and the ball looks round.
            const float r = art::Length(p - kFaceCentre - Vec2{-0.8f, -0.8f}) / 3.0f;
            return art::Mix(kWhite, teal, art::Clamp01(r));
        });
}

void PaintLaser(art::Canvas& canvas, float phase) {
    // The beam breathes: its width follows a fixed pattern of frames.
    const Rgb red = art::Hex(0xFF2A5A);
    // Three whole breaths per cycle, so the last frame leads back into the first. The factor runs
    // from 0.6 to 1, which makes the beam's thickness 2.04 to 3.4.
    const float breathe = 0.8f + 0.2f * std::sin(phase * 6.0f * kPi);
    AddLightOnSolid(canvas, {12.0f, 10.0f}, 3.5f, red * 0.4f);
    PaintShot(canvas, {12.0f, 3.0f}, {12.0f, 15.0f}, 3.4f * breathe, red, 1.0f);
    PaintMuzzle(canvas, 12.0f, 3.2f);
}

void PaintCannon(art::Canvas& canvas, float phase) {
    // A cannon on its wheel, aimed up and to the right, with a flash at the muzzle halfway through
    // the cycle.
    const Vec2 breech{8.6f, 15.0f}, muzzle{15.2f, 8.4f};
    art::Bevel bevel;
    bevel.width = 1.4f;
    bevel.rim = 0.4f;
    const auto iron = [](Vec2 p) {
        // The ramp runs along the barrel: the muzzle gives 5.2 / 14 = 0.37 and the breech 18.4 /
        // 14 = 1.31, so the breech end takes the darker colours.
        return art::MetalRamp(art::Hex(0xD8DEE8), art::Hex(0x7A8496), art::Hex(0x2A303C), (p.y - p.x + 12.0f) / 14.0f);
    };
    // Painted from back to front: barrel, muzzle ring, bore, then the wheel over the breech and
    // its hub. The 24 by 24 bounds are literals here, whereas PaintMuzzle asks the canvas.
    art::PaintBevelled(
        canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, breech, muzzle), 4.6f); }, iron, bevel, 0, 0, 24, 24);
    art::PaintBevelled(
        canvas,
        [=](Vec2 p) {
            return Stroke(art::SdSegment(p, muzzle, muzzle + Vec2{0.6f, -0.6f}), 5.6f);
        },
        iron, bevel, 0, 0, 24, 24);
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return art::SdCircle(p, muzzle + Vec2{0.8f, -0.8f}, 1.3f);
        },
        art::Hex(0x101418));
    const art::Metal bronze = art::Bronze();
    art::PaintBevelled(
        canvas,
        [](Vec2 p) {
            return art::SdCircle(p, {10.4f, 15.6f}, 3.4f);
        },
        [&](Vec2 p) { return art::MetalRamp(bronze.light, bronze.mid, bronze.dark, (p.y - 12.0f) / 7.0f); }, bevel, 0,
        0, 24, 24);
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return art::SdCircle(p, {10.4f, 15.6f}, 1.0f);
        },
        art::Hex(0x3A2410));
    // A bell curve round the middle of the cycle: 1 at phase 0.5, about 0.37 at 0.4 and 0.6, and
    // next to nothing at both ends, where only the steady 0.1 glow is left.
    const float flash = std::exp(-(phase - 0.5f) * (phase - 0.5f) / 0.01f);
    AddLightOnSolid(canvas, muzzle + Vec2{1.6f, -1.6f}, 2.4f, art::Hex(0xFFB040) * (0.1f + 0.9f * flash));
}

void PaintTnt(art::Canvas& canvas, float phase) {
    art::Bevel bevel;
    bevel.width = 1.4f;
    bevel.rim = 0.4f;
    // The sticks span x 7.3 to 11.9 and 12.1 to 16.7, which leaves a thin gap between them. Each
    // carries a pale band across its middle.
    for (const float x : {9.6f, 14.4f}) {
        art::PaintBevelled(
            canvas,
            [=](Vec2 p) {
                return art::SdRoundBox(p, {x, 13.8f}, {2.3f, 4.6f}, 1.0f);
            },
            [](Vec2 p) { return std::fabs(p.y - 13.8f) < 0.9f ? art::Hex(0xF0E0B0) : art::Hex(0xE0342A); }, bevel, 0, 0,
            24, 24);
    }
    // The fuse from the sticks' top to a spark that flickers frame by frame.
    PaintFlat(
        canvas,
        [](Vec2 p) {
            // The smaller of the two distances joins both segments into one bent line, painted in
            // a single pass.
            return Stroke(std::min(art::SdSegment(p, {12.0f, 9.4f}, {12.8f, 7.2f}),
                                   art::SdSegment(p, {12.8f, 7.2f}, {14.6f, 5.8f})),
                          0.9f);
        },
        art::Hex(0xD8C8A0));
    static const float kSpark[] = {1.0f, 0.6f, 0.9f, 0.45f, 0.8f, 1.0f, 0.55f};
    // The phase becomes a step from 0 to 29, and the remainder keeps the index inside the seven
    // entries. Thirty is not a multiple of seven, so the pattern is cut short when the series
    // repeats.
    const float spark = kSpark[int(phase * 30.0f) % 7];
    // One value drives both size and strength: a spark of 1 gives radius 2 and strength 1.2, and
    // 0.45 gives 1.56 and 0.87.
    AddLightOnSolid(canvas, {14.8f, 5.6f}, 1.2f + 0.8f * spark, art::Hex(0xFFE070) * (0.6f + 0.6f * spark));
    PaintFlat(
        canvas,
        [](Vec2 p) {
            return art::SdCircle(p, {14.8f, 5.6f}, 0.9f);
        },
        art::Hex(0xFFF6C0));
}

void PaintPrediction(art::Canvas& canvas, float phase) {
    // An eye that looks from side to side: the aim guide sees where the ball will go.
    const auto almond = [](Vec2 p) {
        // The larger of two distances keeps only the overlap of the circles: a lens from y 9 to 15
        // with its corners near x 6 and 18.
        return std::max(art::SdCircle(p, {12.0f, 16.6f}, 7.6f), art::SdCircle(p, {12.0f, 7.4f}, 7.6f));
    };
    art::PaintShape(canvas, almond, [](Vec2 p, float) {
        return art::Mix(art::Hex(0xFFFFFF), art::Hex(0xB8C8E0), (p.y - 9.0f) / 6.0f);
    });
    // One full swing per cycle, between x 10.2 and 13.8, starting from the middle.
    const Vec2 iris{12.0f + 1.8f * std::sin(phase * 2.0f * kPi), 12.0f};
    // The iris is cut to the eye's outline, so the lids cover its edge when it looks aside. The
    // pupil needs no such cut, as it reaches x 14.8 at most and is still well inside the eye
    // there.
    art::PaintShape(
        canvas, [=](Vec2 p) { return std::max(art::SdCircle(p, iris, 2.5f), almond(p)); },
        [=](Vec2 p, float) { return art::Mix(art::Hex(0x60E8FF), art::Hex(0x1878C8), (p.y - iris.y + 2.5f) / 5.0f); });
    PaintFlat(
        canvas, [=](Vec2 p) { return art::SdCircle(p, iris, 1.0f); }, art::Hex(0x081028));
    PaintFlat(
        canvas,
        [=](Vec2 p) {
            return art::SdCircle(p, iris + Vec2{-0.9f, -0.9f}, 0.55f);
        },
        kWhite);
}

void PaintTractor(art::Canvas& canvas, float phase) {
    art::Bevel bevel;
    bevel.width = 1.3f;
    bevel.rim = 0.4f;
    // A horseshoe magnet, open at the top, with silver poles.
    const auto magnet = [](Vec2 p) {
        // Only the lower half of the ring counts; above y 13 the huge distance lets the legs win
        // the minimum. The legs stand at 12 minus and plus the ring's radius of 3.7, are as thick
        // as the ring, and reach 0.2 below y 13 so that no seam shows.
        const float arc = p.y >= 13.0f ? std::fabs(art::SdCircle(p, {12.0f, 13.0f}, 3.7f)) - 1.6f : 1e9f;
        const float legs = std::min(art::SdRoundBox(p, {8.3f, 11.0f}, {1.6f, 2.2f}, 0.3f),
                                    art::SdRoundBox(p, {15.7f, 11.0f}, {1.6f, 2.2f}, 0.3f));
        return std::min(arc, legs);
    };
    art::PaintBevelled(
        canvas, magnet, [](Vec2 p) { return p.y < 10.4f ? art::Hex(0xD8E0EE) : art::Hex(0xE8343A); }, bevel, 0, 0, 24,
        24);
    // The green beam crackles between the poles: a zigzag that changes every frame.
    const int frame = int(phase * 30.0f);
    std::vector<Vec2> points;
    for (int i = 0; i <= 4; ++i) {
        // A multiplicative hash, wrapping in 32 bits, in place of a random generator: the same
        // frame and point give the same zigzag on every run.
        const uint32_t h = uint32_t(frame * 7 + i * 13) * 2654435761u;
        // The hash's top byte becomes an offset from -1.2 to 1.2. The two end points get none, so
        // the beam stays over the poles.
        const float wiggle = i == 0 || i == 4 ? 0.0f : (float((h >> 24) & 0xFF) / 255.0f - 0.5f) * 2.4f;
        points.push_back({8.3f + 7.4f * float(i) / 4.0f, 7.0f + wiggle});
    }
    const Rgb green = art::Hex(0x7CFF6A);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        PaintFlat(
            canvas, [=](Vec2 p) { return OnFace(Stroke(art::SdSegment(p, a, b), 1.0f), p); }, green);
    }
    AddLightOnSolid(canvas, {12.0f, 7.2f}, 3.0f, green * 0.25f);
}

void PaintCoinValue(art::Canvas& canvas, const art::Field& ink, Rgb engraving) {
    // The offset puts the field's middle on the face's centre, in whole pixels: a field of 14 by 8
    // starts at 5, 8.
    const int dx = int(kFaceCentre.x) - ink.width / 2, dy = int(kFaceCentre.y) - ink.height / 2;
    // Struck into the metal: a light lip below and right of each stroke, the stroke itself dark.
    art::PaintField(canvas, ink, dx + 1, dy + 1, Rgb{1.0f, 0.97f, 0.85f}, 0.55f);
    // The stroke must come after the lip: it covers all of it but the one pixel that shows below
    // and to the right.
    art::PaintField(canvas, ink, dx, dy, engraving);
}

void PaintRandomMark(art::Canvas& canvas, const art::Field& ink, float phase) {
    const int dx = int(kFaceCentre.x) - ink.width / 2, dy = int(kFaceCentre.y) - ink.height / 2;
    // The hue goes once round the colour wheel per cycle, from red at phase 0 through cyan at 0.5,
    // and wraps without a jump. The light behind the mark has the same hue but is dimmer.
    AddLightOnSolid(canvas, kFaceCentre, 4.5f, Hue(phase, 0.3f));
    art::PaintField(canvas, ink, dx, dy, art::Mix(Hue(phase, 1.0f), kWhite, 0.3f));
}

}  // namespace datagen::items
