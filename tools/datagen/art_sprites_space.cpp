// Behind the bricks: ten pictures of space that drift and bounce inside the play field (shrunk to
// a quarter or half and darkened, then added, subtracted, or'ed or xor'ed in), and thirteen grey
// gas clouds that the game tints to each level's hues and scrolls down the field.
//
// Both are black wherever nothing is, right up to their edges, since every blend mode leaves the
// field alone only where the picture is black. The clouds are read through their green channel and
// must all differ in area, because the game interpolates a cloud's speed by its area.
//
// These are the generator's largest pictures, so each is painted on a thread of its own; every
// picture depends on its own seeds only, so the bytes do not depend on the threads.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <thread>
#include <vector>

#include "tools/datagen/art_noise.h"
#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_space.h"
#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

constexpr float kPi = 3.14159265f;

// Fades a picture to black over `margin` pixels at its edges.
void FadeEdges(Canvas& canvas, float margin) {
    // Distances run from the pixel's centre to the nearest edge. Taking 1 off makes the outermost
    // ring, at 0.5, come out at or below zero and so fully black, whatever the margin. With a
    // margin of 14, the 15 outermost rings are dimmed and the rest is left untouched.
    const float w = float(canvas.Width()), h = float(canvas.Height());
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float e = std::min({float(x) + 0.5f, w - float(x) - 0.5f, float(y) + 0.5f, h - float(y) - 0.5f});
            const float k = SmoothStep(0.0f, margin, e - 1.0f);
            if (k < 1.0f) canvas.Darken(x, y, k);
        }
    }
}

// An elliptic weight: 1 in the middle, 0 at the ellipse (rx, ry) round (cx, cy).
std::function<float(float, float)> Blob(float cx, float cy, float rx, float ry) {
    // Captures by value, since the returned function outlives the parameters. The clamp keeps
    // points outside the ellipse at 0 instead of going negative; halfway to the ellipse the weight
    // is 1 - 0.25 = 0.75.
    return [=](float x, float y) {
        const float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return Clamp01(1.0f - (dx * dx + dy * dy));
    };
}

void AddFewStars(Canvas& canvas, uint64_t seed, int count) {
    StarfieldStyle stars;
    stars.seed = seed;
    stars.count = count;
    stars.brightest = 0.9f;
    stars.bigFraction = 0.08f;
    AddStarfield(canvas, stars, 0, 0, canvas.Width(), canvas.Height());
}

// Stacks three noise layers whose colours, scales and weights differ, then a soft glow in the
// middle and a few stars. Lengths are fractions of the width or height, so the composition keeps
// its proportions at any size. The call uses up `seed` to `seed + 3`, so two nebulae need seeds at
// least four apart to share none.
Canvas Nebula(int w, int h, uint32_t seed, Rgb a, Rgb b, Rgb c, float strength) {
    Canvas canvas(w, h);
    const float fw = float(w), fh = float(h);
    // The widest layer comes first and its weight reaches the picture's edges. The next two are
    // fainter, sit slightly off centre and cover smaller ellipses, which gathers the detail near
    // the middle.
    AddNebula(canvas, {seed, 1.0f / (fw * 0.35f), a, 2.2f * strength, 0.36f, fw * 0.12f},
              Blob(fw * 0.5f, fh * 0.5f, fw * 0.5f, fh * 0.5f));
    AddNebula(canvas, {seed + 1, 1.0f / (fw * 0.22f), b, 1.6f * strength, 0.42f, fw * 0.1f},
              Blob(fw * 0.45f, fh * 0.55f, fw * 0.4f, fh * 0.42f));
    AddNebula(canvas, {seed + 2, 1.0f / (fw * 0.15f), c, 1.2f * strength, 0.5f, fw * 0.08f},
              Blob(fw * 0.55f, fh * 0.45f, fw * 0.3f, fh * 0.3f));
    AddEllipseGlow(canvas, fw * 0.5f, fh * 0.5f, fw * 0.18f, fh * 0.16f, Mix(a, b, 0.5f) * 0.35f);
    // The star count follows the area: 384 x 288 gives 44 stars, 512 x 384 gives 78.
    AddFewStars(canvas, seed + 3, w * h / 2500);
    return canvas;
}

