// The frame round the play field, drawn behind everything on every playing frame, and the safety
// wall of the Auto item along the field's floor.
//
// The frame is a bevelled gunmetal hull lit from the top left. Everything the HUD draws over it
// has a socket here, at the layout's positions: the score strip and the five XP bar slots along
// the top, the two tank tubes, the lamp rings, the eye well, the liquid reservoirs with the bolts'
// electrodes, the medal well and the gem tank's housing at the sides, and the message strip along
// the bottom. The tank tubes show empty glass: the tanks' opaque liquid covers them from below.
// The field itself is black (the game blacks it out again at set-up).
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"
#include "tools/datagen/art_sprites_layout.h"

namespace datagen::art {

namespace {

using namespace layout;

const Vec2 kTowardsLight{-0.7071f, -0.7071f};

Vec2 Gradient(const Distance& sd, Vec2 p) {
    const float e = 0.5f;
    Vec2 n{sd({p.x + e, p.y}) - sd({p.x - e, p.y}), sd({p.x, p.y + e}) - sd({p.x, p.y - e})};
    const float len = Length(n);
    return len > 1e-6f ? n * (1.0f / len) : Vec2{};
}

// A sunken well: its floor in `floor`, its walls shaded the other way round from a raised bevel
// (the wall under the top-left edge in shadow, the far wall lit), a dark lip round its mouth.
void Recess(Canvas& canvas, const Distance& sd, Rgb floor, float wall, int left, int top, int right, int bottom) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, canvas.Width());
    bottom = std::min(bottom, canvas.Height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = sd(p);
            // The lip: a light edge outside the far side, a dark one outside the near side.
            if (d > -0.5f && d < 1.5f) {
                const float facing = Dot(Gradient(sd, p), kTowardsLight);
                const float k = 1.0f - Clamp01(std::fabs(d - 0.5f));
                canvas.Over(x, y, facing > 0.0f ? Hex(0xA8B8D0) : Hex(0x06080E),
                            k * (0.25f + 0.45f * std::fabs(facing)));
            }
            const float k = CoverageAt(d);
            if (k <= 0.0f) continue;
            Rgb c = floor;
            const float depth = -d;
            if (depth < wall) {
                const float facing = Dot(Gradient(sd, p), kTowardsLight);
                const float slope = 1.0f - Clamp01(depth / wall);
                c = facing > 0.0f ? c * (1.0f - 0.7f * facing * slope)
                                  : c + (Hex(0x8090B0) - c) * (-facing * slope * 0.45f);
            }
            canvas.Over(x, y, c, k);
        }
    }
}

// The hull: brushed gunmetal, a little lighter towards the top, with panel seams and rivets.
void PaintHull(Canvas& canvas) {
    const ValueNoise noise(501);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float brushed = noise.Fractal(float(x) * 0.01f, float(y) * 0.35f, 3);
            const float cloud = noise.Fractal(float(x) * 0.012f + 40.0f, float(y) * 0.012f, 3);
            Rgb c = Mix(Hex(0x2C3650), Hex(0x161C2C), float(y) / 480.0f * 0.6f + cloud * 0.4f);
            c = c * (0.88f + 0.24f * brushed);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    // The hull as one raised plate round the field, with rounded inner corners.
    const auto frame = [](Vec2 p) {
        const float outer = SdRoundBox(p, {320.0f, 240.0f}, {319.0f, 239.0f}, 6.0f);
        const float hole = SdRoundBox(p, {320.0f, 265.0f}, {257.0f + 2.0f, 183.0f + 2.0f}, 3.0f);
        return std::max(outer, -hole);
    };
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = frame(p);
            if (d > 0.0f || d < -5.0f) continue;
            const float facing = Dot(Gradient(frame, p), kTowardsLight);
            const float slope = 1.0f - Clamp01(-d / 5.0f);
            if (facing > 0.0f) {
                canvas.Over(x, y, Hex(0xC8D4E8), facing * slope * 0.5f);
            } else {
                canvas.Darken(x, y, 1.0f - 0.6f * -facing * slope);
            }
        }
    }
    // Seams between the plates of the top band and the side columns.
    const auto seam = [&](float x0, float y0, float x1, float y1) {
        PaintShapeIn(
            canvas, int(std::min(x0, x1)) - 2, int(std::min(y0, y1)) - 2, int(std::max(x0, x1)) + 3,
            int(std::max(y0, y1)) + 3,
            [=](Vec2 p) {
                return SdSegment(p, {x0, y0}, {x1, y1}) - 0.5f;
            },
            [](Vec2, float) { return Hex(0x0A0E18); }, 0.8f);
        PaintShapeIn(
            canvas, int(std::min(x0, x1)) - 2, int(std::min(y0, y1)) - 2, int(std::max(x0, x1)) + 3,
            int(std::max(y0, y1)) + 3,
            [=](Vec2 p) {
                return SdSegment(p, {x0 + 1.0f, y0 + 1.0f}, {x1 + 1.0f, y1 + 1.0f}) - 0.4f;
            },
            [](Vec2, float) { return Hex(0x6A7890); }, 0.5f);
    };
    seam(2.0f, 52.0f, 58.0f, 52.0f);
    seam(582.0f, 52.0f, 638.0f, 52.0f);
    seam(2.0f, 398.0f, 40.0f, 398.0f);
    const Bevel rivet{1.2f, 0.7f, 0.6f, 0.5f, 0.2f};
    for (const Vec2 c : {Vec2{8, 8}, Vec2{632, 8}, Vec2{8, 472}, Vec2{632, 472}, Vec2{40, 8}, Vec2{600, 8},
                         Vec2{46, 58}, Vec2{594, 58}, Vec2{320, 8}, Vec2{160, 8}, Vec2{480, 8}}) {
        PaintBevelled(
            canvas, [=](Vec2 p) { return SdCircle(p, c, 2.2f); }, [](Vec2) { return Hex(0x7A869C); }, rivet,
            int(c.x) - 4, int(c.y) - 4, int(c.x) + 5, int(c.y) + 5);
    }
}

