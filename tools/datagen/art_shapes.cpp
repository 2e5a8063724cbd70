/*
 * Computes signed distances for basic shapes and puts coverage fields and round glows on a canvas.
 * The distance functions are pure and in pixels, so callers can combine them or feed them to
 * CoverageAt. SdStar only builds vertices and leaves the distance to SdPolygon.
 */
#include "tools/datagen/art_shapes.h"

namespace datagen::art {

float SdCircle(Vec2 p, Vec2 centre, float radius) { return Length(p - centre) - radius; }

float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius) {
    // Folds p into one quadrant and measures from the box shrunk by radius, which is added back at
    // the end. For half {10, 5} and radius 2, the centre gives q = {-8, -3} and a distance of -3 -
    // 2 = -5.
    const Vec2 q{std::fabs(p.x - centre.x) - half.x + radius, std::fabs(p.y - centre.y) - half.y + radius};
    const Vec2 outside{std::max(q.x, 0.0f), std::max(q.y, 0.0f)};
    return Length(outside) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

float SdSegment(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 pa = p - a, ba = b - a;
    const float len2 = Dot(ba, ba);
    const float h = len2 > 0.0f ? Clamp01(Dot(pa, ba) / len2) : 0.0f;
    return Length(pa - ba * h);
}

float SdPolygon(Vec2 p, const std::vector<Vec2>& v) {
    // Too few vertices count as far outside, so coverage is zero.
    if (v.size() < 3) return 1e9f;
    float d = Dot(p - v[0], p - v[0]);
    float sign = 1.0f;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        const Vec2 e = v[j] - v[i];
        const Vec2 w = p - v[i];
        const float len2 = Dot(e, e);
        const float h = len2 > 0.0f ? Clamp01(Dot(w, e) / len2) : 0.0f;
        const Vec2 b = w - e * h;
        d = std::min(d, Dot(b, b));
        // Crossing number: flips once for every edge the horizontal ray through p crosses.
        const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
        // Each edge includes its lower y and excludes its higher one, so a vertex level with p is
        // not counted twice. Both edge directions are handled, so the winding order does not
        // matter.
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) sign = -sign;
    }
    return sign * std::sqrt(d);
}

float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii) {
    const Vec2 q{(p.x - centre.x) / radii.x, (p.y - centre.y) / radii.y};
    const float k0 = Length(q);
    if (k0 <= 0.0f) return -std::min(radii.x, radii.y);
    const Vec2 q2{q.x / radii.x, q.y / radii.y};
    const float k1 = Length(q2);
    // Dividing by the gradient's length turns the scaled distance back into pixels: radii {20, 10}
    // and p 22 to the right give 1.1 * 0.1 / 0.055 = 2.
    return k0 * (k0 - 1.0f) / k1;
}

float SdStar(Vec2 p, Vec2 centre, float outer, float inner, int points, float turn) {
    std::vector<Vec2> v;
    for (int i = 0; i < points * 2; ++i) {
        const float angle = turn + float(i) * 3.14159265f / float(points);
        const float r = (i % 2) == 0 ? outer : inner;
        // With turn 0 the first outer point is straight up, because y grows downwards; a positive
        // turn goes clockwise.
        v.push_back({centre.x + std::sin(angle) * r, centre.y - std::cos(angle) * r});
    }
    return SdPolygon(p, v);
}

void PaintField(Canvas& canvas, const Field& coverage, int dx, int dy, Rgb colour, float opacity) {
    for (int y = 0; y < coverage.height; ++y) {
        for (int x = 0; x < coverage.width; ++x) {
            const float k = coverage.At(x, y) * opacity;
            if (k > 0.0f) canvas.Over(x + dx, y + dy, colour, k);
        }
    }
}

void AddGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour) {
    // At three radii the light is exp(-9), about 0.0001, well under the 0.002 cut, so the square's
    // border never shows.
    const int reach = int(radius * 3.0f) + 1;
    const int left = std::max(0, int(centre.x) - reach), right = std::min(canvas.Width(), int(centre.x) + reach + 1);
    const int top = std::max(0, int(centre.y) - reach), bottom = std::min(canvas.Height(), int(centre.y) + reach + 1);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Vec2 d = Vec2{float(x) + 0.5f, float(y) + 0.5f} - centre;
            const float k = std::exp(-Dot(d, d) / (radius * radius));
            if (k > 0.002f) canvas.AddLight(x, y, colour * k);
        }
    }
}

}  // namespace datagen::art
