// The ending's fireworks: each picture is never shown itself, but every lit pixel becomes one
// spark that flies outwards from where the burst goes off. So these are thin coloured outlines on
// black (a shape and a smaller echo of it inside), and few enough pixels that several bursts fit
// the particle pool at once.
#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "tools/datagen/art_shapes.h"
#include "tools/datagen/art_sprites.h"

namespace datagen::art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr int kSize = 64;
const Vec2 kCentre{32.0f, 32.0f};

std::vector<Vec2> RegularPolygon(int sides, float radius, float turn) {
    std::vector<Vec2> v;
    for (int i = 0; i < sides; ++i) {
        const float a = turn + 2.0f * kPi * float(i) / float(sides);
        v.push_back({kCentre.x + std::sin(a) * radius, kCentre.y - std::cos(a) * radius});
    }
    return v;
}

// The outline of a shape given at full size by `sd(p, scale)`, and its echo at 55%; outer and inner
// colours shade from a white-hot top to the colour at the bottom.
Canvas Burst(const std::function<float(Vec2, float)>& sd, Rgb outer, Rgb inner) {
    Canvas canvas(kSize, kSize);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float a = CoverageAt(std::fabs(sd(p, 1.0f)) - 1.1f);
            const float b = CoverageAt(std::fabs(sd(p, 0.55f)) - 0.8f);
            const float hot = Clamp01(1.0f - p.y / float(kSize)) * 0.5f;
            if (a > 0.0f) canvas.Over(x, y, Mix(outer, Rgb{1.0f, 1.0f, 1.0f}, hot), a);
            if (b > 0.0f) canvas.Over(x, y, Mix(inner, Rgb{1.0f, 1.0f, 1.0f}, hot), b);
        }
    }
    return canvas;
}

// A shape scaled about the centre: p is mapped in, the distance mapped back out.
template <class Shape>
std::function<float(Vec2, float)> Scaled(Shape shape) {
    return [shape](Vec2 p, float s) { return shape(kCentre + (p - kCentre) * (1.0f / s)) * s; };
}

std::function<float(Vec2, float)> Polygon(int sides, float radius, float turn) {
    const std::vector<Vec2> v = RegularPolygon(sides, radius, turn);
    return Scaled([v](Vec2 p) { return SdPolygon(p, v); });
}

}  // namespace

void AddBurstArt(SpriteOutput& out) {
    struct Shape {
        const char* name;
        std::function<float(Vec2, float)> sd;
        uint32_t outer, inner;
    };
    const Shape shapes[] = {
        {"bursts\\circle.bmp", Scaled([](Vec2 p) { return SdCircle(p, kCentre, 29.0f); }), 0xFF4060, 0xFFD040},
        {"bursts\\delta.bmp", Polygon(3, 30.0f, 0.0f), 0x40FF70, 0x40C0FF},
        {"bursts\\pentagon.bmp", Polygon(5, 29.5f, 0.0f), 0xFFB020, 0xFF40C0},
        {"bursts\\hexagon.bmp", Polygon(6, 29.5f, kPi / 6.0f), 0x40D0FF, 0xB060FF},
        {"bursts\\octagon.bmp", Polygon(8, 29.5f, kPi / 8.0f), 0xC060FF, 0x60FFB0},
        {"bursts\\star1.bmp", Scaled([](Vec2 p) { return SdStar(p, kCentre, 30.0f, 12.5f, 5, 0.0f); }), 0xFFE040,
         0xFF6030},
        {"bursts\\star2.bmp", Scaled([](Vec2 p) { return SdStar(p, kCentre, 30.0f, 17.0f, 8, 0.0f); }), 0xFF50A0,
         0x50E0FF},
        {"bursts\\ring.bmp", Scaled([](Vec2 p) { return std::fabs(SdCircle(p, kCentre, 27.0f)) - 2.6f; }), 0x60A0FF,
         0xFFFFFF},
    };
    for (const Shape& shape : shapes) {
        out.Add(shape.name, Burst(shape.sd, Hex(shape.outer), Hex(shape.inner)), SpriteDraw::BlackKeyed, "bursts");
    }
}

}  // namespace datagen::art
