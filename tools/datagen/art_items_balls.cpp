// The ball (a lit sphere whose surface lines turn about a tilted axis, so it visibly spins under
// a fixed light), its three mode overlays and the electric crackle drawn over it.
#include <cmath>

#include "tools/datagen/art_items.h"
#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_objects.h"

namespace datagen::items {

namespace {

using art::Rgb;
using art::Vec2;

constexpr float kPi = 3.14159265f;
constexpr int kBallFrames = 30;
constexpr int kBallSize = 16;
constexpr float kBallRadius = 7.6f;
constexpr int kOverlaySize = 20;
constexpr int kElectricSize = 24;
constexpr int kElectricFrames = 6;

const Rgb kSurface = art::Hex(0xB8F2FF);
const Rgb kLines = art::Hex(0x1E5ED0);

// The surface at a point of the unit sphere (x right, y down, z towards the viewer) for a spin
// angle: three meridians and the equator, drawn as soft lines so they stay smooth when small.
Rgb SurfaceAt(float x, float y, float z, float spin) {
    const float tilt = 0.45f;  // the spin axis leans towards the viewer, so the poles show
    const float y1 = y * std::cos(tilt) - z * std::sin(tilt);
    const float z1 = y * std::sin(tilt) + z * std::cos(tilt);
    const float x2 = x * std::cos(spin) + z1 * std::sin(spin);
    const float z2 = -x * std::sin(spin) + z1 * std::cos(spin);
    const float longitude = std::atan2(x2, z2);
    // Distance to the nearest of three meridians (great circles 60 degrees apart) on the sphere.
    const float horizontal = std::sqrt(std::max(0.0f, 1.0f - y1 * y1));
    const float meridian = std::fabs(std::sin(3.0f * longitude)) / 3.0f * horizontal;
    const float equator = std::fabs(y1);
    const float line =
        std::max(1.0f - art::SmoothStep(0.035f, 0.09f, meridian), 1.0f - art::SmoothStep(0.045f, 0.11f, equator));
    return art::Mix(kSurface, kLines, line * 0.85f);
}

void PaintSpinningBall(art::Canvas& canvas, float phase) {
    const Vec2 centre{kBallSize * 0.5f, kBallSize * 0.5f};
    // Three meridians repeat every third of a turn: one third per cycle is a steady spin.
    const float spin = phase * 2.0f * kPi / 3.0f;
    const float lx = -0.45f, ly = -0.6f, lz = 0.66f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float hx = lx / ll, hy = ly / ll, hz = lz / ll + 1.0f;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    constexpr int kSamples = 4;
    for (int py = 0; py < kBallSize; ++py) {
        for (int px = 0; px < kBallSize; ++px) {
            Rgb sum;
            int inside = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float x = (float(px) + (float(sx) + 0.5f) / kSamples - centre.x) / kBallRadius;
                    const float y = (float(py) + (float(sy) + 0.5f) / kSamples - centre.y) / kBallRadius;
                    const float rr = x * x + y * y;
                    if (rr >= 1.0f) continue;
                    const float z = std::sqrt(1.0f - rr);
                    const float diffuse = std::max(0.0f, (x * lx + y * ly + z * lz) / ll);
                    const float specular = std::pow(std::max(0.0f, (x * hx + y * hy + z * hz) / hl), 30.0f);
                    const float rim = std::pow(1.0f - z, 2.5f) * std::max(0.0f, y + 0.3f);
                    const Rgb albedo = SurfaceAt(x, y, z, spin);
                    sum = sum + albedo * (0.28f + 0.9f * diffuse) + Rgb{1.0f, 1.0f, 1.0f} * (specular * 0.9f) +
                          Rgb{0.6f, 0.9f, 1.0f} * (rim * 0.5f);
                    ++inside;
                }
            }
            if (inside == 0) continue;
            const float k = float(inside) / float(kSamples * kSamples);
            canvas.Over(px, py, sum * (1.0f / float(inside)), k);
        }
    }
}

