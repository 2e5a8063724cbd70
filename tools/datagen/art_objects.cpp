/*
 * Shades solid-looking objects pixel by pixel and lights them from the top left. PaintBrick hands
 * a distance and a face colour to PaintBevelled, which derives coverage, slope direction and edge
 * darkening from that one distance before blending. PaintBall computes its own sphere lighting and
 * takes its halo from AddGlow. Nothing is kept between calls.
 */
#include "tools/datagen/art_objects.h"

#include <cmath>

namespace datagen::art {

namespace {

Rgb Lighten(Rgb c, float k) { return c + (Rgb{1.0f, 1.0f, 1.0f} - c) * Clamp01(k); }

}  // namespace

void PaintBevelled(Canvas& canvas, const Distance& sd, const std::function<Rgb(Vec2)>& face, const Bevel& bevel,
                   int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, canvas.Width());
    bottom = std::min(bottom, canvas.Height());
    const Vec2 towardsLight{-0.7071f, -0.7071f};
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = sd(p);
            const float k = CoverageAt(d);
            if (k <= 0.0f) continue;
            Rgb colour = face(p);
            const float depth = -d;
            if (depth < bevel.width && bevel.width > 0.0f) {
                const float e = 0.5f;
                // Central differences of the distance give the outward normal, since the distance
                // grows towards the outside. Where it is flat, as at a shape's centre, n stays
                // unscaled: that avoids dividing by zero and leaves facing near zero.
                Vec2 n{sd({p.x + e, p.y}) - sd({p.x - e, p.y}), sd({p.x, p.y + e}) - sd({p.x, p.y - e})};
                const float len = Length(n);
                if (len > 1e-6f) n = n * (1.0f / len);
                const float facing = Dot(n, towardsLight);
                // Falls from 1 at the edge to 0 at the bevel's inner end: width 3 and depth 1.5
                // give 0.5, so light 0.55 with facing 1 lightens by 0.275.
                const float slope = 1.0f - Clamp01(depth / bevel.width);
                if (facing > 0.0f) {
                    colour = Lighten(colour, bevel.light * facing * slope);
                } else {
                    colour = colour * (1.0f - bevel.shadow * -facing * slope);
                }
            }
            if (depth < 1.0f) colour = colour * (1.0f - bevel.rim * (1.0f - Clamp01(depth)));
            canvas.Over(x, y, colour, k);
        }
    }
}

float SdBrick(Vec2 p, Vec2 centre, Vec2 half, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 q = p - centre;
    // Turning the offset back by the angle lets an axis-aligned box do the work. Rotation keeps
    // lengths, so the result is still in pixels.
    const Vec2 local{q.x * c + q.y * s, -q.x * s + q.y * c};
    return SdRoundBox(local, {0.0f, 0.0f}, half, std::min(half.x, half.y) * 0.35f);
}

void PaintBrick(Canvas& canvas, Vec2 centre, Vec2 half, Rgb colour, float bevelWidth, float angle) {
    const Distance sd = [=](Vec2 p) { return SdBrick(p, centre, half, angle); };
    const float c = std::cos(angle), s = std::sin(angle);
    const auto face = [=](Vec2 p) {
        // A slight sheen across the face: lighter at the top, deeper towards the bottom.
        const Vec2 q = p - centre;
        // Uses the same turned-back y as SdBrick, so the sheen turns with the brick while the
        // bevel's light stays fixed to the canvas.
        const float t = Clamp01((-q.x * s + q.y * c + half.y) / (2.0f * half.y));
        // Glossy upper half, deeper lower half.
        return t < 0.5f ? Mix(Lighten(colour, 0.38f), Lighten(colour, 0.08f), t * 2.0f)
                        : Mix(colour * 0.9f, colour * 0.58f, t * 2.0f - 1.0f);
    };
    Bevel bevel;
    bevel.width = bevelWidth;
    bevel.light = 0.85f;
    bevel.shadow = 0.6f;
    // Half the diagonal covers the brick at any angle: half {3, 4} gives 5, plus 2 pixels of
    // margin for the soft edge.
    const float reach = Length(half) + 2.0f;
    PaintBevelled(canvas, sd, face, bevel, int(centre.x - reach), int(centre.y - reach), int(centre.x + reach) + 1,
                  int(centre.y + reach) + 1);
}

void PaintBall(Canvas& canvas, Vec2 centre, float radius, Rgb colour, float glow) {
    if (glow > 0.0f) {
        AddGlow(canvas, centre, radius * 1.5f, colour * (0.55f * glow));
        AddGlow(canvas, centre, radius * 3.2f, colour * (0.18f * glow));
    }
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    // The viewer lies along z, so adding (0, 0, 1) to the unit light gives the half vector that
    // places the highlight.
    const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const int reach = int(radius) + 2;
    for (int y = int(centre.y) - reach; y <= int(centre.y) + reach; ++y) {
        for (int x = int(centre.x) - reach; x <= int(centre.x) + reach; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float k = CoverageAt(SdCircle(p, centre, radius));
            if (k <= 0.0f) continue;
            const float qx = (p.x - centre.x) / radius, qy = (p.y - centre.y) / radius;
            // Partly covered edge pixels can have their centre just outside the circle; the cap
            // keeps the square root below from getting a negative value.
            const float rr = std::min(qx * qx + qy * qy, 1.0f);
            const float nz = std::sqrt(1.0f - rr);
            const float diffuse = std::max(0.0f, (qx * lx + qy * ly + nz * lz) / ll);
            const float spec = std::pow(std::max(0.0f, (qx * hx + qy * hy + nz * hz) / hl), 36.0f);
            const float rim = std::pow(1.0f - nz, 2.5f);
            Rgb c = colour * (0.22f + 0.9f * diffuse) + Rgb{1.0f, 1.0f, 1.0f} * (spec * 0.95f) +
                    Lighten(colour, 0.5f) * (rim * 0.45f * std::max(0.0f, qy + 0.3f));
            canvas.Over(x, y, c, k);
        }
    }
}

// The three pieces meet in equal colours at 0.48 and 0.56, so the ramp has no jumps; t = 0.52 is
// halfway down the steep drop from mid to dark.
Rgb MetalRamp(Rgb light, Rgb mid, Rgb dark, float t) {
    t = Clamp01(t);
    if (t < 0.48f) return Mix(Lighten(light, 0.35f), mid, SmoothStep(0.0f, 0.48f, t));
    if (t < 0.56f) return Mix(mid, dark, SmoothStep(0.48f, 0.56f, t));
    return Mix(dark, Mix(mid, light, 0.35f), SmoothStep(0.56f, 1.0f, t));
}

Metal Gold() { return {Hex(0xFFF2A8), Hex(0xF0B52E), Hex(0x7A4A08)}; }
Metal Silver() { return {Hex(0xFFFFFF), Hex(0xBFC8D6), Hex(0x4E5868)}; }
Metal Bronze() { return {Hex(0xFFD2A0), Hex(0xC77A3A), Hex(0x5C2E10)}; }

}  // namespace datagen::art