Canvas RingedPlanet() {
    Canvas canvas(320, 240);
    const float cx = 160.0f, cy = 120.0f, outer = 150.0f, squash = 0.22f, tilt = -0.18f;
    // Paints one half of the ring, picked by the sign of v. The far half has to go down before the
    // planet and the near half after it, so that the planet hides the one and is crossed by the
    // other.
    const auto ring = [&](bool front) {
        for (int y = 0; y < canvas.Height(); ++y) {
            for (int x = 0; x < canvas.Width(); ++x) {
                const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
                // Turns the pixel into the ring's own axes: u along its long axis, v along its
                // short one.
                const float u = px * std::cos(tilt) + py * std::sin(tilt),
                            v = -px * std::sin(tilt) + py * std::cos(tilt);
                if ((v > 0.0f) != front) continue;
                // Dividing v by the squash undoes the foreshortening, so r is a true ring radius
                // with 1 at the outer rim. Straight below the centre, v = 33 gives 33 / 0.22 = 150
                // and thus r = 1. The inner rim at 0.6 is 90 pixels along the long axis, clear of
                // the planet's radius of 72.
                const float r = std::sqrt(u * u + (v / squash) * (v / squash)) / outer;
                if (r < 0.6f || r > 1.0f) continue;
                // The product of the sines lies between -1 and 1, so the mix weight stays within
                // 0.1 and 1.
                const float bands = 0.55f + 0.45f * std::sin(r * 70.0f) * std::sin(r * 23.0f);
                const float edge = SmoothStep(0.6f, 0.63f, r) * (1.0f - SmoothStep(0.97f, 1.0f, r));
                // Cuts a narrow dark gap at r = 0.82, where only 15% of the ring's opacity is
                // left.
                const float gap = 1.0f - 0.85f * std::exp(-std::pow((r - 0.82f) / 0.012f, 2.0f));
                canvas.Over(x, y, Mix(Hex(0x8A6A48), Hex(0xF0D8A8), bands), edge * gap * 0.9f);
            }
        }
    };
    ring(false);
    Planet planet;
    planet.cx = cx;
    planet.cy = cy;
    planet.radius = 72.0f;
    planet.surfaceLight = Hex(0xF0C890);
    planet.surfaceDark = Hex(0xA0603A);
    planet.atmosphere = Hex(0xFFD8A0);
    planet.lightX = -0.6f;
    planet.lightY = -0.5f;
    planet.lightZ = 0.6f;
    planet.bandScale = 1.6f;
    planet.atmosphereWidth = 5.0f;
    planet.seed = 901;
    PaintPlanet(canvas, planet);
    ring(true);
    return canvas;
}

Canvas BluePlanet() {
    Canvas canvas(384, 288);
    Planet planet;
    planet.cx = 192.0f;
    planet.cy = 144.0f;
    planet.radius = 110.0f;
    planet.surfaceLight = Hex(0x60B8FF);
    planet.surfaceDark = Hex(0x143C90);
    planet.atmosphere = Hex(0x70D0FF);
    planet.lightX = 0.7f;
    planet.lightY = -0.4f;
    planet.lightZ = 0.4f;
    planet.bandScale = 0.8f;
    planet.atmosphereWidth = 12.0f;
    planet.seed = 902;
    PaintPlanet(canvas, planet);
    // A small moon beside it.
    Planet moon = planet;
    // The copy keeps the planet's light direction, so both bodies are lit from the same side. The
    // centres are about 151 pixels apart, more than the 130 of both radii together, so the discs
    // do not touch.
    moon.cx = 60.0f;
    moon.cy = 70.0f;
    moon.radius = 20.0f;
    moon.surfaceLight = Hex(0xD8D0C8);
    moon.surfaceDark = Hex(0x7A7068);
    moon.atmosphere = Hex(0x000000);
    moon.seed = 903;
    PaintPlanet(canvas, moon);
    return canvas;
}

