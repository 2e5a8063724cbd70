#pragma once

// A position, velocity or direction on the play field, in pixels and pixels per second. A plain
// record (no initialisation by default) so that the particle records holding it stay plain.
struct Vec2 {
    float x;
    float y;

    Vec2() = default;
    constexpr Vec2(float xValue, float yValue) : x(xValue), y(yValue) {}

    Vec2& Assign(const Vec2& other) {
        x = other.x;
        y = other.y;
        return *this;
    }

    Vec2 Negate() const { return Vec2(-x, -y); }

    // Scales the vector to unit length and returns the length it had, measured with FastDistance
    // like every length in the game's physics. Callers never normalise a zero vector.
    float Normalize();

    // Scales the vector to the given length, its current length measured with FastSqrt.
    void SetLength(float length);

    static float DistanceSquared(const Vec2& a, const Vec2& b) {
        float dx = a.x - b.x;
        float dy = a.y - b.y;
        return dx * dx + dy * dy;
    }

    // out = a + t * (b - a), per component.
    static Vec2& Lerp(Vec2& out, const Vec2& a, const Vec2& b, float t) {
        out.x = a.x + t * (b.x - a.x);
        out.y = a.y + t * (b.y - a.y);
        return out;
    }
};

inline Vec2& MakePoint(Vec2& out, float x, float y) {
    out.x = x;
    out.y = y;
    return out;
}