void AddOverlays(Package& package) {
    const Vec2 c{kOverlaySize * 0.5f, kOverlaySize * 0.5f};
    art::Bevel bevel;
    bevel.width = 1.2f;
    bevel.light = 0.7f;
    bevel.rim = 0.3f;
    {
        // Mad: a ring of red spikes round the ball, the same saw edge as the bad items' tokens.
        art::Canvas canvas(kOverlaySize, kOverlaySize);
        art::PaintBevelled(
            canvas,
            [=](Vec2 p) { return std::max(art::SdStar(p, c, 9.9f, 7.9f, 10, 0.0f), -art::SdCircle(p, c, 7.6f)); },
            [](Vec2 p) { return art::Mix(art::Hex(0xFFC060), art::Hex(0xFF3020), p.y / 20.0f); }, bevel, 0, 0,
            kOverlaySize, kOverlaySize);
        AddKeyedFrame(package, "balls\\madball.bmp", canvas, "balls-effects");
    }
    {
        // Fast: a hot ring with sparks flying off it.
        art::Canvas canvas(kOverlaySize, kOverlaySize);
        PaintFlat(
            canvas, [=](Vec2 p) { return std::fabs(art::SdCircle(p, c, 8.4f)) - 0.7f; }, art::Hex(0xFFA030));
        for (int i = 0; i < 8; ++i) {
            const float a = float(i) * kPi / 4.0f + kPi / 8.0f;
            const Vec2 dir{std::cos(a), std::sin(a)};
            PaintFlat(
                canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, c + dir * 8.8f, c + dir * 9.9f), 1.1f); },
                art::Hex(0xFFE070));
        }
        AddKeyedFrame(package, "balls\\ballfast.bmp", canvas, "balls-effects");
    }
    {
        // Slow: a frosted ring with six ice crystals.
        art::Canvas canvas(kOverlaySize, kOverlaySize);
        PaintFlat(
            canvas, [=](Vec2 p) { return std::fabs(art::SdCircle(p, c, 8.4f)) - 0.6f; }, art::Hex(0x78B8FF));
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * kPi / 3.0f - kPi / 2.0f;
            const Vec2 at = c + Vec2{std::cos(a), std::sin(a)} * 8.5f;
            PaintFlat(
                canvas, [=](Vec2 p) { return art::SdStar(p, at, 2.0f, 0.7f, 4, 0.0f); }, art::Hex(0xE8F6FF));
        }
        AddKeyedFrame(package, "balls\\ballslow.bmp", canvas, "balls-effects");
    }
}

// A jagged line between two points: midpoints pushed sideways at random, a few times over.
std::vector<Vec2> Jagged(Vec2 a, Vec2 b, float roughness, art::ArtRandom& random) {
    std::vector<Vec2> points = {a, b};
    for (int level = 0; level < 3; ++level) {
        std::vector<Vec2> finer;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            const Vec2 p = points[i], q = points[i + 1];
            const Vec2 d = q - p;
            const Vec2 normal{-d.y, d.x};
            finer.push_back(p);
            finer.push_back((p + q) * 0.5f + normal * random.Range(-roughness, roughness));
        }
        finer.push_back(points.back());
        points = finer;
        roughness *= 0.6f;
    }
    return points;
}

void PaintBolt(art::Canvas& canvas, const std::vector<Vec2>& points, float strength) {
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        PaintFlat(
            canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, a, b), 2.0f); }, art::Hex(0x40B0FF), 0.8f * strength);
    }
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const Vec2 a = points[i], b = points[i + 1];
        PaintFlat(
            canvas, [=](Vec2 p) { return Stroke(art::SdSegment(p, a, b), 0.9f); }, art::Hex(0xE8FAFF), strength);
    }
}

void AddElectric(Package& package) {
    const Vec2 c{kElectricSize * 0.5f, kElectricSize * 0.5f};
    for (int frame = 0; frame < kElectricFrames; ++frame) {
        art::ArtRandom random(0xE1EC0 + uint64_t(frame));
        art::Canvas canvas(kElectricSize, kElectricSize);
        // Three arcs crawl round the ball, a fresh shape every frame, and one jumps across it.
        for (int arc = 0; arc < 3; ++arc) {
            const float start = random.Range(0.0f, 2.0f * kPi) + float(arc) * 2.0f * kPi / 3.0f;
            const float span = random.Range(0.9f, 1.6f);
            const float r0 = random.Range(8.4f, 10.4f), r1 = random.Range(8.4f, 10.4f);
            const Vec2 a = c + Vec2{std::cos(start), std::sin(start)} * r0;
            const Vec2 m = c + Vec2{std::cos(start + span * 0.5f), std::sin(start + span * 0.5f)} * 10.6f;
            const Vec2 b = c + Vec2{std::cos(start + span), std::sin(start + span)} * r1;
            std::vector<Vec2> first = Jagged(a, m, 0.25f, random), second = Jagged(m, b, 0.25f, random);
            first.insert(first.end(), second.begin() + 1, second.end());
            PaintBolt(canvas, first, 1.0f);
        }
        const float across = random.Range(0.0f, kPi);
        const Vec2 dir{std::cos(across), std::sin(across)};
        PaintBolt(canvas, Jagged(c - dir * 7.0f, c + dir * 7.0f, 0.18f, random), 0.45f);
        AddKeyedFrame(package, FrameName("effects\\elec", frame), canvas, "balls-effects");
    }
}

}  // namespace

void AddBalls(Package& package) {
    for (int frame = 0; frame < kBallFrames; ++frame) {
        art::Canvas canvas(kBallSize, kBallSize);
        PaintSpinningBall(canvas, Phase(frame, kBallFrames));
        AddKeyedFrame(package, FrameName("balls\\ball00", frame), canvas, "balls-effects");
    }
    AddOverlays(package);
    AddElectric(package);
}

}  // namespace datagen::items