Canvas Moon() {
    Canvas canvas(256, 192);
    const float cx = 128.0f, cy = 96.0f, radius = 80.0f;
    const ValueNoise noise(904);
    ArtRandom random(905);
    struct Crater {
        float x, y, r;
    };
    std::vector<Crater> craters;
    for (int i = 0; i < 40; ++i) {
        // The square root spreads the craters evenly over the disc; a plain uniform distance would
        // crowd them in the middle. Positions and radii are in units of the moon's radius. The
        // order of the random draws is part of the picture: an added or moved draw changes every
        // crater after it.
        const float a = random.Range(0.0f, 2.0f * kPi), d = std::sqrt(random.Unit()) * 0.95f;
        craters.push_back({std::cos(a) * d, std::sin(a) * d, random.Range(0.03f, 0.16f)});
    }
    // Points towards the light, up and to the left as y runs down. Its length is already about 1,
    // so the dot product below needs no normalising.
    const float lx = -0.6f, ly = -0.45f, lz = 0.66f;
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float px = (float(x) + 0.5f - cx) / radius, py = (float(y) + 0.5f - cy) / radius;
            const float r = std::sqrt(px * px + py * py);
            // Coverage of the rim: one half at exactly r = 1, full half a pixel inside and zero
            // half a pixel outside, which smooths the outline.
            const float k = Clamp01((1.0f - r) * radius + 0.5f);
            if (k <= 0.0f) continue;
            // Rim pixels slightly beyond r = 1 are still painted, and there 1 - r * r is negative;
            // without the max the root would be NaN.
            const float nz = std::sqrt(std::max(0.0f, 1.0f - r * r));
            float lit = std::max(0.0f, px * lx + py * ly + nz * lz);
            float albedo = 0.55f + 0.35f * noise.Fractal(px * 3.0f, py * 3.0f, 4);
            // Craters act by multiplication, so overlapping ones compound. q is the distance in
            // crater radii: below 1 is the bowl, from 1 to 1.25 the raised rim.
            for (const Crater& c : craters) {
                const float dx = px - c.x, dy = py - c.y;
                const float q = std::sqrt(dx * dx + dy * dy) / c.r;
                if (q > 1.25f) continue;
                if (q < 1.0f) {
                    // The bowl: its wall under the lit rim lies in shadow, the far wall faces the light.
                    const float side = (dx * lx + dy * ly) / (c.r * 0.75f);
                    albedo *= 0.85f;
                    // 0.75 is the length of (lx, ly), so side runs from -1 to 1 across the bowl.
                    // At the wall nearest the light the factor is 0.9 - 0.8 = 0.1; at the opposite
                    // wall 1.7 is clamped to 1.
                    lit *= Clamp01(0.9f - side * 0.8f);
                } else {
                    albedo *= 1.12f;
                }
            }
            // Bright rims can push the albedo past 1, hence the clamp. The 0.04 leaves a trace of
            // the surface on the night side.
            const Rgb c = Mix(Hex(0x4A4440), Hex(0xE8E0D4), Clamp01(albedo)) * (0.04f + 0.96f * lit);
            canvas.Over(x, y, c, k);
        }
    }
    return canvas;
}

Canvas Galaxy() {
    Canvas canvas(288, 216);
    const float cx = 144.0f, cy = 108.0f;
    const ValueNoise noise(906);
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            // Seen at a slant: squashed vertically and turned a little.
            const float px = float(x) + 0.5f - cx, py = float(y) + 0.5f - cy;
            // 0.96 and 0.28 are the cosine and sine of one angle (their squares add up to 1), so
            // this is a pure rotation. Dividing by 0.55 then lays the tilted disc flat, and the
            // spiral can be worked out on a circle.
            const float u = px * 0.96f + py * 0.28f, v = (-px * 0.28f + py * 0.96f) / 0.55f;
            const float r = std::sqrt(u * u + v * v) / 135.0f;
            if (r > 1.0f) continue;
            const float theta = std::atan2(v, u);
            // Two arms on a logarithmic spiral. The factor 2 makes the arms and also hides the
            // jump of atan2 at the left, as 2 pi becomes 4 pi. The 0.05 keeps the logarithm finite
            // at the centre, and the cube narrows the arms. From r = 0.2 to 0.95 an arm turns by
            // 3.2 * ln(1 / 0.25), about 4.4 radians.
            const float arm = std::pow(0.5f + 0.5f * std::cos(2.0f * (theta - 3.2f * std::log(r + 0.05f))), 3.0f);
            const float clumps = noise.Fractal(u * 0.05f, v * 0.05f, 4);
            // The second factor brings the arms to zero at r = 1, so skipping the pixels beyond
            // leaves no visible rim.
            const float disc = std::exp(-r * 3.2f) * (1.0f - SmoothStep(0.7f, 1.0f, r));
            const float armLight = arm * disc * (0.6f + 0.8f * clumps) * 1.9f;
            const float core = std::exp(-r * r * 90.0f);
            // Pink shows only in the densest clumps, on top of the blue of the arms.
            Rgb c = Hex(0x5A70FF) * armLight + Hex(0xFF60C0) * (armLight * SmoothStep(0.65f, 0.8f, clumps) * 0.8f);
            c = c + Hex(0xFFE8B0) * (core * 1.2f + std::exp(-r * 9.0f) * 0.35f);
            canvas.AddLight(x, y, c);
        }
    }
    AddFewStars(canvas, 907, 18);
    return canvas;
}