// Empty glass of a tank: a dark tube with the scale and the glass's reflection; the liquid's
// picture, exactly the width of the inner column, covers it from the bottom up.
void PaintTankTube(Canvas& canvas, int left) {
    const float l = float(left), r = float(left + kTankWidth);
    const float top = float(kTankTop), bottom = float(kTankBottom);
    Recess(
        canvas,
        [=](Vec2 p) {
            return SdRoundBox(p, {(l + r) * 0.5f, (top + bottom) * 0.5f},
                              {(r - l) * 0.5f + 4.0f, (bottom - top) * 0.5f + 6.0f}, 6.0f);
        },
        Hex(0x0C101A), 3.0f, left - 8, kTankTop - 10, left + kTankWidth + 8, kTankBottom + 10);
    for (int y = kTankTop; y < kTankBottom; ++y) {
        for (int x = left; x < left + kTankWidth; ++x) {
            const float u = (float(x - left) + 0.5f) / float(kTankWidth) * 2.0f - 1.0f;
            Rgb c = Mix(Hex(0x1A2438), Hex(0x080A12), std::fabs(u));
            c = c + Rgb{1.0f, 1.0f, 1.0f} * (std::exp(-(u + 0.52f) * (u + 0.52f) * 60.0f) * 0.22f);
            const int fromBottom = kTankBottom - y;
            if (fromBottom % (kTankHeight / 10) == 0 &&
                x >= left + kTankWidth - 2 - (fromBottom == kTankHeight / 2 ? 6 : 3) && x < left + kTankWidth - 2) {
                c = c + Hex(0x384058);
            }
            canvas.Over(x, y, c, 1.0f);
        }
    }
    // A cap of steel over the tube's top and its foot.
    const Bevel cap{1.5f, 0.6f, 0.55f, 0.6f, 0.2f};
    for (float y : {top - 4.0f, bottom + 4.0f}) {
        PaintBevelled(
            canvas,
            [=](Vec2 p) {
                return SdRoundBox(p, {(l + r) * 0.5f, y}, {(r - l) * 0.5f + 5.0f, 2.6f}, 1.5f);
            },
            [=](Vec2 p) { return MetalRamp(Hex(0xE0E8F4), Hex(0x7A869C), Hex(0x242A38), (p.y - y + 2.6f) / 5.2f); },
            cap, left - 8, int(y) - 5, left + kTankWidth + 8, int(y) + 6);
    }
}

void PaintSocketRing(Canvas& canvas, Vec2 centre, float radius) {
    Recess(
        canvas, [=](Vec2 p) { return SdCircle(p, centre, radius); }, Hex(0x06080C), 2.0f, int(centre.x - radius) - 3,
        int(centre.y - radius) - 3, int(centre.x + radius) + 4, int(centre.y + radius) + 4);
}

void PaintRect(Canvas& canvas, float left, float top, float right, float bottom, float radius, Rgb floor, float wall) {
    Recess(
        canvas,
        [=](Vec2 p) {
            return SdRoundBox(p, {(left + right) * 0.5f, (top + bottom) * 0.5f},
                              {(right - left) * 0.5f, (bottom - top) * 0.5f}, radius);
        },
        floor, wall, int(left) - 3, int(top) - 3, int(right) + 4, int(bottom) + 4);
}

