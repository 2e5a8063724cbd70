// The maker's mark in the title's bottom-right corner: a faceted gem with three speed lines, added
// onto the title picture, so it is light on black and stays soft enough not to burn out.
#include <cmath>
#include <vector>

#include "tools/datagen/art_filters.h"
#include "tools/datagen/art_front_end.h"
#include "tools/datagen/art_shapes.h"

namespace datagen::art {

void AddMakerMark(Package& package) {
    constexpr int kWidth = 140, kHeight = 40;
    Canvas canvas(kWidth, kHeight);
    const Vec2 gem{20.0f, 20.0f};
    const float radius = 15.0f;
    std::vector<Vec2> corners;
    for (int i = 0; i < 6; ++i) {
        const float angle = float(i) * 3.14159265f / 3.0f;
        corners.push_back({gem.x + std::sin(angle) * radius, gem.y - std::cos(angle) * radius});
    }
    // Lines of ink (gem outline, facet edges, speed lines) as one distance, for the glow.
    const auto lines = [&](Vec2 p) {
        float d = 1e9f;
        for (int i = 0; i < 6; ++i) {
            d = std::min(d, SdSegment(p, corners[size_t(i)], corners[size_t((i + 1) % 6)]) - 0.9f);
            if (i % 2 == 0) d = std::min(d, SdSegment(p, gem, corners[size_t(i)]) - 0.5f);
        }
        const float rows[3][2] = {{14.0f, 128.0f}, {20.0f, 112.0f}, {26.0f, 96.0f}};
        for (const auto& row : rows) d = std::min(d, SdSegment(p, {44.0f, row[0]}, {row[1], row[0]}) - 1.3f);
        return d;
    };
    Field ink = ShapeField(kWidth, kHeight, lines);
    const Field glow = Blur(ink, 3);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            // Facets: each of the six triangles lit by how much it faces the top left.
            float facet = 0.0f;
            if (SdPolygon(p, corners) < 0.0f) {
                const float angle = std::atan2(p.x - gem.x, -(p.y - gem.y));
                const float sector = std::floor(angle / (3.14159265f / 3.0f)) + 0.5f;
                const float facing = std::cos(sector * 3.14159265f / 3.0f + 0.785f);
                facet = 0.12f + 0.14f * (facing + 1.0f);
            }
            // The speed lines fade out towards their right ends.
            const float fade = x < 44 ? 1.0f : 1.0f - 0.75f * SmoothStep(44.0f, 130.0f, float(x));
            const float light = ink.At(x, y) * 0.62f * fade + glow.At(x, y) * 0.3f * fade + facet;
            if (light > 0.0f) canvas.AddLight(x, y, Rgb{0.62f, 0.78f, 1.0f} * light);
        }
    }
    AddOpaqueBmp(package, "gui\\tolmar.bmp", canvas, "gui", false);
}

}  // namespace datagen::art