Canvas BinaryStars() {
    Canvas canvas(320, 240);
    const ValueNoise noise(908);
    // The stream of gas pulled from the big star into a disc round its companion.
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float dx = (px - 215.0f) / 48.0f, dy = (py - 135.0f) / 14.0f;
            // Really a flattened ring: brightest at 0.8 of the ellipse, about 38 pixels sideways
            // and 11 up or down, and almost dark in the middle, where the companion is drawn
            // later.
            const float disc = std::exp(-std::pow(std::sqrt(dx * dx + dy * dy) - 0.8f, 2.0f) * 8.0f);
            // t runs from 0 at x = 110, near the big star, to 1 at x = 215, the companion. The
            // numbers repeat the star positions used further down, so moving a star means changing
            // them here too.
            const float t = Clamp01((px - 110.0f) / 105.0f);
            // A parabola that leaves the big star level and drops faster near the companion:
            // halfway, t = 0.5 gives y = 110 + 25 * 0.25 = 116.25. The stream's half width shrinks
            // from 10 to 4 on the way.
            const float streamY = 110.0f + (135.0f - 110.0f) * t * t;
            const float stream =
                std::exp(-std::pow((py - streamY) / (4.0f + 6.0f * (1.0f - t)), 2.0f)) * (px > 100.0f && px < 225.0f);
            const float n = 0.6f + 0.8f * noise.Fractal(px * 0.04f, py * 0.04f, 3);
            canvas.AddLight(x, y, Hex(0xFF9040) * (stream * 0.5f * n) + Hex(0x80C0FF) * (disc * 0.6f * n));
        }
    }
    AddEllipseGlow(canvas, 100.0f, 110.0f, 60.0f, 60.0f, Hex(0xFF6020) * 0.5f);
    AddEllipseGlow(canvas, 100.0f, 110.0f, 26.0f, 26.0f, Hex(0xFFB060));
    AddEllipseGlow(canvas, 100.0f, 110.0f, 12.0f, 12.0f, Hex(0xFFF0D0));
    AddSparkle(canvas, 215.0f, 135.0f, 6.0f, Hex(0xC8E8FF));
    AddEllipseGlow(canvas, 215.0f, 135.0f, 10.0f, 10.0f, Hex(0xA0D0FF) * 0.8f);
    AddFewStars(canvas, 909, 24);
    return canvas;
}

Canvas Comet() {
    Canvas canvas(352, 264);
    const ValueNoise noise(910);
    const Vec2 head{270.0f, 80.0f}, dir{-0.86f, 0.51f};
    // dir points down the tail and is close to unit length, so the dot products with it and with
    // this perpendicular are distances in pixels.
    const Vec2 side{-dir.y, dir.x};
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 q = Vec2{float(x) + 0.5f, float(y) + 0.5f} - head;
            const float along = Dot(q, dir), across = Dot(q, side);
            if (along < -30.0f) continue;
            const float a = std::max(along, 0.0f);
            const float ionWidth = 4.0f + a * 0.05f, dustWidth = 6.0f + a * 0.22f;
            const float fade = std::exp(-a / 170.0f);
            const float ion = std::exp(-across * across / (ionWidth * ionWidth)) * fade;
            // The dust tail curves away from the straight ion tail with the square of the
            // distance: 12 pixels at 100, 48 at 200. It also widens over four times as fast.
            const float bend = across - a * a * 0.0012f;
            const float dust = std::exp(-bend * bend / (dustWidth * dustWidth)) * fade *
                               (0.7f + 0.6f * noise.Fractal(a * 0.03f, across * 0.08f, 3));
            const float coma = std::exp(-Dot(q, q) / 200.0f);
            canvas.AddLight(x, y, Hex(0x40A0FF) * (ion * 0.7f) + Hex(0xFFF0D8) * (dust * 0.45f + coma * 0.9f));
        }
    }
    AddSparkle(canvas, head.x, head.y, 4.0f, Hex(0xFFFFFF));
    AddFewStars(canvas, 911, 26);
    return canvas;
}