// The electrode the new-ball bolts leave from: a copper knob on a rod from the field's edge.
void PaintElectrode(Canvas& canvas, Vec2 knob, float edgeX) {
    const Bevel bevel{1.4f, 0.7f, 0.55f, 0.5f, 0.2f};
    PaintBevelled(
        canvas,
        [=](Vec2 p) {
            return SdSegment(p, knob, {edgeX, knob.y}) - 1.4f;
        },
        [](Vec2 p) { return MetalRamp(Hex(0xFFE0B8), Hex(0xB06A30), Hex(0x402010), (p.y - 353.0f) / 4.0f); }, bevel,
        int(std::min(knob.x, edgeX)) - 3, int(knob.y) - 4, int(std::max(knob.x, edgeX)) + 4, int(knob.y) + 5);
    PaintBevelled(
        canvas, [=](Vec2 p) { return SdCircle(p, knob, 3.4f); }, [](Vec2) { return Hex(0xD08848); }, bevel,
        int(knob.x) - 5, int(knob.y) - 5, int(knob.x) + 6, int(knob.y) + 6);
    AddGlow(canvas, knob, 4.0f, Hex(0x80A0FF) * 0.25f);
}

// A pipe carrying the tank's glow down to its reservoir: a steel duct with a lit core.
void PaintPipe(Canvas& canvas, const std::vector<Vec2>& path, Rgb glow) {
    const auto duct = [&](Vec2 p) {
        float d = 1e9f;
        for (size_t i = 1; i < path.size(); ++i) d = std::min(d, SdSegment(p, path[i - 1], path[i]));
        return d;
    };
    int left = 640, top = 480, right = 0, bottom = 0;
    for (const Vec2 v : path) {
        left = std::min(left, int(v.x) - 6);
        top = std::min(top, int(v.y) - 6);
        right = std::max(right, int(v.x) + 7);
        bottom = std::max(bottom, int(v.y) + 7);
    }
    const Bevel bevel{1.6f, 0.6f, 0.55f, 0.6f, 0.2f};
    PaintBevelled(
        canvas, [&](Vec2 p) { return duct(p) - 3.0f; }, [](Vec2) { return Hex(0x5A667C); }, bevel, left, top, right,
        bottom);
    PaintShapeIn(
        canvas, left, top, right, bottom, [&](Vec2 p) { return duct(p) - 1.1f; },
        [&](Vec2 p, float) {
            return Mix(glow, Rgb{1.0f, 1.0f, 1.0f}, Clamp01(0.35f - duct(p) * 0.3f));
        });
}

// Air vents in a top corner: a row of slanted slots sunk into the hull.
void PaintVents(Canvas& canvas, float left, float top, bool slantRight) {
    for (int i = 0; i < 6; ++i) {
        const float x = left + float(i) * 8.0f;
        const Vec2 a{x + (slantRight ? 0.0f : 6.0f), top + 22.0f}, b{x + (slantRight ? 6.0f : 0.0f), top};
        Recess(
            canvas, [=](Vec2 p) { return SdSegment(p, a, b) - 1.6f; }, Hex(0x04060A), 1.2f, int(std::min(a.x, b.x)) - 4,
            int(top) - 4, int(std::max(a.x, b.x)) + 5, int(top) + 27);
    }
}

