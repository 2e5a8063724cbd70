#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/datagen/art_canvas.h"

// Shapes as signed distances (negative inside, in pixels): a pixel's coverage is how far its
// centre lies inside the edge, which gives one-pixel anti-aliasing at any size, and the same
// distance drives bevels and outlines.
namespace datagen::art {

struct Vec2 {
    float x = 0.0f, y = 0.0f;
};
inline Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2 operator*(Vec2 a, float k) { return {a.x * k, a.y * k}; }
inline float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
inline float Length(Vec2 a) { return std::sqrt(Dot(a, a)); }

float SdCircle(Vec2 p, Vec2 centre, float radius);
// A rectangle of half size `half` around `centre` with corners rounded by `radius`.
float SdRoundBox(Vec2 p, Vec2 centre, Vec2 half, float radius);
// Distance to the segment a-b (subtract a half thickness for a capsule).
float SdSegment(Vec2 p, Vec2 a, Vec2 b);
// Any simple polygon, exact.
float SdPolygon(Vec2 p, const std::vector<Vec2>& vertices);
// An axis-aligned ellipse (approximate away from the edge, exact on it to first order).
float SdEllipse(Vec2 p, Vec2 centre, Vec2 radii);
// A five- or more-pointed star.
float SdStar(Vec2 p, Vec2 centre, float outer, float inner, int points, float turn);

// Coverage of a pixel whose centre lies at distance d.
inline float CoverageAt(float d) { return Clamp01(0.5f - d); }

// A shape's coverage as a field of the given size; sd(Vec2) gives the distance at a pixel centre.
template <class Sd>
Field ShapeField(int width, int height, Sd sd) {
    Field field(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            field.At(x, y) = CoverageAt(sd(Vec2{float(x) + 0.5f, float(y) + 0.5f}));
        }
    }
    return field;
}

// Paints a shape: shade(Vec2 p, float d) gives the colour at a pixel centre p lying at distance d
// inside the shape's edge (d < 0 inside).
template <class Sd, class Shade>
void PaintShape(Canvas& canvas, Sd sd, Shade shade, float opacity = 1.0f) {
    for (int y = 0; y < canvas.Height(); ++y) {
        for (int x = 0; x < canvas.Width(); ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = sd(p);
            const float k = CoverageAt(d) * opacity;
            if (k > 0.0f) canvas.Over(x, y, shade(p, d), k);
        }
    }
}

// The same limited to a rectangle of the canvas, for small shapes on large canvases.
template <class Sd, class Shade>
void PaintShapeIn(Canvas& canvas, int left, int top, int right, int bottom, Sd sd, Shade shade, float opacity = 1.0f) {
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, canvas.Width());
    bottom = std::min(bottom, canvas.Height());
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const Vec2 p{float(x) + 0.5f, float(y) + 0.5f};
            const float d = sd(p);
            const float k = CoverageAt(d) * opacity;
            if (k > 0.0f) canvas.Over(x, y, shade(p, d), k);
        }
    }
}

// A field painted in one colour with the field as coverage, placed at (dx, dy).
void PaintField(Canvas& canvas, const Field& coverage, int dx, int dy, Rgb colour, float opacity = 1.0f);

// Soft round light: brightness falls off as exp(-(r / radius)^2).
void AddGlow(Canvas& canvas, Vec2 centre, float radius, Rgb colour);

}  // namespace datagen::art