Canvas Background(int index) {
    // A placeholder that every case replaces, as the pictures differ in size. All are 4:3.
    Canvas canvas(1, 1);
    switch (index) {
        case 0: canvas = RingedPlanet(); break;
        case 1: canvas = Nebula(384, 288, 920, Hex(0xE0408A), Hex(0x5A40F0), Hex(0xFFA0D0), 1.9f); break;
        case 2: canvas = Galaxy(); break;
        case 3: canvas = Moon(); break;
        case 4: canvas = Nebula(448, 336, 930, Hex(0x20C0A0), Hex(0x3080FF), Hex(0xC0FF80), 1.0f); break;
        case 5: canvas = BinaryStars(); break;
        case 6: canvas = BluePlanet(); break;
        case 7: canvas = Comet(); break;
        case 8: canvas = Nebula(416, 312, 940, Hex(0xFF7020), Hex(0xC02860), Hex(0xFFD060), 1.0f); break;
        default: canvas = Nebula(512, 384, 950, Hex(0x6040FF), Hex(0x20B0FF), Hex(0xFF60E0), 1.8f); break;
    }
    // Applied to every picture here, so the painters above may let stars, glows and tails run up
    // to the edge.
    FadeEdges(canvas, 14.0f);
    return canvas;
}

// A grey cloud: billowing noise inside a lumpy envelope that dies away well inside the picture.
Canvas GasCloud(int w, int h, uint32_t seed) {
    Canvas canvas(w, h);
    // The second seed is derived from the first, so the outline and the billows come from
    // different noise; the unsigned product may wrap harmlessly.
    const ValueNoise noise(seed), shape(seed * 7919u + 13u);
    const float fw = float(w), fh = float(h);
    const float scale = 5.0f / fw;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float px = float(x) + 0.5f, py = float(y) + 0.5f;
            const float dx = (px - fw * 0.5f) / (fw * 0.46f), dy = (py - fh * 0.5f) / (fh * 0.46f);
            const float lump = 0.75f + 0.5f * shape.Fractal(px * 3.0f / fw, py * 3.0f / fh, 3);
            // 1 in the middle and 0 where the distance reaches the lump, which makes the outline
            // irregular. A lump above about 1.09 carries the cloud to the picture's edge, where
            // the final fade still closes it.
            const float envelope = Clamp01(1.0f - (dx * dx + dy * dy) / (lump * lump));
            if (envelope <= 0.0f) continue;
            const float billow = noise.Fractal(px * scale, py * scale * fw / fh * 0.75f, 5);
            // The envelope both raises the density and, below 0.35, scales it down to nothing, so
            // a bright billow cannot leave a hard outline. The clamp also keeps the base of the
            // power below from being negative.
            float density =
                Clamp01((billow - 0.35f) * 1.8f + envelope * 0.8f - 0.3f) * SmoothStep(0.0f, 0.35f, envelope);
            density = std::pow(density, 1.3f);
            // Caps the cloud at a little over half brightness, with all three channels equal.
            const float grey = density * 0.54f;
            canvas.Over(x, y, Rgb{grey, grey, grey}, 1.0f);
        }
    }
    FadeEdges(canvas, 6.0f);
    return canvas;
}

}  // namespace

// Sizes of the clouds, smallest first; all areas differ.
constexpr int kGasSizes[13][2] = {{96, 64},   {112, 80},  {128, 96},  {144, 96},  {160, 112}, {176, 128}, {192, 128},
                                  {208, 144}, {224, 160}, {240, 176}, {256, 192}, {288, 208}, {320, 240}};

void AddSpaceArt(SpriteOutput& out) {
    // Both vectors get their full size before a thread starts. Each thread then assigns to its own
    // element and nothing reallocates, so no lock is needed.
    std::vector<Canvas> backgrounds(10, Canvas(1, 1)), clouds(13, Canvas(1, 1));
    std::vector<std::thread> threads;
    // i is captured by value; by reference, a thread could see the counter after it had moved on.
    for (int i = 0; i < 10; ++i) threads.emplace_back([&backgrounds, i] { backgrounds[size_t(i)] = Background(i); });
    for (int i = 0; i < 13; ++i) {
        threads.emplace_back([&clouds, i] {
            clouds[size_t(i)] = GasCloud(kGasSizes[i][0], kGasSizes[i][1], 1000u + uint32_t(i) * 17u);
        });
    }
    // Every thread must be joined before the pictures are read, and before the vector is
    // destroyed, since destroying a joinable std::thread ends the program. Adding to the output
    // afterwards, on one thread, keeps its order fixed.
    for (std::thread& thread : threads) thread.join();
    char name[32];
    for (int i = 0; i < 10; ++i) {
        std::snprintf(name, sizeof name, "background\\%02d.bmp", i);
        out.Add(name, backgrounds[size_t(i)], SpriteDraw::Opaque, "backgrounds");
    }
    for (int i = 0; i < 13; ++i) {
        std::snprintf(name, sizeof name, "spacegas\\%02d.jpg", i);
        out.Add(name, clouds[size_t(i)], SpriteDraw::OpaqueJpeg, "spacegas");
    }
}

}  // namespace datagen::art