Canvas Border() {
    Canvas canvas(640, 480);
    PaintHull(canvas);
    // Top band: the score strip, and a slot for each XP bar.
    PaintRect(canvas, 66.0f, 16.0f, 574.0f, 46.0f, 5.0f, Hex(0x080C16), 3.0f);
    for (int x : kXpBarX) {
        PaintRect(canvas, float(x) - 3.0f, float(kXpBarY) - 3.0f, float(x + kXpBarWidth) + 3.0f,
                  float(kXpBarY + kXpBarHeight) + 3.0f, 3.0f, Hex(0x05070C), 2.0f);
    }
    PaintVents(canvas, 8.0f, 20.0f, true);
    PaintVents(canvas, 586.0f, 22.0f, false);
    // Side columns: the tanks' pipes down to their reservoirs first, the sockets over them.
    PaintPipe(canvas, {{17.0f, 256.0f}, {17.0f, 262.0f}, {42.0f, 268.0f}, {42.0f, 332.0f}}, Hex(0xE03020));
    PaintPipe(canvas, {{619.0f, 256.0f}, {619.0f, 262.0f}, {598.0f, 268.0f}, {598.0f, 332.0f}}, Hex(0x2870F0));
    PaintTankTube(canvas, kLeftTankX);
    PaintTankTube(canvas, kRightTankX);
    for (const auto& lamp : kLamps) PaintSocketRing(canvas, {float(lamp[0]) + 5.0f, float(lamp[1]) + 5.0f}, 7.5f);
    PaintSocketRing(canvas, {float(kEyeX), float(kEyeY)}, 12.5f);
    for (int x : {kLeftLiquidX, kRightLiquidX}) {
        PaintRect(canvas, float(x - kLiquidWidth / 2) - 2.0f, float(kLiquidY - kLiquidHeight / 2) - 2.0f,
                  float(x + kLiquidWidth / 2) + 2.0f, float(kLiquidY + kLiquidHeight / 2) + 2.0f, 6.0f, Hex(0x06080E),
                  2.5f);
    }
    PaintElectrode(canvas, {float(kLeftRootX) + 2.0f, float(kRootY)}, float(kFieldLeft));
    PaintElectrode(canvas, {float(kRightRootX) - 2.0f, float(kRootY)}, float(kFieldRight));
    PaintRect(canvas, float(kMedalX) - 3.0f, float(kMedalY) - 3.0f, float(kMedalX + kMedalWidth) + 3.0f,
              float(kMedalY + kMedalHeight) + 3.0f, 4.0f, Hex(0x080A12), 2.0f);
    PaintRect(canvas, float(kGemTankX) - 3.0f, float(kGemTankY) - 3.0f, float(kGemTankX + kGemTankWidth) + 1.0f,
              float(kGemTankY + kGemTankHeight) + 2.0f, 3.0f, Hex(0x06080C), 2.0f);
    // Bottom band: the message strip and the two percentage wells at the corners.
    PaintRect(canvas, 56.0f, 457.0f, 584.0f, 478.0f, 4.0f, Hex(0x080C16), 2.5f);
    PaintRect(canvas, 2.0f, 457.0f, 52.0f, 478.0f, 4.0f, Hex(0x080C16), 2.5f);
    PaintRect(canvas, 588.0f, 459.0f, 638.0f, 478.0f, 4.0f, Hex(0x080C16), 2.5f);
    // A thin cyan trim just outside the field, and the field itself black.
    for (int y = kFieldTop - 3; y < kFieldBottom + 3; ++y) {
        for (int x = kFieldLeft - 3; x < kFieldRight + 3; ++x) {
            const bool inside = x >= kFieldLeft && x < kFieldRight && y >= kFieldTop && y < kFieldBottom;
            if (inside) {
                canvas.Over(x, y, Rgb{}, 1.0f);
                continue;
            }
            const int e = std::max({kFieldLeft - 1 - x, x - kFieldRight, kFieldTop - 1 - y, y - kFieldBottom});
            if (e == 0) canvas.Over(x, y, Hex(0x50D8FF), 0.85f);
            if (e == 1) canvas.Over(x, y, Hex(0x1C5A80), 0.6f);
            if (e == 2) canvas.Over(x, y, Hex(0x0A1420), 0.6f);
        }
    }
    return canvas;
}

// The safety wall: a bar of blue force field with a honeycomb shimmer between two steel
// emitters, one on each side column.
Canvas SafetyWall() {
    Canvas canvas(kWallWidth, kWallHeight);
    const float left = float(kFieldLeft - kWallX), right = float(kFieldRight - kWallX);
    for (int y = 0; y < kWallHeight; ++y) {
        for (int x = 0; x < kWallWidth; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float v = (py - 5.0f) / 5.0f;
            const float core = std::exp(-v * v * 3.0f);
            const float cells = 0.5f + 0.5f * std::cos(px * 0.9f) * std::cos(py * 1.6f + (int(px / 3.5f) % 2) * 1.6f);
            Rgb c = Hex(0x1040A0) * (0.5f + 0.5f * core) + Hex(0x60E0FF) * (core * core * 0.8f) +
                    Hex(0x3080FF) * (cells * 0.25f * core);
            canvas.Over(x, y, c, 1.0f);
        }
    }
    const Bevel bevel{1.5f, 0.6f, 0.55f, 0.6f, 0.2f};
    for (const auto& span :
         {std::pair<float, float>{0.0f, left + 2.0f}, std::pair<float, float>{right - 2.0f, float(kWallWidth)}}) {
        PaintBevelled(
            canvas,
            [=](Vec2 p) {
                return SdRoundBox(p, {(span.first + span.second) * 0.5f, 5.0f},
                                  {(span.second - span.first) * 0.5f, 5.0f}, 2.0f);
            },
            [](Vec2 p) { return MetalRamp(Hex(0xE0E8F4), Hex(0x6A7690), Hex(0x1C2230), p.y / 10.0f); }, bevel,
            int(span.first), 0, int(span.second) + 1, kWallHeight);
    }
    return canvas;
}

}  // namespace

void AddBorderArt(SpriteOutput& out) {
    out.Add("gui\\border.jpg", Border(), SpriteDraw::OpaqueJpeg, "gui-border");
    out.Add("gui\\border bottom.jpg", SafetyWall(), SpriteDraw::OpaqueJpeg, "gui-border");
}

}  // namespace datagen::art
